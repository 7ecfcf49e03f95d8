// Sessions of the seeded gateway as a real server keeps them: a random key
// per login, nothing done for a member without his current key, logout ends
// it, a login elsewhere replaces it (-19); and files only for a member with
// a session and the right to them. Asked from outside as the client asks.

#include "EnvelopeBuilder.h"
#include "FakeGateway.h"
#include "GatewayAccount.h"
#include "GatewayFileSystem.h"
#include "GatewayFiles.h"
#include "GatewayLogin.h"
#include "GatewayMessages.h"
#include "GatewayOutbox.h"
#include "GatewayTasks.h"
#include "GatewayWorld.h"
#include "HttpProbe.h"
#include "SourceTree.h"
#include "TestSupport.h"

#include <QHttpMultiPart>
#include <QJsonArray>

#include <gtest/gtest.h>

using namespace EnvelopeBuilder;

namespace {

const QString kSessionsZhang = QStringLiteral("10001");
const QString kSessionsLina = QStringLiteral("10002");
const QString kSessionsWang = QStringLiteral("10003");

// The seeded gateway with what the rows ask: profile, inbox, tasks, folders.
struct SessionWorld {
    SessionWorld()
    {
        ok = gateway.loadWorld(testingFile(QStringLiteral("world.json"))) && gateway.start();
        account = std::make_unique<GatewayAccount>(gateway);
        account->install();
        messages = std::make_unique<GatewayMessages>(gateway);
        messages->install();
        tasks = std::make_unique<GatewayTasks>(gateway, *messages);
        tasks->install();
        outbox = std::make_unique<GatewayOutbox>(gateway);
        outbox->install();
        files = std::make_unique<GatewayFiles>(gateway, *outbox);
        files->install();
        fileSystem = std::make_unique<GatewayFileSystem>(gateway);
        fileSystem->useMessages(*messages);
        fileSystem->install();
    }
    ~SessionWorld() { gateway.stop(); }

    static Pairs pairs(int itype, const QString &mid, const Pairs &extra = {})
    {
        Pairs out{{"itype", QString::number(itype)}, {"mCoId", "20001"}, {"mid", mid}, {"s", "2"}, {"version", "5.32"}};
        return out + extra;
    }
    HttpResult ask(int itype, const QString &mid, const QString &key, const Pairs &extra = {})
    {
        return http.post(gateway.baseUrl() + "gateWay.do", body(pairs(itype, mid, extra), key));
    }
    // A login as the client makes it; the key it answers.
    QString login(const QString &mid)
    {
        for (const QJsonValue &m : gateway.world().value("members").toArray()) {
            if (m.toObject().value("mid").toString() != mid)
                continue;
            const Pairs login{{"itype", "202"}, {"loginNo", m.toObject().value("mNo").toString()},
                              {"mobileId", "dev"}, {"pwd", m.toObject().value("pwd").toString()},
                              {"s", "2"}, {"version", "5.32"}};
            return http.post(gateway.baseUrl() + "gateWay.do", body(login)).json().value("object").toObject()
                .value("key").toString();
        }
        return QString();
    }
    HttpResult lookup(int itype, const QString &mid, const QString &key, const QString &fileKey, const Pairs &extra = {})
    {
        return http.post(gateway.baseUrl() + "fileUrl.do", body(pairs(itype, mid, Pairs{{"urls", fileKey}} + extra), key));
    }

    FakeGateway gateway;
    HttpProbe http;
    bool ok = false;
    std::unique_ptr<GatewayAccount> account;
    std::unique_ptr<GatewayMessages> messages;
    std::unique_ptr<GatewayTasks> tasks;
    std::unique_ptr<GatewayOutbox> outbox;
    std::unique_ptr<GatewayFiles> files;
    std::unique_ptr<GatewayFileSystem> fileSystem;
};

// A colleague the world generates: he has no password, so no session.
QString generatedColleague(const QJsonObject &world)
{
    const QHash<QString, QString> people = GatewayWorld::companyPeople(world);
    for (auto it = people.cbegin(); it != people.cend(); ++it) {
        if (!GatewayWorld::isSeededMember(world, it.key()))
            return it.key();
    }
    return QString();
}

}  // namespace

