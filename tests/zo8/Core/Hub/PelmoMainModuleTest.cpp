#include "HubFakes.h"

#include "Cache/QVRFileCache.h"
#include "Core/Hub/PelmoMainModule.h"
#include "Core/Network/PelmoNetModule.h"
#include "Image/QVRImageDownloader.h"
#include "Core/Hub/AccountHooks.h"
#include "Core/Model/Account/LoginUserData.h"
#include "Core/Model/Company/CoInfoData.h"
#include "TestSupport.h"
#include "foundation/Log.h"

#include <QBuffer>
#include <QImage>
#include <gtest/gtest.h>
#include <thread>

namespace {

using Slot = PelmoMainModule::MessageHandleSlot;

// Module types of the sixteen handlers in dispatch order.
const QList<int> kHandleTypes{3, 2, 4, 7, 1, 9, 8, 10, 12, 11, 15, 19, 21, 22, 24, 6};

void registerHandleFactories()
{
    for (int slot = 0; slot < PelmoMainModule::kMessageHandleCount; ++slot) {
        const int type = kHandleTypes.at(slot);
        PelmoMainModule::registerMessageHandleFactory(Slot(slot), [type] { return std::make_shared<FakeHandle>(type); });
    }
}

std::shared_ptr<CoInfoData> company(const QString &owner, const QString &id, const QString &name = {})
{
    auto c = std::make_shared<CoInfoData>();
    c->setUserMid(owner);
    c->setCoId(id);
    c->coName = name;
    return c;
}

class HubTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        PelmoMainModuleProtocol::setMainModule(&hub);
        LoginUserData::clearStored(QStringLiteral("10001"));
        QVRDBHelper *db = hub.dbModule();
        db->createTableWithModelClass<CoInfoData>();
        db->deleteWithClass(QVRRecordClass::of<CoInfoData>(), QVRDBWhere());
    }
    void TearDown() override { PelmoMainModuleProtocol::setMainModule(nullptr); }

    void logIn(const QString &member = QStringLiteral("10001"), const QString &current = QStringLiteral("20001"))
    {
        auto user = std::make_shared<LoginUserData>();
        user->mid = member;
        user->setCoId(current);
        user->key = QStringLiteral("session-key");
        hub.setLoginUser(user);
    }

    PelmoMainModule hub;
};

}  // namespace

TEST_F(HubTest, SessionValuesWithoutAndWithALoginUser)
{
    EXPECT_EQ(hub.loginUser(), nullptr);
    EXPECT_EQ(hub.mid(), QStringLiteral("0"));
    EXPECT_TRUE(hub.coId().isNull());
    EXPECT_TRUE(hub.key().isNull());

    logIn();
    EXPECT_EQ(hub.mid(), QStringLiteral("10001"));
    EXPECT_EQ(hub.coId(), QStringLiteral("20001"));
    EXPECT_EQ(hub.key(), QStringLiteral("session-key"));
    EXPECT_EQ(PelmoMainModuleProtocol::currentMid(), QStringLiteral("10001"));
}

TEST_F(HubTest, LoginUserIsLoadedLazilyFromTheStoredRecord)
{
    auto stored = std::make_shared<LoginUserData>();
    stored->mid = QStringLiteral("10002");
    stored->setCoId(QStringLiteral("20001"));
    hub.dbModule()->createTableWithModelClass<LoginUserData>();
    ASSERT_TRUE(hub.dbModule()->insertToDB(stored));

    PelmoMainModule fresh;
    PelmoMainModuleProtocol::setMainModule(&fresh);
    ASSERT_NE(fresh.loginUser(), nullptr);
    EXPECT_EQ(fresh.mid(), QStringLiteral("10002"));
    EXPECT_EQ(fresh.coId(), QStringLiteral("20001"));
    LoginUserData::clearStored(QStringLiteral("10002"));
}

// A record written in a transaction asks for its member; with nobody in
// memory (a logout) the stored login was read there, a read the database
// refuses (rows of a pull handled as the member logged out).
TEST_F(HubTest, TheMemberAskedForInsideAWriteIsNoRefusedRead)
{
    logIn();
    hub.setLoginUser(nullptr);
    auto stored = std::make_shared<LoginUserData>();
    stored->mid = QStringLiteral("10002");
    hub.dbModule()->createTableWithModelClass<LoginUserData>();
    ASSERT_TRUE(hub.dbModule()->insertToDB(stored));
    static QStringList lines;
    lines.clear();
    Log::setSink([](const QString &line) { lines.append(line); });
    hub.dbModule()->inTransaction([&](QVRDatabase *, bool *) { hub.mid(); }, QString());
    Log::setSink(nullptr);
    EXPECT_TRUE(lines.filter(QStringLiteral("refused")).isEmpty()) << qPrintable(lines.join('\n'));
    EXPECT_EQ(hub.mid(), QStringLiteral("10002")) << "outside the write the stored login is read";
    LoginUserData::clearStored(QStringLiteral("10002"));
}

