/*
 * Forms the common base of the bubble rows: time header, avatar, bubble, press handling, action
 * menu and height measuring. A table first asks the static `calculate` for a height, then
 * `configuration` fills the row, and `layout` fits the bubble around the content. Measuring and
 * drawing share the same fonts and size helpers, so a change to one side must reach the other.
 * Presses arrive through the bubble's event filter or through `addTap`, and both feed
 * `touchesBegan` and `touchesEnded`. Menu choices go to the screen through the delegate; status
 * notices refresh the row.
 */
#include "KDTalkTableViewCell.h"

#include "KDTalkBubbleView.h"
#include "KDTalkTableCellDelegate.h"

#include "Core/Controls/QVRTableRowWidth.h"
#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Core/Network/ConnectionWatch.h"
#include "Core/Screens/BaseNavViewController.h"
#include "Core/Screens/ControllerManager.h"
#include "Profession/Message/Model/PelmoIMModel.h"
#include "Profession/Message/Model/TalkData.h"
#include "Core/Model/File/PelmoTransportNotification.h"
#include "Profession/Public/PelmoURLModel.h"
#include "Profession/Public/ShareUtil.h"
#include "UIKit/DialogUtil.h"
#include "UIKit/QVRScreen.h"
#include "Cache/QVRMemoryCache.h"
#include "UIKit/RichText/QVRCoreLabelString.h"
#include "component/control/attach/AvatarImageView.h"
#include "component/text/BaseTextParserHandle.h"
#include "utils/ChosenFontScale.h"
#include "Core/Utils/QVRTimeUtil.h"

#include "foundation/Dispatch.h"
#include "foundation/Log.h"
#include "services/ShareClient.h"
#include "ui/ActionSheet.h"
#include "ui/AlertView.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/PressHold.h"
#include "ui/TableView.h"
#include "ui/UIStyle.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetricsF>
#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QTimer>
#include <QtMath>

namespace {

// Press and release inside a view: a tap. The press also reaches the row,
// which highlights its bubble and times the long press.
class TapFilter : public QObject {
public:
    // The filter becomes a child of the view it watches, so it is destroyed with that view and
    // needs no other owner.
    TapFilter(QWidget *view, std::function<void(QEvent::Type, const QPoint &)> touch, std::function<void()> action)
        : QObject(view), m_touch(std::move(touch)), m_action(std::move(action))
    {
        view->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *view = static_cast<QWidget *>(watched);
        if (event->type() == QEvent::MouseButtonPress) {
            m_pressed = true;
            // Returning true consumes the press, so the row's own handlers do not see it. This
            // call is how the row learns of it.
            m_touch(QEvent::MouseButtonPress, static_cast<QMouseEvent *>(event)->globalPosition().toPoint());
            return true;
        }
        // A release without a press seen here is passed on untouched.
        if (event->type() == QEvent::MouseButtonRelease && m_pressed) {
            m_pressed = false;
            const bool inside = view->rect().contains(static_cast<QMouseEvent *>(event)->position().toPoint());
            // Runs before the action, so the long-press timer is stopped and the highlight settled
            // before the action opens anything. A release outside the view gets this far but
            // triggers no action.
            m_touch(QEvent::MouseButtonRelease, QPoint());
            if (inside && m_action)
                m_action();
            return true;
        }
        return false;
    }

private:
    std::function<void(QEvent::Type, const QPoint &)> m_touch;
    std::function<void()> m_action;
    bool m_pressed = false;
};

// These texts are both the menu's labels and the keys that `actionSheetClicked` compares with, so
// each must stay unique and be changed in this one place.
const QString kCopy = QStringLiteral("复制");
const QString kForward = QStringLiteral("转发");
const QString kShareCircle = QStringLiteral("分享到同事圈");
const QString kNewTask = QStringLiteral("新建任务");
const QString kShare = QStringLiteral("分享到");
const QString kDelete = QStringLiteral("删除");
const QString kWithdraw = QStringLiteral("撤回");
const QString kResend = QStringLiteral("重发");
const QString kCancel = QStringLiteral("取消");

float linkHeight(const PelmoIMModel &message)
{
    // Kept by the link's text (a discussion's link lies beside the content).
    const int box = KDTalkTableViewCell::wideContentWidth();
    const quint64 chosen = ChosenFontScale::size();
    // Column width, font size and text all decide the height, so all are in the key; a change of
    // any one misses the old entry instead of reusing a stale height.
    const QString key = QStringLiteral("link|%1|%2|%3").arg(box).arg(chosen).arg(message.urlModelText());
    QVRMemoryCache &cache = QVRCoreLabelString::shareHegihtCache();
    if (const QVariant cached = cache.objectForKey(key); cached.isValid())
        return cached.toFloat();
    const auto link = message.urlModel();
    const QString title = link ? link->title : QString();
    const QString summary = link ? link->content : QString();
    const int titleHeight = KDTalkTableViewCell::linkTitleHeight(title, box);
    const int summaryHeight = KDTalkTableViewCell::linkSummaryHeight(summary, box);
    // The summary part counts for at least 60 points. A title of 20 with a summary of 34 gives 30
    // + 20 + 60 = 110; a summary of 80 gives 130.
    const float height = float(30 + titleHeight + std::max(summaryHeight, 60));
    cache.setObject(height, key, 16);
    return height;
}

}  // namespace

