#include "Log.h"
#include "LogLevel.h"

#include <QMutex>
#include <QMutexLocker>
#include <QSet>
#include <QVariantList>

#include <atomic>
#include <cstdio>

namespace {

std::atomic<bool> s_debugEnabled{false};
std::atomic<Log::Sink> s_sink{nullptr};

QMutex &writeMutex()
{
    static QMutex mutex;
    return mutex;
}

void writeLine(const QString &line)
{
    // One lock for sink and stderr keeps lines from different threads whole.
    QMutexLocker locker(&writeMutex());
    if (Log::Sink sink = s_sink.load()) {
        sink(line);
        return;
    }
    const QByteArray bytes = line.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
}

// Key names compared whole, lower case, with '-' and '_' removed.
const QSet<QString> &secretKeyNames()
{
    static const QSet<QString> names{
        QStringLiteral("key"),        QStringLiteral("pwd"),        QStringLiteral("passwd"),
        QStringLiteral("sessionkey"), QStringLiteral("ticket"),     QStringLiteral("checkcode"),
        QStringLiteral("sign"),       QStringLiteral("signature"),  QStringLiteral("secret"),
        QStringLiteral("skey"),       QStringLiteral("apikey"),     QStringLiteral("appkey"),
        QStringLiteral("accesskey"),  QStringLiteral("secretkey"),  QStringLiteral("privatekey"),
        QStringLiteral("authkey"),    QStringLiteral("encryptkey"), QStringLiteral("aeskey"),
        QStringLiteral("authorization"),
    };
    return names;
}

const QString kMask = QStringLiteral("***");

// Keys longer than this are not looked at; it keeps the scan linear.
constexpr qsizetype kMaxKeyLength = 256;

// A quote preceded by r backslashes belongs to the nesting level given by the
// trailing one bits of r: '"' is JSON, '\"' JSON inside a JSON string, '\\\"'
// one more level down, and so on. Escaped backslashes ahead of it (pairs at
// that level) do not change its level.
int quoteLevel(qsizetype backslashes)
{
    int level = 0;
    while (backslashes & 1) {
        ++level;
        backslashes >>= 1;
    }
    return level;
}

qsizetype backslashRunBefore(const QString &s, qsizetype pos)
{
    qsizetype r = 0;
    while (pos - r - 1 >= 0 && s[pos - r - 1] == QLatin1Char('\\'))
        ++r;
    return r;
}

// The opening or closing quote token of a level: 2^level - 1 backslashes and '"'.
QString quoteToken(int level)
{
    return QString((qsizetype(1) << level) - 1, QLatin1Char('\\')) + QLatin1Char('"');
}

// Undoes one level of JSON string escapes.
QString unescapeOnce(const QString &s)
{
    QString out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c != QLatin1Char('\\') || i + 1 >= s.size()) {
            out += c;
            continue;
        }
        const QChar e = s[++i];
        switch (e.unicode()) {
        case 'n': out += QLatin1Char('\n'); break;
        case 't': out += QLatin1Char('\t'); break;
        case 'r': out += QLatin1Char('\r'); break;
        case 'b': out += QLatin1Char('\b'); break;
        case 'f': out += QLatin1Char('\f'); break;
        case 'u': {
            bool ok = false;
            const uint code = i + 4 < s.size() ? s.mid(i + 1, 4).toUInt(&ok, 16) : 0;
            if (ok) {
                out += QChar(char16_t(code));
                i += 4;
            } else {
                out += e;
            }
            break;
        }
        default: out += e; break;
        }
    }
    return out;
}

QString percentDecoded(const QString &name)
{
    if (!name.contains(QLatin1Char('%')))
        return name;
    return QString::fromUtf8(QByteArray::fromPercentEncoding(name.toUtf8()));
}

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('-') || c == QLatin1Char('.')
           || c == QLatin1Char('%');
}

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

class Redactor {
public:
    explicit Redactor(const QString &text) : s(text) {}

    QString run()
    {
        qsizetype i = 0;
        while (i < s.size()) {
            const QChar c = s[i];
            if (c == QLatin1Char('"'))
                i = atQuote(i);
            else if ((c.isLetter() || c == QLatin1Char('_') || c == QLatin1Char('%'))
                     && (i == 0 || !isNameChar(s[i - 1])))
                i = atName(i);
            else
                ++i;
        }
        out += QStringView(s).mid(last);
        return out;
    }

private:
    const QString &s;
    QString out;
    qsizetype last = 0;  // text before this is copied to out already