// Each request × each state of the key, live and again after a restart
// that kept the gateway's state.
TEST(GatewaySessionsTest, OnlyTheMembersCurrentKeyActsForHim)
{
    auto first = std::make_unique<SessionWorld>();
    ASSERT_TRUE(first->ok);
    const QString colleague = generatedColleague(first->gateway.world());
    ASSERT_FALSE(colleague.isEmpty());

    // zhangwei: logs in twice, the first key replaced by the second.
    const QString replaced = first->login(kSessionsZhang);
    const QString good = first->login(kSessionsZhang);
    ASSERT_FALSE(good.isEmpty());
    // wangqiang: logs in twice, then out of the later session.
    const QString replacedThenEnded = first->login(kSessionsWang);
    const QString ended = first->login(kSessionsWang);
    ASSERT_EQ(first->ask(313, kSessionsWang, ended).json().value("ret").toInt(), 0);

    struct Row {
        const char *name;
        QString mid;
        QString key;
        int status;
        int ret;  // of a 200 answer
    };
    const QList<Row> rows{
        {"a generated colleague, never logged in, empty key", colleague, QString(), 401, 0},
        {"lina, not logged in since the start, empty key", kSessionsLina, QString(), 401, 0},
        {"wangqiang's key after his logout", kSessionsWang, ended, 401, 0},
        {"zhangwei's key replaced by his later login", kSessionsZhang, replaced, 200, -19},
        {"wangqiang's key replaced by a later login that has ended since", kSessionsWang, replacedThenEnded, 200, -19},
        {"zhangwei's current key, new at this login", kSessionsZhang, good, 200, 0},
    };
    const QList<std::pair<int, Pairs>> requests{
        {301, {}}, {371, {{"size", "10"}}}, {701, {{"page", "1"}, {"size", "10"}}},
        {1115, {{"ownType", "2"}, {"page", "1"}, {"size", "20"}}}};

    EXPECT_NE(replaced, good) << "each login hands out its own key";
    const auto check = [&](SessionWorld &world, const char *when) {
        for (const Row &row : rows) {
            for (const auto &[itype, extra] : requests) {
                SCOPED_TRACE(testing::Message() << when << ": " << row.name << ", request " << itype);
                const HttpResult reply = world.ask(itype, row.mid, row.key, extra);
                EXPECT_EQ(reply.status, row.status) << reply.body.toStdString();
                if (row.status == 200) {
                    EXPECT_EQ(reply.json().value("ret").toInt(), row.ret) << reply.body.toStdString();
                }
            }
        }
    };
    check(*first, "live");

    const QJsonObject kept = first->gateway.saveState();
    first.reset();
    SessionWorld second;
    ASSERT_TRUE(second.ok);
    second.gateway.restoreState(kept);
    check(second, "after a restart");
}

