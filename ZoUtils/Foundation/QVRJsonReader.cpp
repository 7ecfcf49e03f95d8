#include "QVRJsonReader.h"

#include <QVariantList>
#include <QVariantMap>
#include <QVarLengthArray>
#include <QtAlgorithms>
#include <algorithm>
#include <array>
#include <charconv>
#include <limits>
#include <map>
#include <string>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Member names repeat across the objects of an answer and across answers:
// each short one is kept once per thread and shared, not allocated again.
// The slot is chosen by the length and the first and last characters, so a
// look-up costs one comparison of the name and no hashing.
QString sharedName(QStringView name)
{
    constexpr qsizetype kLongest = 32;
    constexpr size_t kSlots = 512;
    if (name.size() > kLongest)
        return name.toString();
    thread_local std::array<QString, kSlots> names;
    const size_t slot =
        (size_t(name.size()) * 131 + name.front().unicode() * 31 + name.back().unicode()) % kSlots;
    QString &kept = names[slot];
    if (kept.size() != name.size() || QStringView(kept) != name)
        kept = name.toString();
    return kept;
}

// The power of ten of a number's first significant digit, from its text
// (the explicit exponent saturates far beyond any double).
qint64 decimalMagnitude(const QByteArray &number)
{
    qsizetype i = 0;
    if (i < number.size() && number[i] == '-')
        ++i;
    qint64 magnitude = 0;
    bool seen = false;
    qint64 intDigits = 0;
    for (; i < number.size() && number[i] >= '0' && number[i] <= '9'; ++i) {
        if (seen || number[i] != '0') {
            seen = true;
            ++intDigits;
        }
    }
    if (seen) {
        magnitude = intDigits - 1;
    } else if (i < number.size() && number[i] == '.') {
        qint64 position = 0;
        for (++i; i < number.size() && number[i] >= '0' && number[i] <= '9'; ++i) {
            --position;
            if (number[i] != '0' && !seen) {
                seen = true;
                magnitude = position;
            }
        }
    }
    while (i < number.size() && number[i] != 'e' && number[i] != 'E')
        ++i;
    if (i < number.size()) {
        ++i;
        bool negative = false;
        if (i < number.size() && (number[i] == '+' || number[i] == '-'))
            negative = number[i++] == '-';
        qint64 exponent = 0;
        for (; i < number.size() && number[i] >= '0' && number[i] <= '9'; ++i)
            exponent = std::min<qint64>(exponent * 10 + (number[i] - '0'), qint64(1) << 40);
        magnitude += negative ? -exponent : exponent;
    }
    return magnitude;
}

class Parser {
public:
    explicit Parser(QStringView text) : m_text(text) {}

    QVariant run(QString *error)
    {
        skipBlanks();
        QVariant value = parseValue(0);
        return finish(error) ? value : QVariant();
    }

    // Checks that nothing but blanks follows the value; reports a fault.
    bool finish(QString *error)
    {
        if (!m_failed) {
            skipBlanks();
            if (m_pos != m_text.size())
                fail(QStringLiteral("unexpected text after the value"));
        }
        if (m_failed) {
            if (error)
                *error = QStringLiteral("%1 at offset %2").arg(m_error).arg(m_pos);
            return false;
        }
        if (error)
            error->clear();
        return true;
    }

    // One object (or an array of them) handed member by member.
    bool runObjects(bool array, QVRJsonReader::MemberSink &sink, QString *error)
    {
        skipBlanks();
        if (!array) {
            if (peek() == u'{')
                parseMembers(0, sink);
            else
                fail(QStringLiteral("expected an object"));
        } else if (peek() != u'[') {
            fail(QStringLiteral("expected an array"));
        } else {
            parseElements(sink);
        }
        return finish(error);
    }

private:
    QStringView m_text;
    qsizetype m_pos = 0;
    std::u16string m_scratch;
    bool m_failed = false;
    QString m_error;

