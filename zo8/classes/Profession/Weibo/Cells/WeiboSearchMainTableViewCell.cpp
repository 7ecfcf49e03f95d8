/*
 * Sizes, fills and lays out one search result. calculate adds up the height from the record alone,
 * configuration fills the views and settles which are hidden, and layoutSubviews then walks down
 * the views that are not. Both walks take the same blocks in the same order (place, text, then
 * link or attachment strip), so a changed spacing has to be changed in both. The keyword and the
 * container must be set before configuration, which reads them.
 */
#include "WeiboSearchMainTableViewCell.h"

#include "Core/Model/Contact/ContactData.h"
#include "Core/Model/Place/PelmoAddressModel.h"
#include "Profession/Public/PelmoURLModel.h"
#include "Profession/Share/Feed/PelmoShareFeedMetrics.h"
#include "UIKit/QVRFaceMap.h"
#include "UIKit/QVRScreen.h"
#include "UIKit/QVRUIKit.h"
#include "UIKit/RichText/MatchParser.h"
#include "UIKit/RichText/QVRCoreLabelString.h"
#include "component/control/attach/AvatarImageView.h"
#include "component/control/attach/ZTSearchShowCollectionView.h"
#include "component/text/BaseTextParserHandle.h"
#include "utils/ViewUtil.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

#include <QRegularExpression>
#include <QUrl>
#include <QtMath>

namespace {

// Heights of the name line block, the place line and the link line. A row with a place and a link
// but no text is 33 + 32 + 29 = 94 high.
constexpr int kTop = 33;
constexpr int kPlace = 32;
constexpr int kLink = 29;

QFont contentFont()
{
    // Fixed: results do not follow the member's font size.
    QFont font;
    font.setPixelSize(15);
    return font;
}

double textHeight(const QString &content)
{
    if (content.isEmpty())
        return 0;
    // The limit of 2 lines matches the content label's setNumberOfLines. Width and font match the
    // label too, so the measured height fits what is drawn.
    const auto size = QVRCoreLabelString::calculateSize(content, contentFont(), WeiboSearchMainTableViewCell::contentWidth(),
                                                        2, BaseTextParserHandle::shareHandle(), QVariant());
    return size ? qCeil(size->height) : 0;
}

// The text with the keyword coloured and face codes ("[微笑]") as their
// pictures, as the feed shows them.
QString contentHtml(const QString &text, const QString &keyword)
{
    const QVRFaceMap &faces = QVRFaceMap::builtIn();
    QString html;
    qsizetype done = 0;
    // "早[微笑]好" comes out in three pieces: the face matches from 1 to 5, so "早" is added first,
    // then the picture, and done = 5 leaves "好" for the tail.
    for (auto it = MatchParser::regularForExpression().globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString key = faces.keyForValue(m.captured(0));
        const QString file = key.isNull() ? QString() : QVRUIKit::pathForResource(key, QStringLiteral("png"));
        // A code without a known picture is skipped without moving done, so it stays in the next
        // piece as plain text.
        if (file.isEmpty())
            continue;
        // The keyword is coloured piece by piece, before the picture tag is joined on, so it
        // cannot match inside the tag's markup.
        html += ViewUtil::attributeStringWithContent(text.mid(done, m.capturedStart() - done), keyword);
        html += QStringLiteral("<img src=\"%1\" width=\"18\" height=\"18\">").arg(file.toHtmlEscaped());
        done = m.capturedEnd();
    }
    return html + ViewUtil::attributeStringWithContent(text.mid(done), keyword);
}

QString placeText(const PelmoShareDisplayModelProtocol &post)
{
    const auto place = post.address();
    return place ? place->addrDescription() : QString();
}

}  // namespace

WeiboSearchMainTableViewCell::WeiboSearchMainTableViewCell(QWidget *parent)
    : QVRCustomSeparatorCell(CellStyle::Default, kIdentifier, parent)
{
    QWidget *root = contentView();
    m_mLogo = new ImageView(root);
    m_titleTime = new Label(root);
    m_titleTime->setObjectName(QStringLiteral("titleTime"));
    m_titleTime->setTextColor(QColor(0x999999));
    m_addr = new Label(root);
    m_addr->setObjectName(QStringLiteral("addr"));
    m_addr->setTextColor(QColor(0x576B95));
    m_content = new Label(root);
    m_content->setObjectName(QStringLiteral("content"));
    m_content->setWordWrap(true);
    m_content->setNumberOfLines(2);
    m_content->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The row has no buttons: a tap anywhere on it opens the post.
    m_content->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    m_urlName = new Label(root);
    m_urlName->setObjectName(QStringLiteral("urlName"));
    m_urlImage = new ImageView(PelmoShareFeedImages::defaultLinks(), root);
    m_imageContent = new ZTSearchShowCollectionView(root);
    m_imageContent->setAttribute(Qt::WA_TransparentForMouseEvents, true);
}

