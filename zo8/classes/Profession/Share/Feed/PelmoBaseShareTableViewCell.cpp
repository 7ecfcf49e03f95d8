/*
 * Shows a post in the feed with its text, attachments, time row, buttons and an inner table for
 * replies, and computes its row height. configuration measures the post at the current row width,
 * keeps the results in members and sets the views; layoutBody and layoutSubviews then place them
 * from those members. calculateWith adds up the same blocks without a cell, so its sums and the
 * layout must change together. The cell is data source and delegate of its inner table, and it
 * passes what the user does on to its own delegate. The feed table and the screen should be set
 * before configuration, which reads both.
 */
#include "PelmoBaseShareTableViewCell.h"

#include "utils/ChosenFontScale.h"

#include "PelmoShareCellDelegate.h"
#include "PelmoShareFeedMetrics.h"
#include "PelmoShareLinkBox.h"
#include "ReplyFailedTableViewCell.h"

#include "Core/Controls/QVRTableRowWidth.h"
#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Core/Model/BaseData.h"
#include "Core/Model/Contact/ContactData.h"
#include "Core/Model/Place/PelmoAddressModel.h"
#include "Core/Screens/PelmoTableViewCellDelegate.h"
#include "Profession/Public/PelmoURLModel.h"
#include "UIKit/QVRScreen.h"
#include "UIKit/RichText/QVRCoreLabel.h"
#include "UIKit/RichText/QVRCoreLabelString.h"
#include "component/control/attach/AvatarImageView.h"
#include "component/control/attach/QVRShowImageControl.h"
#include "component/text/BaseTextParserHandle.h"
#include "component/text/CoreLabelLinkHandle.h"

#include "ui/ActionSheet.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/ViewController.h"
#include "ui/TableView.h"
#include "ui/UIStyle.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QResizeEvent>
#include <QWheelEvent>
#include <QtMath>

namespace {

constexpr int kPostLeft = 60;
constexpr int kTimeRow = 30;

bool hasPlace(const PelmoShareDisplayModelProtocol &post)
{
    const auto place = post.address();
    return place && !place->addrDescription().isEmpty();
}

// Sent posts with replies, and failed ones (their failed row), have a
// reply area.
bool hasReplyArea(const PelmoShareDisplayModelProtocol &post)
{
    // A post still being sent has no reply area, even if it carries replies. A failed one has it
    // for the single resend row.
    if (post.isLocal())
        return post.uploadFailed();
    return !post.replys().isEmpty();
}

// The reply's interface does not offer the id, so it is looked up through BaseData. A null reply,
// or a record of another kind, gives an empty string, which showReplySheet treats as an unknown
// author.
QString recordMid(const PelmoShareReplyPtr &reply)
{
    const auto *base = dynamic_cast<const BaseData *>(reply.get());
    return base ? base->mid : QString();
}

Button *textButton(const QString &title, QWidget *parent)
{
    auto *button = new Button(title, parent);
    button->setTitleFont(PelmoShareFeedMetrics::font(13));
    button->setTitleColor(QColor(0x576B95));
    return button;
}

}  // namespace

