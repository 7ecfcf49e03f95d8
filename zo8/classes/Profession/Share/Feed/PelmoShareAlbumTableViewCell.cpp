/*
 * Shows one album post as a row: a date column on the left and, on a grey box beside it, the text
 * with its fold button, a link box or the picture grid, and the place line. A list first asks
 * calculate for the height, which needs no cell, and then hands post and row to showRow, which
 * fills the views, stores the measured heights and calls layoutSubviews to stack them. calculate
 * and layoutSubviews add up the same parts separately, so a changed gap or part has to change in
 * both. Width, chosen text size and look feed the measuring as well as the drawing, and a change
 * of width or text size makes showRow lay out again. Taps act on the held post: folding flips its
 * linesLimit and reloads the table, while place and link open a screen through push.
 */
#include "PelmoShareAlbumTableViewCell.h"

#include "utils/ChosenFontScale.h"

#include "PelmoShareFeedMetrics.h"
#include "PelmoShareLinkBox.h"

#include "Core/Controls/QVRTableRowWidth.h"
#include "Core/Model/Place/PelmoAddressModel.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Utils/QVRTimeUtil.h"
#include "Profession/Public/PelmoURLModel.h"
#include "UIKit/QVRScreen.h"
#include "UIKit/RichText/QVRCoreLabel.h"
#include "UIKit/RichText/QVRCoreLabelString.h"
#include "component/control/attach/QVRShowImageControl.h"
#include "component/text/BaseTextParserHandle.h"
#include "component/text/CoreLabelLinkHandle.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/TableView.h"
#include "ui/UIStyle.h"
#include "ui/ViewController.h"

#include <QEvent>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QtMath>

namespace {

// Heights and margins at the standard text size. The fold and place heights are grown through
// foldHeight and placeHeight, and the left edge through albumLeft; the date gap, link box, bottom
// and right margin are used as they stand.
constexpr int kAlbumDateGap = 20;
constexpr int kAlbumFold = 25;
constexpr int kAlbumPlace = 30;
constexpr int kAlbumLink = 55;
constexpr int kAlbumBottom = 15;
constexpr int kAlbumLeft = 70;
constexpr int kAlbumRight = 30;

using Look = PelmoShareAlbumTableViewCell::Look;

// The text column starts 70 points in at the standard size and moves right
// as the date column beside it grows.
int albumLeft()
{
    return qRound(kAlbumLeft * ChosenFontScale::factor());
}

// The fold button and the place line hold a text of the default size (17):
// their rows grow with it.
constexpr int kDefaultText = 17;

int foldHeight()
{
    return ChosenFontScale::grown(kAlbumFold, kDefaultText);
}

int placeHeight()
{
    return ChosenFontScale::grown(kAlbumPlace, kDefaultText);
}

QFont dateFont(int standard, bool bold)
{
    QFont font;
    font.setPixelSize(ChosenFontScale::rounded(standard));
    font.setBold(bold);
    return font;
}

// Measuring, drawing and clearup all take the font from here. A label drawn with another font than
// the measured one would no longer fit the height given to the row.
QFont albumFont(Look look)
{
    if (look == Look::WorkCircle)
        return PelmoShareFeedMetrics::font(15);
    QFont font;
    font.setPixelSize(ChosenFontScale::rounded(15));
    return font;
}

// The picture grid's sides are designed for a 320-point screen, three
// thumbnails filling the text column there: where a grown date column
// narrows the column, the grid is scaled from a narrower screen, so that it
// stays inside the column (at the standard size, the row's own width).
int gridScaledFrom(int rowWidth)
{
    // On a 320-point row at the standard size the column is 220, and (220 - 10) * 320 / 210 gives
    // 320, the row's own width. With a size factor of 1.5 the left edge moves to 105, the column
    // shrinks to 185, and the result is 266. On wider rows qMin keeps the row's width: 375 gives
    // 403 and stays 375.
    const int across = rowWidth > 0 ? rowWidth : QVRScreen::width();
    const double column = PelmoShareAlbumTableViewCell::contentWidth(across);
    return qMin(across, int((column - 10) * 320 / 210));
}

struct AlbumMeasured {
    int height = 0;
    int lines = 0;
};

// Empty text, or text that can't be measured, counts as 0 high with 0 lines, so it gets neither a
// fold button nor the gap above the grid.
AlbumMeasured albumMeasure(const PelmoShareAlbumTableViewCell::Row &row, Look look, int rowWidth)
{
    AlbumMeasured out;
    if (row.content.isEmpty())
        return out;
    const auto measured = QVRCoreLabelString::calculateSize(
        row.content, albumFont(look), PelmoShareAlbumTableViewCell::contentWidth(rowWidth),
        row.linesLimit ? PelmoShareAlbumTableViewCell::kFoldLines : 0, BaseTextParserHandle::shareHandle(), QVariant());
    if (measured) {
        // Rounded up, as the label's frame takes whole points: a height of 40.2 becomes 41, where
        // 40 would cut into the last line.
        out.height = qCeil(measured->height);
        out.lines = measured->lines;
    }
    return out;
}

}  // namespace

