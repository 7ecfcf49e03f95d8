#include "MatchParser.h"
#include "QVRUrlScanner.h"

#include "Foundation/NSStrUtil.h"
#include "Foundation/QVRValidateUtil.h"
#include "ui/UIStyle.h"

#include <QFontMetricsF>
#include <QHash>
#include <QTextOption>
#include <algorithm>
#include <cmath>

const QString MatchParser::LinkTypeUrl = QStringLiteral("MatchParserLinkTypeUrl");
const QString MatchParser::LinkTypePhone = QStringLiteral("MatchParserLinkTypePhone");
const QString MatchParser::LinkTypeMobie = QStringLiteral("MatchParserLinkTypeMobie");
const QString MatchParser::LinkTypeName = QStringLiteral("MatchParserLinkTypeName");
const QString MatchParser::LinkTypeTopic = QStringLiteral("MatchParserLinkTopic");
const QString MatchParser::LinkTypeFullText = QStringLiteral("MatchParserLinkTypeFullText");

namespace {

// Unicode classes for \d and \s, as the patterns were written for.
constexpr auto kPatternOptions = QRegularExpression::CaseInsensitiveOption |
                                 QRegularExpression::DotMatchesEverythingOption |
                                 QRegularExpression::UseUnicodePropertiesOption;

QRegularExpression compiled(const QString &pattern)
{
    QRegularExpression re(pattern, kPatternOptions);
    re.optimize();
    return re;
}

// A character the layout draws in place of an emoji placeholder; it is
// transparent and stretched to the picture's width. A space would hang
// past the line's end instead of wrapping. It belongs to no script, so it
// joins the run of text around it (CJK or Latin) instead of splitting it
// into three runs to shape.
constexpr QChar kImageGlyph = QLatin1Char('#');

bool isParagraphBreak(QChar c)
{
    return c == QChar::LineFeed || c == QChar::CarriageReturn || c == QChar::ParagraphSeparator;
}

// Lines wrap anywhere, from the top left.
QTextOption wrappingOption()
{
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAnywhere);
    option.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return option;
}

// Closing punctuation never starts a line: a line that would break before
// one gives up its last characters instead, as long as it keeps one.
bool closesText(QChar c)
{
    static const QString closing = QStringLiteral("，。、；：？！）》」』】〕〉〗”’…‥·％,.;:?!)]}%．，：；？！）］｝｣､");
    return closing.contains(c);
}

int keptLineEnd(const QString &text, int start, int end)
{
    if (end <= start || end >= text.size() || isParagraphBreak(text.at(end - 1)))
        return end;
    int kept = end;
    while (kept < text.size() && kept - 1 > start && closesText(text.at(kept)))
        --kept;
    return kept < text.size() && closesText(text.at(kept)) ? end : kept;
}

// A format that only colours the text, or marks a picture drawn over its
// placeholder, leaves every glyph where it is.
bool onlyPaints(const QTextCharFormat &format)
{
    int paint = 0;
    for (int property : {int(QTextFormat::ForegroundBrush), int(QTextFormat::BackgroundBrush),
                         int(QTextFormat::TextOutline), int(QTextFormat::ObjectType), MatchParser::ImageWidthProperty})
        paint += format.hasProperty(property) ? 1 : 0;
    return paint == format.propertyCount();
}

// Whether the character at `i`, outside ASCII, is a digit as the patterns'
// \d sees digits; `i` moves past the low half of a surrogate pair.
bool isNonAsciiDigitAt(const QString &text, qsizetype &i)
{
    const char16_t c = text[i].unicode();
    char32_t code = c;
    if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate())
        code = QChar::surrogateToUcs4(c, text[++i].unicode());
    return QChar::isDigit(code);
}

// Whether the text holds `run` digits in a row: every number pattern needs
// such a run, so a text without one skips the pattern. Unicode digits count
// as the patterns' \d does; asciiOnly for their [0-9].
bool hasDigitRun(const QString &text, int run, bool asciiOnly)
{
    int count = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        bool digit = c >= u'0' && c <= u'9';
        if (!digit && !asciiOnly && c >= 0x80)
            digit = isNonAsciiDigitAt(text, i);
        count = digit ? count + 1 : 0;
        if (count >= run)
            return true;
    }
    return false;
}

