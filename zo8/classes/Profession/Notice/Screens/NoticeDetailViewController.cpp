#include "NoticeDetailViewController.h"

#include "Profession/Notice/Model/NoticeData.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Model/Contact/ContactData.h"
#include "Core/Model/Company/CoInfoData.h"
#include "Core/Model/File/PelmoFileModel.h"
#include "Core/Model/RecordJson.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/PelmoImage.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Core/Utils/QVRTimeUtil.h"
#include "Foundation/QVRJsonReader.h"
#include "Image/CacheImageView.h"
#include "Network/NetworkUtil.h"
#include "UIKit/DialogUtil.h"
#include "UIKit/QVRFewImageShowTool.h"
#include "UIKit/QVRScreen.h"
#include "UIKit/RichText/QVRCoreLabel.h"
#include "UIKit/RichText/QVRCoreLabelString.h"
#include "UIKit/RichText/QVRStringSize.h"
#include "component/control/attach/QVRShowImageControl.h"
#include "component/text/BaseTextParserHandle.h"
#include "component/text/CoreLabelLinkHandle.h"
#include "utils/ChosenFontScale.h"
#include "utils/ErrorView.h"

#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/TableViewCell.h"
#include "ui/UIStyle.h"
#include "ui/Window.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPointer>

namespace {

constexpr qint64 kDetailLoadRequest = 402;
constexpr qint64 kDetailReadRequest = 407;
constexpr int kDetailPictureTag = 2;
constexpr int kDetailBigTag = 1;
constexpr int kDetailSmallTag = 4;
constexpr int kDetailSide = 10;

QString noticePictureUrl(const QString &url, int tag)
{
    return url + QStringLiteral("&th=%1").arg(tag);
}

bool isNoticePictureMime(const QString &mime)
{
    static const QStringList pictures{QStringLiteral("image/jpeg"), QStringLiteral("image/png"),
                                      QStringLiteral("image/gif"), QStringLiteral("image/bmp"),
                                      QStringLiteral("image/x-icon")};
    return pictures.contains(mime);
}

int noticeTextHeight(const QString &text, const QFont &font, int width)
{
    return QFontMetrics(font).boundingRect(QRect(0, 0, qMax(1, width), 1 << 20), Qt::TextWordWrap, text).height();
}

void noticeDetailToast(QWidget *view, const QString &text)
{
    if (view && !text.isEmpty())
        DialogUtil::sharedInstance()->showDlgTextOnly(view, text);
}

QString noticeDetailFailure(const QVRResponsePtr &error)
{
    return error ? error->getErrorObject().toString() : QString();
}

}  // namespace

