#include "PublicFixture.h"

#include "Profession/Public/PelmoURLFetchTool.h"

#include <QWebEnginePage>

namespace {

using LinkPreviewTest = PublicGatewayTest;

struct Answer {
    int calls = 0;
    bool ok = false;
    PelmoURLModelPtr record;
    PelmoURLFetchTool::Complete block()
    {
        return [this](bool success, const PelmoURLModelPtr &r) {
            ++calls;
            ok = success;
            record = r;
        };
    }
};

TEST(LinkRecordTest, AddressAndExport)
{
    const std::pair<const char *, const char *> cases[] = {
        {"www.example.com/a", "http://www.example.com/a"},
        {"HTTPS://a.example", "HTTPS://a.example"},
        {"see ftp://a.example here", "see ftp://a.example here"},
        {"mailto:x@example.com", "http://mailto:x@example.com"},
    };
    for (const auto &[in, out] : cases)
        EXPECT_EQ(PelmoURLFetchTool::isUrlLinkLegal(QString::fromUtf8(in)), QString::fromUtf8(out)) << in;

    PelmoURLModel record;
    record.initWithDictionary(QVariantMap{{"url", "https://a.example"}, {"title", "T"}, {"content", "C"}, {"rurl", "R"}});
    EXPECT_EQ(record.rurl, QStringLiteral("R"));
    EXPECT_EQ(record.toLinkDictionary(),
              (QVariantMap{{"url", "https://a.example"}, {"title", "T"}, {"content", "C"}}));
}

TEST_F(LinkPreviewTest, APageIsReadWithTheServersScript)
{
    PelmoURLFetchTool tool;
    tool.setSettleMs(100);
    Answer answer;
    const QString address = page(QStringLiteral("/web/news.html"));
    tool.fetch(address, answer.block());
    ASSERT_TRUE(waitUntil([&] { return answer.calls > 0; }, 20000));
    QTest::qWait(300);
    EXPECT_EQ(answer.calls, 1);
    ASSERT_TRUE(answer.ok);
    EXPECT_EQ(answer.record->url, address);
    EXPECT_EQ(answer.record->title, QStringLiteral("示例科技发布新版办公平台"));
    EXPECT_EQ(answer.record->content, QStringLiteral("新版平台支持扫码加入企业与在线预览文件。"));
    EXPECT_EQ(answer.record->image, page(QStringLiteral("/web/office.jpg")));
    const auto requests = gateway.requests();
    EXPECT_EQ(std::count_if(requests.begin(), requests.end(),
                            [](const GatewayRequest &r) { return r.path == QLatin1String("/phone/js/load.js"); }),
              1);
}

TEST_F(LinkPreviewTest, AnOversizedScriptIsNotRunAndOurOwnReadsThePage)
{
    QByteArray script = "var cTitle = 'taken from the oversized script';\n";
    script += "//" + QByteArray(70 * 1024, 'x') + "\n";
    gateway.addPage(QStringLiteral("/phone/js/load.js"), script, QStringLiteral("text/javascript"));
    PelmoURLFetchTool tool;
    tool.setSettleMs(50);
    Answer answer;
    tool.fetch(page(QStringLiteral("/web/news.html")), answer.block());
    ASSERT_TRUE(waitUntil([&] { return answer.calls > 0; }, 20000));
    ASSERT_TRUE(answer.ok);
    EXPECT_EQ(answer.record->title, QStringLiteral("示例科技发布新版办公平台"));
    EXPECT_EQ(answer.record->content, QStringLiteral("新版平台支持扫码加入企业与在线预览文件。"));
}

TEST_F(LinkPreviewTest, APageThatNeverLoadsEndsAtTheTimeOut)
{
    gateway.addFile(QStringLiteral("slow.html"), QByteArray(4096, ' '), QStringLiteral("text/html"));
    gateway.stallDownload(QStringLiteral("slow.html"), 10);
    PelmoURLFetchTool tool;
    tool.setTimeoutMs(500);
    Answer answer;
    tool.fetch(gateway.fileUrl(QStringLiteral("slow.html")), answer.block());
    ASSERT_TRUE(waitUntil([&] { return answer.calls > 0; }, 10000));
    EXPECT_FALSE(answer.ok);
    EXPECT_EQ(answer.record, nullptr);
    gateway.clearDownloadFault(QStringLiteral("slow.html"));
    QTest::qWait(300);
    EXPECT_EQ(answer.calls, 1);

    for (const QString &text : {QStringLiteral("http://127.0.0.1:1/none"), QStringLiteral("file:///etc/hostname http:"),
                                QStringLiteral("ftp://127.0.0.1/x")}) {
        Answer refused;
        tool.fetch(text, refused.block());
        ASSERT_TRUE(waitUntil([&] { return refused.calls > 0; }, 10000)) << qPrintable(text);
        EXPECT_FALSE(refused.ok);
    }
}

}  // namespace