KDTalkTableViewCell::KDTalkTableViewCell(const QString &reuseIdentifier, qint64 talkType, QWidget *parent)
    : QVRNoneSeparatorCell(CellStyle::Default, reuseIdentifier, parent), m_talkType(talkType)
{
    setBackgroundColor(Qt::transparent);
    setSelectionStyle(SelectionStyle::None);
    const int width = rowWidth();

    m_mLogo = new ImageView(contentView());
    m_backView = new KDTalkBubbleView(contentView());

    // The notification closures hold a guarded pointer instead of `this`, so a notice that arrives
    // after the row is gone does nothing.
    QPointer<KDTalkTableViewCell> self(this);
    auto &center = NotificationCenter::defaultCenter();
    // The tokens are kept because the notification center, not the row, holds the closures; the
    // destructor hands each one back.
    m_statuToken = center.addObserver(PelmoIMModel::kStatuChangeNotification, [self](const Notification &note) {
        if (self)
            self->statuChange(note);
    });
    m_reachToken = center.addObserver(PelmoIMModel::kReachStatuChangeNotification, [self](const Notification &note) {
        if (self)
            self->reachStatuChange(note);
    });
    m_regainedToken = center.addObserver(ConnectionWatch::kRegainedNotification, [self](const Notification &) {
        if (self)
            AvatarImageView::fetchAgainIfMissing(self->m_mLogo);
    });

    // The flag is set before the menu opens. The release that follows is then recognised by
    // `addTap` as the end of a long press and not as a tap.
    m_longPress = new PressHold([this] {
        m_longPressed = true;
        longPressAction(1);
    }, this);
    m_backView->installEventFilter(this);

    m_timeView = new QWidget(contentView());
    m_timeView->setGeometry(0, 0, width, 30);
    m_timeBackView = new Label(m_timeView);
    m_timeBackView->setGeometry(0, 5, 0, 23);
    m_timeBackView->setStyleSheet(QStringLiteral("background-color: rgba(0, 0, 0, 26); border-radius: 3px;"));
    m_timeLabel = new Label(m_timeView);
    m_timeLabel->setGeometry(0, 5, 0, 23);
    m_timeLabel->setTextAlignment(Qt::AlignCenter);
    m_timeLabel->setTextColor(Qt::white);
    m_timeLabel->setTextFont(timeFont());
    m_timeView->raise();
}

KDTalkTableViewCell::~KDTalkTableViewCell()
{
    auto &center = NotificationCenter::defaultCenter();
    center.removeObserver(m_statuToken);
    center.removeObserver(m_reachToken);
    center.removeObserver(m_regainedToken);
    for (NotificationCenter::Token token : std::as_const(m_transferTokens))
        center.removeObserver(token);
}

// Subscribes the row to both transfer notices with one handler; its flag is false for progress and
// true for status. Each call adds two more tokens, so calling it twice would run the handler twice
// per notice.
void KDTalkTableViewCell::observeTransfers(std::function<void(const Notification &, bool status)> handler)
{
    QPointer<KDTalkTableViewCell> self(this);
    auto &center = NotificationCenter::defaultCenter();
    m_transferTokens << center.addObserver(PelmoTransportNotification::progressName(),
                                           [self, handler](const Notification &note) {
                                               if (self)
                                                   handler(note, false);
                                           });
    m_transferTokens << center.addObserver(PelmoTransportNotification::statusName(),
                                           [self, handler](const Notification &note) {
                                               if (self)
                                                   handler(note, true);
                                           });
}

