// The fake gateway's envelope decoder: fed raw bytes it must refuse cleanly;
// fed what the client's encoder makes of pairs built from the input, it must
// give back every pair and accept the signature.

#include "FuzzSupport.h"

#include "Core/Network/PelmoRequestEnvelope.h"

#include "GatewayEnvelope.h"

#include <QVariantMap>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzzInitialiseApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray rest(reinterpret_cast<const char *>(data) + 1, qsizetype(size - 1));
    if (data[0] & 1) {
        GatewayEnvelope::decode(rest);
        return 0;
    }
    // Pairs: the input cut at zero bytes into key and value in turn; keys
    // are letters, values any text.
    const qint64 itype = 100 + data[0] % 400;
    QVariantMap pairs{{QStringLiteral("itype"), itype}, {QStringLiteral("mid"), QStringLiteral("1")}};
    const QList<QByteArray> parts = rest.split('\0');
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString key;
        for (const char c : parts[i])
            key += QChar(u'a' + (uchar(c) % 26));
        if (key.isEmpty() || key == QLatin1String("urls") || key == QLatin1String("sign"))
            continue;
        pairs.insert(key, QString::fromUtf8(parts[i + 1]));
    }
    const QString sessionKey = QStringLiteral("k3y");
    const auto text = PelmoRequestEnvelope::signedText(itype, pairs, sessionKey);
    fuzzCheck(text.has_value(), "pairs with a member give a text");
    const GatewayEnvelope::Decoded decoded = GatewayEnvelope::decode(PelmoRequestEnvelope::encodeBody(*text));
    fuzzCheck(decoded.ok(), "the gateway reads what the client wrote");
    QString error;
    fuzzCheck(GatewayEnvelope::verify(decoded, sessionKey, &error), "the signature holds");
    for (auto it = pairs.cbegin(); it != pairs.cend(); ++it)
        fuzzCheck(decoded.pairs.value(it.key()) == PelmoRequestEnvelope::valueText(it.value()),
                  "every pair comes back unchanged");
    return 0;
}
