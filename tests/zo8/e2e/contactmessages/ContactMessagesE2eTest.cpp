// The whole program receiving contact messages and matching the address
// book as the run command sets it up: a colleague's friend request posted
// to the gateway's control endpoint becomes a new-friend entry in the
// running store; the sample address book is read after the user agreed in
// the consent alert, its numbers are matched through request 1306, and an
// acceptance moves the matching entry on; the world's timeline renames a
// colleague through a member-change message. With ZO_E2E_SCREENSHOT_DIR set the
// consent alert is saved as a picture there.

#include "../E2eLaunch.h"

#include "Core/App/PelmoAppDelegate.h"
#include "Core/App/PelmoWindow.h"
#include "Profession/Message/Model/TalkData.h"
#include "Profession/Contact/ContactMessageHandle.h"
#include "Profession/Contact/ContactModule.h"
#include "Core/Model/Contact/CompanyContactData.h"
#include "Profession/Contact/Model/FriendContactData.h"
#include "Profession/Contact/Model/LocalPhoneContactData.h"
#include "Profession/Message/Model/PelmoMsgReceivedModel.h"

#include "FakeGateway.h"
#include "GatewayAccount.h"
#include "GatewayContactMessages.h"
#include "GatewayContacts.h"
#include "GatewayMessages.h"
#include "GatewayWorkBench.h"
#include "TestSupport.h"

#include "Database/datastorage/db/QVRDBHelper.h"
#include "Network/NetworkUtil.h"
#include "foundation/AppFolders.h"
#include "foundation/UserDefaults.h"
#include "ui/AlertView.h"
#include "ui/ScreenTestHelpers.h"
#include "SourceTree.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <gtest/gtest.h>

namespace {

const QString kMe = QStringLiteral("10001");

QVRDBHelper *db()
{
    return QVRDBHelper::shareDBHelper();
}

using E2eLaunch::postControl;

std::shared_ptr<LocalPhoneContactData> phoneEntry(const QString &name)
{
    return db()->searchSingle<LocalPhoneContactData>(QVRDBWhere(QStringLiteral("mid=? and name=?"), {kMe, name}));
}

}  // namespace