// Builds the views once; whatever depends on the post is left to configuration. The inner table is
// made here but not yet connected to the cell.
PelmoBaseShareTableViewCell::PelmoBaseShareTableViewCell(const QString &reuseIdentifier, QWidget *parent)
    : QVRCustomSeparatorCell(CellStyle::Default, reuseIdentifier, parent)
{
    setSelectionStyle(SelectionStyle::None);
    QWidget *root = contentView();

    m_mLogo = new ImageView(root);
    m_mLogo->setCornerRadius(3);
    m_mLogo->setContentMode(ImageView::ContentMode::ScaleToFill);
    m_mLogo->setImage(AvatarImageView::placeholder());

    m_title = new Label(root);
    m_title->setTextColor(QColor(0x576B95));
    m_lockView = new ImageView(PelmoShareFeedImages::image(QStringLiteral("feed_lock")), root);
    m_lockView->hide();

    m_content = new QVRCoreLabel(root);
    m_content->setParserDelegate(BaseTextParserHandle::shareHandle());
    m_content->setPreferredMaxLayoutWidth(contentWidth());
    m_content->setStyleSheet(QStringLiteral("background: transparent;"));
    m_content->registerCopyAction();

    m_btnAll = textButton(QStringLiteral("全文"), root);
    m_btnAll->setObjectName(QStringLiteral("btnAll"));
    m_btnAll->setAction([this] { limitAction(); });

    m_imageContent = new QVRShowImageControl(root);
    m_imageContent->hide();

    m_urlView = new PelmoShareLinkBox([this] { btnLookURLAction(); }, root);
    m_urlView->hide();

    m_labelPlace = new Label(root);
    m_labelPlace->setTextColor(QColor(0x576B95));
    m_labelPlace->hide();

    m_time = new Label(root);
    m_time->setTextColor(QColor(0x999999));
    m_btnDelete = textButton(QStringLiteral("删除"), root);
    m_btnDelete->setObjectName(QStringLiteral("btnDelete"));
    m_btnDelete->setAction([this] { deleteWeiboAction(); });
    m_btnReply = new Button(root);
    m_btnReply->setObjectName(QStringLiteral("btnReply"));
    const QPixmap more = QPixmap::fromImage(PelmoShareFeedImages::image(QStringLiteral("feed_more")));
    m_btnReply->setImage(more);
    // A post still being sent: the button shows faded.
    QPixmap faded(more.size());
    // A new pixmap has undefined pixels, so it must be cleared before the picture is painted over
    // it at 35 percent.
    faded.fill(Qt::transparent);
    {
        QPainter painter(&faded);
        painter.setOpacity(0.35);
        painter.drawPixmap(0, 0, more);
    }
    m_btnReply->setImage(faded, Button::Disabled);
    m_btnReply->setAction([this] { btnReplyAction(); });
    m_btnFailed = new Button(root);
    m_btnFailed->setObjectName(QStringLiteral("btnFailed"));
    m_btnFailed->setImage(QPixmap::fromImage(PelmoShareFeedImages::image(QStringLiteral("feed_failed"))));
    m_btnFailed->setAction([this] { failedAction(); });
    m_btnFailed->hide();

    m_replyContent = new QWidget(root);
    m_back = new QWidget(m_replyContent);
    m_back->setObjectName(QStringLiteral("replyBack"));
    m_back->setAttribute(Qt::WA_StyledBackground, true);
    m_back->setStyleSheet(QStringLiteral("#replyBack { background: #F3F3F5; border-radius: 2px; }"));
    auto *table = new TableView(TableView::Style::Plain, m_replyContent);
    table->setSeparatorStyle(TableView::SeparatorStyle::None);
    table->setBackgroundColor(Qt::transparent);
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setFrameShape(QFrame::NoFrame);
    // Not scrollable: the wheel scrolls the feed.
    table->viewport()->installEventFilter(this);
    // Assigned directly instead of through setTableReply, so the table cannot ask for rows while
    // the object is still under construction. The first configuration connects it.
    m_tableReply = table;
    m_back->hide();
    m_tableReply->hide();
}

// The inner table is a child widget and is destroyed only by the QWidget base, after this class's
// part has gone. Disconnecting it first keeps it from calling back into a half-destroyed cell.
PelmoBaseShareTableViewCell::~PelmoBaseShareTableViewCell()
{
    if (m_tableReply) {
        m_tableReply->setDataSource(nullptr);
        m_tableReply->setDelegate(nullptr);
    }
}

// Makes the cell both delegate and data source. The table must not be null.
void PelmoBaseShareTableViewCell::setTableReply(TableView *table)
{
    m_tableReply = table;
    table->setDelegate(this);
    table->setDataSource(this);
}

QFont PelmoBaseShareTableViewCell::contentFont()
{
    return contentFont(PelmoShareFeedMetrics::fontSize());
}

QFont PelmoBaseShareTableViewCell::contentFont(double fontSize)
{
    return PelmoShareFeedMetrics::font(15, fontSize);
}

double PelmoBaseShareTableViewCell::contentWidth(int rowWidth)
{
    return PelmoShareFeedMetrics::width(250, rowWidth);
}

PelmoBaseShareTableViewCell::TextSize PelmoBaseShareTableViewCell::measure(const PelmoShareDisplayModelProtocol &post)
{
    return measure(post, PelmoShareFeedMetrics::fontSize());
}