// Who may fetch which file: the address lookup (10000, signed) and the
// download of the address it gives; a bare address never serves.
TEST(GatewaySessionsTest, FilesGoOnlyToAMemberWithASessionAndTheRight)
{
    SessionWorld world;
    ASSERT_TRUE(world.ok);
    const QHash<QString, QString> keys{{kSessionsZhang, world.login(kSessionsZhang)}, {kSessionsLina, world.login(kSessionsLina)},
                                       {kSessionsWang, world.login(kSessionsWang)}};
    const QString open = QStringLiteral("zo/docs/minutes.docx");   // 行政资料: everyone's
    const QString secret = QStringLiteral("zo/finance/notes.txt");  // 财务报表（保密）
    ASSERT_TRUE(world.gateway.hasFile(secret));

    struct Row {
        const char *name;
        QString mid;
        QString file;
        bool served;
        bool look = false;  // fetched only to be looked at ("preview")
    };
    const QList<Row> rows{
        {"zhangwei, a file of an open folder", kSessionsZhang, open, true},
        {"zhangwei, the secret folder's manager kept from downloading (isDown 2)", kSessionsZhang, secret, false},
        {"lina, who may see the secret folder but not download", kSessionsLina, secret, false},
        {"wangqiang, on the secret folder's download list", kSessionsWang, secret, true},
        {"wangqiang, the company's avatar of a colleague", kSessionsWang, QStringLiteral("zo/avatar/lina.png"), true},
        {"zhangwei, a look at the secret file (the view right suffices)", kSessionsZhang, secret, true, true},
        {"lina, a look at the secret file she may see", kSessionsLina, secret, true, true},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const HttpResult bare = world.http.get(world.gateway.fileUrl(row.file));
        EXPECT_EQ(bare.status, 403) << "no session shown";
        const HttpResult found =
            world.lookup(10000, row.mid, keys.value(row.mid), row.file, row.look ? Pairs{{"preview", "1"}} : Pairs{});
        ASSERT_EQ(found.status, 200);
        if (!row.served) {
            EXPECT_LT(found.json().value("ret").toInt(), 0) << found.body.toStdString();
            continue;
        }
        ASSERT_EQ(found.json().value("ret").toInt(), 0) << found.body.toStdString();
        const QString address = found.json().value("object").toObject().value("url").toString();
        const HttpResult got = world.http.get(address);
        EXPECT_EQ(got.status, 200);
        EXPECT_EQ(got.body, world.gateway.file(row.file));
        // Another file under the same proof is not served.
        QString other = address;
        other.replace(QString::fromLatin1(QUrl::toPercentEncoding(row.file, "/")), QStringLiteral("zo/docs/plan.pdf"));
        EXPECT_EQ(world.http.get(other).status, 403);
        if (row.look) {
            // The look's address is no download's.
            QString asDownload = address;
            asDownload.remove(QStringLiteral("&view=1"));
            EXPECT_EQ(world.http.get(asDownload).status, 403);
        }
    }

    // Without a session: a lookup unsigned by a key (code 0, or 10000 with
    // an empty key) gives no address.
    world.gateway.endSession(kSessionsLina);
    EXPECT_LT(world.lookup(0, kSessionsZhang, QString(), open).json().value("ret").toInt(), 0);
    EXPECT_EQ(world.lookup(10000, kSessionsLina, QString(), open).status, 401);

    // An address ends with its session.
    const HttpResult found = world.lookup(10000, kSessionsWang, keys.value(kSessionsWang), secret);
    const QString address = found.json().value("object").toObject().value("url").toString();
    ASSERT_EQ(world.http.get(address).status, 200);
    ASSERT_EQ(world.ask(313, kSessionsWang, keys.value(kSessionsWang)).json().value("ret").toInt(), 0);
    EXPECT_EQ(world.http.get(address).status, 403);
}

TEST(GatewaySessionsTest, UploadKeysCannotBeGuessed)
{
    SessionWorld world;
    ASSERT_TRUE(world.ok);
    const QString key = world.login(kSessionsZhang);
    const auto upload = [&] {
        auto *multipart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
        QHttpPart s;
        s.setHeader(QNetworkRequest::ContentDispositionHeader, "form-data; name=\"s\"");
        s.setBody(fieldS(sign(join(SessionWorld::pairs(1201, kSessionsZhang)), key)));
        multipart->append(s);
        QHttpPart file;
        file.setHeader(QNetworkRequest::ContentDispositionHeader, "form-data; name=\"uploadFile\"; filename=\"photo.jpg\"");
        file.setHeader(QNetworkRequest::ContentTypeHeader, "image/jpeg");
        file.setBody("a private picture");
        multipart->append(file);
        return world.http.postMultipart(world.gateway.baseUrl() + "fileUpload.do", multipart)
            .json().value("object").toObject().value("url").toString();
    };
    const QString one = upload();
    const QString two = upload();
    ASSERT_TRUE(world.gateway.hasFile(one));
    EXPECT_NE(one, two);
    for (const QString &uploaded : {one, two}) {
        // "uploads/<folder>/photo.jpg": the folder is 128 random bits.
        const QStringList parts = uploaded.split('/');
        ASSERT_EQ(parts.size(), 3) << uploaded.toStdString();
        EXPECT_EQ(parts.at(1).size(), 32);
    }
    for (const char *guess : {"uploads/1/photo.jpg", "uploads/2/photo.jpg"})
        EXPECT_FALSE(world.gateway.hasFile(QString::fromLatin1(guess))) << guess;
}