// Whether the text holds a digit outside ASCII.
bool hasNonAsciiDigit(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text[i].unicode() >= 0x80 && isNonAsciiDigitAt(text, i))
            return true;
    return false;
}

} // namespace

MatchParser::MatchParser()
    : font(UIStyle::font(14)), textColor(Qt::black), keyWorkColor(QColor::fromRgbF(0.5, 0.5, 0.5))
{
}

MatchParser::~MatchParser() = default;

const QRegularExpression &MatchParser::regularForURL()
{
    static const QRegularExpression re = compiled(QStringLiteral(
        "((https?|s?ftp|irc[6s]?|git|afp|telnet|smb)://)?((\\d{1,3}\\.\\d{1,3}\\.\\d{1,3}\\.\\d{1,3}(:[0-9]{1,5})?)|((www\\.|[a-zA-Z0-9\\.]+\\.)?[a-zA-Z0-9\\-]+\\.(top|com|net|org|edu|gov|int|mil|cn|tel|biz|cc|tv|info|name|hk|mobi|asia|cd|travel|pro|museum|coop|aero|ad|ae|af|ag|ai|al|am|an|ao|aq|ar|as|at|au|aw|az|ba|bb|bd|be|bf|bg|bh|bi|bj|bm|bn|bo|br|bs|bt|bv|bw|by|bz|ca|cc|cf|cg|ch|ci|ck|cl|cm|cn|co|cq|cr|cu|cv|cx|cy|cz|de|dj|dk|dm|do|dz|ec|ee|eg|eh|es|et|ev|fi|fj|fk|fm|fo|fr|ga|gb|gd|ge|gf|gh|gi|gl|gm|gn|gp|gr|gt|gu|gw|gy|hk|hm|hn|hr|ht|hu|id|ie|il|in|io|iq|ir|is|it|jm|jo|jp|ke|kg|kh|ki|km|kn|kp|kr|kw|ky|kz|la|lb|lc|li|lk|lr|ls|lt|lu|lv|ly|ma|mc|md|mg|mh|ml|mm|mn|mo|mp|mq|mr|ms|mt|mv|mw|mx|my|mz|na|nc|ne|nf|ng|ni|nl|no|np|nr|nt|nu|nz|om|qa|pa|pe|pf|pg|ph|pk|pl|pm|pn|pr|pt|pw|py|re|ro|ru|rw|sa|sb|sc|sd|se|sg|sh|si|sj|sk|sl|sm|sn|so|sr|st|su|sy|sz|tc|td|tf|tg|th|tj|tk|tm|tn|to|tp|tr|tt|tv|tw|tz|ua|ug|uk|us|uy|va|vc|ve|vg|vn|vu|wf|ws|ye|yu|za|zm|zr|zw)(?![a-zA-Z0-9\\-])(:[0-9]{1,5})?))((/[a-zA-Z0-9\\./,;\\?'\\+&%\\$#=~_\\-]*)|([^\\x{4e00}-\\x{9fa5}\\s0-9a-zA-Z\\./,;\\(?<=\\\\().*)\\(?<=\\\\（）)?'\\+&%\\$#=~_\\-]*))"));
    return re;
}

const QRegularExpression &MatchParser::regularForPhone()
{
    static const QRegularExpression re = compiled(QStringLiteral(
        "(\\d{11,12})|(\\d{7,8})|((\\d{4}|\\d{3})-(\\d{7,8}))|((\\d{4}|\\d{3})-(\\d{7,8})-(\\d{4}|\\d{3}|\\d{2}|\\d{1}))|((\\d{7,8})-(\\d{4}|\\d{3}|\\d{2}|\\d{1}))$"));
    return re;
}

const QRegularExpression &MatchParser::regularForMobile()
{
    static const QRegularExpression re =
        compiled(QStringLiteral("1[34578][0-9]{9}|[0-9]{4,6}(-[0-9]{4,10})*|[0-9]{7,15}"));
    return re;
}

