/*
 * Adds the scope marks, the mention line and the place tap to the shared feed post.
 * customConfiguration decides what is shown, and layoutSubviews then makes room for it by moving
 * the lower views down. calculate adds the same height to the row, so measuring and layout agree
 * because both rest on mentionText. Actions leave the cell through the operation delegate or the
 * base class.
 */
#include "WorkCycleTableViewCell.h"

#include "../Model/WorkCycleData.h"

#include "Core/Model/Contact/ContactData.h"
#include "Core/Model/Place/PelmoAddressModel.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/PelmoTableViewCellDelegate.h"
#include "Profession/Share/Feed/PelmoBaseShareReplyTableViewCell.h"
#include "Profession/Share/Feed/PelmoShareFeedMetrics.h"
#include "component/control/attach/AvatarImageView.h"
#include "ui/Button.h"
#include "ui/Label.h"

#include <QEvent>
#include <QMouseEvent>
#include <QVariant>

namespace {

const WorkCycleData *cyclePost(const PelmoShareDisplayModelProtocol &post)
{
    // Gives null for a post of another kind, which the callers treat as having no mention and no
    // scope.
    return dynamic_cast<const WorkCycleData *>(&post);
}

}  // namespace

WorkCycleTableViewCell::WorkCycleTableViewCell(const QString &reuseIdentifier, QWidget *parent)
    : PelmoShareWithFavourTableViewCell(reuseIdentifier, parent)
{
    m_atsLabel = new Label(contentView());
    m_atsLabel->setTextColor(QColor(0x576B95));
    m_atsLabel->hide();
    m_btnMans = new Button(QStringLiteral("可见范围"), contentView());
    m_btnMans->setObjectName(QStringLiteral("btnMans"));
    m_btnMans->setTitleFont(PelmoShareFeedMetrics::font(13));
    m_btnMans->setTitleColor(QColor(0x576B95));
    m_btnMans->setAction([this] { btnManAction(); });
    m_btnMans->hide();
    labelPlace()->installEventFilter(this);
}

WorkCycleTableViewCell::~WorkCycleTableViewCell() = default;

QString WorkCycleTableViewCell::mentionText(const PelmoShareDisplayModelProtocol &post)
{
    const WorkCycleData *cycle = cyclePost(post);
    if (!cycle)
        return {};
    const QString names = cycle->tManNames();
    if (names.isNull())
        return {};
    // With the names "A,B" the author reads "提到了:A,B"; another reader gets a line only when he is
    // among the reminded people himself.
    if (cycle->isMine())
        return QStringLiteral("提到了:%1").arg(names);
    return cycle->tManMine() ? QStringLiteral("提到了我") : QString();
}

float WorkCycleTableViewCell::calculate(const PelmoShareDisplayModelProtocol &post, int rowWidth)
{
    // Must match the shift in layoutSubviews: 20 with a mention line, 0 without.
    const float mention = mentionText(post).isEmpty() ? 0 : kMentionHeight;
    return calculateWith(post, &WorkCycleTableViewCell::heightForReply, rowWidth) + mention;
}

float WorkCycleTableViewCell::heightForReply(const PelmoShareDisplayModelProtocol &post)
{
    return heightForReply(post, PelmoShareFeedMetrics::fontSize());
}

float WorkCycleTableViewCell::heightForReply(const PelmoShareDisplayModelProtocol &post, double fontSize)
{
    // A local post whose upload failed takes a fixed height here, and its replies are not
    // measured.
    if (post.isLocal() && post.uploadFailed())
        return 33;
    const QList<PelmoShareReplyPtr> replies = post.replys();
    if (replies.isEmpty())
        return 0;
    // The top gap counts once and only when there are replies: two replies of 18 each give 10 + 18
    // + 18 = 46.
    float height = kReplyTop;
    for (const auto &reply : replies) {
        if (reply)
            height += PelmoBaseShareReplyTableViewCell::calculate(*reply, fontSize);
    }
    return height;
}

void WorkCycleTableViewCell::clearup(const QList<Post> &posts)
{
    // The base clears the posts' own cached layouts; those of the replies are dropped separately
    // below.
    PelmoBaseShareTableViewCell::clearup(posts);
    for (const Post &post : posts) {
        if (post)
            PelmoBaseShareReplyTableViewCell::clearup(post->replys());
    }
}

float WorkCycleTableViewCell::rowHeight() const
{
    return model() ? calculate(*model(), laidOutWidth()) : kFixed;
}

void WorkCycleTableViewCell::lookContact(const std::shared_ptr<ContactData> &contact)
{
    // The album is opened only where that screen is registered; otherwise the base class handles
    // the tap.
    if (ControllerManager::contains(QStringLiteral("WorkCycleAlbumViewController")))
        AvatarImageView::setMlogo(mLogo(), contact, containerViewController(), QStringLiteral("WorkCycleAlbumViewController"));
    else
        PelmoShareWithFavourTableViewCell::lookContact(contact);
}