// Height and line count at a given font size and row width. The limit is 5 lines while the post is
// folded and 0, meaning none, once it is opened; configuration gives the label the same number. If
// no size comes back, the default TextSize is returned.
PelmoBaseShareTableViewCell::TextSize PelmoBaseShareTableViewCell::measure(const PelmoShareDisplayModelProtocol &post,
                                                                           double fontSize, int rowWidth)
{
    const auto size = QVRCoreLabelString::calculateSize(post.contentValue(), contentFont(fontSize), contentWidth(rowWidth),
                                                        post.linesLimit() ? 5 : 0, BaseTextParserHandle::shareHandle(),
                                                        QVariant());
    TextSize measured;
    if (size) {
        measured.height = size->height;
        measured.lines = size->lines;
    }
    return measured;
}

// These functions are static, so a subclass cannot override the reply height. It is passed to
// calculateWith as a function instead, and this version passes the one of this class.
float PelmoBaseShareTableViewCell::calculate(const PelmoShareDisplayModelProtocol &post, int rowWidth)
{
    return calculateWith(
        post, [](const PelmoShareDisplayModelProtocol &p, double size) { return heightForReply(p, size); }, rowWidth);
}

float PelmoBaseShareTableViewCell::heightForReply(const PelmoShareDisplayModelProtocol &post)
{
    return heightForReply(post, PelmoShareFeedMetrics::fontSize());
}

// Replies take no height in this class; a kind of cell that shows them supplies its own function
// to calculateWith.
float PelmoBaseShareTableViewCell::heightForReply(const PelmoShareDisplayModelProtocol &post, double fontSize)
{
    Q_UNUSED(post)
    Q_UNUSED(fontSize)
    return 0;
}

// Adds the blocks in the order in which layoutBody places them. A short text of 40 with a grid of
// 80, no place and no reply area gives 40 + 2 + 80 + 5 = 127 on top of kFixed. The font size is
// read once and handed to both the text and the replies, so that one height is not made from two
// sizes.
float PelmoBaseShareTableViewCell::calculateWith(const PelmoShareDisplayModelProtocol &post, ReplyHeight replyHeight,
                                                 int rowWidth)
{
    const double fontSize = PelmoShareFeedMetrics::fontSize();
    const TextSize text = measure(post, fontSize, rowWidth);
    double h = text.height + (text.isLong() ? kFoldHeight : 0) + 2;
    if (hasPlace(post))
        h += kPlaceHeight;
    if (post.showsLink()) {
        h += kLinkHeight;
    } else {
        const double grid = QVRShowImageControl::keptHeightForFileStr(post.filesValue());
        if (grid > 0)
            h += grid + 5;
    }
    // The gap above the replies is counted only together with the area itself, and replyHeight is
    // not called for posts without one.
    if (hasReplyArea(post))
        return float(kFixed + h + kReplyGap + replyHeight(post, fontSize));
    return float(kFixed + h);
}

// Drops the layout for the state each post is in now: its current fold limit, the current font and
// the default row width. A post about to be folded or opened should therefore be cleared before
// its limit changes.
void PelmoBaseShareTableViewCell::clearup(const QList<Post> &posts)
{
    const QFont font = contentFont();
    for (const Post &post : posts) {
        if (post)
            QVRCoreLabelString::clearup(post->contentValue(), font, contentWidth(), post->linesLimit() ? 5 : 0,
                                        BaseTextParserHandle::shareHandle(), QVariant());
    }
}

PelmoShareCellDelegate *PelmoBaseShareTableViewCell::delegate() const
{
    return m_delegate.get();
}

void PelmoBaseShareTableViewCell::setDelegate(PelmoShareCellDelegate *delegate)
{
    m_delegate.set(delegate);
}

// A cast across to a second interface of the same delegate object. It gives null when there is no
// delegate or when the delegate does not implement that interface, so callers test the result.
PelmoTableViewCellDelegate *PelmoBaseShareTableViewCell::operationDelegate() const
{
    return dynamic_cast<PelmoTableViewCellDelegate *>(delegate());
}

