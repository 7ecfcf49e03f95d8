/*
 * Checks how a file key becomes an address through the fileUrl.do request. The converter splits
 * off a thumbnail suffix, refuses malformed keys before anything is sent, and moves addresses of
 * the configured image host to https. With a completion block it answers later, without one it
 * returns the address itself, and the tests cover both ways. The last tests use the converters
 * wired at start-up and the remembered download right, which decides whether a request is marked
 * as a preview. Fake gateway answers and the recorded requests show both sides of each look-up.
 */
#include "TransferFixture.h"

#include "Core/Network/PelmoFileURLConvert.h"
#include "Profession/FileTransfer/FileAuthManager.h"
#include "Profession/FileTransfer/PelmoFileUploadConfiguration.h"
#include "Image/QVRImageDownloader.h"
#include "Network/QVRDownloadFileModule.h"
#include "Network/QVRUploadFileModule.h"

#include <QTest>

#include <QJsonObject>

namespace {

// Counts the calls as well as keeping the last answer, because a completion must come exactly
// once, on failure too.
struct Lookup {
    int calls = 0;
    QUrl url;
    QVRJsonModelPtr file;
    PelmoFileURLConvert::Completion block()
    {
        // The block points back to this object, so a Lookup has to stay in scope until its answer
        // has come.
        return [this](const QUrl &u, const QVRJsonModelPtr &f) {
            ++calls;
            url = u;
            file = f;
        };
    }
};

}  // namespace

using FileURLConvertTest = TransferGatewayTest;

TEST_F(FileURLConvertTest, KeysResolveThroughTheFileAddressEndpoint)
{
    PelmoFileURLConvert convert{QString()};
    // A seeded avatar key, asynchronously: code 10000, signed with the session key.
    Lookup avatar;
    // True means that the look-up was started; the address itself comes through the block.
    EXPECT_TRUE(convert.converFileKeyToURL(QStringLiteral("zo/avatar/zhangwei.png"), avatar.block()));
    ASSERT_TRUE(waitUntil([&] { return avatar.calls > 0; }));
    EXPECT_EQ(avatar.calls, 1);
    EXPECT_EQ(avatar.url, QUrl(gateway.fileUrl(QStringLiteral("zo/avatar/zhangwei.png"), kMid)));
    ASSERT_TRUE(std::dynamic_pointer_cast<PelmoFileModel>(avatar.file));

    // With a thumbnail suffix, synchronously: code 0, signed without it; the
    // suffix reaches the server as its own field. Unsigned by the session,
    // it shows no member, so the seeded gateway gives it no address.
    const QUrl thumb = convert.converFileKeyToURL(QStringLiteral("zo/pictures/office.jpg&th=4"));
    EXPECT_TRUE(thumb.isEmpty()) << qPrintable(thumb.toString());

    const auto sent = requestsTo(QStringLiteral("fileUrl.do"));
    // The avatar look-up was awaited before the second one began, so sent[0] is the asynchronous
    // request and sent[1] the synchronous one.
    ASSERT_EQ(sent.size(), 2);
    EXPECT_TRUE(sent[0].accepted());
    EXPECT_EQ(sent[0].itype, 10000);
    EXPECT_TRUE(sent[1].accepted());
    EXPECT_EQ(sent[1].itype, 0);
    // The key zo/pictures/office.jpg&th=4 is split at the suffix: urls holds the part before it
    // and th holds 4.
    EXPECT_EQ(sent[1].value(QStringLiteral("urls")), QStringLiteral("zo/pictures/office.jpg"));
    EXPECT_EQ(sent[1].value(QStringLiteral("th")), QStringLiteral("4"));
}

TEST_F(FileURLConvertTest, KeysThatCouldCarryOtherFieldsAreNeverSent)
{
    PelmoFileURLConvert convert{QString()};
    // In turn: no key, a suffix without a key, a foreign field, a field after the suffix, a suffix
    // without a value and one that is not a plain number.
    for (const char *key : {"", "&th=4", "zo/a.jpg&mid=10002", "zo/a.jpg&th=4&x=1", "zo/a.jpg&th=", "zo/a&th=4x"}) {
        SCOPED_TRACE(key);
        Lookup lookup;
        // False does not mean that the block stays silent. It has already been called with an
        // empty address, so a caller must not report the failure a second time.
        EXPECT_FALSE(convert.converFileKeyToURL(QString::fromUtf8(key), lookup.block()));
        EXPECT_EQ(lookup.calls, 1);  // at once
        EXPECT_TRUE(lookup.url.isEmpty());
        EXPECT_TRUE(convert.converFileKeyToURL(QString::fromUtf8(key)).isEmpty());
    }
    EXPECT_TRUE(requestsTo(QStringLiteral("fileUrl.do")).isEmpty());
}

