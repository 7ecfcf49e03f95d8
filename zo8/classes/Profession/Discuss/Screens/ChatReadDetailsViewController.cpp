/*
 * Fetches one read notice and lays it out in five fixed rows that are built once in the
 * constructor and kept for the life of the screen. load sends the request; its answer is stored in
 * m_readData, then setupView fills the controls, and reloadData makes the table ask for heights
 * and cells again. Which of the cover and the grid appears is decided twice, in setupView for the
 * content and in heightForRow for the space, and the two must agree. A tap on the cover opens the
 * full picture, and the two buttons push the member lists.
 */
#include "ChatReadDetailsViewController.h"

#include "DiscussReadSupport.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/BaseNavViewController.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Image/CacheImageView.h"
#include "Network/NetworkUtil.h"
#include "Profession/Discuss/Model/DiscussData.h"
#include "Core/Model/File/PelmoFileModel.h"
#include "UIKit/QVRFewImageShowTool.h"
#include "UIKit/QVRScreen.h"
#include "UIKit/RichText/QVRCoreLabel.h"
#include "UIKit/RichText/QVRCoreLabelString.h"
#include "UIKit/RichText/QVRStringSize.h"
#include "component/control/attach/QVRShowImageControl.h"
#include "component/text/BaseTextParserHandle.h"
#include "component/text/CoreLabelLinkHandle.h"
#include "utils/ErrorView.h"
#include "Core/Utils/QVRTimeUtil.h"

#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/TableViewCell.h"
#include "ui/UIStyle.h"
#include "ui/Window.h"

#include <QEvent>
#include <QPointer>

namespace {

constexpr qint64 kReadDetailRequest = 933;
// Values for the "th" part of a picture's address: the cover row, the full-screen view and the
// grid's thumbnails each ask for their own.
constexpr int kCoverTag = 2;
constexpr int kBigTag = 1;
constexpr int kSmallTag = 4;

// Appends with "&", so url must already contain a query.
QString sized(const QString &url, int tag)
{
    return url + QStringLiteral("&th=%1").arg(tag);
}

// An entry that is no map becomes an empty dictionary, so callers check the entry's type where
// that matters.
PelmoFileModel fileOf(const QVariant &entry)
{
    PelmoFileModel file;
    file.initWithDictionary(entry.toMap());
    return file;
}

QImage coverPlaceholder()
{
    // Has the 320 to 120 shape that heightForRow gives the cover row.
    QImage image(320, 120, QImage::Format_RGB32);
    image.fill(QColor(0xE8, 0xEC, 0xF0));
    return image;
}

}  // namespace

ChatReadDetailsViewController::ChatReadDetailsViewController(QWidget *parent)
    : BaseTableViewController(TableView::Style::Plain, parent)
{
    // The rows come first because every control below is placed in a row's content view. They
    // start without a parent; the destructor depends on that.
    for (int i = 0; i < RowCount; ++i) {
        m_rows[i] = new TableViewCell(TableViewCell::CellStyle::Default, QStringLiteral("readDetailRow%1").arg(i));
        m_rows[i]->setSelectionStyle(TableViewCell::SelectionStyle::None);
    }
    QWidget *head = m_rows[PromoterRow]->contentView();
    m_readPromoter = new Label(head);
    m_readPromoter->setObjectName(QStringLiteral("readPromoter"));
    m_readPromoter->setTextFont(UIStyle::font(14));
    m_time = new Label(head);
    m_time->setObjectName(QStringLiteral("time"));
    m_time->setTextFont(UIStyle::font(12));
    m_time->setTextColor(QColor(0x99, 0x99, 0x99));
    m_imageView = new ImageView(m_rows[CoverRow]->contentView());
    m_imageView->setContentMode(ImageView::ContentMode::AspectFill);
    m_content = new QVRCoreLabel(m_rows[ContentRow]->contentView());
    m_content->setObjectName(QStringLiteral("content"));
    m_content->setTextFont(UIStyle::font(15));
    m_content->setNumberOfLines(0);
    m_imageControl = new QVRShowImageControl(m_rows[GridRow]->contentView());
    m_imageControl->hide();
    QWidget *buttons = m_rows[ButtonsRow]->contentView();
    m_readBtn = new Button(buttons);
    m_readBtn->setObjectName(QStringLiteral("ReadBtn"));
    m_readBtn->setAction([this] { readBtnAction(); });
    m_unreadBtn = new Button(buttons);
    m_unreadBtn->setObjectName(QStringLiteral("UnreadBtn"));
    m_unreadBtn->setAction([this] { unReadBtnAction(); });
    for (Button *b : {m_readBtn, m_unreadBtn}) {
        b->setTitleColor(QColor(0x3A, 0x8E, 0xE6));
        b->setBorder(QColor(0x3A, 0x8E, 0xE6), 1);
        b->setCornerRadius(4);
        b->setTitleFont(UIStyle::font(15));
    }
}