// Can be called repeatedly, with other posts or with the same one after a change of width. Each
// view is set to shown or hidden again according to the post, as a reused row still carries the
// previous one's state.
void PelmoBaseShareTableViewCell::configuration(const Post &post)
{
    // The shared handler acts from the screen given last: this one.
    if (!m_coreLabelHandle) {
        m_coreLabelHandle = CoreLabelLinkHandle::shareHandle();
        m_content->setDelegate(m_coreLabelHandle);
    }
    m_coreLabelHandle->setController(m_container);
    // Connects the inner table on first use. A table that already has a data source is left as it
    // is.
    if (m_tableReply && !m_tableReply->dataSource())
        setTableReply(m_tableReply);
    // The post is stored before the null check, so after a null post the inner table reports no
    // rows and the actions that test m_model do nothing.
    m_model = post;
    if (!post)
        return;
    // Fixed before anything is measured. Text, grid, row height and layout all work from this
    // width until the next configuration, and resizeEvent compares against it.
    m_laidOutWidth = rowWidth();

    const QFont font = contentFont();
    m_content->setTextFont(font);
    m_content->setPreferredMaxLayoutWidth(contentWidth(m_laidOutWidth));
    m_content->setNumberOfLines(post->linesLimit() ? 5 : 0);
    m_title->setTextFont(PelmoShareFeedMetrics::font(15, PelmoShareFeedMetrics::fontSize()));
    m_time->setTextFont(PelmoShareFeedMetrics::font(12));
    m_labelPlace->setTextFont(PelmoShareFeedMetrics::font(13));
    m_urlView->title()->setTextFont(PelmoShareFeedMetrics::font(14));

    const auto author = post->contact();
    m_title->setText(author ? author->displayName() : QString());
    lookContact(author);
    m_time->setText(post->timeString());

    // Same font size, width and limit as in calculateWith, so the text fits the height the feed
    // has reserved.
    const TextSize text = measure(*post, PelmoShareFeedMetrics::fontSize(), m_laidOutWidth);
    m_textHeight = qCeil(text.height);
    m_long = text.isLong();
    m_content->setText(post->contentValue());
    // The button is needed in both states of a long post: it reads "全文" while folded and "收起" once
    // opened.
    m_btnAll->setVisible(m_long);
    if (m_long)
        m_btnAll->setTitle(post->linesLimit() ? QStringLiteral("全文") : QStringLiteral("收起"));

    if (post->showsLink()) {
        m_urlView->show();
        m_imageContent->hide();
        const auto link = post->urlModel();
        m_urlView->title()->setText(link ? link->title : QString());
        PelmoShareFeedImages::showLinkImage(m_urlView->image(), link ? link->image : QString());
        // Clears the height left by an earlier post, so layoutBody reserves no grid under a link
        // box.
        m_gridHeight = 0;
    } else {
        m_urlView->hide();
        const QString files = post->filesValue();
        // Rounded up to whole points; 0 means there is nothing to show, and the grid is hidden
        // without being given files.
        m_gridHeight = qCeil(QVRShowImageControl::keptHeightForFileStr(files));
        if (m_gridHeight == 0) {
            m_imageContent->hide();
        } else {
            m_imageContent->show();
            m_imageContent->controller = m_container;
            m_imageContent->smallTag = smallImageThumbType();
            m_imageContent->bigTag = bigImageThumbType();
            // Runs after the thumb types and the screen are set and before the files are handed
            // over, so this hook can still change how the pictures are loaded.
            prepareImageContent(post);
            m_imageContent->setImagesFileStr(files);
        }
    }

    // Three states follow: failed, still being sent, and sent. The failure flag is considered only
    // for a local post.
    const bool local = post->isLocal();
    const bool failed = local && post->uploadFailed();
    m_btnFailed->setVisible(failed);
    // The reply button gives way to the failed button. Delete is offered whatever couldDelete()
    // says, and the reply area opens for the resend row.
    if (failed) {
        m_btnReply->hide();
        m_btnDelete->show();
        m_back->show();
        m_tableReply->show();
    } else if (local) {
        // The button stays in view but disabled, which is when the faded picture from the
        // constructor appears.
        m_btnReply->show();
        m_btnReply->setEnabled(false);
        m_btnDelete->hide();
        m_back->hide();
        m_tableReply->hide();
    } else {
        m_btnReply->show();
        m_btnReply->setEnabled(true);
        m_btnDelete->setVisible(post->couldDelete());
        // The background and the table are switched together, or an empty grey box would remain
        // under a post without replies.
        const bool replies = !post->replys().isEmpty();
        m_back->setVisible(replies);
        m_tableReply->setVisible(replies);
    }

    // The grid ends topmost; the text lies above the reply area.
    m_content->raise();
    m_replyContent->raise();
    m_content->raise();
    m_btnAll->raise();
    m_urlView->raise();
    m_imageContent->raise();

    // Runs when all common views are set but before the reload and the layout, so whatever this
    // hook changes is still taken into account by both.
    customConfiguration(post);

    // Reloaded even while hidden, so the table does not keep rows of the previous post.
    m_tableReply->reloadData();
    // Heights may differ from the last post's while the cell keeps its size, so the layout is not
    // left to a resize.
    layoutSubviews();
    update();
}

