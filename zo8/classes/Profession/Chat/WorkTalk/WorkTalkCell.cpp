/*
 * Shows one progress entry as a chat-like row: avatar, name and time above a bubble with text,
 * image grid, place and buttons. configuration fills the views, lets updateControls choose the
 * buttons and ends with layoutRow, which takes its row height from calculate, the same sum that is
 * available for sizing rows. Text is measured in both places with the same font, width and parser,
 * and these must stay equal or the buttons drift from the content. A long press leads through a
 * sheet and an alert to the delegate, which is left to do the deleting.
 */
#include "WorkTalkCell.h"

#include "WorkTalkCellDelegate.h"
#include "WorkTalkTextOverlay.h"

#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Core/Model/WorkProgressData.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/PelmoImage.h"
#include "Image/CacheImageView.h"
#include "Profession/Chat/Cells/KDTalkBubbleView.h"
#include "Core/Model/Contact/ContactData.h"
#include "Core/Model/Message/PelmoMsgSenderModel.h"
#include "Core/Model/Place/PelmoAddressModel.h"
#include "UIKit/QVRScreen.h"
#include "UIKit/RichText/QVRCoreLabel.h"
#include "UIKit/RichText/QVRCoreLabelString.h"
#include "component/control/attach/AvatarImageView.h"
#include "component/control/attach/QVRShowImageControl.h"
#include "component/text/BaseTextParserHandle.h"
#include "component/text/CoreLabelLinkHandle.h"
#include "Core/Utils/QVRTimeUtil.h"

#include "ui/ActionSheet.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/PressHold.h"
#include "ui/UIStyle.h"
#include "ui/ViewController.h"

#include <QEvent>
#include <QMouseEvent>
#include <QtMath>

// The library is static: its resources register only when asked.
static void initWorkTalkResources()
{
    // The static makes the registration run once, however many rows are built. The macro may not
    // be used inside a namespace, so the function stands outside the unnamed one.
    static const bool registered = [] {
        Q_INIT_RESOURCE(work_talk);
        return true;
    }();
    Q_UNUSED(registered);
}

namespace {

constexpr int kHeaderHeight = 30;  // avatar row: name and time
constexpr int kTextTop = 8;        // inside the bubble
constexpr int kPlaceHeight = 30;
constexpr int kButtonsHeight = 24;
constexpr int kTextInset = 15;

const char *kTag = "tag";

// Progress screens size rows off the main thread too: the kept heights
// are guarded.
double gridHeight(const QString &files)
{
    return QVRShowImageControl::keptHeightForFileStr(files);
}

Button *textButton(const QString &title, QWidget *parent)
{
    auto *button = new Button(title, parent);
    button->setTitleFont(UIStyle::font(13));
    button->setTitleColor(QColor(0x576B95));
    button->setTitleColor(QColor(0xBBBBBB), Button::Disabled);
    return button;
}

}  // namespace