const QRegularExpression &MatchParser::regularForAt()
{
    static const QRegularExpression re = compiled(QStringLiteral("@[^@\\s]+"));
    return re;
}

const QRegularExpression &MatchParser::regularForTopic()
{
    static const QRegularExpression re = compiled(QStringLiteral("\\#[^\\[\\]\\s]+\\#"));
    return re;
}

const QRegularExpression &MatchParser::regularForExpression()
{
    static const QRegularExpression re = compiled(QVRFaceMap::regularForExpression().pattern());
    return re;
}

QVRFaceMap MatchParser::getFaceMap() const
{
    if (!externalImageMap)
        return QVRFaceMap::builtIn();
    QVRFaceMap map = QVRFaceMap::builtIn();
    for (const QString &key : externalImageMap->keys())
        map.insert(key, externalImageMap->valueForKey(key));
    return map;
}

QString MatchParser::isUrlLinkLegal(const QString &text)
{
    // Any scheme the address pattern knows counts; the opener decides later
    // which schemes it opens.
    static const QRegularExpression scheme(QStringLiteral("^[a-z][a-z0-9+.\\-]*://"),
                                           QRegularExpression::CaseInsensitiveOption);
    if (scheme.match(text).hasMatch())
        return text;
    return QStringLiteral("http://") + text;
}

bool MatchParser::overlapsLink(int a, int n) const
{
    for (const MatchParserLink &link : m_links) {
        const int c = link.range.location;
        const int m = link.range.length;
        if (a == c || (c < a && a < c + m) || (a < c && c < a + n))
            return true;
    }
    return false;
}

void MatchParser::replaceCharacters(int p, int n, const QString &replacement)
{
    m_matchString.replace(p, n, replacement);
    const int k = replacement.size();
    auto move = [&](QVRTextRange &range) {
        if (range.location == p)
            range = QVRTextRange{p, k};
        else if (range.location > p)
            range.location += k - n;
    };
    for (MatchParserLink &link : m_links)
        move(link.range);
    for (MatchParserImage &image : m_images)
        move(image.range);
}

void MatchParser::matchExpressions()
{
    m_images.clear();
    if (!m_matchString.contains(QLatin1Char('[')))
        return;
    const QVRFaceMap map = getFaceMap();
    auto it = regularForExpression().globalMatch(m_matchString);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const QString key = faceKeyForValue(m.captured(0), map);
        if (key.isNull())
            continue;
        m_images.append(MatchParserImage{key + QStringLiteral(".png"),
                                         QVRTextRange{int(m.capturedStart(0)), int(m.capturedLength(0))}, {}, {}});
    }
    for (int i = 0; i < m_images.size(); ++i)
        replaceCharacters(m_images[i].range.location, m_images[i].range.length, QStringLiteral(" "));
}

void MatchParser::matchUrls()
{
    QList<int> urlIndexes;
    // The scanner finds what the address pattern finds, in linear time.
    for (const QVRTextRange &found : QVRUrlScanner::findAll(m_matchString)) {
        const int start = found.location;
        const int length = found.length;
        if (length == 0 || overlapsLink(start, length))
            continue;
        MatchParserLink link;
        link.originalString = m_matchString.mid(start, length);
        QString candidate = link.originalString;
        candidate.remove(QStringLiteral("（"));
        // A valid address is kept as found, any other trimmed: the same
        // text when there is nothing to trim, so the check is skipped.
        const QString trimmed = NSStrUtil::trimString(QVariant(candidate));
        if (trimmed.size() == candidate.size() || QVRValidateUtil::isURL(QVariant(candidate)))
            link.targetString = isUrlLinkLegal(candidate);
        else
            link.targetString = isUrlLinkLegal(trimmed);
        link.range = QVRTextRange{start, length};
        link.lineType = LinkTypeUrl;
        urlIndexes.append(m_links.size());
        m_links.append(link);
    }
    for (int index : urlIndexes) {
        const MatchParserLink &link = m_links[index];
        replaceCharacters(link.range.location, link.range.length,
                          urlSecret ? urlReplaceString : link.originalString);
    }
}