    void fail(const QString &why)
    {
        if (!m_failed) {
            m_failed = true;
            m_error = why;
        }
    }

    bool atEnd() const { return m_pos >= m_text.size(); }
    char16_t peek() const { return atEnd() ? 0 : m_text[m_pos].unicode(); }

    void skipBlanks()
    {
        while (!atEnd()) {
            const char16_t c = peek();
            if (c != u' ' && c != u'\t' && c != u'\n' && c != u'\r')
                break;
            ++m_pos;
        }
    }

    bool consumeWord(QStringView word)
    {
        if (m_text.mid(m_pos, word.size()) != word)
            return false;
        m_pos += word.size();
        return true;
    }

    QVariant parseValue(int depth)
    {
        if (depth > QVRJsonReader::maxDepth) {
            fail(QStringLiteral("nesting too deep"));
            return QVariant();
        }
        switch (peek()) {
        case u'{':
            return parseObject(depth);
        case u'[':
            return parseArray(depth);
        case u'"':
            return parseString();
        case u't':
            if (consumeWord(u"true"))
                return QVariant(true);
            break;
        case u'f':
            if (consumeWord(u"false"))
                return QVariant(false);
            break;
        case u'n':
            if (consumeWord(u"null"))
                return QVariant::fromValue(nullptr);
            break;
        default:
            if (peek() == u'-' || (peek() >= u'0' && peek() <= u'9'))
                return parseNumber();
            break;
        }
        fail(atEnd() ? QStringLiteral("unexpected end of text") : QStringLiteral("unexpected character"));
        return QVariant();
    }

    using Members = QVarLengthArray<std::pair<QString, QVariant>, 16>;

    // The members are sorted once with a plain comparison of their names and
    // handed to the map in its own order, each placed at its end without a
    // search down the tree; the last of a repeated name counts.
    static constexpr qsizetype kInPlaceSort = 24;
    static QVariantMap mapOf(Members &members)
    {
        const auto view = [](const QString &name) {
            return std::u16string_view(reinterpret_cast<const char16_t *>(name.constData()), size_t(name.size()));
        };
        const auto less = [&view](const auto &a, const auto &b) { return view(a.first) < view(b.first); };
        // An object of a dozen members is sorted in place: the general sort
        // asked for a buffer of its own for every object of the answer.
        if (members.size() <= kInPlaceSort) {
            for (qsizetype i = 1; i < members.size(); ++i) {
                if (!less(members[i], members[i - 1]))
                    continue;
                auto item = std::move(members[i]);
                qsizetype j = i;
                for (; j > 0 && less(item, members[j - 1]); --j)
                    members[j] = std::move(members[j - 1]);
                members[j] = std::move(item);
            }
        } else {
            std::stable_sort(members.begin(), members.end(), less);
        }
        std::map<QString, QVariant> map;
        for (qsizetype i = 0; i < members.size(); ++i) {
            if (i + 1 < members.size() && view(members[i].first) == view(members[i + 1].first))
                continue;
            map.emplace_hint(map.end(), std::move(members[i].first), std::move(members[i].second));
        }
        return QVariantMap(std::move(map));
    }

    // The members of the object at '{', each handed to `take(name, value)`;
    // false on a fault.
    template <class Take>
    bool parseMembersWith(int depth, Take &&take)
    {
        ++m_pos;  // {
        skipBlanks();
        if (peek() == u'}') {
            ++m_pos;
            return true;
        }
        while (!m_failed) {
            skipBlanks();
            if (peek() != u'"') {
                fail(QStringLiteral("expected a member name"));
                break;
            }
            QString key = parseText(true);
            if (m_failed)
                break;
            skipBlanks();
            if (peek() != u':') {
                fail(QStringLiteral("expected ':'"));
                break;
            }
            ++m_pos;
            skipBlanks();
            QVariant value = parseValue(depth + 1);
            if (m_failed)
                break;
            take(std::move(key), std::move(value));
            skipBlanks();
            if (peek() == u',') {
                ++m_pos;
                continue;
            }
            if (peek() == u'}') {
                ++m_pos;
                return true;
            }
            fail(QStringLiteral("expected ',' or '}'"));
        }
        return false;
    }

