/*
 * Shows the whole of a single post at the head of its detail screen and computes the height that
 * takes. calculate and layoutSubviews walk down the same blocks in the same order (head, text,
 * link box or grid, place), so a change to a gap or height in one must be made in the other.
 * configuration fills the views and keeps the rounded text and grid heights, which the layout then
 * reads. The screen must be set before configuration, because the avatar, the text links and the
 * grid receive it there. The cell holds the post weakly, so its click actions have to cope with a
 * post that has gone.
 */
#include "PelmoBaseShareSingleHeadTableViewCell.h"

#include "PelmoShareFeedMetrics.h"
#include "PelmoShareLinkBox.h"

#include "Core/Model/Contact/ContactData.h"
#include "Core/Model/Place/PelmoAddressModel.h"
#include "Core/Screens/PelmoTableViewCellDelegate.h"
#include "Profession/Public/PelmoURLModel.h"
#include "UIKit/RichText/QVRCoreLabel.h"
#include "UIKit/RichText/QVRCoreLabelString.h"
#include "component/control/attach/AvatarImageView.h"
#include "component/control/attach/QVRShowImageControl.h"
#include "component/text/BaseTextParserHandle.h"
#include "component/text/CoreLabelLinkHandle.h"
#include "utils/ChosenFontScale.h"

#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/ViewController.h"

#include <QtMath>

namespace {

constexpr int kHeadLeft = 60;
constexpr int kHeadTop = 50;
constexpr int kHeadPlaceHeight = 35;
constexpr int kHeadLinkHeight = 55;

QString placeText(const PelmoShareDisplayModelProtocol &post)
{
    const auto place = post.address();
    return place ? place->addrDescription() : QString();
}

// The name's and the time's lines, designed 21 and 18 high, grow with their
// texts; the text below moves down by what they grew.
int titleHeight()
{
    return ChosenFontScale::grown(21, 15.0);
}

int timeHeight()
{
    return ChosenFontScale::grown(18, 12.0);
}

// Only the growth beyond the designed heights is added: lines of 25 and 20 give 50 + 4 + 2 = 56.
int headTop()
{
    return kHeadTop + (titleHeight() - 21) + (timeHeight() - 18);
}

// Used for both the row height and the laid-out text, so the two cannot drift apart. A text
// without a measured size counts as 0.
double textHeight(const PelmoShareDisplayModelProtocol &post)
{
    const auto size = QVRCoreLabelString::calculateSize(
        post.contentValue(), PelmoBaseShareSingleHeadTableViewCell::contentFont(),
        PelmoBaseShareSingleHeadTableViewCell::contentWidth(), 0, BaseTextParserHandle::shareHandle(), QVariant());
    return size ? size->height : 0;
}

}  // namespace

PelmoBaseShareSingleHeadTableViewCell::PelmoBaseShareSingleHeadTableViewCell(const QString &reuseIdentifier,
                                                                             QWidget *parent)
    : QVRCustomSeparatorCell(CellStyle::Default, reuseIdentifier, parent)
{
    setSelectionStyle(SelectionStyle::None);
    QWidget *root = contentView();
    m_mLogo = new ImageView(root);
    m_mLogo->setCornerRadius(1);
    m_mLogo->setContentMode(ImageView::ContentMode::ScaleToFill);
    m_mLogo->setImage(AvatarImageView::placeholder());
    m_title = new Label(root);
    m_title->setTextColor(QColor(0x576B95));
    m_time = new Label(root);
    m_time->setTextColor(QColor(0x999999));

    m_content = new QVRCoreLabel(root);
    m_content->setNumberOfLines(0);
    m_content->registerCopyAction();
    m_content->setPreferredMaxLayoutWidth(contentWidth());
    // The handler is shared with other cells, so configuration points it at this cell's screen
    // again.
    m_coreLabelHandle = CoreLabelLinkHandle::shareHandle();
    m_content->setDelegate(m_coreLabelHandle);
    m_content->setParserDelegate(BaseTextParserHandle::shareHandle());
    m_content->setStyleSheet(QStringLiteral("background: transparent;"));

    m_imageContent = new QVRShowImageControl(root);
    m_imageContent->hide();

    m_urlView = new PelmoShareLinkBox([this] { btnLookURLAction(); }, root);
    m_urlView->hide();
    m_urlAlert = new Label(QStringLiteral("点击查看链接原文"), root);
    m_urlAlert->setTextColor(QColor(0x999999));
    m_urlAlert->hide();

    m_mapImage = new ImageView(PelmoShareFeedImages::image(QStringLiteral("feed_place")), root);
    m_mapLabel = new Label(root);
    m_mapLabel->setTextColor(QColor(0x576B95));
    // Created after the icon and the label, so it lies above them and takes the clicks over the
    // entire place row.
    m_mapBtn = new Button(root);
    m_mapBtn->setObjectName(QStringLiteral("mapBtn"));
    m_mapBtn->setAction([this] { mapClickAction(); });
    m_btnReply = new Button(root);
    m_btnReply->setObjectName(QStringLiteral("btnReply"));
    m_btnReply->hide();
}

