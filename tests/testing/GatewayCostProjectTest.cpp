// Cost-consulting projects of the fake gateway: what an entry and an
// attached file carry, as the project feeds list them.

#include "EnvelopeBuilder.h"
#include "FakeGateway.h"
#include "GatewayCostProject.h"
#include "GatewayLogin.h"
#include "GatewayMessages.h"
#include "HttpProbe.h"
#include "TestSupport.h"

#include <QJsonArray>
#include <gtest/gtest.h>

using namespace EnvelopeBuilder;

namespace {

// Posts project entries and file attachments to the fake gateway and checks the picture and size
// details they keep. SetUp() builds the message handler before the project handler, which takes
// it, and registers one uploaded file that the requests name by its path. Entries are read back
// from the handler object, attachments through a further request.
const QString kBinjiang = QStringLiteral("9000000001");

class GatewayCostProjectTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(gateway.loadWorld(testingFile(QStringLiteral("world.json")), &error)) << error.toStdString();
        ASSERT_TRUE(gateway.start());
        messages = std::make_unique<GatewayMessages>(gateway);
        messages->install();
        costs = std::make_unique<GatewayCostProject>(gateway, *messages);
        costs->install();
        // The listing gives sizes in units of 1024 bytes with two decimals, so this file appears
        // as 2048 / 1024 = "2.00" below.
        gateway.addFile(QStringLiteral("uploads/site.jpg"), QByteArray(2048, 'x'));
    }
    void TearDown() override { gateway.stop(); }

    QJsonObject call(int itype, const Pairs &extra)
    {
        Pairs pairs{{"itype", QString::number(itype)}, {"mCoId", "20001"}, {"mid", "10001"}, {"s", "2"}, {"version", "5.32"}};
        pairs += extra;
        return http.post(gateway.baseUrl() + "gateWay.do", body(pairs, loggedInKey(gateway, "10001"))).json();
    }

    FakeGateway gateway;
    HttpProbe http;
    std::unique_ptr<GatewayMessages> messages;
    std::unique_ptr<GatewayCostProject> costs;
};

}  // namespace

TEST_F(GatewayCostProjectTest, AnEntrysPictureAndAnAttachedFilesSizeAreKept)
{
    // An entry of a picture alone, and one of text with it.
    for (const char *content : {"", "现场照片"}) {
        // Empty text is accepted here because a file comes with it.
        ASSERT_EQ(call(1015, {{"pjId", kBinjiang}, {"content", content}, {"fiIds", "uploads/site.jpg"}}).value("ret").toInt(), 0)
            << content;
        // New entries are added at the end, so last() is the one this pass has just made.
        const QJsonArray files = costs->progressOf(kBinjiang).last().value("files").toArray();
        ASSERT_EQ(files.size(), 1) << content;
        EXPECT_EQ(files.first().toObject().value("url").toString(), QStringLiteral("uploads/site.jpg"));
        EXPECT_EQ(files.first().toObject().value("type").toString(), QStringLiteral("1")) << "a picture";
    }
    // Text does not make up for a missing file: a path that was not uploaded refuses the whole
    // entry.
    EXPECT_LT(call(1015, {{"pjId", kBinjiang}, {"content", "x"}, {"fiIds", "uploads/none.jpg"}}).value("ret").toInt(), 0);

    ASSERT_EQ(call(1007, {{"pjId", kBinjiang}, {"fiIds", "uploads/site.jpg"}}).value("ret").toInt(), 0);
    const QJsonArray listed = call(1005, {{"pjId", kBinjiang}, {"size", "50"}}).value("list").toArray();
    ASSERT_FALSE(listed.isEmpty());
    EXPECT_EQ(listed.first().toObject().value("fileSize").toString(), QStringLiteral("2.00"));
}