NoticeDetailViewController::NoticeDetailViewController(QWidget *parent)
    : BaseTableViewController(TableView::Style::Plain, parent)
{
    for (int i = 0; i < RowCount; ++i) {
        m_rows[i] = new TableViewCell(TableViewCell::CellStyle::Default, QStringLiteral("noticeDetailRow%1").arg(i));
        m_rows[i]->setSelectionStyle(TableViewCell::SelectionStyle::None);
    }
    m_titleLabel = new Label(m_rows[TitleRow]->contentView());
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    m_titleLabel->setTextFont(ChosenFontScale::font(18, true));
    m_titleLabel->setNumberOfLines(0);
    m_timeLabel = new Label(m_rows[TimeRow]->contentView());
    m_timeLabel->setObjectName(QStringLiteral("timeLabel"));
    m_timeLabel->setTextFont(ChosenFontScale::font(12));
    m_timeLabel->setTextColor(QColor(0x99, 0x99, 0x99));
    m_imageView = new ImageView(m_rows[ImageRow]->contentView());
    m_imageView->setContentMode(ImageView::ContentMode::AspectFill);
    m_contentLabel = new QVRCoreLabel(m_rows[ContentRow]->contentView());
    m_contentLabel->setObjectName(QStringLiteral("contentLabel"));
    m_contentLabel->setTextFont(ChosenFontScale::font(15));
    m_contentLabel->setNumberOfLines(0);
    m_imageControl = new QVRShowImageControl(m_rows[FilesRow]->contentView());
    m_imageControl->hide();
    m_scope = new Label(m_rows[ScopeRow]->contentView());
    m_scope->setObjectName(QStringLiteral("scope"));
    m_scope->setTextFont(ChosenFontScale::font(13));
    m_scope->setTextColor(QColor(0x66, 0x66, 0x66));
    m_scope->setNumberOfLines(0);
    m_personLabel = new Label(m_rows[PersonRow]->contentView());
    m_personLabel->setObjectName(QStringLiteral("personLabel"));
    m_personLabel->setTextFont(ChosenFontScale::font(13));
    m_personLabel->setTextColor(QColor(0x66, 0x66, 0x66));
    m_personLabel->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

NoticeDetailViewController::~NoticeDetailViewController()
{
    for (TableViewCell *row : m_rows) {
        if (!row->parent())
            delete row;
    }
}

void NoticeDetailViewController::viewDidLoad()
{
    BaseTableViewController::viewDidLoad();
    UIViewControllerPelmo::setBackButton(this);
    setTitle(QStringLiteral("公告详情"));
    setStyleSheet(QStringLiteral("background-color: white;"));
    tableView()->setSeparatorStyle(TableView::SeparatorStyle::None);
    setContentVisible(false);
    m_contentLabel->registerCopyAction();
    CoreLabelLinkHandle *links = CoreLabelLinkHandle::shareHandle();
    m_contentLabel->setDelegate(links);
    m_contentLabel->setPreferredMaxLayoutWidth(QVRScreen::width() - 20);
    m_contentLabel->setParserDelegate(BaseTextParserHandle::shareHandle());
    links->setController(this);
    m_imageControl->controller = this;
    load();
    const PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
    if (hub && hub->userRoleId(UIViewControllerPelmo::coId(this)) >= 2) {
        QPointer<NoticeDetailViewController> self(this);
        UIViewControllerPelmo::setRightBtn(this, QStringLiteral("统计"), [self] {
            if (self)
                self->trunToStatistics();
        });
    }
}

void NoticeDetailViewController::viewWillAppear(bool animated)
{
    BaseTableViewController::viewWillAppear(animated);
    // Opened offline: load once it appears again with network.
    if (!m_requested && m_appeared)
        load();
    m_appeared = true;
}

void NoticeDetailViewController::setContentVisible(bool visible)
{
    tableView()->setVisible(visible);
}

void NoticeDetailViewController::load()
{
    if (!NetworkUtil::getNetworkStatue()) {
        noticeDetailToast(Window::keyWindow(), QStringLiteral("网络连接异常，请检查网络设置是否正常!"));
        return;
    }
    const auto network = PelmoMainModule::mainModule()->networkModule();
    if (!network)
        return;
    m_requested = true;
    auto param = ServiceParam::param(kDetailLoadRequest, UIViewControllerPelmo::coId(this));
    param->put(QStringLiteral("noId"), QString::number(id));
    QPointer<NoticeDetailViewController> self(this);
    const auto request = network->baseNetworkTask(
        param,
        [self](const QVRResponsePtr &response) {
            if (!self)
                return;
            const auto answer = std::dynamic_pointer_cast<PelmoResponseModel>(response);
            const auto loaded = answer ? RecordJson::decode<NoticeData>(answer->object) : nullptr;
            self->m_notice = loaded;
            self->setupView(loaded);
            self->tableView()->reloadData();
            if (!self->m_tapInstalled) {
                self->m_imageView->installEventFilter(self);
                self->m_tapInstalled = true;
            }
            self->readNotce();
        },
        [self](const QVRResponsePtr &error) {
            if (!self)
                return;
            self->setupView(nullptr);
            const QString message = noticeDetailFailure(error);
            noticeDetailToast(self, message);
            if (!message.isEmpty())
                ErrorView::ViewError(self, message);
        },
        this);
    UIViewControllerPelmo::setRequest(this, request);
}

void NoticeDetailViewController::readNotce()
{
    // The answer's "read" 1 asks for the report; any other value sends nothing.
    if (!m_notice || m_notice->read != 1)
        return;
    const auto network = PelmoMainModule::mainModule()->networkModule();
    if (!network)
        return;
    auto param = ServiceParam::param(kDetailReadRequest, UIViewControllerPelmo::coId(this));
    param->put(QStringLiteral("noIds"), QString::number(m_notice->id));
    QPointer<NoticeDetailViewController> self(this);
    network->baseNetworkTask(param, [](const QVRResponsePtr &) {},
                             [self](const QVRResponsePtr &error) {
                                 if (self)
                                     noticeDetailToast(self, noticeDetailFailure(error));
                             });
}

NoticeDetailViewController::Grid NoticeDetailViewController::gridFor(const QString &files)
{
    const QVariant value = QVRJsonReader::parse(QStringView(files));
    if (value.typeId() != QMetaType::QVariantList)
        return Grid::Hidden;
    const QVariantList list = value.toList();
    if (list.isEmpty())
        return Grid::Hidden;
    if (list.size() >= 2)
        return Grid::Shown;
    if (list.first().typeId() != QMetaType::QVariantMap)
        return Grid::Unchanged;
    PelmoFileModel file;
    file.initWithDictionary(list.first().toMap());
    return isNoticePictureMime(file.mime) ? Grid::Hidden : Grid::Shown;
}

void NoticeDetailViewController::setupView(const std::shared_ptr<NoticeData> &notice)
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
    setContentVisible(true);
    m_titleLabel->setText(notice->title);
    const QString company = UIViewControllerPelmo::coId(this).isEmpty() ? notice->coId() : UIViewControllerPelmo::coId(this);
    const auto coInfo = PelmoMainModule::mainModule()->getCoInfoByCoId(notice->coId());
    m_timeLabel->setText(QStringLiteral("%1   %2").arg(QVRTimeUtil::getTimeStr1(notice->gmtCreate.toLongLong()),
                                                       coInfo ? coInfo->coName : QString()));
    if (!notice->imgUrl.isEmpty())
        CacheImageView::setImageWithURL(m_imageView, noticePictureUrl(notice->imgUrl, kDetailPictureTag),
                                        PelmoImage::imageNamed(QStringLiteral("notice_default_bg")));
    m_contentLabel->setText(notice->content);
    switch (gridFor(notice->files)) {
    case Grid::Shown:
        m_imageControl->smallTag = kDetailSmallTag;
        m_imageControl->bigTag = kDetailBigTag;
        m_imageControl->setImagesFileStr(notice->files);
        m_imageControl->show();
        break;
    case Grid::Hidden:
        m_imageControl->hide();
        break;
    case Grid::Unchanged:
        break;
    }
    m_scope->setText(QStringLiteral("发送范围:%1").arg(notice->getNoticeScope()));
    const auto publisher = ContactData::getContact(notice->cId, company);
    m_personLabel->setText(QVRTimeUtil::getTimeStrStyle2(notice->gmtCreate.toLongLong()) + QStringLiteral(",由")
                           + (publisher ? publisher->displayName() : QString()) + QStringLiteral("发布"));
}