TEST(ContactMessagesE2e, FriendRequestReachesTheStoreAndTheAddressBookIsMatchedAfterConsent)
{
    E2eLaunch::Run run;
    FakeGateway &gateway = run.gateway;
    ASSERT_TRUE(run.startGateway());
    GatewayMessages &messages = run.install<GatewayMessages>();
    GatewayContacts &contacts = run.install<GatewayContacts>();
    run.install<GatewayWorkBench>();
    run.install<GatewayContactMessages>(contacts, messages);

    // The sample book where the run command puts it.
    const QString book = QDir(AppFolders::dataRoot()).filePath(QStringLiteral("AddressBook/contacts.vcf"));
    QDir().mkpath(QFileInfo(book).path());
    QFile::remove(book);
    ASSERT_TRUE(QFile::copy(testingFile(QStringLiteral("addressbook.vcf")), book));

    E2eLaunch::usePushWakeUp(gateway);

    ASSERT_TRUE(run.logIn(QStringLiteral("zhangwei"), QStringLiteral("zhang123")));
    PelmoAppDelegate &delegate = run.delegate();
    ASSERT_TRUE(waitUntil([&] { return !gateway.requests(371).isEmpty(); }, 30000));

    // 李娜 asks to be a friend.
    const QJsonObject queued = E2eLaunch::postControl(gateway, QStringLiteral("contact_message"),
                                           {{"btype", 1301}, {"from", "10002"}, {"to", kMe}, {"reason", "我是李娜"}});
    ASSERT_EQ(queued.value(QStringLiteral("ret")).toInt(-1), 0);
    const QString sendNo = queued.value(QStringLiteral("send_no")).toString();
    ASSERT_TRUE(waitUntil(
        [&] {
            return db()->searchSingle<NewFriendData>(QVRDBWhere(QStringLiteral("userMid=? and mid=?"), {kMe, "10002"}))
                != nullptr;
        },
        30000))
        << "pulled and stored as a new friend";
    const auto entry = db()->searchSingle<NewFriendData>(QVRDBWhere(QStringLiteral("userMid=? and mid=?"), {kMe, "10002"}));
    EXPECT_EQ(entry->entryStatus, 1u);
    EXPECT_EQ(entry->flag, 2u);
    EXPECT_EQ(entry->mName, QStringLiteral("李娜"));
    ASSERT_TRUE(waitUntil([&] {
        return db()->searchSingle<PelmoMsgReceivedModel>(QVRDBWhere(QStringLiteral("send_no=?"), {sendNo})) != nullptr;
    }));
    const auto received = db()->searchSingle<PelmoMsgReceivedModel>(QVRDBWhere(QStringLiteral("send_no=?"), {sendNo}));
    EXPECT_EQ(received->msgType, ContactMessageHandle::kCategoryFriendApply);
    EXPECT_EQ(received->alert(), QStringLiteral("我是李娜"));

    // The address book: asked once, read after "好", matched by the server.
    ContactModule *module = ContactModule::shared();
    ASSERT_NE(module, nullptr);
    ContactModule::PhoneList entries;
    ContactModule::PhoneList changed;
    bool loaded = false, done = false;
    module->loadLocalPhoneRecords(
        [&](const ContactModule::PhoneList &list, const QVariantMap &, const QStringList &, bool) {
            entries = list;
            loaded = true;
        },
        [&](const ContactModule::PhoneList &list) {
            changed = list;
            done = true;
        });
    PelmoWindow *window = delegate.window();
    ASSERT_TRUE(waitUntil([&] { return ScreenTestHelpers::visibleAlert(window) != nullptr; }, 10000));
    EXPECT_TRUE(ScreenTestHelpers::visibleAlert(window)->title().contains(QStringLiteral("通讯录")));
    EXPECT_FALSE(loaded);
    E2eLaunch::saveScreenshot(window, QStringLiteral("address-book-consent"));
    ASSERT_TRUE(ScreenTestHelpers::chooseAlertButton(QStringLiteral("好"), window));
    ASSERT_TRUE(waitUntil([&] { return done; }, 20000));
    // Every entry of the sample book (three have no name but a number).
    EXPECT_EQ(entries.size(), 37);
    EXPECT_EQ(changed.size(), 37);

    ASSERT_TRUE(waitUntil([&] { return !gateway.requests(1306).isEmpty(); }, 20000));
    const QJsonArray asked =
        QJsonDocument::fromJson(gateway.requests(1306).first().value(QStringLiteral("manMsg")).toUtf8()).array();
    EXPECT_EQ(asked.size(), 5) << "up to the card without a number";
    const struct {
        const char *name;
        quint64 state;
    } expected[] = {{"李娜", LocalPhoneContactData::WaitsForMe},
                    {"王强", LocalPhoneContactData::CanAdd},
                    {"赵睿宏", LocalPhoneContactData::CanAdd},
                    {"陈小明", LocalPhoneContactData::NotRegistered},
                    {"Maria Garcia", LocalPhoneContactData::NotRegistered},
                    {"快递服务", LocalPhoneContactData::Unknown},
                    {"赵磊", LocalPhoneContactData::Unknown}};
    ASSERT_TRUE(waitUntil([&] {
        const auto e = phoneEntry(QStringLiteral("Maria Garcia"));
        return e && e->fStatus == LocalPhoneContactData::NotRegistered;
    }));
    for (const auto &e : expected) {
        SCOPED_TRACE(e.name);
        const auto stored = phoneEntry(QString::fromUtf8(e.name));
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->fStatus, e.state);
    }
    EXPECT_EQ(phoneEntry(QStringLiteral("Maria Garcia"))->mobile, QStringLiteral("+8613987654321"));
    EXPECT_EQ(phoneEntry(QStringLiteral("王强"))->mobileMid, QStringLiteral("10003"));

    // 王强 accepts the user's request: friends on the gateway, a chat line
    // and a friend's state in the book.
    ASSERT_EQ(E2eLaunch::postControl(gateway, QStringLiteral("contact_message"), {{"btype", 1303}, {"from", "10003"}, {"to", kMe}})
                  .value(QStringLiteral("ret"))
                  .toInt(-1),
              0);
    ASSERT_TRUE(waitUntil([&] { return phoneEntry(QStringLiteral("王强"))->fStatus == LocalPhoneContactData::IsFriend; }, 30000));
    ASSERT_TRUE(waitUntil([&] {
        return db()->rowCount<TalkData>(QVRDBWhere(QStringLiteral("userMid=? and friendId=?"), {kMe, "10003"})) > 0;
    }));
    EXPECT_TRUE(contacts.isFriend(kMe, QStringLiteral("10003")));
    ASSERT_TRUE(waitUntil([&] {
        return db()->rowCount<FriendContactData>(QVRDBWhere(QStringLiteral("userMid=? and fmid=?"), {kMe, "10003"})) > 0;
    }, 30000)) << "the friend sync brought the new friend";

    // The world's timeline renames a colleague some seconds after the first
    // pull: the member-change message brings the new name into the store.
    const QString renamed = QStringLiteral("3803cc0ef2e3b0db7500afd6d09a7123");
    ASSERT_TRUE(waitUntil(
        [&] {
            const auto row = db()->searchSingle<CompanyContactData>(
                QVRDBWhere(QStringLiteral("userMid=? and mid=?"), {kMe, renamed}));
            return row && row->mName == QStringLiteral("赵睿宏（市场部）");
        },
        60000));

    E2eLaunch::waitForQuiet(gateway);
    NetworkUtil::setStatusOverride({});
}