void PelmoBaseShareTableViewCell::prepareImageContent(const Post &post)
{
    Q_UNUSED(post)
}

void PelmoBaseShareTableViewCell::customConfiguration(const Post &post)
{
    Q_UNUSED(post)
}

void PelmoBaseShareTableViewCell::lookContact(const std::shared_ptr<ContactData> &contact)
{
    AvatarImageView::setMlogo(m_mLogo, contact, m_container);
}

// Uses the width of the last configuration instead of the current one, to agree with the heights
// kept then. layoutSubviews derives the room for replies from this value, so it must count the
// same reply height as the feed's row does.
float PelmoBaseShareTableViewCell::rowHeight() const
{
    return m_model ? calculate(*m_model, m_laidOutWidth) : kFixed;
}

// Walks down from kTop by the same amounts as calculateWith. Text and grid enter rounded up, so
// the sum can exceed the calculated one by less than a point for each.
void PelmoBaseShareTableViewCell::layoutBody()
{
    const int width = int(contentWidth(m_laidOutWidth));
    int y = kTop;
    m_content->setGeometry(kPostLeft, y, width, m_textHeight);
    y += m_textHeight;
    if (m_long) {
        m_btnAll->setGeometry(kPostLeft - 6, y, m_btnAll->fittingWidth(44), kFoldHeight);
        y += kFoldHeight;
    }
    // The box or grid starts 5 below the text, while y moves on by only 2 and takes up the rest
    // with the block. With a text of 40 and a grid of 80, the grid runs from kTop + 45 to kTop +
    // 125 and y ends at kTop + 127.
    const int below = y + 5;
    y += 2;
    // isVisibleTo is true for a box that would show with the cell, so this also works before the
    // cell itself is on screen.
    if (m_urlView->isVisibleTo(this)) {
        m_urlView->setGeometry(kPostLeft, below, width, 45);
        y += kLinkHeight;
    } else if (m_gridHeight > 0) {
        m_imageContent->setGeometry(kPostLeft, below, width, m_gridHeight);
        y += m_gridHeight + 5;
    }
    // Only gives the label its place and moves on by the height calculateWith counted; it does not
    // show the label.
    if (m_model && hasPlace(*m_model)) {
        m_labelPlace->setGeometry(kPostLeft, y, width, kPlaceHeight);
        y += kPlaceHeight;
    }
    // Measured from kTop, so it corresponds to the sum h in calculateWith before kFixed is added.
    m_bodyHeight = y - kTop;
}

