/*
 * Checks how a gateway request is unpacked, signed and unzipped, by calling GatewayEnvelope
 * directly with no gateway running. One test goes the whole way from a signed, packed field to
 * decoded pairs and a verified signature. The others start from plain text or bytes and take one
 * step each, with EnvelopeBuilder supplying the packed input and the expected digests.
 */
#include "EnvelopeBuilder.h"
#include "GatewayEnvelope.h"

#include <gtest/gtest.h>

namespace {

TEST(GatewayEnvelope, DecodesTheSortedTextOfAWorkedExample)
{
    const QString text = QStringLiteral("itype=356&mCoId=20002&mid=10001&name=a%20b%2Fc&s=2&version=5.32");
    const auto d = GatewayEnvelope::decode(EnvelopeBuilder::fieldS(EnvelopeBuilder::sign(text, "key")));
    ASSERT_TRUE(d.ok()) << d.error.toStdString();
    EXPECT_EQ(d.itype, 356);
    // The signed text keeps its escapes while the pairs are decoded: "a%20b%2Fc" stays as sent
    // here but reads "a b/c" in the pairs. The signature is computed over the escaped form.
    EXPECT_EQ(d.signedText, text);
    EXPECT_EQ(d.pairs.value("name"), QStringLiteral("a b/c"));
    EXPECT_EQ(d.pairs.value("mCoId"), QStringLiteral("20002"));
    QString error;
    EXPECT_TRUE(GatewayEnvelope::verify(d, "key", &error));
    EXPECT_FALSE(GatewayEnvelope::verify(d, "", &error));
}

TEST(GatewayEnvelope, UrlsValueAndThePairsItCarriesStayRaw)
{
    // Only the first "=" splits a pair, so "urls" keeps "?x=1", and the next "&" ends it. Its
    // escapes stay, while a later "5%2E32" is still decoded. A plus sign is not turned into a
    // space.
    struct Case {
        QString text;
        QMap<QString, QString> expected;
    } cases[] = {
        {"itype=10000&mid=1&s=2&urls=http://h/a%2Fb?x=1&th=4&version=5.32",
         {{"urls", "http://h/a%2Fb?x=1"}, {"th", "4"}, {"version", "5.32"}, {"s", "2"}}},
        {"itype=0&urls=k%20y&version=5%2E32", {{"urls", "k%20y"}, {"version", "5.32"}}},
        {"itype=1&name=%E4%B8%AD%E6%96%87&note=%25&zz=a+b", {{"name", "中文"}, {"note", "%"}, {"zz", "a+b"}}},
        {"itype=1&empty=&flag", {{"empty", ""}, {"flag", ""}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // "x" is no real digest, yet decoding succeeds: it only separates the signature, and
        // verify() is the step that judges it.
        const auto d = GatewayEnvelope::decodeText(c.text + "&sign=x");
        ASSERT_TRUE(d.ok()) << d.error.toStdString();
        for (auto it = c.expected.begin(); it != c.expected.end(); ++it)
            EXPECT_EQ(d.pairs.value(it.key()), it.value()) << it.key().toStdString();
        EXPECT_EQ(d.sign, QStringLiteral("x"));
    }
}

TEST(GatewayEnvelope, MalformedTextsAreRefused)
{
    const QStringList texts{
        "itype=1&name=%G1&sign=x",     // not hex
        "itype=1&name=ab%4&sign=x",    // cut escape
        "itype=1&name=%FF&sign=x",     // escape that is not UTF-8
        "itype=abc&sign=x",            // request code not a number
        "mid=1&sign=x",                // no request code
        "itype=1&mid=1",               // no signature
        "itype=1&&mid=1&sign=x",       // empty key
    };
    for (const QString &text : texts) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_FALSE(GatewayEnvelope::decodeText(text).ok());
    }
}

TEST(GatewayEnvelope, SignatureRuleFollowsTheRequestCode)
{
    // The code passed as an argument decides, not the itype in the text. From 300 on the key is
    // appended without a separator, so the digest covers "itype=1&s=2k".
    const QString t = QStringLiteral("itype=1&s=2");
    EXPECT_EQ(GatewayEnvelope::signature(t, 299, "k"), EnvelopeBuilder::md5(t.toUtf8()));
    EXPECT_EQ(GatewayEnvelope::signature(t, 300, "k"), EnvelopeBuilder::md5((t + "k").toUtf8()));
    EXPECT_EQ(GatewayEnvelope::signature(t, 300, ""), EnvelopeBuilder::md5(t.toUtf8()));
}

TEST(GatewayEnvelope, GunzipRefusesWhatIsNotOneWholeStream)
{
    const QByteArray gz = EnvelopeBuilder::gzip("hello");
    QByteArray out;
    QString error;
    EXPECT_TRUE(GatewayEnvelope::gunzip(gz, &out, &error));
    EXPECT_EQ(out, QByteArray("hello"));
    // In turn: no input, a stream cut after ten bytes, a whole stream with one byte too many, and
    // bytes that were never zipped.
    for (const QByteArray &bad : {QByteArray(), gz.left(10), gz + "x", QByteArray("hello")}) {
        EXPECT_FALSE(GatewayEnvelope::gunzip(bad, &out, &error));
        EXPECT_FALSE(error.isEmpty());
    }
}

} // namespace