QFont PelmoBaseShareSingleHeadTableViewCell::contentFont()
{
    return PelmoShareFeedMetrics::font(15);
}

double PelmoBaseShareSingleHeadTableViewCell::contentWidth()
{
    return PelmoShareFeedMetrics::width(255);
}

// With a head of 50, a text of 40, a grid of 80 and a place, the result is 40 + 5 + 35 + 80 + 5 +
// 50 + 5 = 220. layoutSubviews starts the text at 50, the grid at 100 and the place at 180, which
// ends at 215 and leaves 5 below.
float PelmoBaseShareSingleHeadTableViewCell::calculate(const PelmoShareDisplayModelProtocol &post)
{
    const double text = textHeight(post);
    double h = text + 5;
    if (!placeText(post).isEmpty())
        h += kHeadPlaceHeight;
    if (post.showsLink()) {
        // The 55 cover the box of 38, a gap of 1 and the note of 15, with 1 to spare.
        h += kHeadLinkHeight;
    } else {
        const double grid = QVRShowImageControl::keptHeightForFileStr(post.filesValue());
        h += grid;
        // The extra gap separates text from pictures, so it is left out when either is missing.
        // layoutSubviews applies the same test.
        if (grid > 0 && text > 0)
            h += 5;
    }
    return float(h + headTop() + 5);
}

// The arguments must stay those of textHeight, so that the layouts dropped are the ones it asked
// for. Null posts are skipped.
void PelmoBaseShareSingleHeadTableViewCell::clearup(const QList<Post> &posts)
{
    for (const Post &post : posts) {
        if (post)
            QVRCoreLabelString::clearup(post->contentValue(), contentFont(), contentWidth(), 0,
                                        BaseTextParserHandle::shareHandle(), QVariant());
    }
}

PelmoTableViewCellDelegate *PelmoBaseShareSingleHeadTableViewCell::delegate() const
{
    return m_delegate.get();
}

void PelmoBaseShareSingleHeadTableViewCell::setDelegate(PelmoTableViewCellDelegate *delegate)
{
    m_delegate.set(delegate);
}

void PelmoBaseShareSingleHeadTableViewCell::configuration(const Post &post)
{
    // A weak reference: once the last owner lets the post go, model() returns null. A null post
    // empties the reference but leaves the views as they were.
    m_model = post;
    if (!post)
        return;
    // Fonts are set on each configuration rather than once in the constructor, so a newly chosen
    // text size reaches a row that is used again.
    m_title->setTextFont(PelmoShareFeedMetrics::font(15));
    m_time->setTextFont(PelmoShareFeedMetrics::font(12));
    m_content->setTextFont(contentFont());
    m_content->setPreferredMaxLayoutWidth(contentWidth());
    m_mapLabel->setTextFont(PelmoShareFeedMetrics::font(13));
    m_urlView->title()->setTextFont(PelmoShareFeedMetrics::font(14));
    m_urlAlert->setTextFont(PelmoShareFeedMetrics::font(11));

    const auto author = post->contact();
    m_title->setText(author ? author->displayName() : QString());
    AvatarImageView::setMlogo(m_mLogo, author, m_container);
    m_time->setText(post->timeString());
    m_content->setText(post->contentValue());
    // Rounded up because widgets take whole points; rounding down could cut the last line.
    m_textHeight = qCeil(textHeight(*post));
    // Links and names in the text act from this screen, link posts too.
    m_coreLabelHandle->setController(m_container);

    if (post->showsLink()) {
        m_urlView->show();
        m_urlAlert->show();
        m_imageContent->hide();
        // A reused row may still hold the previous post's grid height, so it is cleared for a link
        // post.
        m_gridHeight = 0;
        const auto link = post->urlModel();
        m_urlView->title()->setText(link ? link->title : QString());
        PelmoShareFeedImages::showLinkImage(m_urlView->image(), link ? link->image : QString());
    } else {
        m_urlView->hide();
        m_urlAlert->hide();
        // The kept height decides whether there is a grid at all: 0 hides the control, and its
        // files are then not set.
        m_gridHeight = qCeil(QVRShowImageControl::keptHeightForFileStr(post->filesValue()));
        m_imageContent->setVisible(m_gridHeight > 0);
        m_imageContent->smallTag = 3;
        m_imageContent->bigTag = 1;
        m_imageContent->controller = m_container;
        if (m_gridHeight > 0)
            m_imageContent->setImagesFileStr(post->filesValue());
    }

    const QString place = placeText(*post);
    // Icon, label and button appear and vanish together, so no invisible button is left to take
    // clicks on a post without a place.
    for (QWidget *view : {static_cast<QWidget *>(m_mapBtn), static_cast<QWidget *>(m_mapImage),
                          static_cast<QWidget *>(m_mapLabel)})
        view->setVisible(!place.isEmpty());
    m_mapLabel->setText(place);
    m_imageContent->raise();
    // Another post may need other positions in a row of unchanged size, so the layout does not
    // wait for a resize.
    layoutSubviews();
}