TEST_F(HubTest, CompanyLookUps)
{
    logIn();
    QVRDBHelper *db = hub.dbModule();
    for (const auto &c : {company("10001", "20001", "一"), company("10001", "20002", "二"), company("10002", "20003")})
        ASSERT_TRUE(db->insertToDB(c));

    // Empty dictionary: read from the table and cached.
    auto second = hub.getCoInfoByCoId(QStringLiteral("20002"));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->coName, QStringLiteral("二"));
    EXPECT_EQ(hub.coDics().size(), 1);

    // Filled dictionary: a company it lacks is nil, without reading the table.
    EXPECT_EQ(hub.getCoInfoByCoId(QStringLiteral("20001")), nullptr);
    // An empty id answers the member's first stored company, dictionary or not.
    auto first = hub.getCoInfoByCoId(QString());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->coId(), QStringLiteral("20001"));
    // Another member's company is not his.
    hub.addCoses({});
    EXPECT_EQ(hub.getCoInfoByCoId(QStringLiteral("20003")), nullptr);

    // Replacing: a later record with the same id wins; an empty list empties.
    hub.addCoses({company("10001", "20001", "old"), company("10001", "20001", "new"), company("10001", "20004")});
    EXPECT_EQ(hub.coDics().size(), 2);
    EXPECT_EQ(hub.getCoInfoByCoId(QStringLiteral("20001"))->coName, QStringLiteral("new"));
    hub.addCos(nullptr);
    EXPECT_EQ(hub.coDics().size(), 2);
    hub.addCoses({});
    EXPECT_TRUE(hub.coDics().isEmpty());
}

TEST_F(HubTest, ConfigurationTwiceRegistersEverythingOnce)
{
    registerHandleFactories();
    logIn();
    auto receive = std::make_shared<FakeReceiveModule>();
    auto sender = std::make_shared<FakeSender>();
    auto corrected = std::make_shared<FakeCorrected>();
    hub.setMsgReceiveModule(receive);
    hub.setMsgSenderMoudle(sender);
    hub.setChatModule(corrected);
    hub.setDiscussModule(corrected);
    hub.setFileUploadModule(corrected);
    hub.setFileDownloadModule(corrected);
    QList<int> badges;
    hub.operations().updateBottomBadge = [&badges](int which) { badges.append(which); };

    hub.configuration();
    hub.configuration();

    EXPECT_EQ(receive->moduleTypes(), kHandleTypes);
    EXPECT_EQ(hub.registeredMessageHandles().size(), 16);
    // Told after each pass, so that it can offer what it parked.
    EXPECT_EQ(receive->registrationsDone, 2);
    EXPECT_EQ(corrected->corrections, 4);  // chat, discussion, upload, download: once each
    EXPECT_EQ(sender->corrections, 1);
    EXPECT_EQ(sender->resends, 2);  // the resend restarts for every session

    // One observer per notification.
    NotificationCenter::defaultCenter().post(PelmoMainModule::kViewControllerUpdateNotification);
    EXPECT_EQ(badges, (QList<int>{1, 2, 3}));
    badges.clear();
    NotificationCenter::defaultCenter().post(PelmoMainModule::kCurrentCompanyChangeNotification);
    EXPECT_EQ(badges, (QList<int>{1, 2, 3}));

    // A company change posted elsewhere refreshes on the main thread.
    badges.clear();
    std::thread poster([] { NotificationCenter::defaultCenter().post(PelmoMainModule::kCurrentCompanyChangeNotification); });
    poster.join();
    EXPECT_TRUE(waitUntil([&badges] { return badges.size() == 3; }, 30000));
    EXPECT_EQ(badges, (QList<int>{1, 2, 3}));

    // A new receive module gets the handlers once more.
    auto second = std::make_shared<FakeReceiveModule>();
    hub.setMsgReceiveModule(second);
    hub.configuration();
    EXPECT_EQ(second->moduleTypes(), kHandleTypes);
}

TEST_F(HubTest, ObserversGoWithTheHub)
{
    int badges = 0;
    {
        PelmoMainModule shortLived;
        shortLived.operations().updateBottomBadge = [&badges](int) { ++badges; };
        shortLived._baseConfiguration();
    }
    NotificationCenter::defaultCenter().post(PelmoMainModule::kViewControllerUpdateNotification);
    EXPECT_EQ(badges, 0);
}