// Builds all views once; later entries only change their content, visibility and geometry. The
// side is fixed here and read again by layoutRow.
WorkTalkCell::WorkTalkCell(const QString &reuseIdentifier, bool rightSide, QWidget *parent)
    : QVRNoneSeparatorCell(CellStyle::Default, reuseIdentifier, parent), m_right(rightSide)
{
    initWorkTalkResources();
    QWidget *root = contentView();

    m_mlogo = new ImageView(root);
    m_mlogo->setProperty(kTag, 99);
    m_mlogo->setCornerRadius(3);
    m_mlogo->setContentMode(ImageView::ContentMode::ScaleToFill);
    m_mlogo->setImage(AvatarImageView::placeholder());

    m_name = new Label(root);
    m_name->setTextFont(UIStyle::font(13));
    m_name->setTextColor(QColor(0x576B95));
    m_time = new Label(root);
    m_time->setTextFont(UIStyle::font(11));
    m_time->setTextColor(QColor(0x999999));

    m_bubble = new KDTalkBubbleView(root);
    m_bubble->setProperty(kTag, 100);
    // Presses on the bubble reach the long-press timer through eventFilter, so the bubble itself
    // needs no handler.
    m_bubble->installEventFilter(this);
    m_longPress = new PressHold([this] { longPressAction(); }, this);

    m_content = new QVRCoreLabel(m_bubble);
    m_content->setNumberOfLines(0);
    m_content->setTextFont(contentFont());
    // The label wraps at the same width that calculate measures with; a different one would break
    // lines elsewhere and make the height wrong.
    m_content->setPreferredMaxLayoutWidth(contentWidth());
    m_content->setParserDelegate(BaseTextParserHandle::shareHandle());
    m_content->setDelegate(CoreLabelLinkHandle::shareHandle());
    m_content->setStyleSheet(QStringLiteral("background: transparent;"));
    m_content->registerCopyAction();
    // The label's own double tap would open a view per label: the shared
    // overlay takes it instead.
    m_content->installEventFilter(this);

    m_imageControl = new QVRShowImageControl(m_bubble);
    m_imageControl->smallTag = 4;
    m_imageControl->bigTag = 1;
    m_imageControl->hide();

    m_placeView = new QWidget(m_bubble);
    auto *pin = new ImageView(PelmoImage::imageNamed(QStringLiteral("work_talk_place")), m_placeView);
    pin->setGeometry(0, 7, 16, 16);
    m_placeLabel = new Label(m_placeView);
    m_placeLabel->setTextFont(UIStyle::font(12));
    m_placeLabel->setTextColor(QColor(0x576B95));
    m_placeLabel->setGeometry(20, 0, int(contentWidth()) - 20, kPlaceHeight);
    // The button covers the pin and the label and is created after them, so it lies on top and a
    // tap anywhere in the place row reaches it.
    auto *placeButton = new Button(m_placeView);
    placeButton->setObjectName(QStringLiteral("btnPlace"));
    placeButton->setGeometry(0, 0, int(contentWidth()), kPlaceHeight);
    placeButton->setAction([this] { btnPlaceAction(); });
    m_placeView->hide();

    m_btnReply = textButton(QStringLiteral("回复"), m_bubble);
    m_btnReply->setObjectName(QStringLiteral("btnReply"));
    m_btnDelete = textButton(QStringLiteral("删除"), m_bubble);
    m_btnDelete->setObjectName(QStringLiteral("btnDelete"));
    m_failedView = new QWidget(root);
    m_failedView->setObjectName(QStringLiteral("failedView"));
    m_failedView->hide();

    m_extraView = new QWidget(root);
    m_extraView->setProperty(kTag, 105);
}

WorkTalkCell::~WorkTalkCell() = default;

QFont WorkTalkCell::contentFont()
{
    // Every row height asks for it: made once.
    static const QFont font = UIStyle::font(15);
    return font;
}

// 90 less than the screen: 230 on a 320 wide one. The bubble is then 255 wide, which leaves 15
// before the text and 10 after it.
double WorkTalkCell::contentWidth()
{
    return QVRScreen::width() + 230 - 320;
}

// Adds up the row height without needing any view. The 70 is the 30 header, 8 above the text, 24
// for the buttons and 4 + 4 of spacing. Text 18 high gives 88; a grid of 80 adds 85 and makes it
// 173. Text that cannot be measured counts as 0.
float WorkTalkCell::calculate(const WorkProgressData &entry)
{
    const auto size = QVRCoreLabelString::calculateSize(entry.content, contentFont(), contentWidth(), 0,
                                                        BaseTextParserHandle::shareHandle(), QVariant());
    float height = (size ? float(size->height) : 0.0f) + 70;
    if (!entry.addr.isEmpty())
        height += kPlaceHeight;
    const double grid = gridHeight(entry.files);
    if (grid > 0)
        height += float(grid) + 5;
    return height;
}

ViewController *WorkTalkCell::containerViewController() const
{
    return m_container;
}

void WorkTalkCell::setContainerViewController(ViewController *screen)
{
    m_container = screen;
}

