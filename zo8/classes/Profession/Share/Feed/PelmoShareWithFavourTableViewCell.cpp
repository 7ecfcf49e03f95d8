/*
 * Fills the reply table under a shared post and runs the dark panel that slides out beside the
 * reply button with praise and comment. Animations drive the panel's width and opacity and the
 * icon's size as Qt properties; the width and size setters lay the cell out again, and
 * layoutSubviews() works out the panel from those two values. btnReplyAction() opens or closes the
 * panel and hideReply() closes it. The buttons only report to the delegate, which is left to
 * change the post.
 */
#include "PelmoShareWithFavourTableViewCell.h"

#include "PelmoBaseShareReplyTableViewCell.h"
#include "PelmoShareCellDelegate.h"
#include "PelmoShareFeedMetrics.h"
#include "ReplyFailedTableViewCell.h"

#include "UIKit/QVRScreen.h"
#include "UIKit/RichText/QVRCoreLabel.h"
#include "component/text/CoreLabelLinkHandle.h"

#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/TableView.h"
#include "ui/UIStyle.h"

#include <QGraphicsOpacityEffect>
#include <QMouseEvent>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QtMath>

namespace {

// Where the praise's word starts in its half of the panel.
constexpr int kFavourTextLeft = 42;
const QSize kIconRest(16, 15);
// Twice the resting size in both directions.
const QSize kIconSwollen(32, 30);

}  // namespace

PelmoShareWithFavourTableViewCell::PelmoShareWithFavourTableViewCell(const QString &reuseIdentifier, QWidget *parent)
    : PelmoBaseShareTableViewCell(reuseIdentifier, parent)
{
    QWidget *root = contentView();
    // Behind everything: taps on empty parts of the post.
    m_backView = new QWidget(root);
    m_backView->setObjectName(QStringLiteral("backView"));
    // The back view is a plain QWidget, so its mouse events are caught in eventFilter() below.
    m_backView->installEventFilter(this);
    m_backView->lower();

    m_replyView = new QWidget(root);
    m_replyView->setObjectName(QStringLiteral("replyView"));
    m_replyView->setAttribute(Qt::WA_StyledBackground, true);
    m_replyView->setStyleSheet(QStringLiteral("#replyView { background: #4C5154; border-radius: 4px; }"));

    auto *favourArea = new QWidget(m_replyView);
    favourArea->setObjectName(QStringLiteral("favourArea"));
    m_favourAniImage = new ImageView(PelmoShareFeedImages::image(QStringLiteral("feed_praise_white")), favourArea);
    m_favourAniImage->setContentMode(ImageView::ContentMode::AspectFit);
    m_favourLabel = new Label(QStringLiteral("赞"), favourArea);
    m_favourLabel->setTextColor(Qt::white);
    m_btnFavour = new Button(favourArea);
    m_btnFavour->setObjectName(QStringLiteral("btnFavour"));
    m_btnFavour->setAction([this] { btnFavourAction(); });

    m_btnComment = new Button(QStringLiteral("评论"), m_replyView);
    m_btnComment->setObjectName(QStringLiteral("btnComment"));
    m_btnComment->setTitleColor(Qt::white);
    m_btnComment->setImage(QPixmap::fromImage(PelmoShareFeedImages::image(QStringLiteral("feed_comment_white"))));
    m_btnComment->setAction([this] { btnCommentAction(); });

    // The effects sit on the two halves and not on the panel, so words and icons fade while the
    // dark background only changes its width.
    for (QWidget *child : {favourArea, static_cast<QWidget *>(m_btnComment)})
        child->setGraphicsEffect(new QGraphicsOpacityEffect(child));
    m_replyView->hide();
}

PelmoShareWithFavourTableViewCell::~PelmoShareWithFavourTableViewCell()
{
    // The animations write to this cell's properties, so they are stopped before the cell is taken
    // apart.
    for (QAbstractAnimation *animation : {m_panelAnimation.data(), m_iconAnimation.data()}) {
        if (animation)
            animation->stop();
    }
}