int KDTalkTableViewCell::wideContentWidth(int rowWidth)
{
    // Matches two exact widths: 414 gives 264 and 375 gives 252. Every other width, larger ones
    // included, takes 197.
    return rowWidth == 414 ? 264 : (rowWidth == 375 ? 252 : 197);
}

// The static measuring functions have no row to ask, so they go by the screen's width.
int KDTalkTableViewCell::wideContentWidth()
{
    return wideContentWidth(QVRScreen::width());
}

int KDTalkTableViewCell::rowWidth() const
{
    return QVRTableRowWidth::of(m_tableView);
}

void KDTalkTableViewCell::resizeEvent(QResizeEvent *event)
{
    QVRNoneSeparatorCell::resizeEvent(event);
    // Lays out again only when the width really differs from the one last used. `configuration`
    // records that width first, so a resize during its own layout does not start another round.
    if (m_talkData && event->size().width() != event->oldSize().width() && rowWidth() != m_laidOutWidth)
        reconfigureInPlace();
}

QFont KDTalkTableViewCell::messageFont()
{
    static quint64 size = 0;
    static QFont font;
    // A screen asks for many rows in one pass: the preference is read once
    // per turn of the event loop (a changed size applies from the next one).
    static bool fresh = false;
    // The statics below have no lock and belong to the main thread; other threads build their own
    // font each time.
    if (!isMainThread())
        return UIStyle::font(qreal(ChosenFontScale::size()));
    if (fresh)
        return font;
    fresh = true;
    // The zero timer fires once control is back in the event loop. Until then, every further call
    // in the same pass returns the kept font without reading the preference.
    QTimer::singleShot(0, qApp, [] { fresh = false; });
    const quint64 chosen = ChosenFontScale::size();
    if (chosen != size) {
        font = UIStyle::font(qreal(chosen));
        size = chosen;
    }
    return font;
}

namespace {

// The time's box: 23 points, or its line and 4 where that is more.
int timeBoxHeight()
{
    return std::max(23, qCeil(QFontMetricsF(KDTalkTableViewCell::timeFont()).height()) + 4);
}

}  // namespace

QFont KDTalkTableViewCell::timeFont()
{
    return ChosenFontScale::font(12);
}

QFont KDTalkTableViewCell::senderNameFont()
{
    return ChosenFontScale::font(12);
}

QFont KDTalkTableViewCell::linkTitleFont()
{
    return ChosenFontScale::font(17);
}

QFont KDTalkTableViewCell::linkSummaryFont()
{
    return ChosenFontScale::font(14);
}

namespace {
// Height of wrapped text cut off after `lines` lines, rounded up to whole points. With a line
// spacing of 20 and a limit of 2, text that wraps to three lines counts as 40, not 60. Empty text
// takes no room at all.
int wrappedHeight(const QString &text, const QFont &font, int width, int lines)
{
    if (text.isEmpty())
        return 0;
    const QFontMetricsF metrics(font);
    const qreal used = KDTalkTableViewCell::plainTextHeight(text, font, QSizeF(width, 100000));
    return qCeil(std::min(used, lines * metrics.lineSpacing()));
}
}  // namespace

int KDTalkTableViewCell::linkTitleHeight(const QString &title, int width)
{
    return wrappedHeight(title, linkTitleFont(), width, 2);
}

int KDTalkTableViewCell::linkSummaryHeight(const QString &summary, int width)
{
    // The summary's column is 65 points narrower than the title's: a content width of 252 leaves
    // 187.
    return wrappedHeight(summary, linkSummaryFont(), width - 65, 4);
}

QRect KDTalkTableViewCell::grownLine(int left, int top, int width, int standard, double points)
{
    const int height = ChosenFontScale::grown(standard, points);
    // Moves the top up by half of the growth so the line's middle stays put. A line at top 10
    // growing from 20 to 26 starts at 7, and its middle remains at 20.
    return QRect(left, top - (height - standard) / 2, width, height);
}

int KDTalkTableViewCell::fileNameHeight()
{
    return 40 + 2 * ChosenFontScale::grown(0, 14.0);
}

int KDTalkTableViewCell::fileSizeHeight()
{
    return ChosenFontScale::grown(20, 12.0);
}

int KDTalkTableViewCell::readTextHeight()
{
    // `calculate` subtracts this 60, and the 23 of the tag's height, to add only the growth to the
    // row. The numbers must be changed in both places together.
    return 60 + 3 * ChosenFontScale::grown(0, 16.0);
}

int KDTalkTableViewCell::readTagHeight()
{
    return ChosenFontScale::grown(23, 13.0);
}