// A folder's rights change is told to the members whose rights changed; one
// who lost the sight of it hears that rights changed, not of which folder.
TEST(GatewaySessionsTest, RightsChangeNamesTheFolderOnlyToThoseWhoStillSeeIt)
{
    SessionWorld world;
    ASSERT_TRUE(world.ok);
    const QString key = world.login(kSessionsZhang);
    const QString folder = world.fileSystem->idOf(QStringLiteral("财务报表（保密）"));
    ASSERT_FALSE(folder.isEmpty());
    const int linaBefore = int(world.messages->inbox(kSessionsLina).size());
    const int wangBefore = int(world.messages->inbox(kSessionsWang).size());

    // lina (产品部) loses the view; wangqiang is given the management.
    const HttpResult saved =
        world.ask(1117, kSessionsZhang, key,
                  {{"classifyId", folder}, {"isPublic", "2"}, {"managers", "10001,10003,"},
                   {"downs", R"([{"type":1,"mid":"10003"}])"}, {"views", R"([{"type":1,"mid":"10003"}])"}});
    ASSERT_EQ(saved.json().value("ret").toInt(), 0) << saved.body.toStdString();

    ASSERT_EQ(int(world.messages->inbox(kSessionsLina).size()), linaBefore + 1) << "her open lists must read again";
    ASSERT_EQ(int(world.messages->inbox(kSessionsWang).size()), wangBefore + 1);
    // The last message each pulls.
    const auto lastOf = [&](const QString &mid) {
        const QJsonArray list =
            world.ask(371, mid, loggedInKey(world.gateway, mid), {{"size", "100"}}).json().value("list").toArray();
        return list.isEmpty() ? QJsonObject() : list.last().toObject();
    };
    const QJsonObject toLina = lastOf(kSessionsLina);
    EXPECT_EQ(toLina.value("btype").toVariant().toInt(), 2140);
    for (const char *key : {"warn_content", "content"}) {
        EXPECT_FALSE(toLina.value(key).toString().contains(QStringLiteral("财务报表"))) << key;
        EXPECT_FALSE(toLina.value(key).toString().contains(folder)) << key;
    }
    EXPECT_TRUE(lastOf(kSessionsWang).value("warn_content").toString().contains(QStringLiteral("财务报表（保密）")));
}

// The online preview (2400) of a file: only for one who may see the file,
// and its page only through the address given to him.
TEST(GatewaySessionsTest, APreviewShowsOnlyToOneWhoMaySeeTheFile)
{
    SessionWorld world;
    ASSERT_TRUE(world.ok);
    const QString colleague = generatedColleague(world.gateway.world());
    const QString secret = QStringLiteral("zo/finance/notes.txt");
    const QString page = world.gateway.baseUrl() + QStringLiteral("preview/") + secret + QStringLiteral(".html");
    EXPECT_EQ(world.http.get(page).status, 403) << "no session shown";

    struct Row {
        const char *name;
        QString mid;
        bool shown;
    };
    const QList<Row> rows{
        {"lina, who may see the secret folder (not download)", kSessionsLina, true},
        {"a colleague the secret folder does not name", colleague, false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const QJsonObject answer =
            world.ask(2400, row.mid, loggedInKey(world.gateway, row.mid), {{"fileUrl", secret}}).json();
        if (!row.shown) {
            EXPECT_LT(answer.value("ret").toInt(), 0);
            continue;
        }
        ASSERT_EQ(answer.value("ret").toInt(), 0);
        const QString address = answer.value("object").toString();
        const HttpResult shown = world.http.get(address);
        EXPECT_EQ(shown.status, 200);
        EXPECT_TRUE(shown.body.contains("notes.txt"));
        // Her address ends with her session.
        world.gateway.endSession(row.mid);
        EXPECT_EQ(world.http.get(address).status, 403);
    }
}
