/*
 * Takes a request apart in steps: formField() picks a field from the form body, decode() undoes
 * Base64 and gzip, decodeText() splits the text into pairs, and verify() compares the signature.
 * Each step stops at its first problem and puts the reason into an error string. The functions
 * keep no state between calls. decodeText() can also be used alone on text that is already
 * unpacked.
 */
#include "GatewayEnvelope.h"

#include <QCryptographicHash>
#include <QStringDecoder>

#include <zlib.h>

namespace {

// Gives -1 for anything that isn't a hex digit, so callers test for a negative value before they
// combine two digits.
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool utf8(const QByteArray &bytes, QString *out)
{
    // Stateless makes a sequence cut off at the end an error here, instead of one held back for a
    // next call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    *out = decoder.decode(bytes);
    // Read after the assignment, because decode() does its work when its result is turned into a
    // string. The output is filled even on failure, so callers must look at the return value.
    return !decoder.hasError();
}

} // namespace

bool GatewayEnvelope::percentDecode(const QByteArray &in, bool plusIsSpace, QByteArray *out)
{
    // Collected apart, so the caller's output stays untouched when the input turns out to be bad.
    QByteArray result;
    result.reserve(in.size());
    for (qsizetype i = 0; i < in.size(); ++i) {
        const char c = in.at(i);
        if (c == '%') {
            // Both digits must lie inside the input: for "a%4" i is 1, and 1 + 2 reaches the size
            // of 3, so it is refused.
            if (i + 2 >= in.size())
                return false;
            const int hi = hexValue(in.at(i + 1));
            const int lo = hexValue(in.at(i + 2));
            if (hi < 0 || lo < 0)
                return false;
            result.append(char(hi * 16 + lo));
            // Skips the two digits; the loop's own step passes the percent sign. "%41" thus adds
            // one byte, 4 * 16 + 1 = 65, an "A".
            i += 2;
        } else if (c == '+' && plusIsSpace) {
            result.append(' ');
        } else {
            result.append(c);
        }
    }
    *out = result;
    return true;
}

// The first field of that name wins. A missing field is not an error: the result is true with
// found false, and false is kept for bad encoding.
bool GatewayEnvelope::formField(const QByteArray &body, const QByteArray &name,
                                QByteArray *value, bool *found, QString *error)
{
    *found = false;
    // Split before decoding, so that an escaped "%26" inside a value doesn't cut it in two.
    for (const QByteArray &piece : body.split('&')) {
        if (piece.isEmpty())
            continue;
        const qsizetype eq = piece.indexOf('=');
        QByteArray key;
        // A piece without "=" is a key with an empty value. Keys ahead of the match are decoded
        // too, so a broken one there fails the whole call.
        if (!percentDecode(eq < 0 ? piece : piece.left(eq), true, &key)) {
            *error = QStringLiteral("bad form encoding");
            return false;
        }
        if (key != name)
            continue;
        QByteArray decoded;
        if (!percentDecode(eq < 0 ? QByteArray() : piece.mid(eq + 1), true, &decoded)) {
            *error = QStringLiteral("bad form encoding of field \"%1\"").arg(QString::fromLatin1(name));
            return false;
        }
        *value = decoded;
        *found = true;
        return true;
    }
    return true;
}

bool GatewayEnvelope::gunzip(const QByteArray &in, QByteArray *out, QString *error)
{
    if (in.isEmpty()) {
        *error = QStringLiteral("not gzip: no bytes");
        return false;
    }
    z_stream zs{};
    // 31 is 15 for the largest window plus 16, which makes zlib accept a gzip header and no other
    // wrapper.
    if (inflateInit2(&zs, 31) != Z_OK) {
        *error = QStringLiteral("zlib could not start");
        return false;
    }
    zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(in.constData()));
    zs.avail_in = uInt(in.size());
    QByteArray result;
    char buffer[16384];
    int rc = Z_OK;
    while (rc == Z_OK) {
        zs.next_out = reinterpret_cast<Bytef *>(buffer);
        zs.avail_out = sizeof buffer;
        rc = inflate(&zs, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END)
            break;
        result.append(buffer, qsizetype(sizeof buffer - zs.avail_out));
        // Checked after each buffer, so memory goes at most 16384 bytes past the limit before the
        // text is refused.
        if (result.size() > kMaxTextBytes) {
            inflateEnd(&zs);
            *error = QStringLiteral("gzip text larger than %1 bytes").arg(kMaxTextBytes);
            return false;
        }
        // Room left in the buffer means inflate has nothing more to hand out. A full buffer may
        // hide pending output, so then another pass is needed even with no input left.
        if (rc == Z_OK && zs.avail_in == 0 && zs.avail_out != 0) {
            rc = Z_BUF_ERROR; // input ended before the stream did
            break;
        }
    }
    // Taken before inflateEnd() releases the stream, as the messages below need both values.
    const uInt leftOver = zs.avail_in;
    const QString zmsg = zs.msg ? QString::fromLatin1(zs.msg) : QString();
    inflateEnd(&zs);
    if (rc != Z_STREAM_END) {
        *error = rc == Z_BUF_ERROR ? QStringLiteral("not gzip: truncated stream")
                                   : QStringLiteral("not gzip: %1").arg(zmsg.isEmpty() ? QString::number(rc) : zmsg);
        return false;
    }
    // A finished stream with bytes behind it is refused, which includes a second gzip stream
    // joined to the first.
    if (leftOver != 0) {
        *error = QStringLiteral("not gzip: %1 bytes after the end of the stream").arg(leftOver);
        return false;
    }
    *out = result;
    return true;
}