int KDTalkTableViewCell::envelopeGrowth()
{
    // The growth of three lines of different sizes, added up because they lie in one envelope row;
    // `calculate` adds the sum to the standard row height.
    return ChosenFontScale::grown(0, 16.0) + ChosenFontScale::grown(0, 12.0) + ChosenFontScale::grown(0, 10.0);
}

int KDTalkTableViewCell::timeHeaderHeight()
{
    // The header is 35 points for the standard box of 23 and grows with it: a box of 28 gives 40.
    // Both `calculate` and `placeBelowTime` use this value, which keeps the bubble within its row.
    return 35 + timeBoxHeight() - 23;
}

int KDTalkTableViewCell::senderNameGrowth()
{
    // Only what the name needs beyond 18 points counts: a line of 22 adds 4, and a smaller font
    // never shrinks the row.
    return std::max(0, qCeil(QFontMetricsF(senderNameFont()).height()) - 18);
}

QSizeF KDTalkTableViewCell::plainTextSize(const QString &text, const QFont &font, const QSizeF &box)
{
    if (text.isEmpty())
        return QSizeF(0, 0);
    // Fonts here are set in pixels (no point size): the key needs both.
    const QString key = QStringLiteral("plain|%1|%2/%3|%4x%5|%6")
                            .arg(font.family())
                            .arg(font.pointSizeF())
                            .arg(font.pixelSize())
                            .arg(box.width())
                            .arg(box.height())
                            .arg(text);
    QVRMemoryCache &cache = QVRCoreLabelString::shareHegihtCache();
    const QVariant cached = cache.objectForKey(key);
    // A cache miss gives an invalid QVariant, which cannot convert to a size, so this also tells a
    // miss from a stored value.
    if (cached.canConvert<QSizeF>())
        return cached.toSizeF();
    const QRectF used = QFontMetricsF(font).boundingRect(QRectF(QPointF(0, 0), box), Qt::TextWordWrap, text);
    // Word wrapping does not break a single long word, so the measured rectangle can be wider than
    // the box; both sides are therefore limited to it.
    const QSizeF size(std::min(used.width(), box.width()), std::min(used.height(), box.height()));
    cache.setObject(QVariant::fromValue(size), key, 16);
    return size;
}

double KDTalkTableViewCell::plainTextHeight(const QString &text, const QFont &font, const QSizeF &box)
{
    return plainTextSize(text, font, box).height();
}

double KDTalkTableViewCell::messageTextWidth()
{
    // Everything beyond a 320-point screen goes to the text: 320 gives 190, 375 gives 245 and 414
    // gives 284.
    return 190.0 + QVRScreen::width() - 320;
}

ViewController *KDTalkTableViewCell::controller() const { return m_controller; }
void KDTalkTableViewCell::setController(ViewController *screen) { m_controller = screen; }
TableView *KDTalkTableViewCell::tableView() const { return m_tableView; }
void KDTalkTableViewCell::setTableView(TableView *table) { m_tableView = table; }
ViewController *KDTalkTableViewCell::containerViewController() const { return m_container; }
void KDTalkTableViewCell::setContainerViewController(ViewController *screen) { m_container = screen; }

KDTalkTableCellDelegate *KDTalkTableViewCell::delegate() const
{
    // The screen acts as the delegate only if its class also implements the interface. Otherwise,
    // or when no screen is set, this is null and the callers drop the action.
    return dynamic_cast<KDTalkTableCellDelegate *>(m_controller.data());
}

void KDTalkTableViewCell::configuration(const Message &message)
{
    // A null message is stored too, so that later notices and menu requests find nothing to act
    // on, but the row's look is left unchanged.
    m_talkData = message;
    if (!message)
        return;
    // Recorded before any view is moved, since `resizeEvent` compares against it to decide whether
    // a new layout is due.
    m_laidOutWidth = rowWidth();
    m_backView->setImageName(message->selected ? backViewImageHight() : backViewImageNormal());
    if (message->showTime) {
        setTime(message->time);
        m_actionState = false;
    }
    placeBelowTime(message->showTime);
}

void KDTalkTableViewCell::placeBelowTime(bool showTime)
{
    m_timeView->setVisible(showTime);
    const int top = timeHeaderHeight();
    m_backView->move(m_backView->x(), showTime ? top : 0);
    // A provisional place for the avatar: 36 under a standard header, 10 without one. Once there
    // is content, `layout` aligns it with the bubble's top instead.
    m_mLogo->move(m_mLogo->x(), showTime ? top + 1 : 10);
}

