/*
 * Draws link cards in received and sent rows and routes their taps. Each row owns a
 * KDTalkURLContent, which creates the views and does the work, while the row supplies the bubble
 * image and the tap. The base configuration() must run before configure(), which reads the message
 * back from the cell. An empty area widget serves as the row's content and carries the card's
 * size; title, picture and summary are its siblings in the bubble and are placed separately after
 * layout().
 */
#include "KDTalkTableViewURLCell.h"

#include "ChatCellImages.h"
#include "KDTalkBubbleView.h"
#include "KDTalkTableCellDelegate.h"

#include "Core/Screens/PelmoImage.h"
#include "Foundation/NSStrUtil.h"
#include "Image/CacheImageView.h"
#include "Profession/Message/Model/PelmoIMModel.h"
#include "Profession/Public/PelmoURLModel.h"
#include "UIKit/RichText/QVRCoreLabelString.h"
#include "component/text/BaseTextParserHandle.h"

#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/UIStyle.h"
#include "ui/ViewController.h"

#include <QFontMetricsF>
#include <QUrl>
#include <QtMath>

// The views are children of the bubble, so Qt deletes them with it and this class needs no
// destructor. The frames set here are provisional; configure() computes the real ones for each
// message.
KDTalkURLContent::KDTalkURLContent(KDTalkTableViewCell *cell, bool sent) : m_cell(cell), m_sent(sent)
{
    const int width = KDTalkTableViewCell::wideContentWidth();
    const int inset = sent ? 10 : 0;
    // The area sizes the bubble; the card's views lie in the bubble itself,
    // which is 20 points wider, so the summary is not cut at the area's edge.
    m_area = new QWidget(cell->backView());
    m_area->setGeometry(0, 0, width, 100);
    QWidget *area = cell->backView();
    m_title = new Label(area);
    m_title->setGeometry(inset, 10, width, 20);
    m_title->setTextFont(KDTalkTableViewCell::linkTitleFont());
    m_title->setNumberOfLines(2);
    m_contentImageView = new ImageView(area);
    m_contentImageView->setGeometry(inset, 25, 60, 60);
    m_contentImageView->setContentMode(ImageView::ContentMode::AspectFill);
    m_contentLabel = new Label(area);
    m_contentLabel->setGeometry(inset + 65, 25, width - 65, 60);
    m_contentLabel->setTextFont(KDTalkTableViewCell::linkSummaryFont());
    m_contentLabel->setNumberOfLines(4);
    m_contentLabel->setTextColor(QColor(0x99, 0x99, 0x99));
}

