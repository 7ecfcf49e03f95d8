#pragma once

// Hand-made request bodies for the gateway tests, built here with zlib and
// Qt directly so that the gateway's decoder is checked against an
// independent encoder.

#include <QByteArray>
#include <QCryptographicHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

#include <zlib.h>

namespace EnvelopeBuilder {

using Pairs = QList<QPair<QString, QString>>;

inline QByteArray gzip(const QByteArray &data)
{
    z_stream zs{};
    deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY);
    QByteArray out(int(deflateBound(&zs, uLong(data.size()))) + 32, Qt::Uninitialized);
    zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    zs.avail_in = uInt(data.size());
    zs.next_out = reinterpret_cast<Bytef *>(out.data());
    zs.avail_out = uInt(out.size());
    deflate(&zs, Z_FINISH);
    out.resize(qsizetype(zs.total_out));
    deflateEnd(&zs);
    return out;
}

inline QString md5(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}

// "k=v&..." in the given order; values escaped down to the unreserved
// characters, except "urls".
inline QString join(const Pairs &pairs)
{
    QStringList parts;
    for (const auto &[key, value] : pairs) {
        const QString v = key == QLatin1String("urls") ? value : QString::fromLatin1(QUrl::toPercentEncoding(value));
        parts << key + QLatin1Char('=') + v;
    }
    return parts.join(QLatin1Char('&'));
}

// The signed text: "&sign=" and the MD5 of the text (with the key appended
// when one is given).
inline QString sign(const QString &text, const QString &key = QString())
{
    return text + QStringLiteral("&sign=") + md5((text + key).toUtf8());
}

inline QByteArray fieldS(const QString &signedText)
{
    return gzip(signedText.toUtf8()).toBase64();
}

inline QByteArray formBody(const QByteArray &s)
{
    return "s=" + QUrl::toPercentEncoding(QString::fromLatin1(s));
}

inline QByteArray body(const Pairs &pairs, const QString &key = QString())
{
    return formBody(fieldS(sign(join(pairs), key)));
}

} // namespace EnvelopeBuilder