void MatchParser::matchPhones()
{
    // Every phone match holds seven digits in a row. One of ASCII digits
    // only holds four, which ends the step without a link, so a text whose
    // digits are all ASCII gets no phone link.
    if (!hasDigitRun(m_matchString, 7, false) || !hasNonAsciiDigit(m_matchString))
        return;
    auto it = regularForPhone().globalMatch(m_matchString);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const int start = int(m.capturedStart(0));
        const int length = int(m.capturedLength(0));
        if (length == 0 || overlapsLink(start, length))
            continue;
        // A match the mobile pattern also finds (any four ASCII digits in a
        // row) ends the phone step: such numbers are mobile links.
        if (regularForMobile().match(m.captured(0)).hasMatch())
            return;
        m_links.append(MatchParserLink{m.captured(0), QVRTextRange{start, length}, {}, LinkTypePhone, {}});
    }
}

void MatchParser::matchMobiles()
{
    if (!hasDigitRun(m_matchString, 4, true))
        return;
    auto it = regularForMobile().globalMatch(m_matchString);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const int start = int(m.capturedStart(0));
        const int length = int(m.capturedLength(0));
        if (length == 0 || overlapsLink(start, length))
            continue;
        m_links.append(MatchParserLink{m.captured(0), QVRTextRange{start, length}, {}, LinkTypeMobie, {}});
    }
}

void MatchParser::matchAts(const AtCallback &atCallBack)
{
    if (!m_matchString.contains(QLatin1Char('@')))
        return;
    auto it = regularForAt().globalMatch(m_matchString);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const int start = int(m.capturedStart(0));
        const int length = int(m.capturedLength(0));
        if (overlapsLink(start, length))
            continue;
        const QString name = m.captured(0).mid(1);
        if (atCallBack(name))
            m_links.append(MatchParserLink{name, QVRTextRange{start, length}, {}, LinkTypeName, {}});
    }
}

void MatchParser::matchTopics()
{
    if (m_matchString.count(QLatin1Char('#')) < 2)
        return;
    auto it = regularForTopic().globalMatch(m_matchString);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const int start = int(m.capturedStart(0));
        const int length = int(m.capturedLength(0));
        if (overlapsLink(start, length))
            continue;
        m_links.append(MatchParserLink{m.captured(0).mid(1, length - 2), QVRTextRange{start, length}, {},
                                       LinkTypeTopic, {}});
    }
}

// The parser's font is the layout's own font: formats that carry no font
// let the layout use its resolved font as it is, where a font in every
// format would make it look the font up again for every run of text.
QTextCharFormat MatchParser::baseFormat() const
{
    QTextCharFormat format;
    format.setForeground(textColor);
    return format;
}

void MatchParser::addRunDelegates(QVRAttributedString &styled) const
{
    if (m_images.isEmpty())
        return;
    // One shared format for every picture of the text.
    QTextCharFormat format;
    format.setProperty(ImageWidthProperty, double(iconSize) + 2);
    format.setForeground(Qt::transparent);
    for (const MatchParserImage &image : m_images)
        styled.addAttributes(format, image.range.location, image.range.length);
}

void MatchParser::sortLinks()
{
    std::stable_sort(m_links.begin(), m_links.end(), [](const MatchParserLink &a, const MatchParserLink &b) {
        return a.range.location < b.range.location;
    });
}

void MatchParser::match(const QString &text)
{
    if (text.isNull())
        return;
    match(text, {}, std::nullopt, {}, {});
}

