#include "PelmoRequestEnvelope.h"

#include "Foundation/QVRFoundationData.h"

#include <QJsonDocument>
#include <QStringList>
#include <QUrl>

#include <zlib.h>

QString PelmoRequestEnvelope::valueText(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::QString:
        return value.toString();
    case QMetaType::QVariantList:
    case QMetaType::QStringList:
    case QMetaType::QVariantMap:
        return QString::fromUtf8(QJsonDocument::fromVariant(value).toJson(QJsonDocument::Compact));
    default:
        return value.toString();
    }
}

QString PelmoRequestEnvelope::percentEscape(const QString &text)
{
    // Qt leaves exactly the unreserved characters alone and writes upper-case hex.
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

std::optional<QString> PelmoRequestEnvelope::parameterText(qint64 itype, const QVariantMap &pairs)
{
    // QVariantMap keeps its keys in ascending UTF-16 code order, which is the
    // server's sort order.
    QString text;
    text.reserve(pairs.size() * 24);
    for (auto it = pairs.constBegin(); it != pairs.constEnd(); ++it) {
        const QString &key = it.key();
        QString value = valueText(it.value());
        if (itype >= kSessionCodeFloor && key == QLatin1String("mid") && value == QLatin1String("0"))
            return std::nullopt;
        if (key != QLatin1String("urls"))
            value = percentEscape(value);
        if (!text.isEmpty())
            text += QLatin1Char('&');
        text += key;
        text += QLatin1Char('=');
        text += value;
    }
    return text;
}

static bool hasText(const QString &s)
{
    const QString t = s.trimmed();
    return !t.isEmpty() && t != QLatin1String("null") && t != QLatin1String("(null)");
}

QString PelmoRequestEnvelope::signature(qint64 itype, const QString &text, const QString &sessionKey)
{
    QByteArray bytes = text.toUtf8();
    if (itype >= kSessionCodeFloor && hasText(sessionKey))
        bytes += sessionKey.toUtf8();
    return QVRFoundationData::md5(bytes);
}

std::optional<QString> PelmoRequestEnvelope::signedText(qint64 itype, const QVariantMap &pairs,
                                                        const QString &sessionKey)
{
    std::optional<QString> text = parameterText(itype, pairs);
    if (!text)
        return std::nullopt;
    const QString sign = signature(itype, *text, sessionKey);
    *text += QLatin1String("&sign=");
    *text += sign;
    return text;
}

namespace {

// One deflate stream per thread, reset between envelopes: setting a stream up
// and tearing it down costs many times the compression of a request's text.
// A reset stream writes the very bytes a fresh one would.
class GzipStream {
public:
    GzipStream() { ready_ = deflateInit2(&stream_, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY) == Z_OK; }
    ~GzipStream()
    {
        if (ready_)
            deflateEnd(&stream_);
    }
    GzipStream(const GzipStream &) = delete;
    GzipStream &operator=(const GzipStream &) = delete;

    // The stream at its start, or null when zlib could not make one.
    z_stream *fresh() { return ready_ && deflateReset(&stream_) == Z_OK ? &stream_ : nullptr; }

private:
    z_stream stream_{};
    bool ready_ = false;
};

} // namespace

QByteArray PelmoRequestEnvelope::gzip(const QByteArray &data)
{
    thread_local GzipStream perThread;
    z_stream *stream = perThread.fresh();
    if (!stream)
        return {};
    QByteArray out;
    out.resize(static_cast<qsizetype>(deflateBound(stream, static_cast<uLong>(data.size()))));
    stream->next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    stream->avail_in = static_cast<uInt>(data.size());
    stream->next_out = reinterpret_cast<Bytef *>(out.data());
    stream->avail_out = static_cast<uInt>(out.size());
    // deflateBound leaves room for the whole stream, so one finishing call does it.
    const int rc = deflate(stream, Z_FINISH);
    const qsizetype written = static_cast<qsizetype>(stream->total_out);
    // Nothing of the caller's stays pointed at between envelopes.
    stream->next_in = nullptr;
    stream->avail_in = 0;
    stream->next_out = nullptr;
    stream->avail_out = 0;
    if (rc != Z_STREAM_END)
        return {};
    out.resize(written);
    return out;
}

QByteArray PelmoRequestEnvelope::encodeBody(const QString &signedText)
{
    return gzip(signedText.toUtf8()).toBase64();
}

int PelmoRequestEnvelope::timeoutSeconds(qint64 itype)
{
    return (itype == 202 || itype == 203) ? 50 : 60;
}