ChatReadDetailsViewController::~ChatReadDetailsViewController()
{
    // A row that has been given a parent is deleted by that parent. Only rows the table never took
    // are freed here; deleting the others too would free them twice.
    for (TableViewCell *row : m_rows) {
        if (!row->parent())
            delete row;
    }
}

void ChatReadDetailsViewController::viewDidLoad()
{
    BaseTableViewController::viewDidLoad();
    UIViewControllerPelmo::setBackButton(this);
    setStyleSheet(QStringLiteral("background-color: white;"));
    // Blank until the notice arrives.
    tableView()->hide();
    m_content->registerCopyAction();
    CoreLabelLinkHandle *links = CoreLabelLinkHandle::shareHandle();
    m_content->setDelegate(links);
    // The 20 is the left and right margin of 10 that cellForRow leaves around the text.
    m_content->setPreferredMaxLayoutWidth(QVRScreen::width() - 20);
    m_content->setParserDelegate(BaseTextParserHandle::shareHandle());
    // The link handle is a shared object, so it has to be told which screen the links now belong
    // to.
    links->setController(this);
    m_imageControl->controller = this;
    load();
}

void ChatReadDetailsViewController::viewWillAppear(bool animated)
{
    BaseTableViewController::viewWillAppear(animated);
    // Opened offline: load once the network is back.
    if (!m_requested && m_appeared)
        load();
    // Set after the test, so the first appearance does not repeat the load viewDidLoad has just
    // tried. When opened offline, the second appearance is the first to try again.
    m_appeared = true;
}

void ChatReadDetailsViewController::load()
{
    // Returns with m_requested still false, which is what lets viewWillAppear try again later.
    if (!NetworkUtil::getNetworkStatue()) {
        DiscussReadSupport::toast(Window::keyWindow(), QStringLiteral("网络连接异常，请检查网络设置是否正常!"));
        return;
    }
    const auto network = PelmoMainModule::mainModule()->networkModule();
    if (!network)
        return;
    // Marks the request as sent, not as answered: a request that fails is not repeated when the
    // screen appears again.
    m_requested = true;
    auto param = ServiceParam::param(kReadDetailRequest);
    param->put(QStringLiteral("readId"), readId);
    // The answer can come after the screen has been closed, so both callbacks check this pointer
    // before touching anything.
    QPointer<ChatReadDetailsViewController> self(this);
    const auto request = network->baseNetworkTask(
        param,
        [self](const QVRResponsePtr &response) {
            if (!self)
                return;
            const auto *answer = dynamic_cast<const PelmoResponseModel *>(response.get());
            // Stays null when the answer carries no object, and setupView then shows the empty
            // picture.
            std::shared_ptr<DiscussReadData> notice;
            if (answer && answer->object.isValid() && !answer->object.isNull())
                notice = DiscussJson::decode<DiscussReadData>(answer->object);
            if (notice)
                self->navigationItem()->setTitle(notice->readTitle);
            // Must be stored before reloadData, since files and heightForRow read the notice from
            // here.
            self->m_readData = notice;
            self->setupView(notice);
            self->tableView()->reloadData();
            // The cover reacts to taps only once an answer has arrived, and the flag keeps later
            // answers from installing the filter again.
            if (!self->m_tapInstalled) {
                self->m_imageView->installEventFilter(self);
                self->m_tapInstalled = true;
            }
        },
        [self](const QVRResponsePtr &error) {
            if (!self)
                return;
            self->setupView(nullptr);
            const QString message = error ? error->getErrorObject().toString() : QString();
            DiscussReadSupport::toast(self, message);
            if (!message.isEmpty())
                ErrorView::ViewError(self, message);
        },
        this);
    UIViewControllerPelmo::setRequest(this, request);
}

// Parses the JSON text on each call and gives an empty list while there is no notice, so callers
// need no null check.
QVariantList ChatReadDetailsViewController::files() const
{
    return m_readData ? DiscussJson::list(m_readData->files) : QVariantList();
}

// The match is exact and minds upper and lower case. A picture type not listed, such as
// "image/webp", is treated as an ordinary file and goes to the grid.
bool ChatReadDetailsViewController::isPictureMime(const QString &mime)
{
    static const QStringList pictures{QStringLiteral("image/jpeg"), QStringLiteral("image/png"),
                                      QStringLiteral("image/gif"), QStringLiteral("image/bmp"),
                                      QStringLiteral("image/x-icon")};
    return pictures.contains(mime);
}