// A delegate that is a QObject is handed out only while that object is still known to exist;
// otherwise the caller gets null. A delegate of another kind cannot be watched, so it has to be
// reset by its owner before it goes away.
WorkTalkCellDelegate *WorkTalkCell::delegate() const
{
    if (m_delegateIsObject && !m_delegateObject)
        return nullptr;
    return m_delegate;
}

void WorkTalkCell::setDelegate(WorkTalkCellDelegate *delegate)
{
    m_delegate = delegate;
    // The cross cast finds the QObject behind the interface, if there is one. The flag remembers
    // that there was one, since a null m_delegateObject alone could also mean a delegate that
    // never was a QObject.
    m_delegateObject = dynamic_cast<QObject *>(delegate);
    m_delegateIsObject = m_delegateObject != nullptr;
}

// Searches all levels below the content view and returns the first match. A view without the
// property reads as 0, so asking for tag 0 finds an untagged view.
QWidget *WorkTalkCell::viewWithTag(int tag) const
{
    for (QWidget *view : contentView()->findChildren<QWidget *>()) {
        if (view->property(kTag).toInt() == tag)
            return view;
    }
    return nullptr;
}

// Sets the pictures for the resting and the pressed bubble. configuration puts the resting one
// back each time, so these should be set before a row is filled.
void WorkTalkCell::setBubbleImages(const QString &normal, const QString &select)
{
    m_imgNormal = normal;
    m_imgSelect = select;
    m_bubble->setImageName(normal);
}

// Fills the row from an entry, also when it is reused. A null entry resets the bubble picture and
// leaves everything else as it was.
void WorkTalkCell::configuration(const Progress &entry)
{
    // The bubble may still show the pressed picture of an earlier entry.
    m_bubble->setImageName(m_imgNormal);
    if (!entry)
        return;
    if (!m_progress)
        m_progress = entry;
    const PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
    const QString company = entry->coId();
    // Without a hub or a known contact there is no author, and the branch below clears avatar and
    // name.
    const auto author = hub ? hub->contact(entry->mid, company) : std::nullopt;
    if (author) {
        if (const auto person = ContactData::getContact(entry->mid, company))
            AvatarImageView::setMlogo(m_mlogo, person, m_container);
        else
            AvatarImageView::setMlogo(m_mlogo, nullptr, nullptr, QString());
        CacheImageView::setImageWithURL(m_mlogo, AvatarImageView::avatarAddress(author->mLogo),
                                        AvatarImageView::placeholder());
        QString title = author->displayName;
        const QString target = entry->upMid();
        if (!target.isEmpty()) {
            // The title becomes "A 回复 B" only if the member replied to is found; otherwise it
            // stays the author's name alone.
            if (const auto replied = hub->contact(target, company))
                title = QStringLiteral("%1 回复 %2").arg(author->displayName, replied->displayName);
        }
        m_name->setText(title);
    } else {
        // A reused row must not keep the previous author.
        AvatarImageView::setMlogo(m_mlogo, nullptr, nullptr, QString());
        m_name->setText(QString());
    }

    m_content->setText(entry->content);
    m_time->setText(QVRTimeUtil::getTimeStrStyle2(entry->cDate.toLongLong()));
    // This is the shared handle that the label got as its delegate, so it has to be told which
    // screen this row belongs to.
    CoreLabelLinkHandle::shareHandle()->setController(m_container);
    m_imageControl->controller = m_container;

    if (gridHeight(entry->files) > 0) {
        m_imageControl->show();
        m_imageControl->setImagesFileStr(entry->files);
    } else {
        m_imageControl->hide();
    }

    updateControls();

    setBackgroundColor(QColor(0xF8F8F8));
    contentView()->setAutoFillBackground(true);
    QPalette palette = contentView()->palette();
    palette.setColor(QPalette::Window, QColor(0xF8F8F8));
    contentView()->setPalette(palette);

    if (!entry->adName.isEmpty()) {
        m_placeLabel->setText(entry->adName);
        m_placeView->show();
    } else {
        m_placeView->hide();
    }
    // Has to be last: it measures the text set above and asks the grid and the place row whether
    // they are shown.
    layoutRow();
}

