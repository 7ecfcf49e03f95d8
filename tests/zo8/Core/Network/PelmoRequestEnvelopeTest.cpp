#include "Core/Network/PelmoRequestEnvelope.h"
#include "Core/Network/ServiceParam.h"

#include "../Hub/FakeMainModule.h"
#include "GatewayEnvelope.h"

#include <gtest/gtest.h>

#include <thread>
#include <zlib.h>

namespace {

const QString kSortedExample =
    QStringLiteral("itype=356&mCoId=20002&mid=10001&name=a%20b%2Fc&s=2&version=5.32");

QVariantMap pairsOf(std::initializer_list<std::pair<const char *, QVariant>> pairs)
{
    QVariantMap map;
    for (const auto &[k, v] : pairs)
        map.insert(QLatin1String(k), v);
    return map;
}

// gzip from a stream made for this text alone.
QByteArray freshGzip(const QByteArray &data)
{
    z_stream stream{};
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return {};
    QByteArray out(static_cast<qsizetype>(deflateBound(&stream, static_cast<uLong>(data.size()))), Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const bool done = deflate(&stream, Z_FINISH) == Z_STREAM_END;
    out.resize(static_cast<qsizetype>(stream.total_out));
    deflateEnd(&stream);
    return done ? out : QByteArray();
}

}  // namespace

TEST(PelmoRequestEnvelope, WorkedExampleSortsEscapesAndSignsWithSessionKey)
{
    FakeMainModule hub;
    hub.login(QStringLiteral("10001"), QStringLiteral("20002"), QStringLiteral("sessKEY1"));
    ServiceParam p(356, QStringLiteral("20002"));
    p.put(QStringLiteral("name"), QStringLiteral("a b/c"));

    const auto text = PelmoRequestEnvelope::parameterText(356, p.getParams());
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(*text, kSortedExample);

    const auto signedText = PelmoRequestEnvelope::signedText(356, p.getParams(), hub.key());
    ASSERT_TRUE(signedText.has_value());
    // md5 of the text followed by "sessKEY1", worked out independently.
    EXPECT_EQ(*signedText, kSortedExample + QStringLiteral("&sign=5d9e0ed4341f77bfd491c7b705d670a8"));
    EXPECT_FALSE(signedText->contains(QStringLiteral("sessKEY1")));
}

TEST(PelmoRequestEnvelope, SignatureUsesTheKeyOnlyFromCode300WhenThereIsOne)
{
    const QString key = QStringLiteral("sessKEY1");
    const QString alone = QStringLiteral("a6967e92652789b7988d8029d2a97fb7");  // md5 of the text
    const QString keyed = QStringLiteral("5d9e0ed4341f77bfd491c7b705d670a8");  // md5 of text + key
    EXPECT_EQ(PelmoRequestEnvelope::signature(299, kSortedExample, key), alone);
    EXPECT_EQ(PelmoRequestEnvelope::signature(300, kSortedExample, key), keyed);
    EXPECT_EQ(PelmoRequestEnvelope::signature(300, kSortedExample, QString()), alone);
    EXPECT_EQ(PelmoRequestEnvelope::signature(300, kSortedExample, QStringLiteral(" ")), alone);
    EXPECT_EQ(PelmoRequestEnvelope::signature(300, kSortedExample, QStringLiteral("(null)")), alone);
}

TEST(PelmoRequestEnvelope, ValuesAreEscapedDownToTheUnreservedCharacters)
{
    struct Case {
        QString value;
        QString escaped;
    };
    const Case cases[] = {
        {QStringLiteral("a b"), QStringLiteral("a%20b")},
        {QStringLiteral("1+1"), QStringLiteral("1%2B1")},
        {QStringLiteral("x/y"), QStringLiteral("x%2Fy")},
        {QStringLiteral("50%"), QStringLiteral("50%25")},
        {QStringLiteral("a~b-c.d_e"), QStringLiteral("a~b-c.d_e")},
        {QStringLiteral("中"), QStringLiteral("%E4%B8%AD")},
        {QStringLiteral("!*'();:@&=+$,/?#[]"),
         QStringLiteral("%21%2A%27%28%29%3B%3A%40%26%3D%2B%24%2C%2F%3F%23%5B%5D")},
        {QStringLiteral("\n\""), QStringLiteral("%0A%22")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PelmoRequestEnvelope::percentEscape(c.value), c.escaped) << qPrintable(c.value);
}

TEST(PelmoRequestEnvelope, KeysSortByCharacterCodeAndSignComesLast)
{
    const QVariantMap pairs = pairsOf({{"size", 20}, {"s", "2"}, {"mid", "1"}, {"mCoId", "2"},
                                       {"version", "5.32"}, {"itype", 400}, {"Zed", "z"}});
    const auto text = PelmoRequestEnvelope::signedText(400, pairs, QString());
    ASSERT_TRUE(text.has_value());
    EXPECT_TRUE(text->startsWith(
        QStringLiteral("Zed=z&itype=400&mCoId=2&mid=1&s=2&size=20&version=5.32&sign=")))
        << qPrintable(*text);
}

TEST(PelmoRequestEnvelope, UrlsGoUnescapedAndCarryTheirSizePair)
{
    const QVariantMap pairs = pairsOf({{"itype", 10000}, {"urls", "http://h/f/a.png&th=4"},
                                       {"other", "http://h/f/a.png&th=4"}, {"mid", "7"}});
    const auto text = PelmoRequestEnvelope::parameterText(10000, pairs);
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(*text, QStringLiteral("itype=10000&mid=7&other=http%3A%2F%2Fh%2Ff%2Fa.png%26th%3D4"
                                    "&urls=http://h/f/a.png&th=4"));
}

TEST(PelmoRequestEnvelope, NobodyLoggedInStopsOnlyMemberRequests)
{
    const QVariantMap pairs = pairsOf({{"mid", "0"}, {"itype", 0}});
    EXPECT_FALSE(PelmoRequestEnvelope::signedText(300, pairs, QString()).has_value());
    EXPECT_FALSE(PelmoRequestEnvelope::signedText(5000, pairs, QStringLiteral("k")).has_value());
    const auto below = PelmoRequestEnvelope::signedText(299, pairs, QStringLiteral("k"));
    ASSERT_TRUE(below.has_value());
    EXPECT_TRUE(below->contains(QStringLiteral("mid=0")));
    // A member id that merely contains a zero is a member.
    EXPECT_TRUE(PelmoRequestEnvelope::signedText(300, pairsOf({{"mid", "10"}}), QString()).has_value());
}

TEST(PelmoRequestEnvelope, ValueTexts)
{
    EXPECT_EQ(PelmoRequestEnvelope::valueText(true), QStringLiteral("1"));
    EXPECT_EQ(PelmoRequestEnvelope::valueText(false), QStringLiteral("0"));
    EXPECT_EQ(PelmoRequestEnvelope::valueText(qint64(9007199254740993LL)), QStringLiteral("9007199254740993"));
    EXPECT_EQ(PelmoRequestEnvelope::valueText(-5), QStringLiteral("-5"));
    EXPECT_EQ(PelmoRequestEnvelope::valueText(2.5), QStringLiteral("2.5"));
    EXPECT_EQ(PelmoRequestEnvelope::valueText(QStringLiteral("x y")), QStringLiteral("x y"));
}

TEST(PelmoRequestEnvelope, BodyIsBase64OfASingleGzipStreamThatRestoresTheText)
{
    QString text = kSortedExample + QStringLiteral("&note=") + QString(3000, QChar(0x4E2D))
        + QStringLiteral("&sign=5d9e0ed4341f77bfd491c7b705d670a8");
    const QByteArray body = PelmoRequestEnvelope::encodeBody(text);
    ASSERT_FALSE(body.isEmpty());
    EXPECT_FALSE(body.contains('\n'));
    const QByteArray gz = QByteArray::fromBase64(body, QByteArray::AbortOnBase64DecodingErrors);
    ASSERT_GE(gz.size(), 18);
    EXPECT_EQ(static_cast<unsigned char>(gz[0]), 0x1f);
    EXPECT_EQ(static_cast<unsigned char>(gz[1]), 0x8b);
    EXPECT_EQ(gz[2], 8);  // deflate
    QByteArray restored;
    QString error;
    ASSERT_TRUE(GatewayEnvelope::gunzip(gz, &restored, &error)) << qPrintable(error);
    EXPECT_EQ(QString::fromUtf8(restored), text);
    // An empty text is still a whole stream.
    ASSERT_TRUE(GatewayEnvelope::gunzip(PelmoRequestEnvelope::gzip(QByteArray()), &restored, &error));
    EXPECT_TRUE(restored.isEmpty());
}

TEST(PelmoRequestEnvelope, ReusedStreamWritesTheBytesOfAFreshOne)
{
    QByteArray noisy(200000, Qt::Uninitialized);
    for (qsizetype i = 0; i < noisy.size(); ++i)
        noisy[i] = char((i * 7919) ^ (i >> 5));
    const QList<QByteArray> texts = {kSortedExample.toUtf8(), QByteArray(), noisy, QString(3000, QChar(0x4E2D)).toUtf8(),
                                     kSortedExample.toUtf8()};
    QList<QByteArray> expected;
    for (const QByteArray &text : texts)
        expected << freshGzip(text);
    // Twice in a row on this thread, then on another: every envelope starts
    // from a clean stream whatever came before it.
    for (int round = 0; round < 2; ++round) {
        for (qsizetype i = 0; i < texts.size(); ++i)
            EXPECT_EQ(PelmoRequestEnvelope::gzip(texts[i]), expected[i]) << "round " << round << " text " << i;
    }
    QList<QByteArray> other;
    std::thread([&] {
        for (const QByteArray &text : texts)
            other << PelmoRequestEnvelope::gzip(text);
    }).join();
    EXPECT_EQ(other, expected);
}

TEST(PelmoRequestEnvelope, LoginRequestsTimeOutSooner)
{
    EXPECT_EQ(PelmoRequestEnvelope::timeoutSeconds(202), 50);
    EXPECT_EQ(PelmoRequestEnvelope::timeoutSeconds(203), 50);
    EXPECT_EQ(PelmoRequestEnvelope::timeoutSeconds(201), 60);
    EXPECT_EQ(PelmoRequestEnvelope::timeoutSeconds(356), 60);
}