// Builds the views once; showRow fills them for each post. The optional parts start hidden, and
// layoutSubviews gives hidden ones no space. The look is fixed here, while the fonts are set again
// in showRow because the chosen size can change during the cell's life.
PelmoShareAlbumTableViewCell::PelmoShareAlbumTableViewCell(const QString &reuseIdentifier, Look look, QWidget *parent)
    : QVRCustomSeparatorCell(CellStyle::Default, reuseIdentifier, parent), m_look(look)
{
    QWidget *root = contentView();
    m_timeview = new QWidget(root);
    m_timeview->setObjectName(QStringLiteral("timeview"));
    m_timeDay = new Label(m_timeview);
    m_timeDay->setObjectName(QStringLiteral("timeDay"));
    m_timeDay->setTextFont(dateFont(22, true));
    m_timeMonth = new Label(m_timeview);
    m_timeMonth->setObjectName(QStringLiteral("timeMonth"));
    m_timeMonth->setTextColor(QColor(0x666666));
    m_timeMonth->setTextFont(dateFont(11, false));
    m_backView = new QWidget(root);
    m_backView->setAttribute(Qt::WA_StyledBackground, true);
    m_backView->setStyleSheet(QStringLiteral("background: #F8F8F8; border-radius: 1px;"));
    m_content = new QVRCoreLabel(root);
    m_content->setObjectName(QStringLiteral("content"));
    m_content->setParserDelegate(BaseTextParserHandle::shareHandle());
    m_content->setStyleSheet(QStringLiteral("background: transparent;"));
    m_content->setDelegate(CoreLabelLinkHandle::shareHandle());
    m_content->registerCopyAction();
    m_btnAll = new Button(QStringLiteral("全文"), root);
    m_btnAll->setObjectName(QStringLiteral("btnAll"));
    m_btnAll->setTitleColor(QColor(0x576B95));
    // A text link: its title takes the whole box, as in the design's 44 points.
    m_btnAll->setContentEdgeInsets(QMargins());
    m_btnAll->setAction([this] { limitAction(); });
    m_btnAll->hide();
    m_imageControl = new QVRShowImageControl(root);
    m_imageControl->smallTag = 3;
    m_imageControl->bigTag = 1;
    m_imageControl->hide();
    m_urlView = new PelmoShareLinkBox([this] { urlClick(); }, root);
    m_urlView->setObjectName(QStringLiteral("urlView"));
    m_urlView->hide();
    m_labelMap = new Label(root);
    m_labelMap->setObjectName(QStringLiteral("labelMap"));
    m_labelMap->setTextColor(QColor(0x576B95));
    m_labelMap->setCursor(Qt::PointingHandCursor);
    // The label's taps arrive through this cell's eventFilter, which tells them from drags.
    m_labelMap->installEventFilter(this);
    m_labelMap->hide();
}

double PelmoShareAlbumTableViewCell::contentWidth(int rowWidth)
{
    // 100 points less than the row at the standard size; the column narrows
    // as it moves right, so its grey box keeps its right margin.
    return (rowWidth > 0 ? rowWidth : QVRScreen::width()) - (kAlbumRight + albumLeft());
}