    QVariant parseObject(int depth)
    {
        Members members;
        if (!parseMembersWith(depth, [&members](QString &&key, QVariant &&value) {
                members.append({std::move(key), std::move(value)});
            }))
            return QVariant();
        return mapOf(members);
    }

    void parseMembers(int depth, QVRJsonReader::MemberSink &sink)
    {
        sink.beginObject();
        const bool whole = parseMembersWith(depth, [&sink](QString &&key, QVariant &&value) {
            sink.member(key, std::move(value));
        });
        if (whole)
            sink.endObject();
    }

    // The elements of the array at '[', each read by `element()` at its
    // first character; false on a fault.
    template <class Element>
    bool parseElementsWith(Element &&element)
    {
        ++m_pos;  // [
        skipBlanks();
        if (peek() == u']') {
            ++m_pos;
            return true;
        }
        while (!m_failed) {
            skipBlanks();
            element();
            if (m_failed)
                break;
            skipBlanks();
            if (peek() == u',') {
                ++m_pos;
                continue;
            }
            if (peek() == u']') {
                ++m_pos;
                return true;
            }
            fail(QStringLiteral("expected ',' or ']'"));
        }
        return false;
    }

    // The elements of the top-level array at '['.
    void parseElements(QVRJsonReader::MemberSink &sink)
    {
        parseElementsWith([&] {
            if (peek() == u'{')
                parseMembers(1, sink);
            else
                parseValue(1);
        });
    }

    QVariant parseArray(int depth)
    {
        QVariantList list;
        const bool whole = parseElementsWith([&] {
            QVariant value = parseValue(depth + 1);
            if (!m_failed)
                list.append(std::move(value));
        });
        return whole ? QVariant(std::move(list)) : QVariant();
    }

    int hex4()
    {
        if (m_pos + 4 > m_text.size()) {
            fail(QStringLiteral("short \\u escape"));
            return -1;
        }
        int v = 0;
        for (int k = 0; k < 4; ++k) {
            const char16_t c = m_text[m_pos + k].unicode();
            int d;
            if (c >= u'0' && c <= u'9')
                d = c - u'0';
            else if (c >= u'a' && c <= u'f')
                d = c - u'a' + 10;
            else if (c >= u'A' && c <= u'F')
                d = c - u'A' + 10;
            else {
                fail(QStringLiteral("bad \\u escape"));
                return -1;
            }
            v = v * 16 + d;
        }
        m_pos += 4;
        return v;
    }

    QVariant parseString()
    {
        QString text = parseText(false);
        return m_failed ? QVariant() : QVariant(std::move(text));
    }

    QString parseText(bool name)
    {
        ++m_pos;  // opening quote
        const qsizetype runStart = m_pos;
        // Plain characters in one tight pass.
        const char16_t *text = m_text.utf16();
        const qsizetype size = m_text.size();
        while (m_pos < size && text[m_pos] != u'"' && text[m_pos] != u'\\' && text[m_pos] >= 0x20)
            ++m_pos;
        while (!atEnd()) {
            const char16_t c = peek();
            if (c == u'"') {
                const QStringView run = m_text.mid(runStart, m_pos - runStart);
                ++m_pos;
                // An empty text stays a null one, as it always has.
                return run.isEmpty() ? QString() : name ? sharedName(run) : run.toString();
            }
            if (c < 0x20)
                break;
            if (c == u'\\')
                return escapedText(runStart);
            ++m_pos;
        }
        fail(atEnd() ? QStringLiteral("unterminated text") : QStringLiteral("control character in text"));
        return QString();
    }