void KDTalkTableViewCell::setTime(const QString &time)
{
    const QString text = QVRTimeUtil::getTimeStrStyle2(time.toLongLong());
    // Measured a point larger than drawn, so the box keeps a margin; a size
    // chosen since the row was made applies here.
    const QFont font = timeFont();
    QFont wider = font;
    // Keeps the 13 to 12 ratio at any chosen size: 12 pixels are measured as 13, 24 as 26.
    wider.setPixelSize(qRound(font.pixelSize() * 13.0 / 12.0));
    const qreal w = QFontMetricsF(wider).horizontalAdvance(text);
    const int box = timeBoxHeight();
    const int width = rowWidth();
    // Centres the box with 4 points of padding on either side. In a row of 375, a text 60 wide
    // gives a box of 68 starting at 154.
    const QRect frame(qRound((width - w - 8) / 2), 5, qCeil(w + 8), box);
    // The 5 points above and 2 below the box make 30 for the standard height of 23.
    m_timeView->setGeometry(0, 0, width, box + 7);
    m_timeLabel->setTextFont(font);
    m_timeBackView->setGeometry(frame);
    m_timeLabel->setGeometry(frame);
    m_timeLabel->setText(text);
}

void KDTalkTableViewCell::layout()
{
    // The bubble takes its size from the content, so nothing can be fitted until a message is set
    // and a content view exists.
    if (!m_talkData || !m_content)
        return;
    const int type = m_talkData->contentType;
    const bool framed = type == PelmoIMModel::Image || type == PelmoIMModel::Place || type == PelmoIMModel::Video
        || type == PelmoIMModel::File;
    // The margin around the content depends on the kind. Content of 100 x 40 gets a bubble of 118
    // x 52 as a picture, place, video or file, and 120 x 60 otherwise.
    const QSize grow = framed ? QSize(18, 12) : QSize(20, 20);
    m_backView->resize(m_content->size() + grow);
    m_mLogo->move(m_mLogo->x(), m_backView->y());
}

QString KDTalkTableViewCell::backViewImageNormal() const
{
    return m_talkData && m_talkData->fromSelf ? QStringLiteral("SenderTextNodeBkg") : QStringLiteral("ReceiverTextNodeBkg");
}

QString KDTalkTableViewCell::backViewImageHight() const
{
    // At this level a pressed bubble uses the same picture as a resting one, so highlighting
    // changes nothing visible.
    return backViewImageNormal();
}

void KDTalkTableViewCell::prepareForReuse()
{
    QVRNoneSeparatorCell::prepareForReuse();
}

void KDTalkTableViewCell::clear()
{
    prepareForReuse();
}

float KDTalkTableViewCell::calculate(const PelmoIMModel &message)
{
    // Every kind adds this, so a message that shows its time is taller by exactly the header that
    // `placeBelowTime` leaves free.
    const float h0 = message.showTime ? float(timeHeaderHeight()) : 0;
    switch (message.contentType) {
    case PelmoIMModel::Text: {
        // Measured with the same font and width the text rows are meant to be drawn with; a
        // different width would wrap differently and the row would not fit its bubble.
        const auto size = QVRCoreLabelString::calculateSize(message.content, messageFont(), messageTextWidth(), 0,
                                                            BaseTextParserHandle::shareHandle(), QVariant());
        // One line is told by the line count, not by its height, which grows
        // with the chosen size: 51 points while its bubble (the label, at
        // least 20 high, plus 20) and the 4 below it fit, taller where a
        // larger size would cut the bubble.
        if (!size || size->lines <= 1) {
            // A label of 19.2 points counts as 20, and 44 is below the minimum, so the row is 51.
            // A label of 30 makes it 54. Text that could not be measured is treated as one
            // standard line.
            const int label = size ? std::max(20, qCeil(size->height)) : 20;
            return float(std::max(51, label + 24)) + h0;
        }
        return 30 + h0 + float(size->height);
    }
    case PelmoIMModel::Image:
        return message.getImageHeight() + h0 + 10;
    case PelmoIMModel::Voice:
        return 50 + h0;
    case PelmoIMModel::Place:
        return 100 + h0 + 30;
    case PelmoIMModel::Video:
        return 120 + h0 + 30 + 5;
    case PelmoIMModel::File:
        return float(fileContentHeight()) + h0 + 30;
    case PelmoIMModel::Link:
        return h0 + linkHeight(message);
    case PelmoIMModel::ReadNotice:
        // The standard row is 130 points, and only growth is added: a text height of 66 and a tag
        // height of 25 add 6 and 2, giving 138.
        return h0 + 20 + 110 + float(readTextHeight() - 60 + readTagHeight() - 23);
    case PelmoIMModel::RedEnvelope: {
        const int width = QVRScreen::width();
        // The two known screen widths use a row 6 points lower than the others; the growth of the
        // envelope's lines comes on top.
        return h0 + float((width == 414 || width == 375 ? 97 : 103) + envelopeGrowth());
    }
    default:
        return 50 + h0;
    }
}

