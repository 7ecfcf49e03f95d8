// The local card reader: cards that carry a vCard or MECARD QR code give
// the recognition result; any other photo gives none, on the main thread.

#include "services/CardRecognitionClient.h"
#include "services/LocalCardRecognitionClient.h"

#include <QBuffer>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>

#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

namespace {

// JPEG loses detail, so the reader gets blurred module edges as it would from a real photo, not a
// perfect bitmap.
QByteArray jpegOf(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 90);
    return bytes;
}

// A card photo: white paper with the QR code of `text` in a corner.
QByteArray cardWithCode(const QString &text)
{
    ZXing::MultiFormatWriter writer(ZXing::BarcodeFormat::QRCode);
    // The card texts hold Chinese characters, so the code is written as UTF-8. The margin is a
    // quiet edge around the code that helps a reader find it.
    writer.setEncoding(ZXing::CharacterSet::UTF8).setMargin(2);
    const ZXing::BitMatrix matrix = writer.encode(text.toStdWString(), 240, 240);
    // The code is asked for at 240 by 240 and drawn from (340, 60), so it ends at (580, 300) and
    // stays inside the card. Larger codes would need a larger image.
    QImage card(600, 360, QImage::Format_RGB32);
    card.fill(Qt::white);
    for (int y = 0; y < matrix.height(); ++y)
        for (int x = 0; x < matrix.width(); ++x)
            if (matrix.get(x, y))
                card.setPixel(340 + x, 60 + y, qRgb(0, 0, 0));
    return jpegOf(card);
}

// Each field of the result is an array, and the tests look at its first entry. A missing key gives
// an empty string, so the comparison fails without a crash.
QString first(const QJsonObject &result, const char *key)
{
    return result.value(QLatin1String(key)).toArray().first().toString();
}

TEST(LocalCardRecognitionTest, CardTextsBecomeTheResultFields)
{
    // The phone's TYPE decides its field: CELL goes to "mobile", WORK to "tel" and FAX to "fax".
    // The parts of ORG and ADR are joined with a blank and empty parts are dropped, so
    // ";;滨江路10号;杭州市;;;" reads "滨江路10号 杭州市".
    const QJsonObject vcard = LocalCardRecognitionClient::resultFromCardText(QStringLiteral(
        "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:陈晓明\r\nORG:杭州星辰科技有限公司;销售部\r\nTITLE:销售经理\r\n"
        "TEL;TYPE=CELL:13900000001\r\nTEL;TYPE=WORK:0571-88880000\r\nTEL;TYPE=FAX:0571-88880001\r\n"
        "EMAIL:chen@example.com\r\nADR;TYPE=WORK:;;滨江路10号;杭州市;;;\r\nURL:https://example.com\r\nEND:VCARD"));
    EXPECT_EQ(vcard.value("code").toString(), QStringLiteral("0"));
    const struct {
        const char *key;
        const char *value;
    } expected[] = {{"name", "陈晓明"},          {"comp", "杭州星辰科技有限公司 销售部"},
                    {"title", "销售经理"},        {"mobile", "13900000001"},
                    {"tel", "0571-88880000"},    {"fax", "0571-88880001"},
                    {"email", "chen@example.com"}, {"addr", "滨江路10号 杭州市"},
                    {"web", "https://example.com"}};
    for (const auto &e : expected)
        EXPECT_EQ(first(vcard, e.key), QString::fromUtf8(e.value)) << e.key;

    const QJsonObject mecard = LocalCardRecognitionClient::resultFromCardText(
        QStringLiteral("MECARD:N:李,丽;TEL:13900000002;EMAIL:li@example.com;ORG:上海汇通贸易;;"));
    // The comma parts family and given name, and the two are joined without a blank. The number
    // has no type here and still lands in "mobile".
    EXPECT_EQ(first(mecard, "name"), QStringLiteral("李丽"));
    EXPECT_EQ(first(mecard, "mobile"), QStringLiteral("13900000002"));
    EXPECT_EQ(first(mecard, "comp"), QStringLiteral("上海汇通贸易"));

    // A plain link, an empty text and a vCard without content all give an empty object, without
    // even a "code".
    for (const char *other : {"https://example.com", "", "BEGIN:VCARD\nEND:VCARD"})
        EXPECT_TRUE(LocalCardRecognitionClient::resultFromCardText(QString::fromUtf8(other)).isEmpty()) << other;
}

TEST(LocalCardRecognitionTest, APhotoIsReadOffTheMainThreadAndAnsweredOnIt)
{
    LocalCardRecognitionClient client;
    // A failed reading answers with a null string, so the start value must be something else to
    // show whether an answer has come.
    QString answer = QStringLiteral("unset");
    QThread *answeredOn = nullptr;
    client.recognize(cardWithCode(QStringLiteral("BEGIN:VCARD\nFN:王磊\nORG:嘉禾建设\nEND:VCARD")),
                     QStringLiteral("chns"), QString(), [&](const QString &result) {
                         answer = result;
                         answeredOn = QThread::currentThread();
                     });
    // Still unset right after the call: the answer never arrives inside recognize itself.
    EXPECT_EQ(answer, QStringLiteral("unset"));
    // The wait runs the event loop, which an answer sent to this thread needs in order to arrive.
    // The lambda holds references to locals, so the test has to stay here until it has run.
    ASSERT_TRUE(QTest::qWaitFor([&] { return answeredOn != nullptr; }, 10000));
    EXPECT_EQ(answeredOn, QThread::currentThread());
    const QJsonObject result = QJsonDocument::fromJson(answer.toUtf8()).object();
    EXPECT_EQ(result.value("code").toString(), QStringLiteral("0"));
    EXPECT_EQ(first(result, "name"), QStringLiteral("王磊"));
    EXPECT_EQ(first(result, "comp"), QStringLiteral("嘉禾建设"));

    // A photo without a card code, and bytes that are no picture: no result.
    QImage plain(300, 200, QImage::Format_RGB32);
    plain.fill(Qt::gray);
    // The first picture decodes but holds no code; the second cannot be decoded at all. Both must
    // still answer.
    for (const QByteArray &bytes : {jpegOf(plain), QByteArray("not a picture")}) {
        // Without this reset the null from the round before would end the wait at once.
        answer = QStringLiteral("unset");
        client.recognize(bytes, QStringLiteral("chns"), QString(), [&](const QString &result) { answer = result; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return answer != QStringLiteral("unset"); }, 10000));
        EXPECT_TRUE(answer.isNull());
    }
}

}  // namespace
