/*
 * Draws a notice as a card: a date badge above, a picture with the title on a dark strip, and the
 * summary below. configuration fills the labels and the picture and then runs layoutSubviews,
 * which measures those texts to place everything. calculate gives the height for a notice without
 * needing a cell, and it must agree with layoutSubviews: both use the same font helpers and wrap
 * the summary at the width less 38. prepareForReuse cancels a running picture load before the cell
 * is used again.
 */
#include "NoticeTableViewCell.h"

#include "Profession/Notice/Model/NoticeData.h"

#include "Core/Screens/PelmoImage.h"
#include "Core/Utils/QVRTimeUtil.h"
#include "Image/CacheImageView.h"

#include "utils/ChosenFontScale.h"

#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/UIStyle.h"
#include "ui/Window.h"

#include <QFontMetrics>

namespace {

// Takes the width of the top-level window, not of the cell, and 375 while that has no width.
int screenWidthOf(const QWidget *view)
{
    const QWidget *top = view ? view->window() : nullptr;
    return top && top->width() > 0 ? top->width() : 375;
}

QFont dateFont()
{
    return ChosenFontScale::font(12);
}

QFont titleFont()
{
    return ChosenFontScale::font(17, true);
}

QFont summaryFont()
{
    return ChosenFontScale::font(15, true);
}

// The date badge (23 high) and the title strip (30) at the standard size,
// grown with their texts.
int dateHeight()
{
    return ChosenFontScale::grown(23, 12);
}

int stripHeight()
{
    return ChosenFontScale::grown(30, 17);
}

// Wraps at the given width; the height of 100000 is just a bound large enough not to limit the
// text. An empty summary takes no space.
int summaryHeight(const QString &summary, int width)
{
    if (summary.isEmpty())
        return 0;
    const QFontMetrics metrics(summaryFont());
    return metrics.boundingRect(QRect(0, 0, width, 100000), Qt::TextWordWrap, summary).height();
}

}  // namespace

NoticeTableViewCell::NoticeTableViewCell(QWidget *parent)
    : TableViewCell(CellStyle::Default, kIdentifier, parent)
{
    setSelectionStyle(SelectionStyle::None);
    setBackgroundColor(QColor(0xF0, 0xF0, 0xF0));
    m_dateBackView = new QWidget(contentView());
    m_dateBackView->setAttribute(Qt::WA_StyledBackground);
    m_dateBackView->setStyleSheet(QStringLiteral("background-color: rgba(160,160,160,102); border-radius: 3px;"));
    m_date = new Label(contentView());
    m_date->setTextFont(dateFont());
    m_date->setTextColor(Qt::white);
    m_date->setTextAlignment(Qt::AlignCenter);
    m_backView = new ImageView(contentView());
    m_backView->setObjectName(QStringLiteral("noticeCard"));
    m_backView->setAttribute(Qt::WA_StyledBackground);
    // Needs the object name set above, since the style selects the card by #noticeCard.
    setCellSelect(false);
    m_image = new ImageView(m_backView);
    m_image->setContentMode(ImageView::ContentMode::AspectFill);
    m_image->setImage(defaultPicture());
    m_shadow = new QWidget(m_image);
    m_shadow->setAttribute(Qt::WA_StyledBackground);
    m_shadow->setStyleSheet(QStringLiteral("background-color: rgba(0,0,0,128);"));
    // Created after the shadow, so as the later sibling it is drawn over the dark strip and not
    // beneath it.
    m_title = new Label(m_image);
    m_title->setTextFont(titleFont());
    m_title->setTextColor(Qt::white);
    m_abstract = new Label(m_backView);
    m_abstract->setTextFont(summaryFont());
    m_abstract->setNumberOfLines(0);
}

NoticeTableViewCell::~NoticeTableViewCell() = default;