GatewayEnvelope::Decoded GatewayEnvelope::decode(const QByteArray &fieldS)
{
    Decoded d;
    if (fieldS.isEmpty()) {
        d.error = QStringLiteral("field \"s\" is empty");
        return d;
    }
    // Without the abort flag Qt would skip characters outside the alphabet. An unescaped "+",
    // which formField() turns into a blank, is therefore refused here.
    const auto base64 = QByteArray::fromBase64Encoding(
        fieldS, QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!base64) {
        d.error = QStringLiteral("field \"s\" is not Base64");
        return d;
    }
    QByteArray raw;
    if (!gunzip(*base64, &raw, &d.error))
        return d;
    QString text;
    if (!utf8(raw, &text)) {
        d.error = QStringLiteral("parameter text is not UTF-8");
        return d;
    }
    return decodeText(text);
}

GatewayEnvelope::Decoded GatewayEnvelope::decodeText(const QString &text)
{
    Decoded d;
    d.text = text;
    const QString marker = QStringLiteral("&sign=");
    // The last marker counts, because a raw "urls" value could hold the same text earlier on.
    const qsizetype at = text.lastIndexOf(marker);
    if (at < 0) {
        d.error = QStringLiteral("no \"sign\" pair");
        return d;
    }
    // Kept exactly as sent, since the signature covers these characters and not a text put
    // together again from the pairs.
    d.signedText = text.left(at);
    d.sign = text.mid(at + marker.size());

    // The client sorts its keys; "urls" goes in raw, so anything that
    // follows it out of sorted order came from inside its value.
    bool inUrlsTail = false;
    const QStringList pieces = d.signedText.split(QLatin1Char('&'));
    for (const QString &piece : pieces) {
        const qsizetype eq = piece.indexOf(QLatin1Char('='));
        const QString key = eq < 0 ? piece : piece.left(eq);
        const QString rawValue = eq < 0 ? QString() : piece.mid(eq + 1);
        if (key.isEmpty()) {
            d.error = QStringLiteral("empty key in the parameter text");
            return d;
        }
        if (key == QLatin1String("urls")) {
            inUrlsTail = true;
            d.pairs.insert(key, rawValue);
            continue;
        }
        // In "itype=5&urls=a&th=4&v=2", "th" sorts before "urls" and so stays raw, while "v" sorts
        // after it, ends the tail and is decoded as usual.
        if (inUrlsTail && key < QLatin1String("urls")) {
            d.pairs.insert(key, rawValue);
            continue;
        }
        inUrlsTail = false;
        QByteArray bytes;
        QString value;
        // "+" stays a plus sign here, as form decoding has already dealt with blanks.
        if (!percentDecode(rawValue.toUtf8(), false, &bytes) || !utf8(bytes, &value)) {
            d.error = QStringLiteral("badly escaped value of \"%1\"").arg(key);
            return d;
        }
        d.pairs.insert(key, value);
    }
    // Added after the loop, so it replaces a pair of the same key from the signed text. Repeated
    // keys in the loop likewise keep their last value.
    d.pairs.insert(QStringLiteral("sign"), d.sign);

    bool ok = false;
    const int itype = d.pairs.value(QStringLiteral("itype")).toInt(&ok);
    if (!d.pairs.contains(QStringLiteral("itype")) || !ok) {
        d.error = QStringLiteral("no numeric \"itype\" pair");
        return d;
    }
    d.itype = itype;
    return d;
}

QString GatewayEnvelope::signature(const QString &signedText, int itype, const QString &sessionKey)
{
    QByteArray input = signedText.toUtf8();
    // The key's bytes follow the text directly, with no separator.
    if (itype >= 300 && !sessionKey.isEmpty())
        input += sessionKey.toUtf8();
    return QString::fromLatin1(QCryptographicHash::hash(input, QCryptographicHash::Md5).toHex());
}

bool GatewayEnvelope::verify(const Decoded &decoded, const QString &sessionKey, QString *error)
{
    const QString expected = signature(decoded.signedText, decoded.itype, sessionKey);
    // The comparison is case-sensitive, so a digest in upper-case hex doesn't match.
    if (decoded.sign == expected)
        return true;
    *error = QStringLiteral("bad signature for request code %1%2")
                 .arg(decoded.itype)
                 .arg(decoded.itype >= 300 ? (sessionKey.isEmpty() ? QStringLiteral(" (no session key known)")
                                                                   : QStringLiteral(" (signed with the session key)"))
                                           : QString());
    return false;
}