void MatchParser::match(const QString &text, const AtCallback &atCallBack,
                        const std::optional<QVRAttributedString> &title, const LinkStyle &link,
                        const BuildCallback &buildCallback)
{
    m_links.clear();
    if (text.isNull()) {
        if (!title)
            return;
        const QFontMetricsF metrics(font);
        const qreal boundWidth = width > 0 ? width : 1.0e6;
        const QRectF bounds =
            metrics.boundingRect(QRectF(0, 0, boundWidth, 1.0e6), Qt::TextWrapAnywhere, title->string());
        m_title = title;
        m_height = float(std::ceil(bounds.height()));
        m_heightOflimit = m_height;
        m_attrString = *title;
        m_titleOnly = true;
        m_frame.reset();
        return;
    }

    m_title = title;
    m_source = text;
    m_cut = text.size() > kLaidOutChars;
    if (m_cut) {
        // Never between the halves of a surrogate pair.
        const int end = text.at(kLaidOutChars - 1).isHighSurrogate() ? kLaidOutChars - 1 : kLaidOutChars;
        m_matchString = text.left(end);
    } else {
        m_matchString = text;
    }
    m_titleOnly = false;
    QVRAttributedString styled = title ? *title : QVRAttributedString();

    matchExpressions();
    if (urlLink)
        matchUrls();
    if (phoneLink)
        matchPhones();
    if (mobieLink)
        matchMobiles();
    if (atLink && atCallBack)
        matchAts(atCallBack);
    if (topicLink)
        matchTopics();

    const int shift = styled.length();
    if (shift > 0) {
        for (MatchParserLink &each : m_links)
            each.range.location += shift;
        for (MatchParserImage &image : m_images)
            image.range.location += shift;
    }

    styled.append(m_matchString, baseFormat());
    addRunDelegates(styled);

    QTextCharFormat linkFormat;
    linkFormat.setForeground(keyWorkColor);
    for (const MatchParserLink &each : m_links) {
        if (link)
            link(styled, each.range);
        else
            styled.addAttributes(linkFormat, each.range.location, each.range.length);
    }
    if (m_cut) {
        styled.append(QStringLiteral("… "), baseFormat());
        const QString more = QStringLiteral("全文");
        const QVRTextRange range{styled.length(), int(more.size())};
        styled.append(more, baseFormat());
        if (link)
            link(styled, range);
        else
            styled.addAttributes(linkFormat, range.location, range.length);
        m_links.append(MatchParserLink{more, range, {}, LinkTypeFullText, {}});
    }
    sortLinks();

    // The build callback styles caller links on the text being built, not on
    // the previous match's.
    m_attrString = std::move(styled);
    if (buildCallback)
        buildCallback(this);
    buildFrames();
}

void MatchParser::addLink(QVRTextRange range, const QString &string, const QString &linkType, const LinkStyle &link)
{
    if (link)
        link(m_attrString, range);
    m_links.append(MatchParserLink{string, range, {}, linkType, {}});
    sortLinks();
    m_geometryPlaced = false;
}

std::unique_ptr<QTextLayout> MatchParser::layoutWithExtraFormats(const QList<QTextLayout::FormatRange> &extra) const
{
    return makeLayout(extra);
}

const QTextLayout *MatchParser::ctFrame() const
{
    if (!m_frame && !m_titleOnly && m_numberOfTotalLines > 0)
        m_frame = makeLayout({});
    return m_frame.get();
}

// The laid-out text: line breaks as line separators, and the picture
// glyph in each placeholder.
QString MatchParser::measuringText() const
{
    QString text = m_attrString.string();
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] == QChar::CarriageReturn && i + 1 < text.size() && text[i + 1] == QChar::LineFeed) {
            text[i] = QChar::LineSeparator;
            text[i + 1] = QChar(0x200B); // one break for the pair
            ++i;
        } else if (isParagraphBreak(text[i])) {
            text[i] = QChar::LineSeparator;
        }
    }
    for (const MatchParserImage &image : m_images) {
        const int at = image.range.location;
        if (at >= 0 && at < text.size())
            text[at] = kImageGlyph;
    }
    return text;
}