double WeiboSearchMainTableViewCell::contentWidth()
{
    // Ten points short of the row's edge, where the scroll indicator runs.
    return 254 + (QVRScreen::width() - 320);
}

float WeiboSearchMainTableViewCell::calculate(const PelmoShareDisplayModelProtocol &post)
{
    double height = kTop;
    if (const double text = textHeight(post.contentValue()); text > 0)
        height += text + 8;
    if (!placeText(post).isEmpty())
        height += kPlace;
    // A link wins over attachments: a link post with files gets the link line and no strip.
    // configuration makes the same choice.
    if (post.answersURL() && post.isURLType()) {
        height += kLink;
    } else if (const double strip = ZTSearchShowCollectionView::heightForFileStr(post.filesValue()); strip > 0) {
        height += strip + 13;
    }
    return float(height);
}

void WeiboSearchMainTableViewCell::configuration(const PelmoShareDisplayPtr &post)
{
    // Taken over before the null test, so model() turns null while the labels keep their former
    // text.
    m_model = post;
    if (!post)
        return;
    const auto person = post->contact();
    if (person)
        AvatarImageView::setMlogo(m_mLogo, person, m_container);
    m_titleTime->setText(QStringLiteral("%1    %2").arg(person ? person->displayName() : QString(), post->timeString()));
    const QString place = placeText(*post);
    m_addr->setVisible(!place.isEmpty());
    m_addr->setText(place.isEmpty() ? QString() : QStringLiteral("在 %1").arg(place));
    const bool link = post->answersURL() && post->isURLType();
    m_urlName->setVisible(link);
    m_urlImage->setVisible(link);
    if (link) {
        const auto model = post->urlModel();
        const QString title = model ? model->title : QString();
        // A preview that is missing or has no title still gets a line of text, because the height
        // already counts the link line.
        m_urlName->setText(title.isEmpty() ? QStringLiteral("这是一个链接") : title);
        m_imageContent->hide();
    } else if (ZTSearchShowCollectionView::heightForFileStr(post->filesValue()) > 0) {
        m_imageContent->show();
        m_imageContent->controller = m_container;
        m_imageContent->smallTag = 3;
        m_imageContent->bigTag = 1;
        m_imageContent->setImagesFileStr(post->filesValue());
    } else {
        m_imageContent->hide();
    }
    const QString text = post->contentValue();
    m_content->setVisible(!text.isEmpty());
    // The font textHeight measures with; another one here would break the two-line height.
    m_content->setTextFont(contentFont());
    m_content->setAttributedText(text.isEmpty() ? QString() : contentHtml(text, m_keyword));
    // Comes last, since the layout goes by which views the lines above have hidden.
    layoutSubviews();
}

void WeiboSearchMainTableViewCell::stopLoad()
{
    m_imageContent->cancelAllImageLoad();
}

void WeiboSearchMainTableViewCell::layoutSubviews()
{
    QVRCustomSeparatorCell::layoutSubviews();
    const int left = 56;
    const int width = int(contentWidth());
    m_mLogo->setGeometry(10, 10, 38, 38);
    m_titleTime->setGeometry(left, 6, contentView()->width() - left - 10, 20);
    // Starts 5 above kTop because the views add 3 or 4 of their own. With a place and a text 36
    // high, the place sits at 32, y becomes 60, the text sits at 63, y becomes 104 and the strip
    // sits at 107.
    int y = kTop - 5;
    // isHidden tells what configuration chose. isVisible would also be false while the row itself
    // is not on screen yet, and the view would be left unplaced.
    if (!m_addr->isHidden()) {
        m_addr->setGeometry(left, y + 4, width, 20);
        y += kPlace;
    }
    if (m_model && !m_content->isHidden()) {
        const int text = int(textHeight(m_model->contentValue()));
        m_content->setGeometry(left, y + 3, width, text + 2);
        y += text + 8;
    }
    if (!m_urlName->isHidden()) {
        m_urlImage->setGeometry(left, y + 4, 20, 20);
        // The icon's 20 and a gap of 6 come off the width, so the title ends at the same right
        // edge as the text.
        m_urlName->setGeometry(left + 26, y + 4, width - 26, 20);
    } else if (!m_imageContent->isHidden()) {
        m_imageContent->setGeometry(left, y + 3, width,
                                    int(ZTSearchShowCollectionView::heightForFileStr(m_model ? m_model->filesValue() : QString())));
    }
}
