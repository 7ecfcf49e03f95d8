#include "Log.h"

#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>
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
        QStringLiteral("pwd"),        QStringLiteral("passwd"),     QStringLiteral("sessionkey"),
        QStringLiteral("sign"),       QStringLiteral("signature"),  QStringLiteral("secret"),
        QStringLiteral("skey"),       QStringLiteral("apikey"),     QStringLiteral("appkey"),
        QStringLiteral("accesskey"),  QStringLiteral("secretkey"),  QStringLiteral("privatekey"),
        QStringLiteral("authkey"),    QStringLiteral("encryptkey"), QStringLiteral("aeskey"),
        QStringLiteral("authorization"),
    };
    return names;
}

// "password": "x" / "token": 12 / "sign": true inside JSON text.
const QRegularExpression &jsonPairPattern()
{
    static const QRegularExpression re(
        QStringLiteral(R"re("((?:[^"\\]|\\.)+)"(\s*:\s*)("(?:[^"\\]|\\.)*"|-?[0-9][0-9.eE+\-]*|true|false))re"));
    return re;
}

// The key and separator of password=x (query and plain text) and password: x
// (plain text). A closing quote, possibly escaped, may sit between key and
// separator (JSON embedded in a string).
const QRegularExpression &plainKeyPattern()
{
    static const QRegularExpression re(
        QStringLiteral(R"re((?<![\w\-.])([A-Za-z_][\w\-.]*)(\\?"?[ \t]*[=:][ \t]*))re"));
    return re;
}

// The value after a secret key: quoted (also with escaped quotes) taken whole;
// "Bearer"/"Basic" keep the credential that follows them.
const QRegularExpression &plainValuePattern()
{
    static const QRegularExpression re(
        QStringLiteral(R"re(\\"(?:[^"\\]|\\[^"])*\\"|"[^"]*"|'[^']*'|(?:(?:Bearer|Basic)[ \t]+)?[^\s&,;"'}\]\\]*)re"),
        QRegularExpression::CaseInsensitiveOption);
    return re;
}

template <typename Replace>
QString replaceMatches(const QString &text, const QRegularExpression &re, Replace replace)
{
    QString out;
    qsizetype last = 0;
    auto it = re.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        out += QStringView(text).mid(last, m.capturedStart(0) - last);
        out += replace(m);
        last = m.capturedEnd(0);
    }
    out += QStringView(text).mid(last);
    return out;
}

const QString kMask = QStringLiteral("***");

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
    if (k.contains(QLatin1String("password")) || k.contains(QLatin1String("token")))
        return true;
    k.remove(QLatin1Char('_'));
    k.remove(QLatin1Char('-'));
    return secretKeyNames().contains(k);
}

QString Log::redact(const QString &text)
{
    if (text.isEmpty())
        return text;
    QString out = replaceMatches(text, jsonPairPattern(), [](const QRegularExpressionMatch &m) {
        if (!isSecretKey(m.captured(1)))
            return m.captured(0);
        return QLatin1Char('"') + m.captured(1) + QLatin1Char('"') + m.captured(2) + QLatin1Char('"') + kMask +
               QLatin1Char('"');
    });
    // Manual scan: a non-secret key must not swallow the text after it, where
    // another pair may follow (a URL's "https:" before "?token=").
    QString result;
    qsizetype last = 0;
    qsizetype pos = 0;
    while (pos < out.size()) {
        const QRegularExpressionMatch key = plainKeyPattern().match(out, pos);
        if (!key.hasMatch())
            break;
        pos = key.capturedEnd(0);
        if (!isSecretKey(key.captured(1)))
            continue;
        const QRegularExpressionMatch value =
            plainValuePattern().match(out, pos, QRegularExpression::NormalMatch,
                                      QRegularExpression::AnchorAtOffsetMatchOption);
        const QString v = value.captured(0);
        if (v.isEmpty() || v == QLatin1String("\"***\"") || v == QLatin1String("\\\"***\\\"") || v == kMask)
            continue;
        result += QStringView(out).mid(last, pos - last);
        if (v.startsWith(QLatin1String("\\\"")))
            result += QLatin1String("\\\"") + kMask + QLatin1String("\\\"");
        else if (v.startsWith(QLatin1Char('"')) || v.startsWith(QLatin1Char('\'')))
            result += v.front() + kMask + v.front();
        else
            result += kMask;
        pos = value.capturedEnd(0);
        last = pos;
    }
    result += QStringView(out).mid(last);
    out = result;
    return out;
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