bool ChatReadDetailsViewController::firstFileIsPicture(const QVariantList &files)
{
    // The empty test must come first, because first() may not be called on an empty list.
    if (files.isEmpty() || files.first().metaType().id() != QMetaType::QVariantMap)
        return false;
    return isPictureMime(fileOf(files.first()).mime);
}

// A null notice shows the empty picture and leaves the table as it is, which after viewDidLoad
// means hidden.
void ChatReadDetailsViewController::setupView(const std::shared_ptr<DiscussReadData> &notice)
{
    ImageView *empty = UIViewControllerPelmo::noDataView(this);
    if (!notice) {
        if (empty) {
            empty->show();
            empty->raise();
        }
        return;
    }
    if (empty)
        empty->hide();
    tableView()->show();
    m_time->setText(QVRTimeUtil::getTimeStr1(notice->gmtCreate.toLongLong()));
    m_readBtn->setTitle(QStringLiteral("已读 %1").arg(notice->readCount));
    m_unreadBtn->setTitle(QStringLiteral("未读 %1").arg(notice->unReadCount));
    m_content->setText(notice->readContent);
    // A files value that is no list counts as no files.
    const QString filesText = notice->files.trimmed();
    const QVariantList list = DiscussJson::list(notice->files);
    // Text such as "{}" or "[]" ends here and hides the grid. heightForRow makes the same test on
    // the bracket.
    if (!filesText.startsWith(QLatin1Char('[')) || list.isEmpty()) {
        m_imageControl->hide();
    } else if (list.size() >= 2) {
        // With two or more files the grid shows the whole list, and a picture in first place is
        // also used as the cover.
        m_imageControl->smallTag = kSmallTag;
        m_imageControl->bigTag = kBigTag;
        m_imageControl->setImagesFileStr(notice->files);
        if (firstFileIsPicture(list))
            CacheImageView::setImageWithURL(m_imageView, sized(fileOf(list.first()).url, kCoverTag),
                                            coverPlaceholder());
        // Shown whether or not the first file is a picture; if it is not, heightForRow gives the
        // cover row no height.
        m_imageView->show();
        m_imageControl->show();
    } else if (list.first().metaType().id() == QMetaType::QVariantMap) {
        // A single picture appears as the cover only, a single other file in the grid only.
        if (firstFileIsPicture(list)) {
            CacheImageView::setImageWithURL(m_imageView, sized(fileOf(list.first()).url, kCoverTag),
                                            coverPlaceholder());
            m_imageControl->hide();
        } else {
            m_imageControl->smallTag = kSmallTag;
            m_imageControl->bigTag = kBigTag;
            m_imageControl->setImagesFileStr(notice->files);
            m_imageControl->show();
        }
    }
    m_readPromoter->setText(QStringLiteral("由%1发起").arg(notice->mName));
}

int ChatReadDetailsViewController::numberOfRowsInSection(TableView *, int)
{
    return RowCount;
}

TableViewCell *ChatReadDetailsViewController::cellForRow(TableView *, const IndexPath &indexPath)
{
    // The index is clamped, so an index out of range gets the first or last row instead of reading
    // past the array.
    TableViewCell *row = m_rows[qBound(0, indexPath.row, RowCount - 1)];
    const int w = tableView()->width();
    // Uses the same height the table is given, so the controls fill their row exactly, less the
    // margins.
    const int h = heightForRow(tableView(), indexPath);
    switch (indexPath.row) {
    case PromoterRow:
        m_readPromoter->setGeometry(10, 10, w - 20, 22);
        m_time->setGeometry(10, 34, w - 20, 18);
        break;
    case CoverRow:
        m_imageView->setGeometry(10, 0, w - 20, h);
        break;
    case ContentRow:
        m_content->setGeometry(10, 3, w - 20, qMax(0, h - 6));
        break;
    case GridRow:
        m_imageControl->setGeometry(10, 5, w - 20, qMax(0, h - 10));
        break;
    case ButtonsRow:
        // At a width of 320 each button is 130 wide: the first spans 20 to 150, the second 170 to
        // 300, which leaves 20 at both edges and between them.
        m_readBtn->setGeometry(20, 14, (w - 60) / 2, 34);
        m_unreadBtn->setGeometry(40 + (w - 60) / 2, 14, (w - 60) / 2, 34);
        break;
    default:
        break;
    }
    return row;
}