void PelmoShareWithFavourTableViewCell::setTableReply(TableView *table)
{
    // Both names that cellForRow() dequeues are registered before the base gets the table, in case
    // it asks for rows at once.
    table->registerCell(QStringLiteral("WeiboReplyCell"), [] { return new PelmoBaseShareReplyTableViewCell; });
    table->registerCell(QStringLiteral("FailedCell"), [] { return new ReplyFailedTableViewCell; });
    PelmoBaseShareTableViewCell::setTableReply(table);
}

float PelmoShareWithFavourTableViewCell::calculate(const PelmoShareDisplayModelProtocol &post, int rowWidth)
{
    // The callback measures at the size it is handed instead of asking for the chosen size again.
    return calculateWith(
        post, [](const PelmoShareDisplayModelProtocol &p, double size) { return heightForReply(p, size); }, rowWidth);
}

float PelmoShareWithFavourTableViewCell::heightForReply(const PelmoShareDisplayModelProtocol &post)
{
    return heightForReply(post, PelmoShareFeedMetrics::fontSize());
}

float PelmoShareWithFavourTableViewCell::heightForReply(const PelmoShareDisplayModelProtocol &post, double fontSize)
{
    // A local post that failed to upload has a fixed height here, whatever its replies.
    if (post.isLocal() && post.uploadFailed())
        return 33;
    const QList<PelmoShareReplyPtr> replies = post.replys();
    if (replies.isEmpty())
        return 0;
    // Added once, and only when there are replies: two of 20.5 and 18 make 45.5. Null entries add
    // nothing.
    float height = 7;
    for (const auto &reply : replies) {
        if (reply)
            height += PelmoBaseShareReplyTableViewCell::calculate(*reply, fontSize);
    }
    return height;
}

float PelmoShareWithFavourTableViewCell::rowHeight() const
{
    return model() ? calculate(*model(), laidOutWidth()) : kFixed;
}

void PelmoShareWithFavourTableViewCell::customConfiguration(const Post &post)
{
    // The word names what a tap will do, so a post already praised shows "取消".
    m_favourLabel->setText(post && post->isFavourAlready() ? QStringLiteral("取消") : QStringLiteral("赞"));
    // The panel overlaps the post's content and has to be on top of it.
    m_replyView->raise();
}

int PelmoShareWithFavourTableViewCell::heightForRow(TableView *tableView, const IndexPath &indexPath)
{
    Q_UNUSED(tableView)
    if (!model())
        return 0;
    if (model()->uploadFailed())
        return 25;
    const QList<PelmoShareReplyPtr> replies = model()->replys();
    // A row outside the list or a null entry gets no height; the others round up to whole points.
    if (indexPath.row < 0 || indexPath.row >= replies.size() || !replies.at(indexPath.row))
        return 0;
    return qCeil(PelmoBaseShareReplyTableViewCell::calculate(*replies.at(indexPath.row)));
}

TableViewCell *PelmoShareWithFavourTableViewCell::cellForRow(TableView *tableView, const IndexPath &indexPath)
{
    if (model() && model()->uploadFailed())
        return tableView->dequeueReusableCell(QStringLiteral("FailedCell"));
    // The cast relies on the factory that setTableReply() registered under this name.
    auto *row = static_cast<PelmoBaseShareReplyTableViewCell *>(
        tableView->dequeueReusableCell(QStringLiteral("WeiboReplyCell")));
    const QList<PelmoShareReplyPtr> replies = model() ? model()->replys() : QList<PelmoShareReplyPtr>();
    if (indexPath.row < replies.size()) {
        // Links and names in replies open as those in the post.
        row->label()->setDelegate(coreLabelHandle());
        row->setTableView(tableView);
        row->configuration(replies.at(indexPath.row));
    }
    return row;
}

bool PelmoShareWithFavourTableViewCell::isPanelOpen() const
{
    // isHidden() tells whether the panel itself was hidden, regardless of whether its parents are
    // on screen. A closing panel still counts as open until its animation ends.
    return !m_replyView->isHidden();
}