int NoticeDetailViewController::numberOfRowsInSection(TableView *, int)
{
    return RowCount;
}

TableViewCell *NoticeDetailViewController::cellForRow(TableView *, const IndexPath &indexPath)
{
    TableViewCell *row = m_rows[qBound(0, indexPath.row, RowCount - 1)];
    const int w = tableView()->width() > 0 ? tableView()->width() : QVRScreen::width();
    const int h = heightForRow(tableView(), indexPath);
    switch (indexPath.row) {
    case TitleRow:
        m_titleLabel->setGeometry(kDetailSide, 0, w - 2 * kDetailSide, h);
        break;
    case TimeRow:
        m_timeLabel->setGeometry(kDetailSide, 0, w - 2 * kDetailSide, h);
        break;
    case ImageRow:
        m_imageView->setGeometry(kDetailSide, 0, w - 2 * kDetailSide, h);
        break;
    case ContentRow:
        m_contentLabel->setGeometry(kDetailSide, 5, w - 2 * kDetailSide, qMax(0, h - 5));
        break;
    case FilesRow:
        m_imageControl->setGeometry(kDetailSide, 5, w - 2 * kDetailSide, qMax(0, h - 10));
        break;
    case ScopeRow:
        m_scope->setGeometry(kDetailSide, 0, w - 2 * kDetailSide, h);
        break;
    case PersonRow:
        m_personLabel->setGeometry(kDetailSide, 0, w - 2 * kDetailSide, h);
        break;
    default:
        break;
    }
    return row;
}