void KDTalkTableViewCell::clearup(const QList<Message> &messages)
{
    const QFont font = messageFont();
    const double width = messageTextWidth();
    for (const Message &message : messages) {
        // Passes the very arguments `calculate` measures with, so both name the same text layout.
        // Other kinds are skipped because they are not measured through this class.
        if (message && message->contentType == PelmoIMModel::Text)
            QVRCoreLabelString::clearup(message->content, font, width, 0, BaseTextParserHandle::shareHandle(), QVariant());
    }
}

// Builds the menu from the message's state first and its kind second. An empty list means that no
// menu opens. The order of the list is the order shown.
QStringList KDTalkTableViewCell::menuItems() const
{
    if (!m_talkData)
        return {};
    const PelmoIMModel &message = *m_talkData;
    // A failed message offers the same three choices whatever its kind. Forwarding and withdrawing
    // are left out.
    if (message.dataStatu == PelmoIMModel::StatuFailed)
        return {kCopy, kResend, kDelete};
    // Neither done nor failed, so there is nothing to offer yet.
    if (message.dataStatu != PelmoIMModel::StatuDone)
        return {};
    QStringList items;
    switch (message.contentType) {
    case PelmoIMModel::Text:
        items = {kCopy, kForward, kShareCircle, kNewTask, kShare};
        break;
    case PelmoIMModel::Image:
        items = {kForward, kShare};
        break;
    case PelmoIMModel::Place:
    case PelmoIMModel::Video:
    case PelmoIMModel::File:
    case PelmoIMModel::Link:
    case PelmoIMModel::ReadNotice:
        items = {kForward};
        break;
    default:
        // Voice messages, envelopes and the remaining kinds return here, before the delete and
        // withdraw entries are considered.
        return {};
    }
    // With deletion allowed, a received message gets "delete" and an own one "withdraw"; an own
    // TalkData gets both. An own text of that type therefore shows seven entries: its five, then
    // withdraw and delete.
    if (m_couldDelete)
        items << (message.fromSelf ? kWithdraw : kDelete);
    if (m_couldDelete && message.fromSelf && dynamic_cast<const TalkData *>(&message))
        items << kDelete;
    return items;
}

void KDTalkTableViewCell::longPressAction(int state)
{
    // The keyboard closes, unless the chat screen itself holds the focus.
    if (QWidget *focus = QApplication::focusWidget(); focus && !focus->inherits("ChatBaseViewController"))
        focus->clearFocus();
    if (!m_talkData
        || (m_talkData->dataStatu != PelmoIMModel::StatuDone && m_talkData->dataStatu != PelmoIMModel::StatuFailed)) {
        // The flag tells `touchesEnded` to leave the bubble's picture as it is when the finger
        // lifts.
        m_actionState = true;
        return;
    }
    // Only state 1 opens the menu, so other states cannot open a second one.
    if (state != 1) {
        m_actionState = true;
        return;
    }
    // When there are no items the flag stays false, and the coming release restores the normal
    // picture as after a plain press.
    const QStringList items = menuItems();
    if (items.isEmpty())
        return;
    QPointer<KDTalkTableViewCell> self(this);
    // The sheet stays open independently of the row, which can be destroyed meanwhile; the guarded
    // pointer then ignores the choice.
    auto *sheet = new ActionSheet(QString(), kCancel, QString(), items, [self](int, const QString &title) {
        if (self)
            self->actionSheetClicked(title);
    });
    sheet->show(Window::keyWindow());
    m_actionState = true;
}