int ChatReadDetailsViewController::heightForRow(TableView *, const IndexPath &indexPath)
{
    const QVariantList list = files();
    // True only when there is a notice, so the grid case below can use m_readData without checking
    // it again.
    const bool isList = m_readData && m_readData->files.trimmed().startsWith(QLatin1Char('['));
    switch (indexPath.row) {
    case CoverRow:
        // Scales the 320 by 120 shape to the screen: a width of 375 gives 140.
        return isList && firstFileIsPicture(list) ? int(QVRScreen::width() / 320.0 * 120) : 0;
    case ContentRow: {
        if (m_content->text().isEmpty() || !m_readData)
            return 0;
        // Until the label has been laid out its width may be 0, and the screen width less the
        // margins stands in. The text is measured with the same parser the label uses.
        const auto size = QVRCoreLabelString::calculateSize(m_readData->readContent, m_content->font(),
                                                            m_content->width() > 0 ? m_content->width()
                                                                                   : QVRScreen::width() - 20,
                                                            0, BaseTextParserHandle::shareHandle(), QVariant());
        const double height = size ? size->height : 0;
        // The 6 is the space of 3 above and below the text in cellForRow. A text 50 high gives 56,
        // and anything up to 32 gives 38.
        return height > 32 ? int(height + 6) : 38;
    }
    case GridRow:
        if (!isList)
            return 0;
        // Mirrors setupView: the grid has a height for two or more files, or for a single one that
        // is not a picture. The 10 added is the margin cellForRow takes off again.
        if (list.size() >= 2
            || (list.size() == 1 && list.first().metaType().id() == QMetaType::QVariantMap && !firstFileIsPicture(list)))
            return int(QVRShowImageControl::heightForFileStr(m_readData->files) + 10);
        return 0;
    case PromoterRow:
        return 60;
    default:
        return 62;
    }
}

bool ChatReadDetailsViewController::eventFilter(QObject *watched, QEvent *event)
{
    // The release is consumed here and goes no further; other events take the base class's path.
    if (watched == m_imageView && event->type() == QEvent::MouseButtonRelease) {
        lookImage();
        return true;
    }
    return BaseTableViewController::eventFilter(watched, event);
}

void ChatReadDetailsViewController::lookImage()
{
    const QVariantList list = files();
    // Also covers a tap without a notice, since files is then empty.
    if (!firstFileIsPicture(list))
        return;
    const QString big = sized(fileOf(list.first()).url, kBigTag);
    // Copied into shared ownership because the menu callback below runs after this method has
    // returned.
    auto first = std::make_shared<PelmoFileModel>(fileOf(list.first()));
    QPointer<ChatReadDetailsViewController> self(this);
    ImageView *cover = m_imageView;
    std::make_shared<QVRFewImageShowTool>()->operate(
        this,
        [cover, big](QVariantMap &options) {
            // The cover is both the original view and the only entry in the list of views, matched
            // by the single address below. The pointers are cast to QObject so that they can
            // travel in a QVariant.
            options.insert(QStringLiteral("QVRFewOriginalImageView"), QVariant::fromValue(static_cast<QObject *>(cover)));
            options.insert(QStringLiteral("QVRFewImageViews"),
                           QVariantList{QVariant::fromValue(static_cast<QObject *>(cover))});
            options.insert(QStringLiteral("QVRFewImageURLs"), QVariantList{big});
        },
        {}, {QStringLiteral("转发"), QStringLiteral("保存到手机")},
        [self, first](const QString &url, const QString &name) {
            // Only the forward entry is handled here; the save entry passes through without any
            // action from this screen.
            if (!self || url.isEmpty() || name != QStringLiteral("转发"))
                return;
            ViewController *picker = ControllerManager::instantiateViewControllerWithIdentifier(
                QStringLiteral("ExteriorShareRootViewController"));
            if (!picker)
                return;
            // The picker is created by identifier and known only as a ViewController, so its
            // inputs are set as named properties, before it is presented.
            picker->setProperty("sendTalkData", QVariant::fromValue(first));
            picker->setProperty("controller", QVariant::fromValue(static_cast<QObject *>(self.data())));
            self->presentViewController(new BaseNavViewController(picker), true);
        });
}

void ChatReadDetailsViewController::readBtnAction()
{
    openMemberList(QStringLiteral("CharReadViewController"));
}

void ChatReadDetailsViewController::unReadBtnAction()
{
    openMemberList(QStringLiteral("ChatUnReadViewController"));
}

// Does nothing when the identifier yields no controller, when there is no navigation controller,
// or before a notice has arrived.
void ChatReadDetailsViewController::openMemberList(const QString &identifier)
{
    NavigationController *navigation = navigationController();
    ViewController *list = ControllerManager::instantiateViewControllerWithIdentifier(identifier);
    if (!list || !navigation || !m_readData)
        return;
    // Set before the push, so the list has its id by the time it is shown.
    list->setProperty("readId", m_readData->readId);
    navigation->pushViewController(list, true);
}