void PelmoShareWithFavourTableViewCell::btnReplyAction()
{
    // This cell comes first so that the button works even without a table; the other visible cells
    // join so that their panels close when this one opens.
    QList<PelmoShareWithFavourTableViewCell *> cells{this};
    if (TableView *feed = tableView()) {
        for (TableViewCell *cell : feed->visibleCells()) {
            if (auto *favourCell = qobject_cast<PelmoShareWithFavourTableViewCell *>(cell); favourCell && favourCell != this)
                cells << favourCell;
        }
    }
    // The state before closing decides: a tap with the panel open only closes it, a tap with it
    // closed opens it.
    const bool wasHidden = m_replyView->isHidden();
    for (PelmoShareWithFavourTableViewCell *cell : cells)
        cell->hideReply();
    if (!wasHidden)
        return;
    // The animations have no start value and begin from the current one, so width and opacity go
    // to 0 first.
    setPanelWidth(0);
    setPanelOpacity(0);
    m_replyView->show();
    animatePanel(openPanelWidth(), 1, {});
}

void PelmoShareWithFavourTableViewCell::prepareForReuse()
{
    PelmoBaseShareTableViewCell::prepareForReuse();
    // An icon animation left running would end by reporting praise for whichever post the cell
    // shows next, and a panel animation would go on resizing its panel.
    for (QAbstractAnimation *animation : {m_panelAnimation.data(), m_iconAnimation.data()}) {
        if (animation)
            animation->stop();
    }
    m_replyView->hide();
    // Set directly, as the setters would lay the cell out at once.
    m_panelWidth = 0;
    m_iconSize = kIconRest;
}

void PelmoShareWithFavourTableViewCell::hideReply()
{
    if (m_replyView->isHidden())
        return;
    // The panel stays shown while it shrinks and is hidden only at the end.
    QPointer<PelmoShareWithFavourTableViewCell> self(this);
    animatePanel(0, 0, [self] {
        if (self)
            self->m_replyView->hide();
    });
}

void PelmoShareWithFavourTableViewCell::btnCommentAction()
{
    if (PelmoShareCellDelegate *target = delegate())
        target->shareCellReplyForShare(this, model());
    hideReply();
}

void PelmoShareWithFavourTableViewCell::btnFavourAction()
{
    QPointer<PelmoShareWithFavourTableViewCell> self(this);
    // The icon swells, shrinks, and only then is the praise reported. A second tap meanwhile stops
    // the running animation and starts over, so the two taps lead to one report.
    animateIcon(kIconSwollen, kSwellMs, [self] {
        if (!self)
            return;
        self->animateIcon(kIconRest, kShrinkMs, [self] {
            if (!self)
                return;
            // A slide still running would go on changing the width after the panel is hidden.
            // Reporting comes last, when the cell has nothing left to do.
            if (self->m_panelAnimation)
                self->m_panelAnimation->stop();
            self->m_replyView->hide();
            self->setPanelWidth(0);
            // The screen changes the praise; the cell only reports it.
            if (PelmoShareCellDelegate *target = self->delegate())
                target->shareCellFavour(self, self->model());
        });
    });
}

void PelmoShareWithFavourTableViewCell::tapEmptyAction()
{
    if (PelmoShareCellDelegate *target = delegate())
        target->shareCellTapEmptyAction(this, model());
}

void PelmoShareWithFavourTableViewCell::animatePanel(int to, double opacity, std::function<void()> done)
{
    // Stopping an animation before its end does not emit finished, so the done of an interrupted
    // close does not run and cannot hide a panel that is opening again.
    if (m_panelAnimation)
        m_panelAnimation->stop();
    auto *group = new QParallelAnimationGroup(this);
    auto *width = new QPropertyAnimation(this, "panelWidth", group);
    width->setDuration(kPanelMs);
    width->setEndValue(to);
    auto *fade = new QPropertyAnimation(this, "panelOpacity", group);
    fade->setDuration(kPanelMs);
    fade->setEndValue(opacity);
    connect(group, &QAbstractAnimation::finished, this, [done = std::move(done)] {
        if (done)
            done();
    });
    // Remembered so that the next call, reuse or the destructor can stop it. It deletes itself
    // when stopped, hence the test before each use.
    m_panelAnimation = group;
    group->start(QAbstractAnimation::DeleteWhenStopped);
}