    // The rest of a text with escapes, from its start. It is written into a
    // buffer the parse keeps for all its texts, then copied out once.
    QString escapedText(qsizetype runStart)
    {
        std::u16string &out = m_scratch;
        out.assign(m_text.utf16() + runStart, size_t(m_pos - runStart));
        while (true) {
            if (atEnd()) {
                fail(QStringLiteral("unterminated text"));
                return QString();
            }
            const char16_t c = peek();
            if (c == u'"') {
                ++m_pos;
                return QString(reinterpret_cast<const QChar *>(out.data()), qsizetype(out.size()));
            }
            if (c < 0x20) {
                fail(QStringLiteral("control character in text"));
                return QString();
            }
            if (c != u'\\') {
                const qsizetype from = m_pos;
                while (m_pos < m_text.size() && m_text[m_pos] != u'"' && m_text[m_pos] != u'\\' && m_text[m_pos] >= QChar(0x20))
                    ++m_pos;
                out.append(m_text.utf16() + from, size_t(m_pos - from));
                continue;
            }
            ++m_pos;
            const char16_t e = peek();
            ++m_pos;
            switch (e) {
            case u'"': out += u'"'; break;
            case u'\\': out += u'\\'; break;
            case u'/': out += u'/'; break;
            case u'b': out += u'\b'; break;
            case u'f': out += u'\f'; break;
            case u'n': out += u'\n'; break;
            case u'r': out += u'\r'; break;
            case u't': out += u'\t'; break;
            case u'u': {
                const int v = hex4();
                if (v < 0)
                    return QString();
                out += char16_t(v);
                break;
            }
            default:
                --m_pos;
                fail(QStringLiteral("bad escape"));
                return QString();
            }
        }
    }

    QVariant parseNumber()
    {
        const qsizetype start = m_pos;
        bool integral = true;
        if (peek() == u'-')
            ++m_pos;
        if (peek() == u'0') {
            ++m_pos;
        } else if (peek() >= u'1' && peek() <= u'9') {
            while (peek() >= u'0' && peek() <= u'9')
                ++m_pos;
        } else {
            fail(QStringLiteral("bad number"));
            return QVariant();
        }
        if (peek() == u'.') {
            integral = false;
            ++m_pos;
            if (!(peek() >= u'0' && peek() <= u'9')) {
                fail(QStringLiteral("bad number"));
                return QVariant();
            }
            while (peek() >= u'0' && peek() <= u'9')
                ++m_pos;
        }
        if (peek() == u'e' || peek() == u'E') {
            integral = false;
            ++m_pos;
            if (peek() == u'+' || peek() == u'-')
                ++m_pos;
            if (!(peek() >= u'0' && peek() <= u'9')) {
                fail(QStringLiteral("bad number"));
                return QVariant();
            }
            while (peek() >= u'0' && peek() <= u'9')
                ++m_pos;
        }
        // A whole number that fits for certain (ids, flags, counts: most of
        // an answer's numbers) is read off the text without a copy.
        if (integral && m_pos - start <= 18) {
            qsizetype at = start;
            const bool negative = m_text[at] == u'-';
            if (negative)
                ++at;
            qint64 value = 0;
            for (; at < m_pos; ++at)
                value = value * 10 + (m_text[at].unicode() - u'0');
            return QVariant(qlonglong(negative ? -value : value));
        }
        const QByteArray digits = m_text.mid(start, m_pos - start).toLatin1();
        const char *begin = digits.constData();
        const char *end = begin + digits.size();
        if (integral) {
            qint64 s = 0;
            if (std::from_chars(begin, end, s).ec == std::errc())
                return QVariant(qlonglong(s));
            quint64 u = 0;
            if (*begin != '-' && std::from_chars(begin, end, u).ec == std::errc())
                return QVariant(qulonglong(u));
        }
        double d = 0;
        const auto r = std::from_chars(begin, end, d);
        if (r.ec == std::errc::result_out_of_range) {
            // Beyond the double range: infinite when the value's decimal
            // magnitude is positive, zero when it is negative.
            d = decimalMagnitude(digits) >= 0 ? std::numeric_limits<double>::infinity() : 0.0;
            if (*begin == '-')
                d = -d;
        }
        return QVariant(d);
    }
};

}  // namespace