TEST_F(FileURLConvertTest, ImageHostAddressesMoveToHttpsAndMissingObjectsGiveNothing)
{
    // The answer depends on the key: none succeeds without an object, img gets an address on the
    // image host, and other gets one elsewhere.
    gateway.onFileUrl([](const GatewayRequest &r) {
        const QString key = r.value(QStringLiteral("urls"));
        if (key == QLatin1String("none"))
            return QJsonObject{{"ret", 0}};
        const QString host = key == QLatin1String("img") ? QStringLiteral("img.example.com")
                                                         : QStringLiteral("other.example.com");
        return QJsonObject{
            {"ret", 0},
            {"object", QJsonObject{{"url", QStringLiteral("http://%1/a.jpg?x=http://y").arg(host)}}}};
    });
    PelmoFileURLConvert convert{QStringLiteral("img.example.com")};
    EXPECT_EQ(convert.converFileKeyToURL(QStringLiteral("img")), QUrl(QStringLiteral("https://img.example.com/a.jpg?x=https://y")));
    EXPECT_EQ(convert.converFileKeyToURL(QStringLiteral("other")), QUrl(QStringLiteral("http://other.example.com/a.jpg?x=http://y")));
    EXPECT_TRUE(convert.converFileKeyToURL(QStringLiteral("none")).isEmpty());
    // No image host set: no rewrite.
    EXPECT_EQ(PelmoFileURLConvert(QString()).converFileKeyToURL(QStringLiteral("img")).scheme(), QStringLiteral("http"));

    // The same missing object with a block: the completion still comes, with an empty address and
    // a null file.
    Lookup none;
    convert.converFileKeyToURL(QStringLiteral("none"), none.block());
    ASSERT_TRUE(waitUntil([&] { return none.calls > 0; }));
    EXPECT_TRUE(none.url.isEmpty());
    EXPECT_FALSE(none.file);

    // Refused by the server: no address, one call.
    Lookup refused;
    gateway.onFileUrl([](const GatewayRequest &) { return QJsonObject{{"ret", -1}}; });
    convert.converFileKeyToURL(QStringLiteral("img"), refused.block());
    ASSERT_TRUE(waitUntil([&] { return refused.calls > 0; }));
    // The wait above ends at the first call, so a little more time is given for a wrong second one
    // to show.
    QTest::qWait(50);
    EXPECT_EQ(refused.calls, 1);
    EXPECT_TRUE(refused.url.isEmpty());
}

TEST_F(FileURLConvertTest, StartUpWiresTheConvertersAndTheUploadConfigurator)
{
    // Both shared modules resolve keys through the converter set at start-up.
    Lookup viaDownloads;
    const auto convertor = QVRDownloadFileModule::shareModule()->convertor();
    // The type is checked before the converter is used, so a missing one stops the test here and
    // not in the call below.
    ASSERT_TRUE(std::dynamic_pointer_cast<PelmoFileURLConvert>(convertor));
    convertor->converFileKeyToURL(QStringLiteral("zo/avatar/lina.png"), viaDownloads.block());
    ASSERT_TRUE(waitUntil([&] { return viaDownloads.calls > 0; }));
    EXPECT_EQ(viaDownloads.url, QUrl(gateway.fileUrl(QStringLiteral("zo/avatar/lina.png"), kMid)));
    EXPECT_TRUE(std::dynamic_pointer_cast<PelmoFileURLConvert>(QVRImageDownloader::shareDownLoader().convertor()));
    EXPECT_TRUE(std::dynamic_pointer_cast<PelmoFileUploadConfiguration>(QVRUploadFileModule::shareModule()->configure()));
    // Compares the address of the meta object, so it must be this very class and not a derived
    // one.
    EXPECT_EQ(QVRDownloadFileModule::shareModule()->fileClass(), &PelmoFileModel::staticMetaObject);
}

// A file the member fetches without his download right (remembered as such
// when the fetch starts) is looked up as one only to be looked at.
TEST_F(FileURLConvertTest, AFetchWithoutTheDownloadRightIsLookedUpAsAPreview)
{
    const auto convertor = QVRDownloadFileModule::shareModule()->convertor();
    ASSERT_TRUE(convertor);
    struct Case {
        const char *name;
        QString key;
        std::optional<bool> remembered;  // the download right the fetch started with
        bool preview;
    };
    // Each case has a key of its own, so the right stored for one can't decide another. The last
    // case matters because hasDownAuth answers false for an unknown pair too, yet a fetch without
    // a remembered right must not become a preview.
    const QList<Case> cases = {
        {"without the right", QStringLiteral("zo/docs/plan.pdf"), false, true},
        {"with the right", QStringLiteral("zo/docs/minutes.docx"), true, false},
        {"never remembered", QStringLiteral("zo/avatar/lina.png"), std::nullopt, false},
    };
    for (const Case &c : cases) {
        // The right has to be stored before the look-up starts, since the request is built from
        // it.
        if (c.remembered)
            FileAuthManager::setAuthFor(kMid, c.key, *c.remembered);
        Lookup lookup;
        convertor->converFileKeyToURL(c.key, lookup.block());
        ASSERT_TRUE(waitUntil([&] { return lookup.calls > 0; })) << c.name;
        // The recorded requests pile up over the cases, so the last one belongs to the current
        // case.
        const auto sent = requestsTo(QStringLiteral("fileUrl.do"));
        ASSERT_FALSE(sent.isEmpty());
        EXPECT_EQ(sent.last().value(QStringLiteral("urls")), c.key) << c.name;
        // Only the value 1 marks a preview; a request without the field counts as an ordinary one.
        EXPECT_EQ(sent.last().value(QStringLiteral("preview")) == QLatin1String("1"), c.preview) << c.name;
    }
}