    // Replaces [from, to) by the mask quoted at `level`.
    void mask(qsizetype from, qsizetype to, int level)
    {
        out += QStringView(s).mid(last, from - last);
        out += quoteToken(level) + kMask + quoteToken(level);
        last = to;
    }

    // End (one past) of the closing quote of a string opened at level `level`
    // whose content starts at `from`; -1 when it does not close.
    qsizetype stringEnd(qsizetype from, int level, qsizetype limit) const
    {
        for (qsizetype j = from; j < s.size() && j - from <= limit; ++j) {
            if (s[j] != QLatin1Char('"'))
                continue;
            const int l = quoteLevel(backslashRunBefore(s, j));
            if (l == level)
                return j + 1;
            if (l < level)
                return -1;  // the enclosing string ended first
        }
        return -1;
    }

    // The value that starts at `v` inside JSON of level `level`: one past its end.
    qsizetype jsonValueEnd(qsizetype v, int level) const
    {
        const qsizetype n = (qsizetype(1) << level) - 1;
        if (v + n < s.size() && s[v + n] == QLatin1Char('"')
            && QStringView(s).mid(v, n).count(QLatin1Char('\\')) == n) {
            const qsizetype e = stringEnd(v + n + 1, level, s.size());
            return e < 0 ? s.size() : e;
        }
        if (v < s.size() && (s[v] == QLatin1Char('{') || s[v] == QLatin1Char('[')))
            return nestedEnd(v, level);
        qsizetype j = v;
        while (j < s.size()) {
            const QChar c = s[j];
            if (c == QLatin1Char(',') || c == QLatin1Char('}') || c == QLatin1Char(']') || c == QLatin1Char('"')
                || c == QLatin1Char('\\') || c.isSpace())
                break;
            ++j;
        }
        return j;
    }

    // One past the bracket closing the object or array opened at `v`.
    qsizetype nestedEnd(qsizetype v, int level) const
    {
        int depth = 0;
        bool inString = false;
        for (qsizetype j = v; j < s.size(); ++j) {
            const QChar c = s[j];
            if (c == QLatin1Char('"')) {
                const qsizetype r = backslashRunBefore(s, j);
                const int l = quoteLevel(r);
                if (l < level)
                    return j - r;  // the enclosing string ended: the value is cut off there
                if (l == level)
                    inString = !inString;
                continue;
            }
            if (inString)
                continue;
            if (c == QLatin1Char('{') || c == QLatin1Char('[')) {
                ++depth;
            } else if (c == QLatin1Char('}') || c == QLatin1Char(']')) {
                if (--depth == 0)
                    return j + 1;
            }
        }
        return s.size();
    }

    qsizetype skipBlanks(qsizetype j) const
    {
        while (j < s.size() && s[j].isSpace())
            ++j;
        return j;
    }

    // A quote: when it opens a key followed by ':', the key decides whether
    // its value is masked. Otherwise the scan goes on inside, where JSON of
    // a deeper level may stand.
    qsizetype atQuote(qsizetype q)
    {
        const int level = quoteLevel(backslashRunBefore(s, q));
        const qsizetype end = stringEnd(q + 1, level, kMaxKeyLength);
        if (end < 0)
            return q + 1;
        const qsizetype tokenLength = (qsizetype(1) << level) - 1;
        const qsizetype colon = skipBlanks(end);
        if (colon >= s.size() || s[colon] != QLatin1Char(':'))
            return q + 1;
        QString key = s.mid(q + 1, end - 1 - tokenLength - (q + 1));
        for (int k = 0; k <= level; ++k)
            key = unescapeOnce(key);
        if (!Log::isSecretKey(key))
            return colon + 1;
        const qsizetype v = skipBlanks(colon + 1);
        const qsizetype valueStart = v;
        if (v >= s.size())
            return colon + 1;
        const qsizetype valueEnd = jsonValueEnd(valueStart, level);
        if (valueEnd <= valueStart)
            return colon + 1;
        mask(valueStart, valueEnd, level);
        return valueEnd;
    }