// Falls back to a plain 320 by 140 picture when the named image cannot be loaded, so the result is
// never null.
QImage NoticeTableViewCell::defaultPicture()
{
    QImage picture = PelmoImage::imageNamed(kDefaultPicture);
    if (picture.isNull()) {
        picture = QImage(320, 140, QImage::Format_RGB32);
        picture.fill(QColor(0x9E, 0xB4, 0xC8));
    }
    return picture;
}

int NoticeTableViewCell::calculate(const NoticeData &notice, int screenWidth)
{
    // The 38 is 9 on each side of the card plus 10 on each side inside it. With a badge of 23 and
    // a summary 36 high, the cell is 251 and the card ends at 236, which leaves 15 below it.
    return 215 + (dateHeight() - 23) + summaryHeight(notice.summary, screenWidth - 38);
}

// The suffix starts with "&", so it relies on the address already having a query. A local notice
// gets "&th=1", any other "&th=2".
QString NoticeTableViewCell::pictureUrl(const NoticeData &notice)
{
    return notice.imgUrl + QStringLiteral("&th=%1").arg(notice.local ? 1 : 2);
}

void NoticeTableViewCell::configuration(const NoticeData &notice)
{
    m_title->setText(notice.title);
    m_abstract->setText(notice.summary);
    m_date->setText(QVRTimeUtil::getTimeStrStyle2(notice.gmtCreate.toLongLong()));
    if (!notice.imgUrl.trimmed().isEmpty())
        CacheImageView::setImageWithURL(m_image, pictureUrl(notice), defaultPicture());
    else
        m_image->setImage(defaultPicture());
    // Has to come after the texts are set, because the badge width and the summary height are
    // measured from them.
    layoutSubviews();
}

void NoticeTableViewCell::setCellSelect(bool selected)
{
    // Only the card itself: its labels keep their clear background.
    m_backView->setStyleSheet(selected ? QStringLiteral("#noticeCard { background-color: #d3d3d3; border-radius: 4px; }")
                                       : QStringLiteral("#noticeCard { background-color: white; border-radius: 4px; }"));
}

void NoticeTableViewCell::cancelCurrentImageLoad()
{
    CacheImageView::cancelCurrentImageLoad(m_image);
}

void NoticeTableViewCell::prepareForReuse()
{
    TableViewCell::prepareForReuse();
    // Cancelled before the default picture is set, so that the load for the previous notice does
    // not replace it later.
    cancelCurrentImageLoad();
    m_image->setImage(defaultPicture());
    setCellSelect(false);
}

void NoticeTableViewCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    const int w = screenWidthOf(this);
    const int h = summaryHeight(m_abstract->text(), w - 38);
    // The 8 leaves 4 on each side of the centred date.
    const int dateWidth = QFontMetrics(m_date->font()).horizontalAdvance(m_date->text()) + 8;
    const int badge = dateHeight();
    m_dateBackView->setGeometry((w - dateWidth) / 2, 5, dateWidth, badge);
    m_date->setGeometry((w - dateWidth) / 2, 5, dateWidth, badge);
    // The card moves down as the badge grows, which keeps a gap of 7: a badge of 23 ends at 28
    // with the card at 35, one of 30 ends at 35 with the card at 42.
    m_backView->setGeometry(9, 35 + badge - 23, w - 18, 155 + (h + 5) + 5);
    m_image->setGeometry(10, 10, w - 38, 140);
    // The strip rises from the picture's foot as the title grows.
    const int strip = stripHeight();
    m_shadow->setGeometry(0, 140 - strip, w - 38, strip);
    m_title->setGeometry(8, 140 - strip, w - 46, strip);
    // The 155 is the picture's top of 10, its height of 140 and a gap of 5.
    m_abstract->setGeometry(10, 155, w - 38, h + 5);
}

// The result tells the caller whether a handler was set and has run; the position plays no part.
bool NoticeTableViewCell::pressHeld(const QPoint &pos)
{
    Q_UNUSED(pos)
    if (!onLongPress)
        return false;
    onLongPress();
    return true;
}