void PelmoBaseShareTableViewCell::layoutSubviews()
{
    QVRCustomSeparatorCell::layoutSubviews();
    // Until a configuration has set a width, the current row width is used.
    const int across = m_laidOutWidth > 0 ? m_laidOutWidth : rowWidth();
    const int width = int(contentWidth(across));
    m_mLogo->setGeometry(10, 10, 40, 40);
    // The name's line grows with the chosen size: its box grows upwards
    // into the margin so that the text below keeps its place.
    const int titleHeight = ChosenFontScale::grown(22, 15);
    // A line grown from 22 to 26 starts at 4 instead of 8 and still ends at 30. From a height of
    // 30 on the top stays at 0 and the line grows downwards. The 24 taken off the width keep the
    // name clear of the lock.
    m_title->setGeometry(kPostLeft, qMax(0, 8 - (titleHeight - 22)), width - 24, titleHeight);
    m_lockView->setGeometry(kPostLeft + width - 18, 11, 16, 16);
    layoutBody();

    const int row = contentBottom();
    // The 2 extra points keep rounding from cutting the text; the cap of 140 keeps a long time
    // from pushing the delete button, placed after it, too far right.
    const int timeWidth = qMin(140, UIStyle::textWidth(m_time->font(), m_time->text()) + 2);
    // Between 20 and 30 high and centred in the row: a height of 20 starts 5 down.
    const int timeHeight = qMin(kTimeRow, qMax(20, m_time->fontMetrics().height()));
    m_time->setGeometry(kPostLeft, row + (kTimeRow - timeHeight) / 2, timeWidth, timeHeight);
    // The button grows with its title at a larger font size.
    const int deleteWidth = qMax(44, m_btnDelete->sizeHint().width());
    m_btnDelete->setGeometry(kPostLeft + timeWidth + 6, row, deleteWidth, kTimeRow);
    // Both buttons are placed from the right edge. In a row 320 wide the reply button spans 274 to
    // 310 and the failed button 246 to 270, leaving 4 between them.
    m_btnReply->setGeometry(across - 10 - 36, row + 4, 36, 22);
    m_btnFailed->setGeometry(across - 10 - 36 - 28, row + 4, 24, 22);

    // The replies get what is left of the row below the time row, the gap and a margin of 8.
    // Without a reply area the remainder can be negative, hence the lower limit of 0.
    const int total = qCeil(rowHeight());
    const int replies = qMax(0, total - (row + kTimeRow + kReplyGap + 8));
    m_replyContent->setGeometry(kPostLeft, row + kTimeRow, width, kReplyGap + replies);
    // Positions inside m_replyContent: the background begins at its top and covers the gap as
    // well, while the table starts below the gap.
    m_back->setGeometry(0, 0, width, kReplyGap + replies);
    m_tableReply->setGeometry(0, kReplyGap, width, replies);
}

// A failed post has exactly one row, the resend row, whatever replies it holds. Without a post
// there are none.
int PelmoBaseShareTableViewCell::numberOfRowsInSection(TableView *tableView, int section)
{
    Q_UNUSED(tableView)
    Q_UNUSED(section)
    if (!m_model)
        return 0;
    if (m_model->uploadFailed())
        return 1;
    return m_model->replys().size();
}

// Only the failed row has content here. Reply rows are plain empty cells, in keeping with a
// heightForReply of 0.
TableViewCell *PelmoBaseShareTableViewCell::cellForRow(TableView *tableView, const IndexPath &indexPath)
{
    Q_UNUSED(indexPath)
    if (m_model && m_model->uploadFailed()) {
        if (TableViewCell *cell = tableView->dequeueReusableCell(QStringLiteral("FailedCell")))
            return cell;
        return new ReplyFailedTableViewCell;
    }
    return new TableViewCell;
}

void PelmoBaseShareTableViewCell::didSelectRow(TableView *tableView, const IndexPath &indexPath)
{
    tableView->deselectRow(indexPath, true);
    if (!m_model)
        return;
    if (m_model->uploadFailed()) {
        // The post asked about, whatever the row shows by the answer.
        const Post post = m_model;
        // The callback may capture a bare this because confirm runs it only while the cell still
        // exists.
        confirm(QStringLiteral("重发"), QStringLiteral("确定"), [this, post] {
            if (PelmoShareCellDelegate *target = delegate())
                target->shareCellFailedToResend(this, post);
        });
        return;
    }
    const QList<PelmoShareReplyPtr> replies = m_model->replys();
    // The list is read afresh, so the tapped index may be out of range if replies were removed
    // since the last reload.
    if (indexPath.row < 0 || indexPath.row >= replies.size())
        return;
    const PelmoShareReplyPtr reply = replies.at(indexPath.row);
    // The praise line takes no touches.
    if (!reply || reply->isPraiseLine())
        return;
    // Remembers which row was tapped, after the checks, so the praise line and stale rows do not
    // replace it.
    m_indexPath = indexPath;
    if (PelmoShareCellDelegate *target = delegate())
        target->shareCellHideTool(this);
    showReplySheet(reply);
}