bool KDTalkURLContent::isWebAddress(const QString &address)
{
    // Spaces and upper case do not matter: " HTTPS" before the colon still counts as https. An
    // empty address, or one without a scheme, yields an empty scheme and is refused.
    const QString scheme = QUrl(address.trimmed()).scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

void KDTalkURLContent::configure()
{
    const auto message = m_cell->talkData();
    const int width = m_cell->wideContentWidthInRow();
    const auto link = message->urlModel();
    // A message without a link model still gets a card, with empty texts and the placeholder
    // picture.
    const QString title = link ? link->title : QString();
    const QString summary = link ? link->content : QString();
    // A size chosen since the row was made applies here; the boxes grow
    // with it above the standard size.
    const int titleHeight = KDTalkTableViewCell::linkTitleHeight(title, width);
    const int summaryHeight = KDTalkTableViewCell::linkSummaryHeight(summary, width);
    QWidget *area = m_cell->content();
    // The picture needs 60 points, so a shorter summary does not shrink the card: title 20 and
    // summary 45 give 85, while summary 80 gives 105.
    KDTalkTableViewCell::setFrame(area, QRect(0, 0, width, titleHeight + 5 + std::max(summaryHeight, 60)));
    m_title->setTextFont(KDTalkTableViewCell::linkTitleFont());
    m_contentLabel->setTextFont(KDTalkTableViewCell::linkSummaryFont());
    m_title->resize(width, m_title->height());
    m_title->setText(title);
    m_contentLabel->setText(summary);

    const QImage placeholder = ChatCellImages::image(QStringLiteral("default_links"));
    if (link && !link->image.isEmpty() && isWebAddress(link->image)) {
        CacheImageView::setImageWithURL(m_contentImageView, link->image, placeholder);
    } else {
        // Clearing the current URL detaches the view from a picture still loading for the row's
        // previous link, which could otherwise replace the placeholder.
        CacheImageView::setCurrentURL(m_contentImageView, QVariant());
        m_contentImageView->setImage(placeholder);
        PelmoImage::setImageName(m_contentImageView, QStringLiteral("default_links"));
    }
    // Runs once the area has its new size. The card's views do not move with the area, as they are
    // not its children, so they are placed below.
    m_cell->layout();

    // Left edge inside the bubble: 10 when sent; when received, 14 in a row 414 wide and 17 in
    // other widths.
    const int left = m_sent ? 10 : (m_cell->rowWidth() == 414 ? 14 : 17);
    // A title measured as 0 leaves the label's present height. Otherwise the measured height
    // applies, except in a sent row with a notice id, where the title collapses to 0 and the
    // picture moves up.
    int height = m_title->height();
    if (titleHeight != 0)
        height = (m_sent && NSStrUtil::notEmptyOrNull(message->readId)) ? 0 : titleHeight;
    m_title->setGeometry(left, 10, m_title->width(), height);
    // QRect::bottom() is one less than the true edge, hence the + 1; 5 is the gap. A title 20 high
    // ends at 30 and gives 35, a collapsed one gives 15. right() is treated the same way below.
    const int below = m_title->geometry().bottom() + 1 + 5;
    m_contentImageView->setGeometry(left, below, 60, 60);
    m_contentLabel->setGeometry(m_contentImageView->geometry().right() + 1 + 5, below, width - 65, summaryHeight);
}

void KDTalkURLContent::tap()
{
    auto *screen = dynamic_cast<KDTalkTableCellDelegate *>(m_cell->controller());
    const auto message = m_cell->talkData();
    if (!screen || !message)
        return;
    // The notice id takes precedence: when it is set, the link is not tried at all. The bubble
    // then gets its normal image back.
    if (NSStrUtil::notEmptyOrNull(message->readId)) {
        screen->talkTableCellLookReadAction(m_cell, message->readId);
        m_cell->backView()->setImageName(m_cell->backViewImageNormal());
        return;
    }
    const auto link = message->urlModel();
    if (link && isWebAddress(link->url))
        screen->talkTableCellLookURLAction(m_cell, link);
}

// ---- received ----

KDTalkTableViewURLLeftCell::KDTalkTableViewURLLeftCell(const QString &reuseIdentifier, qint64 talkType,
                                                       QWidget *parent)
    : KDTalkTableViewLeftCell(reuseIdentifier, talkType, parent), m_card(std::make_unique<KDTalkURLContent>(this, false))
{
    backView()->setImageName(QStringLiteral("ReceiverURLNodeBkg"));
    setContent(m_card->area());
    // The lambda uses m_card through the row, so it must not run after the row is gone.
    addTap(backView(), [this] { m_card->tap(); });
}

KDTalkTableViewURLLeftCell::~KDTalkTableViewURLLeftCell() = default;

QString KDTalkTableViewURLLeftCell::backViewImageNormal() const
{
    return QStringLiteral("ReceiverURLNodeBkg");
}

// Same image as the normal state, so switching between the two leaves the card's look unchanged.
QString KDTalkTableViewURLLeftCell::backViewImageHight() const
{
    return QStringLiteral("ReceiverURLNodeBkg");
}

void KDTalkTableViewURLLeftCell::configuration(const Message &message)
{
    KDTalkTableViewLeftCell::configuration(message);
    // configure() dereferences the message without a check, so a null one must stop here.
    if (message)
        m_card->configure();
}

// ---- sent ----

KDTalkTableViewURLRightCell::KDTalkTableViewURLRightCell(const QString &reuseIdentifier, QWidget *parent)
    : KDTalkTableViewRightCell(reuseIdentifier, parent), m_card(std::make_unique<KDTalkURLContent>(this, true))
{
    // The card was built with sent = true, which selects the 10-point inset and lets a notice id
    // collapse the title.
    backView()->setImageName(QStringLiteral("SenderURLNodeBkg"));
    setContent(m_card->area());
    addTap(backView(), [this] { m_card->tap(); });
}

KDTalkTableViewURLRightCell::~KDTalkTableViewURLRightCell() = default;

QString KDTalkTableViewURLRightCell::backViewImageNormal() const
{
    return QStringLiteral("SenderURLNodeBkg");
}

QString KDTalkTableViewURLRightCell::backViewImageHight() const
{
    return QStringLiteral("SenderURLNodeBkg");
}

void KDTalkTableViewURLRightCell::configuration(const Message &message)
{
    KDTalkTableViewRightCell::configuration(message);
    if (message)
        m_card->configure();
}