int NoticeDetailViewController::heightForRow(TableView *, const IndexPath &indexPath)
{
    const int width = QVRScreen::width() - 2 * kDetailSide;
    switch (indexPath.row) {
    case TitleRow:
        return qMax(40, noticeTextHeight(m_notice ? m_notice->title : QString(), m_titleLabel->font(), width) + 5);
    case TimeRow:
        return ChosenFontScale::grown(30, 12);
    case ImageRow:
        return m_notice && !m_notice->imgUrl.isEmpty() ? int(QVRScreen::width() / 320.0 * 120) : 0;
    case ContentRow: {
        const auto size = QVRCoreLabelString::calculateSize(m_notice ? m_notice->content : QString(),
                                                            m_contentLabel->font(), width, 0,
                                                            BaseTextParserHandle::shareHandle(), QVariant());
        return qMax(55, int(size ? size->height : 0) + 5);
    }
    case FilesRow:
        return m_notice && !m_imageControl->isHidden()
                   ? int(QVRShowImageControl::heightForFileStr(m_notice->files) + 10)
                   : 0;
    case ScopeRow:
        return qMax(25, noticeTextHeight(m_scope->text(), m_scope->font(), width) + 5);
    case PersonRow:
        return ChosenFontScale::grown(40, 13);
    default:
        return 44;
    }
}

bool NoticeDetailViewController::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_imageView && event->type() == QEvent::MouseButtonRelease) {
        lookImage();
        return true;
    }
    return BaseTableViewController::eventFilter(watched, event);
}

void NoticeDetailViewController::lookImage()
{
    if (!m_notice || m_notice->imgUrl.isEmpty())
        return;
    const QString big = noticePictureUrl(m_notice->imgUrl, kDetailBigTag);
    ImageView *picture = m_imageView;
    std::make_shared<QVRFewImageShowTool>()->operate(this, [picture, big](QVariantMap &options) {
        options.insert(QStringLiteral("QVRFewOriginalImageView"), QVariant::fromValue(static_cast<QObject *>(picture)));
        options.insert(QStringLiteral("QVRFewImageViews"), QVariantList{QVariant::fromValue(static_cast<QObject *>(picture))});
        options.insert(QStringLiteral("QVRFewImageURLs"), QVariantList{big});
    }, {});
}

void NoticeDetailViewController::trunToStatistics()
{
    NavigationController *navigation = navigationController();
    ViewController *statistics = ControllerManager::instantiateViewControllerWithIdentifier(kStatisticsIdentifier);
    if (!statistics || !navigation || !m_notice) {
        delete statistics;
        return;
    }
    statistics->setProperty("noId", QString::number(m_notice->id));
    UIViewControllerPelmo::setCoId(statistics, UIViewControllerPelmo::coId(this));
    navigation->pushViewController(statistics, true);
}