void PelmoBaseShareSingleHeadTableViewCell::layoutSubviews()
{
    QVRCustomSeparatorCell::layoutSubviews();
    const int width = int(contentWidth());
    m_mLogo->setGeometry(10, 10, 40, 40);
    m_title->setGeometry(kHeadLeft, 9, width, titleHeight());
    m_time->setGeometry(kHeadLeft, 9 + titleHeight(), width, timeHeight());
    int y = headTop();
    m_content->setGeometry(kHeadLeft, y, width, m_textHeight);
    y += m_textHeight + 5;
    // isVisibleTo asks whether the box would show once the cell does. Plain isVisible would be
    // false while the cell itself is not yet on screen, and the box would get no geometry.
    if (m_urlView->isVisibleTo(this)) {
        m_urlView->setGeometry(kHeadLeft, y, width, 38);
        m_urlAlert->setGeometry(kHeadLeft, y + 39, width, 15);
        y += kHeadLinkHeight;
    } else if (m_gridHeight > 0) {
        if (m_textHeight > 0)
            y += 5;
        m_imageContent->setGeometry(kHeadLeft, y, width, m_gridHeight);
        y += m_gridHeight;
    }
    // Placed even when hidden, which does no harm because nothing is laid out below. The label
    // starts 20 in, leaving 4 after the icon of 16.
    m_mapImage->setGeometry(kHeadLeft, y + 10, 16, 16);
    m_mapLabel->setGeometry(kHeadLeft + 20, y, width - 20, kHeadPlaceHeight);
    m_mapBtn->setGeometry(kHeadLeft, y, width, kHeadPlaceHeight);
}

// The post travels inside a QVariant as a shared pointer and is null when the post has gone, so
// the delegate has to expect that.
void PelmoBaseShareSingleHeadTableViewCell::mapClickAction()
{
    if (PelmoTableViewCellDelegate *target = delegate())
        target->tableViewCell(this, QStringLiteral("placeClickAction"), QVariant::fromValue(model()));
}

// The local shared pointer keeps the post alive throughout the call. A post that has gone, or one
// that does not answer for a link, is ignored without telling the delegate.
void PelmoBaseShareSingleHeadTableViewCell::btnLookURLAction()
{
    const Post post = model();
    if (!post || !post->answersURL())
        return;
    if (PelmoTableViewCellDelegate *target = delegate())
        target->tableViewCell(this, QStringLiteral("lookURL"), QVariant::fromValue(post->urlModel()));
}

Label *PelmoBaseShareSingleHeadTableViewCell::urlTitle() const
{
    return m_urlView->title();
}

ImageView *PelmoBaseShareSingleHeadTableViewCell::urlImage() const
{
    return m_urlView->image();
}

Button *PelmoBaseShareSingleHeadTableViewCell::btnUrl() const
{
    return m_urlView->button();
}

QWidget *PelmoBaseShareSingleHeadTableViewCell::urlView() const
{
    return m_urlView;
}

ViewController *PelmoBaseShareSingleHeadTableViewCell::containerViewController() const
{
    return m_container;
}

void PelmoBaseShareSingleHeadTableViewCell::setContainerViewController(ViewController *screen)
{
    m_container = screen;
}