void KDTalkTableViewCell::actionSheetClicked(const QString &title)
{
    // The release left the highlight in place while the menu was open, so it is taken back here,
    // before any choice is acted on.
    m_backView->setImageName(backViewImageNormal());
    if (title == kCopy) {
        copyMessage();
    } else if (title == kShareCircle) {
        shareMessageToWeibo();
    } else if (title == kNewTask) {
        createTask();
    } else if (title == kShare) {
        shareToAction();
    } else if (title == kDelete) {
        // Deleting waits for a second answer. The alert reports its button by text, so the
        // comparison must use the same wording as the button above it.
        QPointer<KDTalkTableViewCell> self(this);
        auto *alert = new AlertView(QStringLiteral("提示"), QStringLiteral("确定要删除吗?"), kCancel,
                                    {QStringLiteral("确定")}, [self](int, const QString &button) {
                                        if (self && button == QStringLiteral("确定"))
                                            self->deleteMessage();
                                    });
        alert->show(Window::keyWindow());
    } else if (title == kForward) {
        forwardMessage();
    } else if (title == kResend) {
        if (auto *screen = delegate())
            screen->talkTableCellSendRetry(this, m_talkData);
    } else if (title == kWithdraw) {
        if (!m_talkData)
            return;
        // Both times are in milliseconds, and the division drops the rest: 120,900 ms count as 120
        // seconds. An age equal to the limit still passes; only a greater one is refused.
        const qint64 elapsed = (QVRTimeUtil::nowMilliseconds() - m_talkData->time.toLongLong()) / 1000;
        if (elapsed > kWithdrawLimitSeconds) {
            DialogUtil::sharedInstance()->showDlgTextOnly(QVRScreen::keyWindow(),
                                                          QStringLiteral("发送时间超过两分钟不能撤回"));
            return;
        }
        if (auto *screen = delegate())
            screen->talkTableCellChehuiAction(this, m_talkData);
    }
}

void KDTalkTableViewCell::copyMessage()
{
    if (m_talkData)
        QGuiApplication::clipboard()->setText(m_talkData->content);
}

void KDTalkTableViewCell::deleteMessage()
{
    if (auto *screen = delegate())
        screen->talkTableCellDeleteAction(this, m_talkData);
}

void KDTalkTableViewCell::forwardMessage()
{
    if (auto *screen = delegate())
        screen->talkTableCellForwardMessageAction(this, m_talkData);
}

void KDTalkTableViewCell::createTask()
{
    if (auto *screen = delegate())
        screen->talkTableCellCreateTaskFor(this, m_talkData);
}

void KDTalkTableViewCell::shareMessageToWeibo()
{
    if (!m_controller || !m_talkData)
        return;
    ViewController *publish = ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("WeiboPublishViewController"));
    if (!publish)
        return;
    // Only text is handed over as the post's content; for any other kind the publishing screen
    // opens without it.
    if (m_talkData->contentType == PelmoIMModel::Text && !m_talkData->content.isEmpty())
        publish->setProperty("placeStr", m_talkData->content);
    publish->setProperty("coId", PelmoMainModuleProtocol::currentCoId());
    m_controller->presentViewController(new BaseNavViewController(publish), true);
}

void KDTalkTableViewCell::shareToAction()
{
    if (!m_talkData)
        return;
    QString title = QStringLiteral("Hi,给你一条分享!");
    QString text;
    QImage image;
    if (m_talkData->contentType == PelmoIMModel::Image) {
        title = QStringLiteral("hi，给你分享一张精彩的图片!");
        // The picture comes from the view on screen, so the share carries whatever is loaded
        // there. If the content is not an image view, the image stays null.
        if (auto *view = qobject_cast<ImageView *>(m_content))
            image = view->image();
    } else if (m_talkData->contentType == PelmoIMModel::Text) {
        text = m_talkData->content;
    }
    if (ShareUtil *util = ShareUtil::instance()) {
        util->shareToExtra(text, image, QUrl(), title, m_container);
        return;
    }
    // No share panel: the platform client answers for itself.
    QPointer<KDTalkTableViewCell> self(this);
    // The answer comes later, perhaps after the row is gone; success is silent, and an error is
    // shown only while the row exists.
    ShareClient::shared()->share(ShareClient::WeChat, text, image, [self](const QString &error) {
        if (self && !error.isEmpty())
            DialogUtil::sharedInstance()->showDlgTextOnly(QVRScreen::keyWindow(), error);
    });
}

bool KDTalkTableViewCell::isOwnMessage(const Notification &notification) const
{
    // Compares object identity, not ids: a notice about another copy of the same message is
    // ignored. A notice with an object of another type yields null and does not match either.
    return m_talkData && notification.object.value<QVRJsonModelPtr>().get() == m_talkData.get();
}

