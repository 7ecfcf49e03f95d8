#include "QVRCoreLabelString.h"

#include "Cache/QVRMemoryCache.h"
#include "Foundation/QVRFoundationData.h"
#include "Foundation/QVRFoundationString.h"
#include "QVRMatchParserDelegate.h"
#include "../SettingColor.h"
#include "foundation/Log.h"

#include <QGuiApplication>
#include <QHash>
#include <QScreen>
#include <QStringEncoder>

#include <array>
#include <bit>

#include <cstring>

Q_DECLARE_METATYPE(std::shared_ptr<MatchParser>)
Q_DECLARE_METATYPE(std::shared_ptr<QVRStringSize>)

namespace {

constexpr qint64 kCostLimit = 1048576;
// Cost units are characters of the laid-out text plus a fixed share for the
// layout itself; a size record costs a fixed share.
constexpr qint64 kParserBaseCost = 64;
constexpr qint64 kSizeCost = 16;

// The size a font draws at, in the window's points (its pixels): a font given
// in typographic points draws larger than the same number of pixels, so the
// two must not share a layout.
double fontSize(const QFont &font)
{
    if (font.pixelSize() > 0)
        return double(font.pixelSize());
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? font.pointSizeF() * screen->logicalDotsPerInchY() / 72.0 : font.pointSizeF();
}

// The font's name as it tells one face from another: the family, with the
// weight and slant when they are not the plain ones (a bold text is wider).
QString fontName(const QFont &font)
{
    QString name = font.family();
    if (font.weight() != QFont::Normal)
        name += QLatin1Char('-') + QString::number(int(font.weight()));
    if (font.style() != QFont::StyleNormal)
        name += QStringLiteral("-Italic");
    return name;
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

// The digits of a count, written into the caller's buffer.
QStringView decimal(int number, char16_t (&digits)[12])
{
    char16_t *end = digits + 12;
    char16_t *at = end;
    do {
        *--at = char16_t(u'0' + number % 10);
        number /= 10;
    } while (number > 0);
    return QStringView(at, end);
}

// MD5 of the layout key text: "content=…&width=…&lineLimit=…&delegate=…
// &fontName=…&fontSize=…&inTalk=…". The text is written as UTF-8 straight
// into one buffer of the thread and digested from there, with no key text
// and no converted copy. A NUL (where the digest stops) and a half pair
// (which the encoder writes otherwise than the text's own conversion) take
// the general road.
std::array<char, 16> layoutDigest(const QString &string, double width, int numberOfLines,
                                  const QString &delegateKey, const QString &family, double size, bool inTalk)
{
    struct Scratch {
        NumberText width;
        NumberText size;
        QByteArray bytes;
        QStringEncoder utf8{QStringEncoder::Utf8, QStringEncoder::Flag::Stateless};
    };
    thread_local Scratch scratch;
    char16_t lineDigits[12];
    const QStringView pieces[] = {u"content=",    string,
                                  u"&width=",     scratch.width(width),
                                  u"&lineLimit=", decimal(qMax(0, numberOfLines), lineDigits),
                                  u"&delegate=",  delegateKey,
                                  u"&fontName=",  family,
                                  u"&fontSize=",  scratch.size(size),
                                  inTalk ? u"&inTalk=1" : u"&inTalk=0"};
    qsizetype most = 0;
    for (QStringView piece : pieces)
        most += 3 * piece.size();
    if (scratch.bytes.size() < most)
        scratch.bytes.resize(most);
    char *const begin = scratch.bytes.data();
    char *out = begin;
    for (QStringView piece : pieces)
        out = scratch.utf8.appendToBuffer(out, piece);
    const bool general = scratch.utf8.hasError() || std::memchr(begin, 0, size_t(out - begin));
    if (!general)
        return QVRFoundationData::md5Bytes(QByteArrayView(begin, out - begin));
    scratch.utf8.resetState();
    QString layoutKey;
    for (QStringView piece : pieces)
        layoutKey += piece;
    return QVRFoundationString::md5Bytes(layoutKey);
}

QString hexText(const std::array<char, 16> &digest)
{
    return QVRFoundationData::hexText(QByteArrayView(digest.data(), qsizetype(digest.size())));
}

// What a layout key is made of.
struct LayoutInput {
    QString text;
    QString delegateKey;
    QString family;
    quint64 width;
    quint64 size;
    int lines;
    bool inTalk;
    bool operator==(const LayoutInput &) const = default;
};

size_t qHash(const LayoutInput &input, size_t seed = 0)
{
    return qHashMulti(seed, input.text, input.delegateKey, input.family, input.width, input.size, input.lines,
                      input.inTalk);
}

// The keys of recent layouts, in two generations: when the newer one is
// full it becomes the older and the oldest goes, and a key found in the
// older is carried over, so what is in use stays. Equal inputs give equal
// keys forever, so no key here is ever stale. Numbers compare by their
// bits, so that a NaN finds its own entry. Beside its key an entry keeps
// the size last found for it in the height cache, with that cache's
// generation then: the same generation means the cache still holds it.
class LayoutMemo {
public:
    using Input = LayoutInput;
    struct Entry {
        QString key;
        std::shared_ptr<QVRStringSize> size;
        quint64 generation = 0;
    };

    Entry *find(const Input &input)
    {
        if (const auto it = m_newer.find(input); it != m_newer.end())
            return &it.value();
        const auto old = m_older.constFind(input);
        if (old == m_older.cend())
            return nullptr;
        const Entry entry = old.value();
        return &keep(input, entry);
    }

    Entry &keep(const Input &input, const Entry &entry)
    {
        if (m_newer.size() >= kEntries || m_newerChars >= kChars) {
            m_older = std::move(m_newer);
            m_newer = {};
            m_newerChars = 0;
        }
        m_newerChars += input.text.size();
        return m_newer.insert(input, entry).value();
    }

private:
    // Two generations of at most this many layouts, and of at most this many
    // characters of the texts they keep alive.
    static constexpr qsizetype kEntries = 1 << 15;
    static constexpr qsizetype kChars = 1 << 20;
    QHash<Input, Entry> m_newer;
    QHash<Input, Entry> m_older;
    qsizetype m_newerChars = 0;
};

// The calling thread's memo entry of a layout, made when missing.
LayoutMemo::Entry &layoutEntry(const QString &string, const QFont &font, double width, int numberOfLines,
                               QVRMatchParserDelegate *delegate, const QVariant &context, bool inTalk)
{
    const QString delegateKey = delegate ? delegate->primaryKey(context) : QStringLiteral("(null)");
    const QString family = fontName(font);
    // Every row height asks for its key, warm or cold, and the digest costs
    // more than the cache look-up it leads to: the keys of the layouts asked
    // for lately are kept per thread.
    thread_local LayoutMemo memo;
    const double size = fontSize(font);
    const LayoutMemo::Input input{string,
                                  delegateKey,
                                  family,
                                  std::bit_cast<quint64>(width),
                                  std::bit_cast<quint64>(size),
                                  numberOfLines,
                                  inTalk};
    if (LayoutMemo::Entry *entry = memo.find(input))
        return *entry;
    LayoutMemo::Entry entry;
    entry.key = hexText(layoutDigest(string, width, numberOfLines, delegateKey, family, size, inTalk));
    return memo.keep(input, entry);
}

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
    return layoutEntry(string, font, width, numberOfLines, delegate, context, inTalk).key;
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
    LayoutMemo::Entry &entry = layoutEntry(string, font, width, numberOfLines, delegate, context, inTalk);
    QVRMemoryCache &heights = shareHegihtCache();
    // Warm rows (every height of a table asked again) end here: nothing has
    // left the height cache since this thread found the size in it.
    const quint64 generation = heights.generation();
    if (entry.size && entry.generation == generation)
        return entry.size;
    const QString key = entry.key;
    const QVariant cached = heights.objectForKey(key);
    if (cached.isValid()) {
        auto size = cached.value<std::shared_ptr<QVRStringSize>>();
        entry.size = size;
        entry.generation = generation;
        return size;
    }
    entry.size.reset();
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