void PelmoShareWithFavourTableViewCell::animateIcon(const QSize &to, int ms, std::function<void()> done)
{
    // As with the panel, an interrupted animation drops its done.
    if (m_iconAnimation)
        m_iconAnimation->stop();
    auto *animation = new QPropertyAnimation(this, "favourIconSize", this);
    animation->setDuration(ms);
    animation->setEndValue(to);
    connect(animation, &QAbstractAnimation::finished, this, [done = std::move(done)] {
        if (done)
            done();
    });
    m_iconAnimation = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

int PelmoShareWithFavourTableViewCell::openPanelWidth() const
{
    // Each half widens so that the longer word, "取消", shows whole at the
    // chosen size.
    const int needed = kFavourTextLeft + UIStyle::textWidth(m_favourLabel->font(), QStringLiteral("取消")) + 2;
    // A word 40 wide needs 42 + 40 + 2 = 84, so the panel opens to 168 unless kPanelWidth is
    // larger.
    return 2 * qMax(kPanelWidth / 2, needed);
}

void PelmoShareWithFavourTableViewCell::setPanelWidth(int width)
{
    m_panelWidth = width;
    layoutSubviews();
}

void PelmoShareWithFavourTableViewCell::setPanelOpacity(double opacity)
{
    m_panelOpacity = opacity;
    // Only direct children with an effect are set; what lies inside favourArea fades with it.
    for (QWidget *child : m_replyView->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (auto *effect = qobject_cast<QGraphicsOpacityEffect *>(child->graphicsEffect()))
            effect->setOpacity(opacity);
    }
}

void PelmoShareWithFavourTableViewCell::setIconSize(const QSize &size)
{
    m_iconSize = size;
    layoutSubviews();
}

void PelmoShareWithFavourTableViewCell::layoutSubviews()
{
    // The base goes first, because the panel is placed from the reply button's geometry.
    PelmoBaseShareTableViewCell::layoutSubviews();
    m_backView->setGeometry(contentView()->rect());
    m_backView->lower();
    // The panel grows leftwards from the reply button.
    const QRect button = btnReply()->geometry();
    // The right edge stays 4 left of the button at any width: with the button at 300 and a width
    // of 100, the panel runs from 196 to 296.
    m_replyView->setGeometry(button.x() - 4 - m_panelWidth, button.center().y() - 17, m_panelWidth, 34);
    const int half = openPanelWidth() / 2;
    // Negative while the panel is narrower than its full width, which keeps the halves aligned to
    // its right edge. With half 84 and width 100 the offset is -68, so the comment half fills 16
    // to 100 and most of the praise half is cut off.
    const int offset = m_panelWidth - 2 * half;
    QWidget *favourArea = m_favourAniImage->parentWidget();
    favourArea->setGeometry(offset, 0, half, 34);
    // The icon grows about its middle: 16 wide it starts at 22, 32 wide at 14, with the centre at
    // 30 both times.
    m_favourAniImage->setGeometry(22 + (16 - m_iconSize.width()) / 2, 17 - m_iconSize.height() / 2, m_iconSize.width(),
                                  m_iconSize.height());
    m_favourLabel->setGeometry(kFavourTextLeft, 0, half - kFavourTextLeft, 34);
    m_btnFavour->setGeometry(0, 0, half, 34);
    m_btnComment->setGeometry(offset + half, 0, half, 34);
}

bool PelmoShareWithFavourTableViewCell::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_backView && event->type() == QEvent::MouseButtonRelease) {
        tapEmptyAction();
        return true;
    }
    // The press is taken as well, so it does not travel on to the parent widgets.
    if (watched == m_backView && event->type() == QEvent::MouseButtonPress)
        return true;
    return PelmoBaseShareTableViewCell::eventFilter(watched, event);
}