void PelmoBaseShareTableViewCell::showReplySheet(const PelmoShareReplyPtr &reply)
{
    const PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
    const QString login = PelmoMainModuleProtocol::currentMid();
    // Without a main module the role falls back to 1, so only the user's own replies can be
    // deleted.
    const int role = hub ? hub->userRoleId(hub->coId()) : 1;
    const QString author = recordMid(reply);
    // From role 2 up any reply can be deleted, otherwise only one's own. An author "7" matches a
    // login "7"; an empty author never matches, or an unknown author would equal an empty login.
    const bool offerDelete = role >= 2 || (!author.isEmpty() && author == login);
    auto *sheet = new ActionSheet(QString(), QStringLiteral("取消"), offerDelete ? QStringLiteral("删除") : QString(),
                                  {QStringLiteral("回复"), QStringLiteral("复制")});
    // The sheet can stay open while the row is reused or destroyed. The guarded pointer covers the
    // second case; capturing reply and post covers the first, so the answer concerns what was
    // tapped.
    QPointer<PelmoBaseShareTableViewCell> self(this);
    const Post post = m_model;
    // Choices are recognised by their titles, so the texts compared here must stay identical to
    // those the sheet was created with.
    sheet->setHandler([self, reply, post](int, const QString &title) {
        if (!self)
            return;
        if (title == QStringLiteral("删除")) {
            self->confirm(QStringLiteral("删除"), QStringLiteral("确认"), [self, reply, post] {
                if (PelmoShareCellDelegate *target = self->delegate())
                    target->shareCellDeleteReply(self, reply, post);
            });
        } else if (title == QStringLiteral("回复")) {
            if (PelmoShareCellDelegate *target = self->delegate())
                target->shareCellReplyForReply(self, reply, post);
        } else if (title == QStringLiteral("复制")) {
            const QString text = reply->contentValue();
            // A null text leaves the clipboard alone, whereas one that is empty but not null
            // replaces what was there.
            if (!text.isNull())
                QGuiApplication::clipboard()->setText(text);
        }
    });
    sheet->show(QVRScreen::keyWindow());
}

// Asks the question and runs onConfirm only if the confirming button was pressed and the cell
// still exists. The button is recognised by its text, so confirmTitle must differ from "取消".
void PelmoBaseShareTableViewCell::confirm(const QString &title, const QString &confirmTitle,
                                          std::function<void()> onConfirm)
{
    auto *alert = new AlertView(title, QString(), QStringLiteral("取消"), {confirmTitle});
    QPointer<PelmoBaseShareTableViewCell> self(this);
    alert->setHandler([self, confirmTitle, onConfirm = std::move(onConfirm)](int, const QString &button) {
        if (self && button == confirmTitle)
            onConfirm();
    });
    alert->show(QVRScreen::keyWindow());
}

// The fold state lives in the post, not in the cell, so it survives the reload that gives the row
// its new height. Opening leaves the scroll position alone.
void PelmoBaseShareTableViewCell::limitAction()
{
    if (!m_model)
        return;
    if (m_model->linesLimit()) {
        m_model->setLinesLimit(false);
        if (m_tableView)
            m_tableView->reloadData();
        return;
    }
    // Folding again brings the post's top to the list's top.
    const IndexPath path = m_tableView ? m_tableView->indexPathForCell(this) : IndexPath{-1, -1};
    // The row's path was looked up before this change because the reload may give this cell to
    // another row. Without a list the post is still folded, and the next configuration shows it.
    m_model->setLinesLimit(true);
    if (!m_tableView)
        return;
    // Kept in a local so that the steps after the reload do not read a member of a cell the reload
    // may have changed.
    TableView *list = m_tableView;
    list->reloadData();
    const QRect rect = list->rectForRow(path);
    // A row without a rectangle leaves the scroll position as it is.
    if (rect.isNull())
        return;
    // Near the end a row cannot reach the top: with a content of 1000 in a view of 600 the limit
    // is 400, so a row at 700 scrolls to 400 and one at 250 to 250.
    const int maxOffset = qMax(0, list->contentHeight() - list->viewport()->height());
    list->setContentOffsetY(qMin(rect.y(), maxOffset));
}

void PelmoBaseShareTableViewCell::deleteWeiboAction()
{
    // Taken before the question, so the answer concerns this post even if the row shows another by
    // then.
    const Post post = m_model;
    confirm(QStringLiteral("确定删除?"), QStringLiteral("确定"), [this, post] {
        if (PelmoShareCellDelegate *target = delegate())
            target->shareCellDeleteShare(this, post);
    });
}