// Chooses the buttons from who wrote the entry and, for an own one, from its outbox status.
void WorkTalkCell::updateControls()
{
    const Progress &entry = m_progress;
    // Reset whatever an earlier entry left on a reused row.
    m_btnReply->setEnabled(true);
    if (!entry)
        return;
    if (entry->isOwn()) {
        // Status 2 shows the failed view in place of both buttons. Status 1 shows both but
        // disables reply. With other values both are shown and reply is enabled.
        const quint64 status = entry->outboxStatus();
        const bool failed = status == 2;
        m_failedView->setVisible(failed);
        m_btnDelete->setVisible(!failed);
        m_btnReply->setVisible(!failed);
        m_btnReply->setEnabled(status != 1);
    } else {
        m_failedView->hide();
        // Someone else's entry can always be replied to, but delete appears only where the entry
        // allows it.
        m_btnDelete->setVisible(canDeleteClick());
        m_btnReply->show();
    }
}

// Places everything from top to bottom, with y as the lower edge of what has been placed so far.
// Avatar and bubble swap sides with m_right: on a 320 wide screen the bubble covers 10 to 265 with
// the avatar at 270, or 55 to 310 with the avatar at 10.
void WorkTalkCell::layoutRow()
{
    const int width = QVRScreen::width();
    const int bubbleWidth = width - 65;
    const int bubbleX = m_right ? 10 : 55;
    m_mlogo->setGeometry(m_right ? width - 50 : 10, 8, 40, 40);
    m_name->setGeometry(bubbleX + 5, 6, bubbleWidth - 110, 20);
    m_time->setGeometry(bubbleX + bubbleWidth - 100, 6, 95, 20);
    m_time->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    int y = kTextTop;
    const auto size = QVRCoreLabelString::calculateSize(m_content->text(), contentFont(), contentWidth(), 0,
                                                        BaseTextParserHandle::shareHandle(), QVariant());
    // Rounded up, so a fraction of a pixel does not cut the last line.
    const int textHeight = size ? qCeil(size->height) : 0;
    // setGeometry is clamped to a widget's size limits, so limits left from earlier are lifted
    // before the new height is set.
    m_content->setMinimumSize(0, 0);
    m_content->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    m_content->setGeometry(kTextInset, y, int(contentWidth()), textHeight);
    y += textHeight;
    // isVisibleTo is used because the row may not be on screen yet; isVisible would then be false
    // even for a grid that is to be shown.
    if (m_imageControl->isVisibleTo(m_bubble)) {
        const int grid = qCeil(gridHeight(m_progress ? m_progress->files : QString()));
        m_imageControl->setGeometry(kTextInset, y + 5, int(contentWidth()), grid);
        y += grid + 5;
    }
    if (m_placeView->isVisibleTo(m_bubble)) {
        m_placeView->setGeometry(kTextInset, y, int(contentWidth()), kPlaceHeight);
        y += kPlaceHeight;
    }
    const int rowHeight = m_progress ? qCeil(calculate(*m_progress)) : y + 70;
    // Row height less the header and 4 below the bubble. For text 18 high the row is 88 and the
    // bubble 54, so the buttons start at 54 - 24 - 4 = 26, exactly where the text ends (8 + 18).
    const int bubbleHeight = rowHeight - kHeaderHeight - 4;
    m_bubble->setGeometry(bubbleX, kHeaderHeight, bubbleWidth, bubbleHeight);
    const int buttonsY = bubbleHeight - kButtonsHeight - 4;
    m_btnDelete->setGeometry(bubbleWidth - 60, buttonsY, 50, kButtonsHeight);
    m_btnReply->setGeometry(bubbleWidth - 115, buttonsY, 50, kButtonsHeight);
    m_failedView->setGeometry(m_right ? width - 50 : 10, 52, 40, 34);
    m_extraView->setGeometry(0, 0, 0, 0);
}

