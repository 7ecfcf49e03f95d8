#include "EnvelopeBuilder.h"
#include "FakeGateway.h"
#include "HttpProbe.h"
#include "TestSupport.h"

#include <QHttpMultiPart>

#include <gtest/gtest.h>

using namespace EnvelopeBuilder;

namespace {

QByteArray pattern(int size)
{
    QByteArray data(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        data[i] = char((i * 7 + i / 251) & 0xff);
    return data;
}

class FileEndpointsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(gateway.start());
        gateway.setSessionKey(QStringLiteral("fk"));
    }

    QHttpMultiPart *uploadBody(const QByteArray &s, const QByteArray &file)
    {
        auto *multipart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
        QHttpPart text;
        text.setHeader(QNetworkRequest::ContentDispositionHeader, "form-data; name=\"s\"");
        text.setBody(s);
        multipart->append(text);
        QHttpPart part;
        part.setHeader(QNetworkRequest::ContentDispositionHeader,
                       "form-data; name=\"uploadFile\"; filename=\"photo.jpg\"");
        part.setHeader(QNetworkRequest::ContentTypeHeader, "image/jpeg");
        part.setBody(file);
        multipart->append(part);
        return multipart;
    }

    Pairs lookupPairs(int itype, const QString &urls)
    {
        return {{"itype", QString::number(itype)}, {"mCoId", "1"}, {"mid", "7"}, {"s", "2"},
                {"urls", urls}, {"version", "5.32"}};
    }

    FakeGateway gateway;
    HttpProbe http;
};

TEST_F(FileEndpointsTest, UploadIsRecordedPartByPartAndKeptAsAFile)
{
    const QByteArray file = pattern(70000);
    const Pairs pairs{{"fileType", "1"}, {"itype", "1201"}, {"mCoId", "1"}, {"mid", "7"}, {"s", "2"}, {"version", "5.32"}};
    const HttpResult reply =
        http.postMultipart(gateway.baseUrl() + "up/fileUpload.do", uploadBody(fieldS(sign(join(pairs), "fk")), file));

    ASSERT_EQ(reply.status, 200) << reply.body.toStdString();
    const QJsonObject object = reply.json().value("object").toObject();
    EXPECT_EQ(reply.json().value("ret").toInt(), 0);
    EXPECT_EQ(object.value("mime").toString(), QStringLiteral("image/jpeg"));
    EXPECT_EQ(object.value("name").toString(), QStringLiteral("photo.jpg"));
    EXPECT_EQ(object.value("type").toString(), QStringLiteral("1"));
    const QString key = object.value("url").toString();
    ASSERT_TRUE(gateway.hasFile(key));
    EXPECT_EQ(gateway.file(key), file);

    const auto recorded = gateway.requests(1201);
    ASSERT_EQ(recorded.size(), 1);
    const GatewayRequest &r = recorded.first();
    EXPECT_EQ(r.endpoint, QStringLiteral("fileUpload.do"));
    EXPECT_EQ(r.value("fileType"), QStringLiteral("1"));
    ASSERT_EQ(r.parts.size(), 2);
    EXPECT_EQ(r.parts[0].name, QStringLiteral("s"));
    EXPECT_EQ(r.parts[1].name, QStringLiteral("uploadFile"));
    EXPECT_EQ(r.parts[1].fileName, QStringLiteral("photo.jpg"));
    EXPECT_EQ(r.parts[1].contentType, QStringLiteral("image/jpeg"));
    EXPECT_EQ(r.parts[1].data, file);
}

TEST_F(FileEndpointsTest, UploadWithABadEnvelopeIsRefusedAndACustomHandlerAnswers)
{
    const Pairs pairs{{"itype", "1201"}, {"mid", "7"}, {"s", "2"}};
    HttpResult reply = http.postMultipart(gateway.baseUrl() + "fileUpload.do",
                                          uploadBody(fieldS(sign(join(pairs), "wrong key")), "x"));
    EXPECT_EQ(reply.status, 401);
    EXPECT_TRUE(reply.json().value("msg").toString().contains("signature"));

    // Without a file part the refusal is worded for the user, who may see it.
    auto *bare = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    QHttpPart text;
    text.setHeader(QNetworkRequest::ContentDispositionHeader, "form-data; name=\"s\"");
    text.setBody(fieldS(sign(join(pairs), "fk")));
    bare->append(text);
    reply = http.postMultipart(gateway.baseUrl() + "fileUpload.do", bare);
    EXPECT_LT(reply.json().value("ret").toInt(), 0);
    EXPECT_EQ(reply.json().value("msg").toString(), QStringLiteral("上传的内容里没有文件"));

    gateway.onUpload([](const GatewayRequest &) { return QJsonObject{{"ret", -5}, {"msg", "disk full"}}; });
    reply = http.postMultipart(gateway.baseUrl() + "fileUpload.do", uploadBody(fieldS(sign(join(pairs), "fk")), "x"));
    EXPECT_EQ(reply.json().value("ret").toInt(), -5);
}