void WorkCycleTableViewCell::customConfiguration(const Post &post)
{
    PelmoShareWithFavourTableViewCell::customConfiguration(post);
    const WorkCycleData *cycle = post ? cyclePost(*post) : nullptr;
    if (!cycle)
        return;
    // Rows are reused and may still carry the last post's marks, so each of the four named scopes
    // sets both the button and the lock.
    switch (cycle->authority) {
    case WorkCycleData::Public:
        m_btnMans->hide();
        lockView()->hide();
        break;
    case WorkCycleData::Private:
        m_btnMans->hide();
        lockView()->show();
        break;
    case WorkCycleData::ShownToLabels:
    case WorkCycleData::HiddenFromLabels:
        m_btnMans->setTitle(cycle->authority == WorkCycleData::ShownToLabels ? QStringLiteral("谁可以看")
                                                                              : QStringLiteral("不给谁看"));
        // The list of the scope's people is a screen of its own; without it
        // the button would open nothing.
        m_btnMans->setVisible(cycle->isMine() && ControllerManager::contains(QStringLiteral("WorkCycleRemindMansViewController")));
        lockView()->hide();
        break;
    default:
        break;
    }
    const auto place = cycle->address();
    const QString placeText = place ? place->addrDescription() : QString();
    labelPlace()->setText(placeText);
    labelPlace()->setVisible(!placeText.isEmpty());
    const QString mention = mentionText(*post);
    m_atsLabel->setTextFont(PelmoShareFeedMetrics::font(13));
    m_atsLabel->setText(mention);
    m_atsLabel->setVisible(!mention.isEmpty());
}

void WorkCycleTableViewCell::layoutSubviews()
{
    // The base has to run first, because the moves below are relative to where it puts the views;
    // without it each pass would push them another 20 down.
    PelmoShareWithFavourTableViewCell::layoutSubviews();
    const int row = contentBottom();
    // Hidden state, not visibility: rows are laid out before they are shown.
    const bool mention = !m_atsLabel->isHidden();
    if (mention) {
        // The mention line sits under the post's own part; the time row and
        // the replies move below it.
        m_atsLabel->setGeometry(time()->x(), row, int(contentWidth(laidOutWidth())), kMentionHeight);
        for (QWidget *view : {static_cast<QWidget *>(time()), static_cast<QWidget *>(btnDelete()),
                              static_cast<QWidget *>(btnReply()), static_cast<QWidget *>(btnFailed())})
            view->move(view->x(), view->y() + kMentionHeight);
        QWidget *replies = replyContent();
        // The top moves down and the height shrinks by the same amount, so the bottom edge stays
        // put: y 200 and height 60 become 220 and 40. A height under 20 ends at 0.
        replies->setGeometry(replies->x(), replies->y() + kMentionHeight, replies->width(),
                             qMax(0, replies->height() - kMentionHeight));
        if (replyView())
            replyView()->move(replyView()->x(), replyView()->y() + kMentionHeight);
    }
    const int shift = mention ? kMentionHeight : 0;
    // As wide as its title: four characters did not fit a fixed 60 points.
    const int buttonWidth = qMax(60, m_btnMans->sizeHint().width() + 8);
    // Sits left of the reply button, with a wider gap while the failure button shows. For a reply
    // button at x 300 and a width of 70, x is 226, or 200 with the failure button.
    m_btnMans->setGeometry(btnReply()->x() - buttonWidth - (btnFailed()->isHidden() ? 4 : 30), row + 4 + shift,
                           buttonWidth, 22);
}

bool WorkCycleTableViewCell::eventFilter(QObject *watched, QEvent *event)
{
    // Only remembered here; the press still goes on to the base class.
    if (watched == labelPlace() && event->type() == QEvent::MouseButtonPress)
        m_placePress = static_cast<QMouseEvent *>(event)->globalPosition().toPoint();
    // A tap, not the end of a drag that began on the place line.
    if (watched == labelPlace() && event->type() == QEvent::MouseButtonRelease) {
        // The release must fall inside the label and less than 10 from the press, across and down
        // added: 6 and 3 count as a tap, 5 and 5 do not. Global positions are compared, so
        // movement counts even if the label scrolls along with the pointer.
        const auto *release = static_cast<QMouseEvent *>(event);
        if (labelPlace()->rect().contains(release->position().toPoint())
            && (release->globalPosition().toPoint() - m_placePress).manhattanLength() < 10) {
            placeClickAction();
            // Consumes the release, so neither the label nor the base filter handles it again.
            return true;
        }
    }
    return PelmoShareWithFavourTableViewCell::eventFilter(watched, event);
}

void WorkCycleTableViewCell::btnManAction()
{
    PelmoTableViewCellDelegate *target = operationDelegate();
    if (target && model())
        target->tableViewCell(this, QStringLiteral("lookMans"), QVariant::fromValue(model()));
}