int PelmoShareAlbumTableViewCell::rowWidth() const
{
    return QVRTableRowWidth::of(m_tableView);
}

// Must agree with the stacking in layoutSubviews. A text 40 high with a link gives 40 + 55 + 15 =
// 110, or 130 with the date gap; with a grid 100 high instead of the link it is 40 + 100 + 5 + 15
// = 160.
float PelmoShareAlbumTableViewCell::calculate(const Row &row, Look look, int rowWidth)
{
    const AlbumMeasured text = albumMeasure(row, look, rowWidth);
    double height = text.height;
    if (text.lines > kFoldLines)
        height += foldHeight();
    if (row.hasPlace)
        height += placeHeight();
    // A link takes the place of the grid: the row's files are then not measured, and showRow hides
    // the grid.
    if (row.link) {
        height += kAlbumLink;
    } else {
        const double grid = AttachmentGeometry::heightForFileStr(row.files, AttachmentGeometry::Scale(gridScaledFrom(rowWidth)));
        height += grid;
        if (grid > 0 && text.height > 0)
            height += 5;
    }
    if (row.showTime)
        height += kAlbumDateGap;
    return float(height + kAlbumBottom);
}

// Passes the same text, font, width, line limit and parser as albumMeasure. Keep both argument
// lists in step, and call this with the look and row width used for measuring, so that it
// addresses the same layout.
void PelmoShareAlbumTableViewCell::clearup(const Row &row, Look look, int rowWidth)
{
    QVRCoreLabelString::clearup(row.content, albumFont(look), contentWidth(rowWidth), row.linesLimit ? kFoldLines : 0,
                                BaseTextParserHandle::shareHandle(), QVariant());
}

// Returns true when the row was laid out and false when the standing layout was kept. With
// row.link set the post must not be null, since its link is read directly.
bool PelmoShareAlbumTableViewCell::showRow(const PelmoShareDisplayPtr &post, const Row &row)
{
    // The same post, fold state, content, width and chosen size: the layout
    // stands. A changed content (an edit that kept the id) lays the row out
    // again.
    const int across = rowWidth();
    const double factor = ChosenFontScale::factor();
    if (m_laidOut && m_post && m_row.id == row.id && m_row.linesLimit == row.linesLimit && m_row.state == row.state
        && m_laidOutWidth == across && m_laidOutFactor == factor) {
        // The newer post object is taken even though the layout stays, because the fold, place and
        // link actions work on m_post.
        m_post = post;
        return false;
    }
    m_post = post;
    m_row = row;
    m_laidOut = true;
    m_laidOutWidth = across;
    m_laidOutFactor = factor;
    ++m_layouts;
    CoreLabelLinkHandle::shareHandle()->setController(m_container);

    m_content->setTextFont(albumFont(m_look));
    m_content->setPreferredMaxLayoutWidth(contentWidth(across));
    m_timeDay->setTextFont(dateFont(22, true));
    m_timeMonth->setTextFont(dateFont(11, false));
    m_content->setNumberOfLines(row.linesLimit ? kFoldLines : 0);
    m_content->setText(row.content);
    // Measured with the width and line limit just given to the label, so that m_textHeight fits
    // what it draws.
    const AlbumMeasured text = albumMeasure(row, m_look, across);
    m_textHeight = text.height;
    // The button depends on the number of lines, not on the fold state, so an unfolded long post
    // keeps it and can be folded again.
    const bool folded = text.lines > kFoldLines;
    m_btnAll->setVisible(folded);
    if (folded)
        m_btnAll->setTitle(row.linesLimit ? QStringLiteral("全文") : QStringLiteral("收起"));

    // Cleared first, so that a reused cell showing a link doesn't keep the grid height of its
    // previous post.
    m_gridHeight = 0;
    if (row.link) {
        m_urlView->show();
        m_imageControl->hide();
        const auto link = post->urlModel();
        m_urlView->title()->setText(link ? link->title : QString());
        PelmoShareFeedImages::showLinkImage(m_urlView->image(), link ? link->image : QString());
    } else {
        m_urlView->hide();
        const int scaledFrom = gridScaledFrom(across);
        m_gridHeight = qCeil(AttachmentGeometry::heightForFileStr(row.files, AttachmentGeometry::Scale(scaledFrom)));
        m_imageControl->setVisible(m_gridHeight > 0);
        if (m_gridHeight > 0) {
            // The controller and scale width are set before the files, so that the grid fills with
            // this row's values. The scale is the one its height was worked out with.
            m_imageControl->controller = m_container;
            m_imageControl->scaleWidth = scaledFrom;
            m_imageControl->setImagesFileStr(row.files);
        }
    }

    m_labelMap->setVisible(row.hasPlace);
    m_labelMap->setText(row.hasPlace ? row.place : QString());

    m_timeview->setVisible(row.showTime);
    if (row.showTime) {
        // No stamp has no date: the column shows 00 and 0月.
        const qint64 stamp = row.gmtCreate.toLongLong();
        // The stamp is in milliseconds and the helper takes seconds. Text that is no number reads
        // as 0 and so counts as no stamp.
        const QDate date = stamp > 0 ? QVRTimeUtil::dateTimeForSeconds(stamp / 1000).date() : QDate();
        m_timeDay->setText(QString::asprintf("%02d", date.isValid() ? date.day() : 0));
        m_timeMonth->setText(QStringLiteral("%1月").arg(date.isValid() ? date.month() : 0));
    }
    // Comes last, since the stacking reads the visibility and heights set above.
    layoutSubviews();
    return true;
}