void KDTalkTableViewCell::statuChange(const Notification &notification)
{
    if (!isOwnMessage(notification))
        return;
    // A row with a time header has the whole table reloaded and scrolled to the last row of the
    // last section, without animation. All other rows are refreshed in place, which keeps the
    // scroll position.
    if (m_talkData->showTime && m_tableView) {
        m_tableView->reloadData();
        const int sections = m_tableView->numberOfSections();
        const int rows = sections > 0 ? m_tableView->numberOfRowsInSection(sections - 1) : 0;
        // The row count is checked because an empty table has no index to scroll to.
        if (rows > 0)
            m_tableView->scrollToRow(IndexPath(sections - 1, rows - 1), TableView::ScrollPosition::Bottom, false);
        return;
    }
    reconfigureInPlace();
}

void KDTalkTableViewCell::reachStatuChange(const Notification &notification)
{
    if (isOwnMessage(notification))
        reconfigureInPlace();
}

void KDTalkTableViewCell::reconfigureInPlace()
{
    // The avatar and the message are held locally across `clear`, so both survive whatever the
    // reuse step resets. The avatar goes back last, after `configuration`.
    const QImage avatar = m_mLogo->image();
    const Message message = m_talkData;
    clear();
    configuration(message);
    m_mLogo->setImage(avatar);
}

void KDTalkTableViewCell::setFrame(QWidget *view, const QRect &frame)
{
    // A fixed or limited size would make setGeometry clamp the frame, so the limits are lifted
    // first.
    view->setMinimumSize(0, 0);
    view->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    view->setGeometry(frame);
}

void KDTalkTableViewCell::addTap(QWidget *view, std::function<void()> action)
{
    QPointer<KDTalkTableViewCell> self(this);
    new TapFilter(
        view,
        [self](QEvent::Type type, const QPoint &global) {
            if (!self)
                return;
            // The position arrives in global coordinates and is mapped to the content view,
            // because `touchesBegan` compares it with the bubble's geometry there.
            if (type == QEvent::MouseButtonPress)
                self->touchesBegan(self->contentView()->mapFromGlobal(global));
            else
                self->touchesEnded();
        },
        [self, action = std::move(action)] {
            // A press that already opened the menu must not also count as a tap when it is
            // released.
            if (self && !self->m_longPressed && action)
                action();
        });
}

void KDTalkTableViewCell::touchesBegan(const QPoint &point)
{
    const QRect bubble = m_backView->geometry();
    // The highlight needs a point strictly inside the bubble, but the timer below starts either
    // way, so a tapped view beside the bubble can also open the menu.
    if (point.x() > bubble.left() && point.x() < bubble.left() + bubble.width() && point.y() > bubble.top()
        && point.y() < bubble.top() + bubble.height())
        m_backView->setImageName(backViewImageHight());
    // Cleared at each press; a flag left from an earlier long press would swallow the next tap.
    m_longPressed = false;
    m_actionState = false;
    m_longPress->start(contentView()->mapToGlobal(point));
}

void KDTalkTableViewCell::touchesEnded()
{
    // Stopped first, so lifting before the time is up does not open the menu.
    m_longPress->stop();
    // True once a long press was handled; the highlight then stays until a menu choice restores
    // the picture.
    if (!m_actionState)
        m_backView->setImageName(backViewImageNormal());
}

bool KDTalkTableViewCell::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_backView)
        return QVRNoneSeparatorCell::eventFilter(watched, event);
    // Presses pass on to the table (scrolling, taps); only the timing is
    // taken here.
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // Only the left button times a long press. The right one reaches the menu through
        // `contextMenuEvent`.
        if (mouse->button() == Qt::LeftButton) {
            m_pressGlobal = mouse->globalPosition().toPoint();
            touchesBegan(contentView()->mapFromGlobal(m_pressGlobal));
        }
        break;
    }
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            touchesEnded();
        break;
    default:
        break;
    }
    return false;
}

void KDTalkTableViewCell::contextMenuEvent(QContextMenuEvent *event)
{
    // The event's position is relative to the row, while the bubble's geometry is relative to the
    // content view.
    const QPoint point = contentView()->mapFrom(this, event->pos());
    const bool onBubble = m_backView->geometry().contains(point)
                          || (m_content && m_content->isVisible()
                              && QRect(m_content->mapTo(contentView(), QPoint()), m_content->size()).contains(point));
    if (!onBubble) {
        // An ignored event goes on to the parent widget, so a click beside the bubble can still be
        // handled there.
        event->ignore();
        return;
    }
    event->accept();
    // A press may still be timing; without stopping it the menu could open a second time. The menu
    // then opens at once, with no holding.
    m_longPress->stop();
    longPressAction(1);
}