// Delete goes on to deleteWeiboAction, which asks once more. Resend is reported at once, unlike a
// tap on the failed row, which asks first.
void PelmoBaseShareTableViewCell::failedAction()
{
    auto *sheet = new ActionSheet(QString(), QStringLiteral("取消"), QStringLiteral("删除"), {QStringLiteral("重发")});
    QPointer<PelmoBaseShareTableViewCell> self(this);
    const Post post = m_model;
    sheet->setHandler([self, post](int, const QString &title) {
        if (!self)
            return;
        if (title == QStringLiteral("删除")) {
            self->deleteWeiboAction();
        } else if (title == QStringLiteral("重发")) {
            if (PelmoShareCellDelegate *target = self->delegate())
                target->shareCellFailedToResend(self, post);
        }
    });
    sheet->show(QVRScreen::keyWindow());
}

void PelmoBaseShareTableViewCell::btnReplyAction()
{
    if (PelmoShareCellDelegate *target = delegate())
        target->shareCellReplyForShare(this, m_model);
}

// A post that does not answer for a link is ignored, so the delegate is not called with nothing to
// open.
void PelmoBaseShareTableViewCell::btnLookURLAction()
{
    if (!m_model || !m_model->answersURL())
        return;
    if (PelmoShareCellDelegate *target = delegate())
        target->shareCellLookURLAction(this, m_model->urlModel());
}

// Goes through the second interface, so a delegate that implements only PelmoShareCellDelegate
// does not hear of it.
void PelmoBaseShareTableViewCell::placeClickAction()
{
    if (PelmoTableViewCellDelegate *target = operationDelegate())
        target->tableViewCell(this, QStringLiteral("placeClickAction"), QVariant::fromValue(m_model));
}

void PelmoBaseShareTableViewCell::lookImageAction()
{
    if (PelmoShareCellDelegate *target = delegate())
        target->shareCellHideTool(this);
}

void PelmoBaseShareTableViewCell::stopLoad()
{
    m_imageContent->cancelAllImageLoad();
}

// Another width wraps the text differently, so the post is measured anew. Changes of height alone
// are ignored, and so are those that leave the row width at what was laid out, which spares
// needless reloads.
void PelmoBaseShareTableViewCell::resizeEvent(QResizeEvent *event)
{
    QVRCustomSeparatorCell::resizeEvent(event);
    if (m_model && event->size().width() != event->oldSize().width() && rowWidth() != m_laidOutWidth)
        configuration(m_model);
}

// Wheel events over the replies are passed to the feed's viewport and never reach the inner table,
// even when no feed is set. Other events take the usual path.
bool PelmoBaseShareTableViewCell::eventFilter(QObject *watched, QEvent *event)
{
    if (m_tableReply && watched == m_tableReply->viewport() && event->type() == QEvent::Wheel) {
        if (m_tableView)
            QCoreApplication::sendEvent(m_tableView->viewport(), event);
        return true;
    }
    return QVRCustomSeparatorCell::eventFilter(watched, event);
}

Label *PelmoBaseShareTableViewCell::urlTitle() const
{
    return m_urlView->title();
}

ImageView *PelmoBaseShareTableViewCell::urlImage() const
{
    return m_urlView->image();
}

Button *PelmoBaseShareTableViewCell::btnUrl() const
{
    return m_urlView->button();
}

QWidget *PelmoBaseShareTableViewCell::urlView() const
{
    return m_urlView;
}

ViewController *PelmoBaseShareTableViewCell::containerViewController() const
{
    return m_container;
}

void PelmoBaseShareTableViewCell::setContainerViewController(ViewController *screen)
{
    m_container = screen;
}

TableView *PelmoBaseShareTableViewCell::tableView() const
{
    return m_tableView;
}

void PelmoBaseShareTableViewCell::setTableView(TableView *table)
{
    m_tableView = table;
}

// Taken from the feed table, not from the cell's own size, which may not be final when the post is
// configured.
int PelmoBaseShareTableViewCell::rowWidth() const
{
    return QVRTableRowWidth::of(m_tableView);
}