std::unique_ptr<QTextLayout> MatchParser::makeLayout(const QList<QTextLayout::FormatRange> &extra,
                                                     bool withPaint) const
{
    if (m_attrString.isEmpty() || width <= 0)
        return nullptr;

    QString text = measuringText();

    // Every format boundary starts a new run of text to shape.
    QList<QTextLayout::FormatRange> formats;
    for (const QTextLayout::FormatRange &range : m_attrString.formats()) {
        if (withPaint || !onlyPaints(range.format))
            formats.append(range);
    }
    if (!m_images.isEmpty()) {
        QTextCharFormat stretch;
        stretch.setFontLetterSpacingType(QFont::AbsoluteSpacing);
        stretch.setFontLetterSpacing(double(iconSize) + 2 - QFontMetricsF(font).horizontalAdvance(kImageGlyph));
        // The measuring layout needs the spacing alone; fewer properties make
        // each format cheaper to index and resolve.
        if (withPaint) {
            stretch.setForeground(Qt::transparent);
            stretch.setTextOutline(Qt::NoPen);
        }
        for (const MatchParserImage &image : m_images) {
            const int at = image.range.location;
            if (at >= 0 && at < text.size())
                formats.append(QTextLayout::FormatRange{at, 1, stretch});
        }
    }
    formats += extra;

    auto layout = std::make_unique<QTextLayout>(text, font);
    layout->setTextOption(wrappingOption());
    if (!formats.isEmpty())
        layout->setFormats(formats);
    // Keeps the shaped text of a layout that is drawn: the rectangles and
    // every paint ask for it again. The measuring layout only reads its lines.
    layout->setCacheEnabled(withPaint);

    qreal y = 0;
    layout->beginLayout();
    for (;;) {
        QTextLine textLine = layout->createLine();
        if (!textLine.isValid())
            break;
        textLine.setLineWidth(width);
        const int start = textLine.textStart();
        const int end = start + textLine.textLength();
        if (const int kept = keptLineEnd(text, start, end); kept != end)
            textLine.setNumColumns(kept - start);
        textLine.setPosition(QPointF(0, y));
        y += lineAdvance(textLine, textLine.textStart() + textLine.textLength());
    }
    layout->endLayout();
    return layout;
}

qreal MatchParser::lineAdvance(const QTextLine &textLine, int end) const
{
    const QString &original = m_attrString.string();
    const bool paragraphEnd = end > 0 && end <= original.size() && isParagraphBreak(original[end - 1]);
    return textLine.ascent() + textLine.descent() + line + (paragraphEnd ? paragraph : 0);
}

struct MatchParser::Measure {
    int count = 0;
    float height = 0;
    float heightOflimit = 0;
    float miniWidth = 0;
};

void MatchParser::buildFrames(bool quick)
{
    m_frame.reset();
    m_geometryPlaced = false;
    Measure measure;
    m_measuredQuickly = quick && measureQuickly(measure);
    if (!m_measuredQuickly)
        measureFully(measure);
    m_numberOfTotalLines = measure.count;
    m_height = measure.height;
    m_heightOflimit = measure.heightOflimit;
    m_miniWidth = measure.miniWidth;
}

namespace {

// Bottom of a laid-out line in the label's coordinates.
float lineBottom(const QTextLine &l)
{
    return float(l.y() + l.ascent() + l.descent() + 1) + 2;
}

// Whether a text can be measured without formats: it has no tab (its width
// depends on where it starts), no right-to-left text or explicit direction,
// no soft hyphen, and no mark, surrogate or joiner right after a picture,
// whose clustering with the picture the formatted layout would split.
bool plainlyMeasurable(const QString &text, const QList<int> &pictures)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'\t' || u == 0x00AD)
            return false;
        // Below Hebrew, and the CJK and Hangul blocks, nothing runs right to
        // left.
        if (u < 0x0590 || (u >= 0x2E80 && u <= 0x9FFF) || (u >= 0xAC00 && u <= 0xD7A3))
            continue;
        switch (c.direction()) {
        case QChar::DirR: case QChar::DirAL: case QChar::DirRLE: case QChar::DirRLO: case QChar::DirRLI:
        case QChar::DirLRE: case QChar::DirLRO: case QChar::DirLRI: case QChar::DirFSI: case QChar::DirPDF:
        case QChar::DirPDI:
            return false;
        default:
            break;
        }
    }
    for (int at : pictures) {
        if (at + 1 < text.size()) {
            const QChar next = text[at + 1];
            if (next.isMark() || next.isSurrogate() || next.unicode() == 0x200D || next.unicode() == 0x200C)
                return false;
        }
    }
    return true;
}