    // A bare name followed by '=' or ':' (query, form and plain text).
    qsizetype atName(qsizetype from)
    {
        qsizetype j = from;
        while (j < s.size() && isNameChar(s[j]) && j - from <= kMaxKeyLength)
            ++j;
        const qsizetype nameEnd = j;
        while (j < s.size() && isBlank(s[j]))
            ++j;
        if (j >= s.size() || (s[j] != QLatin1Char('=') && s[j] != QLatin1Char(':')))
            return nameEnd;
        if (!Log::isSecretKey(percentDecoded(s.mid(from, nameEnd - from))))
            return j + 1;
        qsizetype v = j + 1;
        while (v < s.size() && isBlank(s[v]))
            ++v;
        if (v >= s.size())
            return v;
        const QChar c = s[v];
        qsizetype valueEnd = v;
        int level = -1;  // quote the mask only where the value was quoted
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            const qsizetype close = s.indexOf(c, v + 1);
            valueEnd = close < 0 ? s.size() : close + 1;
            out += QStringView(s).mid(last, v - last);
            out += c + kMask + c;
            last = valueEnd;
            return valueEnd;
        }
        if (c == QLatin1Char('\\') && v + 1 < s.size() && s[v + 1] == QLatin1Char('"')) {
            level = 1;
            valueEnd = jsonValueEnd(v, 1);
        } else if (c == QLatin1Char('{') || c == QLatin1Char('[')) {
            valueEnd = nestedEnd(v, 0);
        } else {
            static const QString kSchemes[] = {QStringLiteral("bearer "), QStringLiteral("basic ")};
            for (const QString &scheme : kSchemes) {
                if (QStringView(s).mid(v, scheme.size()).compare(scheme, Qt::CaseInsensitive) == 0) {
                    valueEnd = v + scheme.size();
                    while (valueEnd < s.size() && isBlank(s[valueEnd]))
                        ++valueEnd;
                }
            }
            while (valueEnd < s.size()) {
                const QChar e = s[valueEnd];
                if (e.isSpace() || e == QLatin1Char('&') || e == QLatin1Char(',') || e == QLatin1Char(';')
                    || e == QLatin1Char('"') || e == QLatin1Char('\'') || e == QLatin1Char('}')
                    || e == QLatin1Char(']') || e == QLatin1Char('\\'))
                    break;
                ++valueEnd;
            }
        }
        if (valueEnd <= v)
            return v;
        if (level < 0) {
            out += QStringView(s).mid(last, v - last);
            out += kMask;
            last = valueEnd;
        } else {
            mask(v, valueEnd, level);
        }
        return valueEnd;
    }
};

}  // namespace

void Log::setDebugEnabled(bool enabled)
{
    s_debugEnabled.store(enabled);
}

bool Log::debugEnabled()
{
    return s_debugEnabled.load();
}

void Log::debug(const QString &text)
{
    if (!s_debugEnabled.load())
        return;
    writeLine(QStringLiteral("[fg30,128,30;") + redact(text) + QStringLiteral("[;"));
}

void Log::info(const QString &text)
{
    if (!LogLevel::infoEnabled())
        return;
    writeLine(redact(text));
}

void Log::warning(const QString &text)
{
    writeLine(QStringLiteral("Warning: ") + redact(text));
}

void Log::error(const QString &text)
{
    writeLine(QStringLiteral("Error: ") + redact(text));
}

void Log::setSink(Sink sink)
{
    QMutexLocker locker(&writeMutex());
    s_sink.store(sink);
}

bool Log::isSecretKey(const QString &key)
{
    QString k = key.trimmed().toLower();
    if (k.isEmpty())
        return false;
    if (k.contains(QLatin1String("password")) || k.contains(QLatin1String("token")) || k.endsWith(QLatin1String("pwd")))
        return true;
    k.remove(QLatin1Char('_'));
    k.remove(QLatin1Char('-'));
    return secretKeyNames().contains(k);
}

QString Log::redact(const QString &text)
{
    if (text.isEmpty())
        return text;
    return Redactor(text).run();
}

static QVariant redactValue(const QVariant &value)
{
    if (value.metaType().id() == QMetaType::QVariantMap)
        return Log::redact(value.toMap());
    if (value.metaType().id() == QMetaType::QVariantList) {
        QVariantList list = value.toList();
        for (QVariant &item : list)
            item = redactValue(item);
        return list;
    }
    return value;
}

QVariantMap Log::redact(const QVariantMap &map)
{
    QVariantMap out;
    for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        if (isSecretKey(it.key()))
            out.insert(it.key(), kMask);
        else
            out.insert(it.key(), redactValue(it.value()));
    }
    return out;
}