// False without an entry; otherwise the entry itself decides, for the company in m_coId.
bool WorkTalkCell::canDeleteClick() const
{
    return m_progress && m_progress->couldDeleteIn(m_coId);
}

void WorkTalkCell::longPressAction()
{
    m_bubble->setImageName(m_imgSelect);
    if (!canDeleteClick())
        return;
    auto *sheet = new ActionSheet(QString(), QStringLiteral("取消"), QStringLiteral("删除"));
    sheet->setProperty(kTag, 101);
    // The sheet is shown in the key window and can outlast the row, so its handler checks that the
    // row still exists.
    QPointer<WorkTalkCell> self(this);
    sheet->setHandler([self](int index, const QString &) {
        if (!self)
            return;
        // The resting picture returns whichever choice was made. Index 0 is "删除", which does not
        // delete yet but asks once more.
        self->m_bubble->setImageName(self->m_imgNormal);
        if (index == 0)
            self->showAlert(kDeleteTitle);
    });
    sheet->show(QVRScreen::keyWindow());
}

void WorkTalkCell::showAlert(const QString &title)
{
    auto *alert = new AlertView(title, QString(), QStringLiteral("取消"), {QStringLiteral("确定")});
    QPointer<WorkTalkCell> self(this);
    // The title travels with the handler, so that alertClicked can tell which question was
    // answered.
    alert->setHandler([self, title](int index, const QString &buttonTitle) {
        if (self)
            self->alertClicked(title, index, buttonTitle);
    });
    alert->show(QVRScreen::keyWindow());
}

void WorkTalkCell::alertClicked(const QString &alertTitle, int index, const QString &)
{
    // In the alert "确定" is index 1, unlike the sheet, where the first action is index 0. Any other
    // button or title ends here.
    if (alertTitle != kDeleteTitle || index != 1)
        return;
    // The delegate is fetched at the moment of the answer, as it may have gone while the alert was
    // open. The row itself removes nothing.
    if (WorkTalkCellDelegate *target = delegate())
        target->workTalkCellDeleteAction(this, m_progress);
}

// Opens the map for the entry's address. Without an entry or a containing screen the tap has no
// effect.
void WorkTalkCell::btnPlaceAction()
{
    if (!m_progress || !m_container)
        return;
    ViewController *screen =
        ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("ShowPlaceMapViewController"));
    if (!screen)
        return;
    screen->setProperty("address", QVariant::fromValue(m_progress->address()));
    if (NavigationController *navigation = m_container->navigationController())
        navigation->pushViewController(screen, true);
    else
        screen->deleteLater();
}

void WorkTalkCell::doubleClickAction()
{
    const QString text = m_content->text();
    if (text.isEmpty())
        return;
    WorkTalkTextOverlay::showText(text);
}

// Empties the extra view, so that whatever was put there for one entry does not show up under the
// next.
void WorkTalkCell::prepareForReuse()
{
    QVRNoneSeparatorCell::prepareForReuse();
    // Direct children only: deleting one deletes its own children too, and a recursive list would
    // then hold pointers to views already gone.
    for (QWidget *view : m_extraView->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        delete view;
}

bool WorkTalkCell::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_content && event->type() == QEvent::MouseButtonDblClick) {
        doubleClickAction();
        // Consumes the double click, so the label does not handle it as well.
        return true;
    }
    if (watched == m_bubble) {
        // A press starts the hold timer at the global position and a release stops it, so a short
        // tap opens no sheet. Both events still go on to the base class and the bubble.
        if (event->type() == QEvent::MouseButtonPress)
            m_longPress->start(static_cast<QMouseEvent *>(event)->globalPosition().toPoint());
        else if (event->type() == QEvent::MouseButtonRelease)
            m_longPress->stop();
    }
    return QVRNoneSeparatorCell::eventFilter(watched, event);
}