TEST_F(HubTest, PreloadPutsConversationImagesFromDiskIntoMemory)
{
    logIn();
    QVRDBHelper *db = hub.dbModule();
    db->executeSQL(QStringLiteral("drop table if exists PelmoMsgGroupData"), {}, QStringLiteral("PelmoMsgGroupData"));
    ASSERT_TRUE(db->executeSQL(QStringLiteral("create table PelmoMsgGroupData(userMid text, dataType text, entityId text, "
                                              "friendId text, sortIndex text, currentTime text)"),
                               {}, QStringLiteral("PelmoMsgGroupData")));
    const QList<QVariantList> rows{
        {"10001", "3", "d1", "", "2", "100"},  {"10001", "1", "", "10002", "1", "300"},
        {"10001", "1", "", "10003", "1", "200"}, {"10001", "3", "d2", "", "0", "100"},
        {"10002", "3", "d3", "", "9", "100"},
    };
    for (const auto &values : rows)
        ASSERT_TRUE(db->executeSQL(QStringLiteral("insert into PelmoMsgGroupData values(?,?,?,?,?,?)"), values,
                                   QStringLiteral("PelmoMsgGroupData")));
    auto contacts = std::make_shared<FakeContacts>();
    contacts->people.insert(QStringLiteral("10002|20001"), PelmoContactSummary{QStringLiteral("李娜"), QStringLiteral("logoA")});
    contacts->people.insert(QStringLiteral("10003|20001"), PelmoContactSummary{QStringLiteral("王强"), QString()});
    hub.setContactModule(contacts);

    QImage picture(4, 4, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    QVRFileCache &cache = QVRFileCache::shareCache();
    for (const char *key : {"mutil:d1", "logoA&th=4", "mutil:d3"})
        ASSERT_NE(cache.storeFileToDisk(png, QString::fromLatin1(key)), nullptr);
    cache.clearMemCache();
    QVRImageDownloader::shareDownLoader().setFileCache(
        std::shared_ptr<QVRCacheProtocol>(&cache, [](QVRCacheProtocol *) {}));

    const QStringList preloaded = hub.preloadConversationImages();

    // Ordered by sortIndex, then time; the partner without a logo, the
    // discussion without a picture and another member's rows give nothing.
    EXPECT_EQ(preloaded, (QStringList{"mutil:d1", "logoA&th=4"}));
    EXPECT_FALSE(cache.getImageFromMemory(QStringLiteral("logoA&th=4")).isNull());
    EXPECT_TRUE(cache.getImageFromMemory(QStringLiteral("mutil:d3")).isNull());

    // The launch's configuration preloads off the main thread, so that the
    // look-ups of a thousand conversations never hold the first draw.
    cache.clearMemCache();
    const int onMain = contacts->lookupsOnMain.load();
    hub.configuration();
    EXPECT_TRUE(waitUntil([&] { return !cache.getImageFromMemory(QStringLiteral("logoA&th=4")).isNull(); }, 30000));
    EXPECT_FALSE(cache.getImageFromMemory(QStringLiteral("mutil:d1")).isNull());
    EXPECT_EQ(contacts->lookupsOnMain.load(), onMain);
    EXPECT_GT(contacts->lookupsElsewhere.load(), 0);
    dispatchWaitForBackground(5000);
}

TEST_F(HubTest, BaseSetUpCreatesModulesInOrderOnce)
{
    QList<PelmoMainModule::ModuleSlot> made;
    for (auto slot : {PelmoMainModule::ModuleSlot::PlugManager, PelmoMainModule::ModuleSlot::FileUpload,
                      PelmoMainModule::ModuleSlot::User, PelmoMainModule::ModuleSlot::Contact,
                      PelmoMainModule::ModuleSlot::MapManager}) {
        PelmoMainModule::registerModuleMaker(slot, [slot, &made](PelmoMainModule &) { made.append(slot); });
    }
    hub.nobusinessConfig();
    const auto network = hub.networkModule();
    ASSERT_NE(network, nullptr);
    EXPECT_FALSE(network->failedHandles().isEmpty());
    EXPECT_EQ(made, (QList<PelmoMainModule::ModuleSlot>{PelmoMainModule::ModuleSlot::FileUpload,
                                                       PelmoMainModule::ModuleSlot::Contact,
                                                       PelmoMainModule::ModuleSlot::User,
                                                       PelmoMainModule::ModuleSlot::PlugManager,
                                                       PelmoMainModule::ModuleSlot::MapManager}));

    // The account code reaches the registered hub through its hooks.
    logIn(QStringLiteral("10009"));
    ASSERT_TRUE(AccountHooks::shared().loginUser);
    EXPECT_EQ(AccountHooks::shared().loginUser()->mid, QStringLiteral("10009"));
    EXPECT_EQ(AccountHooks::shared().networkModule(), network.get());

    hub.nobusinessConfig();
    EXPECT_EQ(hub.networkModule(), network);
    EXPECT_EQ(made.size(), 5);
    for (auto slot : {PelmoMainModule::ModuleSlot::PlugManager, PelmoMainModule::ModuleSlot::FileUpload,
                      PelmoMainModule::ModuleSlot::User, PelmoMainModule::ModuleSlot::Contact,
                      PelmoMainModule::ModuleSlot::MapManager})
        PelmoMainModule::registerModuleMaker(slot, nullptr);
}