void PelmoShareAlbumTableViewCell::layoutSubviews()
{
    QVRCustomSeparatorCell::layoutSubviews();
    // Once laid out, the width the text was measured for is used, even if the table has since
    // turned; resizeEvent then brings both together.
    const int width = int(contentWidth(m_laidOut ? m_laidOutWidth : rowWidth()));
    const int left = albumLeft();
    int y = m_post && m_row.showTime ? kAlbumDateGap : 0;
    // The date column widens and grows with its texts; the work circle's
    // starts further left and gives the day more of it.
    const double factor = ChosenFontScale::factor();
    const int dayHeight = ChosenFontScale::grown(30, 22);
    const int monthHeight = ChosenFontScale::grown(16, 11);
    const int columnHeight = ChosenFontScale::grown(44, 22);
    const bool circle = m_look == Look::WorkCircle;
    const int columnLeft = circle ? 6 : 10;
    // At the standard size the column is 70 - 10 - 4 = 56 wide, split into 28 for the day and 28
    // for the month. In the work circle it is 70 - 6 - 2 = 62, split into 36 and 26.
    const int columnWidth = left - columnLeft - (circle ? 2 : 4);
    const int dayWidth = qRound((circle ? 36 : 28) * factor);
    m_timeview->setGeometry(columnLeft, y, columnWidth, columnHeight);
    m_timeDay->setGeometry(0, 0, dayWidth, dayHeight);
    // The month keeps its place at the foot of the day.
    m_timeMonth->setGeometry(dayWidth, dayHeight - 20, qMax(0, columnWidth - dayWidth), monthHeight);
    // The grey box starts here, below the date gap.
    const int top = y;
    m_content->setGeometry(left, y, width, m_textHeight);
    y += m_textHeight;
    // isHidden tells whether the view itself was hidden. isVisible would also be false while the
    // row isn't on screen yet, and the part would lose its space.
    if (!m_btnAll->isHidden()) {
        const int fold = foldHeight();
        m_btnAll->setGeometry(left, y, m_btnAll->fittingWidth(44), fold);
        y += fold;
    }
    if (!m_urlView->isHidden()) {
        // The box is 45 high with 5 points above and below, which makes up the 55 that calculate
        // adds.
        m_urlView->setGeometry(left, y + 5, width, kAlbumLink - 10);
        y += kAlbumLink;
    } else if (!m_imageControl->isHidden()) {
        if (m_textHeight > 0)
            y += 5;
        m_imageControl->setGeometry(left, y, width, m_gridHeight);
        y += m_gridHeight;
    }
    if (!m_labelMap->isHidden()) {
        m_labelMap->setGeometry(left, y + 5, width, ChosenFontScale::grown(20, kDefaultText));
        y += placeHeight();
    }
    // Reaches 4 points past the text column on both sides and 4 below the last part, within the 15
    // points of bottom margin. It is lowered so that it stays behind the text and pictures.
    m_backView->setGeometry(left - 4, top, width + 8, qMax(0, y - top + 4));
    m_backView->lower();
}