// What the plain measure asks of the picture glyph in one font: its advance,
// and whether it is shaped alone beside a neighbour (a kerning pair would
// change the plain layout's widths where the formatted layout shapes the
// picture as a run of its own). Kept for the last font, per thread, by the
// font's key: no font is held, so the cache can go with its thread (after the
// application, for the main thread) without freeing font data late.
class PictureGlyph {
public:
    // The font must outlive the use of the returned glyph.
    static PictureGlyph &of(const QFont &font)
    {
        static thread_local PictureGlyph last;
        const QString key = font.key();
        if (last.m_key != key) {
            last.m_key = key;
            last.m_advance.reset();
            last.m_before.clear();
            last.m_after.clear();
        }
        last.m_font = &font;
        return last;
    }

    qreal advance()
    {
        if (!m_advance)
            m_advance = QFontMetricsF(*m_font).horizontalAdvance(kImageGlyph);
        return *m_advance;
    }

    bool shapesAlone(const QString &text, const QList<int> &pictures)
    {
        for (int at : pictures) {
            if (at > 0 && text[at - 1] != QChar::LineSeparator && !alone(m_before, text[at - 1], true))
                return false;
            if (at + 1 < text.size() && text[at + 1] != QChar::LineSeparator && !alone(m_after, text[at + 1], false))
                return false;
        }
        return true;
    }

private:
    bool alone(QHash<char16_t, bool> &memo, QChar neighbour, bool neighbourFirst)
    {
        const auto it = memo.constFind(neighbour.unicode());
        if (it != memo.constEnd())
            return *it;
        const QFontMetricsF metrics(*m_font);
        const QChar chars[2] = {neighbourFirst ? neighbour : kImageGlyph, neighbourFirst ? kImageGlyph : neighbour};
        const bool result = metrics.horizontalAdvance(QString(chars, 2))
                            == metrics.horizontalAdvance(QString(neighbour))
                                   + metrics.horizontalAdvance(QString(kImageGlyph));
        memo.insert(neighbour.unicode(), result);
        return result;
    }

    QString m_key;
    const QFont *m_font = nullptr;
    std::optional<qreal> m_advance;
    QHash<char16_t, bool> m_before;
    QHash<char16_t, bool> m_after;
};

} // namespace

// A picture's glyph is the layout's own glyph widened by letter spacing, so
// a line holding j pictures breaks where the plain text breaks on a line
// narrower by j times the widening. Each line is laid out narrowed for the
// pictures before each candidate break, picture by picture, and ends at the
// first place the formatted line would.
bool MatchParser::measureQuickly(Measure &result) const
{
    if (m_attrString.isEmpty() || width <= 0)
        return true;
    for (const QTextLayout::FormatRange &range : m_attrString.formats()) {
        if (!onlyPaints(range.format))
            return false;
    }
    const QString text = measuringText();
    QList<int> pictures;
    pictures.reserve(m_images.size());
    for (const MatchParserImage &image : m_images) {
        const int at = image.range.location;
        if (at >= 0 && at < text.size())
            pictures.append(at);
    }
    std::sort(pictures.begin(), pictures.end());
    qreal widening = 0;
    if (!pictures.isEmpty()) {
        PictureGlyph &glyph = PictureGlyph::of(font);
        if (!plainlyMeasurable(text, pictures) || !glyph.shapesAlone(text, pictures))
            return false;
        // Letter spacing is kept in 1/64 pixel steps.
        const qreal spacing = double(iconSize) + 2 - glyph.advance();
        widening = std::round(spacing * 64) / 64;
        if (widening < 0)
            return false;
    }

    QTextLayout layout(text, font);
    layout.setTextOption(wrappingOption());

    const qreal full = width;
    int next = 0; // first picture not yet on a line
    float firstLineWidth = 0;
    float limitBottom = 0;
    float bottom = 0;
    qreal y = 0;
    int count = 0;
    layout.beginLayout();
    for (;;) {
        QTextLine textLine = layout.createLine();
        if (!textLine.isValid())
            break;
        const int start = textLine.textStart();
        textLine.setLineWidth(full);
        int end = start + textLine.textLength();
        // Between the line's j-th picture and the next one the formatted
        // line breaks where the line narrowed by j widenings breaks; the
        // first such stretch that holds a break ends the line.
        for (int j = 0;; ++j) {
            const int from = j == 0 ? start : pictures[next + j - 1];
            const int upTo = next + j < pictures.size() ? pictures[next + j] : int(text.size());
            const int stop = qMax(end, from);
            if (stop < upTo || next + j >= pictures.size()) {
                if (stop != end)
                    textLine.setNumColumns(stop - start);
                end = stop;
                break;
            }
            const qreal narrowed = full - widening * (j + 1);
            if (narrowed < 0) {
                layout.endLayout();
                return false;
            }
            textLine.setLineWidth(narrowed);
            end = start + textLine.textLength();
        }
        if (const int kept = keptLineEnd(text, start, end); kept != end) {
            textLine.setNumColumns(kept - start);
            end = kept;
        }
        int on = 0;
        while (next + on < pictures.size() && pictures[next + on] < end)
            ++on;
        textLine.setPosition(QPointF(0, y));
        y += lineAdvance(textLine, end);
        bottom = lineBottom(textLine);
        if (count == 0)
            firstLineWidth = float(textLine.naturalTextWidth() + widening * on);
        next += on;
        ++count;
        if (count == numberOfLimitLines)
            limitBottom = bottom;
    }
    layout.endLayout();

    result.count = count;
    if (count == 0)
        return true;
    result.height = bottom;
    result.miniWidth = count > 1 ? width : firstLineWidth;
    result.heightOflimit = (numberOfLimitLines > 0 && numberOfLimitLines < count) ? limitBottom : bottom;
    return true;
}

