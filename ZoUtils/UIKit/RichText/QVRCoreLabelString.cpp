#include "QVRCoreLabelString.h"

#include "Cache/QVRMemoryCache.h"
#include "Foundation/QVRFoundationString.h"
#include "QVRMatchParserDelegate.h"
#include "../SettingColor.h"
#include "foundation/Log.h"

Q_DECLARE_METATYPE(std::shared_ptr<MatchParser>)
Q_DECLARE_METATYPE(std::shared_ptr<QVRStringSize>)

namespace {

constexpr qint64 kCostLimit = 1048576;
// Cost units are characters of the laid-out text plus a fixed share for the
// layout itself; a size record costs a fixed share.
constexpr qint64 kParserBaseCost = 64;
constexpr qint64 kSizeCost = 16;

double fontSize(const QFont &font)
{
    return font.pixelSize() > 0 ? double(font.pixelSize()) : font.pointSizeF();
}

// A number of the key as text; a list asks with the same width and font
// size for every row, so the last text is kept (per thread).
struct NumberText {
    double value = -1;
    QString text;
    const QString &operator()(double number)
    {
        if (number != value || text.isNull()) {
            value = number;
            text = QString::number(number, 'f', 6);
        }
        return text;
    }
};

std::shared_ptr<MatchParser> buildParser(const QString &string, const QFont &font, double width, int numberOfLines,
                                         QVRMatchParserDelegate *delegate, const QVariant &context, bool inTalk)
{
    std::optional<QVRAttributedString> title;
    if (delegate)
        title = delegate->createTitle(context);
    auto parser = std::make_shared<MatchParser>();
    parser->keyWorkColor = SettingColor::colorWithIntegerValue(0x336699, 1);
    parser->context = context;
    if (delegate) {
        if (inTalk && delegate->respondsToInitParserIntalk())
            delegate->initParserIntalk(parser.get());
        else
            delegate->initParser(parser.get());
    }
    parser->font = font;
    parser->iconSize = float(fontSize(font) + 4);
    parser->width = float(width);
    parser->numberOfLimitLines = numberOfLines;

    MatchParser::AtCallback at;
    MatchParser::BuildCallback build;
    if (delegate) {
        at = [delegate](const QString &name) { return delegate->atCallback(name); };
        build = [delegate](MatchParser *p) { delegate->addLink(p, {}); };
    }
    parser->match(string, at, title, {}, build);
    return parser;
}

std::shared_ptr<MatchParser> parserFor(const QString &key, const QString &string, const QFont &font, double width,
                                       int numberOfLines, QVRMatchParserDelegate *delegate, const QVariant &context,
                                       bool inTalk)
{
    QVRMemoryCache &cache = QVRCoreLabelString::shareCache();
    const QVariant cached = cache.objectForKey(key);
    if (cached.isValid())
        return cached.value<std::shared_ptr<MatchParser>>();
    auto parser = buildParser(string, font, width, numberOfLines, delegate, context, inTalk);
    cache.setObject(QVariant::fromValue(parser), key, kParserBaseCost + string.size());
    return parser;
}

} // namespace

QVRMemoryCache &QVRCoreLabelString::shareCache()
{
    static QVRMemoryCache *cache = [] {
        auto *c = new QVRMemoryCache();
        c->setTotalCostLimit(kCostLimit);
        return c;
    }();
    return *cache;
}

QVRMemoryCache &QVRCoreLabelString::shareHegihtCache()
{
    static QVRMemoryCache *cache = [] {
        auto *c = new QVRMemoryCache();
        c->setTotalCostLimit(kCostLimit);
        return c;
    }();
    return *cache;
}

QString QVRCoreLabelString::cacheKey(const QString &string, const QFont &font, double width, int numberOfLines,
                                     QVRMatchParserDelegate *delegate, const QVariant &context, bool inTalk)
{
    const QString delegateKey = delegate ? delegate->primaryKey(context) : QStringLiteral("(null)");
    // Put together piece by piece: every cold layout makes one, and a
    // substituting template costs more than the digest.
    QString layoutKey;
    layoutKey.reserve(string.size() + delegateKey.size() + 112);
    layoutKey += u"content=";
    layoutKey += string;
    layoutKey += u"&width=";
    thread_local NumberText widthText;
    thread_local NumberText sizeText;
    layoutKey += widthText(width);
    layoutKey += u"&lineLimit=";
    layoutKey += QString::number(qMax(0, numberOfLines));
    layoutKey += u"&delegate=";
    layoutKey += delegateKey;
    layoutKey += u"&fontName=";
    layoutKey += font.family();
    layoutKey += u"&fontSize=";
    layoutKey += sizeText(fontSize(font));
    layoutKey += inTalk ? u"&inTalk=1" : u"&inTalk=0";
    return QVRFoundationString::md5(layoutKey);
}

std::shared_ptr<MatchParser> QVRCoreLabelString::calculate(const QString &string, const QFont &font, double width,
                                                           int numberOfLines, QVRMatchParserDelegate *delegate,
                                                           const QVariant &context, bool inTalk)
{
    const QString key = cacheKey(string, font, width, numberOfLines, delegate, context, inTalk);
    return parserFor(key, string, font, width, numberOfLines, delegate, context, inTalk);
}

std::shared_ptr<QVRStringSize> QVRCoreLabelString::calculateSize(const QString &string, const QFont &font,
                                                                 double width, int numberOfLines,
                                                                 QVRMatchParserDelegate *delegate,
                                                                 const QVariant &context, const Complete &complete,
                                                                 bool inTalk)
{
    const QString key = cacheKey(string, font, width, numberOfLines, delegate, context, inTalk);
    QVRMemoryCache &heights = shareHegihtCache();
    const QVariant cached = heights.objectForKey(key);
    if (cached.isValid())
        return cached.value<std::shared_ptr<QVRStringSize>>();
    auto parser = parserFor(key, string, font, width, numberOfLines, delegate, context, inTalk);
    auto size = std::make_shared<QVRStringSize>();
    size->height = parser->height();
    size->lines = parser->numberOfTotalLines();
    size->width = parser->miniWidth();
    heights.setObject(QVariant::fromValue(size), key, kSizeCost);
    if (complete)
        complete(parser);
    return size;
}

void QVRCoreLabelString::clearup(const QString &string, const QFont &font, double width, int numberOfLines,
                                 QVRMatchParserDelegate *delegate, const QVariant &context)
{
    for (bool inTalk : {false, true}) {
        const QString key = cacheKey(string, font, width, numberOfLines, delegate, context, inTalk);
        shareCache().removeObjectForKey(key);
        shareHegihtCache().removeObjectForKey(key);
    }
}