QVariant QVRJsonReader::parse(QStringView text, QString *error)
{
    return Parser(text).run(error);
}

QVariant QVRJsonReader::parse(const QByteArray &utf8, QString *error)
{
    return parse(QStringView(QString::fromUtf8(utf8)), error);
}

bool QVRJsonReader::readObject(QStringView text, MemberSink &sink, QString *error)
{
    return Parser(text).runObjects(false, sink, error);
}

bool QVRJsonReader::readObjects(QStringView text, MemberSink &sink, QString *error)
{
    return Parser(text).runObjects(true, sink, error);
}

namespace {

// The closing quote of a text whose characters start at from (size when it
// has none): a backslash takes the character after it. Eight characters at
// a time where the processor allows: texts of JSON inside them escape a
// quote every few characters, plain texts run long between them.
qsizetype closingQuote(const char16_t *c, qsizetype from, qsizetype size)
{
    qsizetype i = from;
#if defined(__SSE2__)
    const __m128i quote = _mm_set1_epi16(short(u'"'));
    const __m128i backslash = _mm_set1_epi16(short(u'\\'));
    while (i + 8 <= size) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(c + i));
        const int mask = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi16(v, quote), _mm_cmpeq_epi16(v, backslash)));
        if (mask == 0) {
            i += 8;
            continue;
        }
        i += qCountTrailingZeroBits(uint(mask)) / 2;
        if (c[i] == u'"')
            return i;
        i += 2;
    }
#endif
    while (i < size && c[i] != u'"')
        i += c[i] == u'\\' ? 2 : 1;
    return std::min(i, size);
}

}  // namespace

std::optional<QList<QStringView>> QVRJsonReader::arrayElements(QStringView text)
{
    const char16_t *c = text.utf16();
    const qsizetype size = text.size();
    const auto blank = [](char16_t ch) { return ch == u' ' || ch == u'\t' || ch == u'\n' || ch == u'\r'; };
    qsizetype pos = 0;
    while (pos < size && blank(c[pos]))
        ++pos;
    if (pos >= size || c[pos] != u'[')
        return std::nullopt;
    ++pos;
    QList<QStringView> elements;
    qsizetype start = pos;
    int depth = 0;
    bool closed = false;
    // A piece between separators, without the blanks JSON allows there.
    const auto piece = [&](qsizetype from, qsizetype end) {
        while (from < end && blank(c[from]))
            ++from;
        while (end > from && blank(c[end - 1]))
            --end;
        return text.mid(from, end - from);
    };
    const auto element = [&](qsizetype end) {
        elements.append(piece(start, end));
        return !elements.last().isEmpty();
    };
    while (pos < size && !closed) {
        const char16_t ch = c[pos];
        if (ch == u'"') {
            // To the closing quote, a backslash taking the character after
            // it: one pass, as texts of JSON inside them escape many quotes.
            const qsizetype close = closingQuote(c, pos + 1, size);
            if (close >= size)
                return std::nullopt;
            pos = close;
        } else if (ch == u'[' || ch == u'{') {
            ++depth;
        } else if (ch == u']' || ch == u'}') {
            if (depth == 0) {
                if (ch != u']')
                    return std::nullopt;
                // "[]" and "[ ]" hold nothing; any other empty element is a fault.
                if (!(elements.isEmpty() && piece(start, pos).isEmpty()) && !element(pos))
                    return std::nullopt;
                closed = true;
            } else {
                --depth;
            }
        } else if (ch == u',' && depth == 0) {
            if (!element(pos))
                return std::nullopt;
            start = pos + 1;
        }
        ++pos;
    }
    if (!closed)
        return std::nullopt;
    while (pos < size && blank(c[pos]))
        ++pos;
    if (pos != size)
        return std::nullopt;
    return elements;
}