void PelmoShareAlbumTableViewCell::resizeEvent(QResizeEvent *event)
{
    QVRCustomSeparatorCell::resizeEvent(event);
    // Changes of height alone are ignored, as are widths the row is already laid out for.
    if (m_post && m_laidOut && event->size().width() != event->oldSize().width() && rowWidth() != m_laidOutWidth) {
        // Without this showRow could take the row for unchanged and return early.
        m_laidOut = false;
        showRow(m_post, m_row);
    }
}

bool PelmoShareAlbumTableViewCell::eventFilter(QObject *watched, QEvent *event)
{
    // Kept in global coordinates: if the list scrolls during the press, the label moves along and
    // local positions would hide the drag.
    if (watched == m_labelMap && event->type() == QEvent::MouseButtonPress)
        m_placePress = static_cast<QMouseEvent *>(event)->globalPosition().toPoint();
    // A tap, not the end of a drag that began on the place line.
    if (watched == m_labelMap && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        const auto *release = static_cast<QMouseEvent *>(event);
        // The release must lie on the label and less than 10 points from the press, counted as
        // across plus down: 4 and 5 is a tap, 6 and 5 is not.
        if (m_labelMap->rect().contains(release->position().toPoint())
            && (release->globalPosition().toPoint() - m_placePress).manhattanLength() < 10) {
            placeClickAction();
            return true;
        }
    }
    return QVRCustomSeparatorCell::eventFilter(watched, event);
}

// Changes the post, not this cell's copy of the row; the reload is what brings the new state on
// screen.
void PelmoShareAlbumTableViewCell::limitAction()
{
    if (!m_post)
        return;
    if (m_post->linesLimit()) {
        m_post->setLinesLimit(false);
        if (m_tableView)
            m_tableView->reloadData();
        return;
    }
    TableView *list = m_tableView;
    // Looked up before the reload, after which this cell may stand for another row or none.
    const IndexPath path = list ? list->indexPathForCell(this) : IndexPath{-1, -1};
    m_post->setLinesLimit(true);
    if (!list)
        return;
    list->reloadData();
    // The shortened post's top comes back into view, without animation.
    const QRect rect = list->rectForRow(path);
    // With the list scrolled to 900, a post whose top is at 300 is scrolled back to 300; one
    // starting at 950 already shows its top and the list stays put.
    if (rect.isNull() || rect.y() >= list->contentOffsetY())
        return;
    list->setContentOffsetY(rect.y());
}

// The target screen gets the address by property name before it is pushed. The name is not checked
// at compile time, so it must match the one the screen reads.
void PelmoShareAlbumTableViewCell::placeClickAction()
{
    const auto place = m_post ? m_post->address() : nullptr;
    if (!place)
        return;
    ViewController *next =
        ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("ShowPlaceMapViewController"));
    if (next)
        next->setProperty("address", QVariant::fromValue(place));
    push(next);
}

void PelmoShareAlbumTableViewCell::urlClick()
{
    const auto link = m_post ? m_post->urlModel() : nullptr;
    if (!link)
        return;
    ViewController *next = ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("BrowseViewController"));
    if (next)
        next->setProperty("url", link->url);
    push(next);
}

// Takes over the screen: without a navigation controller to receive it, the screen is deleted
// here. A null screen is allowed, as deleting null does nothing.
void PelmoShareAlbumTableViewCell::push(ViewController *next)
{
    NavigationController *navigation = m_container ? m_container->navigationController() : nullptr;
    if (next && navigation)
        navigation->pushViewController(next, true);
    else
        delete next;
}