TEST_F(FileEndpointsTest, FileKeyLookupKeepsUrlsRawAndSplitsTheThumbnailPair)
{
    gateway.addFile("keys/a b.png", pattern(1000), "image/png");
    const HttpResult reply =
        http.post(gateway.baseUrl() + "fileUrl.do", body(lookupPairs(10000, "keys/a b.png&th=4"), "fk"));
    ASSERT_EQ(reply.status, 200) << reply.body.toStdString();
    const QString url = reply.json().value("object").toObject().value("url").toString();
    EXPECT_EQ(url, gateway.fileUrl("keys/a b.png") + "&th=4");
    EXPECT_TRUE(url.contains("keys/a%20b.png"));

    const auto r = gateway.lastRequest(10000);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->endpoint, QStringLiteral("fileUrl.do"));
    EXPECT_EQ(r->value("urls"), QStringLiteral("keys/a b.png"));
    EXPECT_EQ(r->value("th"), QStringLiteral("4"));
    EXPECT_EQ(r->value("version"), QStringLiteral("5.32"));

    // The thumbnail address serves the same bytes.
    const HttpResult file = http.get(url);
    EXPECT_EQ(file.status, 200);
    EXPECT_EQ(file.body, pattern(1000));

    // Unknown keys fail; the synchronous lookup (code 0) is signed without the key.
    const HttpResult missing = http.post(gateway.baseUrl() + "fileUrl.do", body(lookupPairs(0, "nope")));
    EXPECT_EQ(missing.status, 200);
    EXPECT_EQ(missing.json().value("ret").toInt(), -1);
}

TEST_F(FileEndpointsTest, DownloadHonoursRangesAndFaults)
{
    const QByteArray data = pattern(100000);
    gateway.addFile("big.bin", data);

    const HttpResult whole = http.get(gateway.fileUrl("big.bin"));
    EXPECT_EQ(whole.status, 200);
    EXPECT_EQ(whole.body, data);

    const HttpResult part = http.get(gateway.fileUrl("big.bin"), "bytes=1000-1999");
    EXPECT_EQ(part.status, 206);
    EXPECT_EQ(part.body, data.mid(1000, 1000));
    EXPECT_EQ(part.headers.value("content-range"), QByteArray("bytes 1000-1999/100000"));

    const HttpResult tail = http.get(gateway.fileUrl("big.bin"), "bytes=99000-");
    EXPECT_EQ(tail.status, 206);
    EXPECT_EQ(tail.body, data.mid(99000));
    const auto recorded = gateway.requests(-1);
    ASSERT_FALSE(recorded.isEmpty());
    EXPECT_EQ(recorded.last().endpoint, QStringLiteral("files"));
    EXPECT_EQ(recorded.last().headers.value("range"), QStringLiteral("bytes=99000-"));

    EXPECT_EQ(http.get(gateway.fileUrl("none.bin")).status, 404);

    gateway.failDownload("big.bin", 503);
    EXPECT_EQ(http.get(gateway.fileUrl("big.bin")).status, 503);
    gateway.clearDownloadFault("big.bin");
    EXPECT_EQ(http.get(gateway.fileUrl("big.bin")).status, 200);
}

TEST_F(FileEndpointsTest, StalledDownloadHoldsThenGoesOnWhenReleased)
{
    const QByteArray data = pattern(200000);
    gateway.addFile("slow.bin", data);
    gateway.stallDownload("slow.bin", 5000);

    QNetworkReply *reply = http.startGet(gateway.fileUrl("slow.bin"), 120000);
    // (downloadProgress is throttled by Qt; the buffered bytes are not.)
    ASSERT_TRUE(waitUntil([&] { return reply->bytesAvailable() >= 5000; }, 30000));
    EXPECT_FALSE(reply->isFinished());
    EXPECT_EQ(reply->bytesAvailable(), 5000);

    gateway.clearDownloadFault("slow.bin");
    ASSERT_TRUE(waitUntil([&] { return reply->isFinished(); }, 60000));
    const HttpResult result = HttpProbe::collect(reply);
    EXPECT_EQ(result.error, QNetworkReply::NoError);
    EXPECT_EQ(result.body, data);
    reply->deleteLater();
}

TEST_F(FileEndpointsTest, StopCutsAStalledDownload)
{
    gateway.addFile("held.bin", pattern(50000));
    gateway.stallDownload("held.bin", 0);
    QNetworkReply *reply = http.startGet(gateway.fileUrl("held.bin"), 120000);
    ASSERT_TRUE(waitUntil([&] { return gateway.requestCount() == 1; }, 30000));
    gateway.stop();
    ASSERT_TRUE(waitUntil([&] { return reply->isFinished(); }, 30000));
    // Qt may report a body cut short of its Content-Length as success, so
    // the cut shows in the bytes, not always in error().
    EXPECT_LT(reply->isOpen() ? reply->bytesAvailable() : 0, 50000);
    reply->deleteLater();
}

} // namespace