void MatchParser::measureFully(Measure &result) const
{
    const std::unique_ptr<QTextLayout> frame = makeLayout({}, false);
    const int count = frame ? frame->lineCount() : 0;
    result.count = count;
    if (count == 0)
        return;
    result.height = lineBottom(frame->lineAt(count - 1));
    result.miniWidth = count > 1 ? width : float(frame->lineAt(0).naturalTextWidth());
    result.heightOflimit = (numberOfLimitLines > 0 && numberOfLimitLines < count)
                               ? lineBottom(frame->lineAt(numberOfLimitLines - 1))
                               : result.height;
}

// From the drawing layout, which breaks the lines where the measuring one
// does: the rectangles sit where the text is drawn.
void MatchParser::placeGeometry() const
{
    if (m_geometryPlaced)
        return;
    m_geometryPlaced = true;
    for (MatchParserLink &link : m_links)
        link.rects.clear();
    for (MatchParserImage &image : m_images) {
        image.rect.reset();
        image.line.reset();
    }
    const QTextLayout *frame = ctFrame();
    const int count = frame ? frame->lineCount() : 0;
    if (count == 0)
        return;

    auto lineIndexOf = [&](int position) {
        for (int i = 0; i < count; ++i) {
            const QTextLine l = frame->lineAt(i);
            if (position >= l.textStart() && position < l.textStart() + l.textLength())
                return i;
        }
        return -1;
    };

    for (MatchParserImage &image : m_images) {
        const int index = lineIndexOf(image.range.location);
        if (index < 0)
            continue;
        const QTextLine l = frame->lineAt(index);
        const qreal baseline = l.y() + l.ascent();
        image.rect = QRectF(l.x() + l.cursorToX(image.range.location) + 1, baseline + 5 - iconSize, iconSize, iconSize);
        image.line = index;
    }

    // One rectangle per line a link spans.
    for (MatchParserLink &link : m_links) {
        const int start = link.range.location;
        const int end = link.range.end();
        for (int i = 0; i < count; ++i) {
            const QTextLine l = frame->lineAt(i);
            const int lineStart = l.textStart();
            const int lineEnd = lineStart + l.textLength();
            const int s = qMax(start, lineStart);
            const int e = qMin(end, lineEnd);
            if (s >= e)
                continue;
            const qreal x1 = l.cursorToX(s);
            const qreal x2 = l.cursorToX(e, e == lineEnd ? QTextLine::Trailing : QTextLine::Leading);
            const qreal left = qMin(x1, x2);
            const qreal right = qMin(qreal(width), qMax(x1, x2));
            if (right <= left)
                continue;
            link.rects.append(QRectF(l.x() + left, l.y(), right - left, l.ascent() + l.descent()));
        }
    }
}
