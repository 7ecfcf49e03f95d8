// Tab badge values, the first-entry welcome and the text size.

#include "../App/AppTestFixture.h"

#include "Core/MainTab/PelmoTabBadges.h"

#include "services/LocalPushClient.h"
#include "services/PushClient.h"

namespace {

class TabBadgesTest : public AppTestFixture {
protected:
    void SetUp() override
    {
        AppTestFixture::SetUp();
        QVRDBHelper *db = hub.dbModule();
        for (const QString &sql :
             {QStringLiteral("create table if not exists PelmoMsgReceivedModel (primaryKey text primary key, userMid "
                             "text, coId text, readed text, warn_type text, msgType text)"),
              QStringLiteral("delete from PelmoMsgReceivedModel"),
              QStringLiteral("create table if not exists FriendContactData (primaryKey text primary key, userMid text, "
                             "mid text, status text)"),
              QStringLiteral("delete from FriendContactData")})
            db->executeSQL(sql, {}, QStringLiteral("PelmoMsgReceivedModel"));
        push = std::make_shared<LocalPushClient>();
        PushClient::setShared(push);
        logIn();
        makeApp();
    }
    void TearDown() override
    {
        PushClient::setShared(nullptr);
        AppTestFixture::TearDown();
    }

    void message(const QString &coId, int readed, int warn, int type, const QString &owner = kMid)
    {
        hub.dbModule()->executeSQL(QStringLiteral("insert into PelmoMsgReceivedModel values (?, ?, ?, ?, ?, ?)"),
                                   {QString::number(++serial), owner, coId, QString::number(readed),
                                    QString::number(warn), QString::number(type)},
                                   QStringLiteral("PelmoMsgReceivedModel"));
    }

    std::shared_ptr<LocalPushClient> push;
    int serial = 0;
};

TEST_F(TabBadgesTest, CountsEachTabsMessages)
{
    PelmoTabBadges *badges = app->tabBadges();
    EXPECT_EQ(badges->badgeValue(1), 0);
    EXPECT_EQ(badges->badgeValue(2), 0);
    EXPECT_EQ(badges->badgeValue(3), 0);

    // Friend applications in two companies; a read one and another member's.
    message(kCoId, 0, 1, 20);
    message(QStringLiteral("20002"), 0, 1, 21);
    message(kCoId, 0, 1, 22);
    message(kCoId, 1, 1, 20);
    message(kCoId, 0, 1, 20, QStringLiteral("10002"));
    EXPECT_EQ(badges->badgeValue(1), 3);

    // An uncounted colleague-circle post elsewhere gives nothing, here a dot.
    message(QStringLiteral("20002"), 0, 0, 1);
    EXPECT_EQ(badges->badgeValue(2), 0);
    message(kCoId, 0, 0, 1);
    EXPECT_EQ(badges->badgeValue(2), -1);
    for (int i = 0; i < 5; ++i)
        message(kCoId, 0, 1, 2);
    message(QStringLiteral("20002"), 0, 1, 2);
    EXPECT_EQ(badges->badgeValue(2), 5);

    message(QStringLiteral("20002"), 0, 0, 18);
    EXPECT_EQ(badges->badgeValue(3), -1);
    message(QStringLiteral("20002"), 0, 1, 19);
    EXPECT_EQ(badges->badgeValue(3), 1);
}

TEST_F(TabBadgesTest, EveryUpdateSetsTheIconBadge)
{
    PelmoTabBadges *badges = app->tabBadges();
    app->setApplicationIconBadgeNumber(5);
    push->setBadge(5);
    for (int kind : {0, 4}) {
        badges->updateBottomBadge(kind);
        EXPECT_EQ(app->applicationIconBadgeNumber(), 0);
        EXPECT_EQ(push->badge(), 0);
    }
    receive->unread = 12;
    badges->updateBottomBadge(1);
    EXPECT_EQ(app->applicationIconBadgeNumber(), 12);
    EXPECT_EQ(push->badge(), 12);
}

TEST_F(TabBadgesTest, WelcomesOnceWhenTheServiceFriendIsKnown)
{
    PelmoTabBadges *badges = app->tabBadges();
    badges->firstEnterApp();
    EXPECT_TRUE(chat->messages.isEmpty());
    hub.dbModule()->executeSQL(QStringLiteral("insert into FriendContactData values ('k', ?, '90000', '4')"), {kMid},
                               QStringLiteral("FriendContactData"));
    badges->firstEnterApp();
    badges->firstEnterApp();
    ASSERT_EQ(chat->messages.size(), 1);
    EXPECT_TRUE(chat->messages.first().startsWith(QStringLiteral("90000:")));
}

TEST_F(TabBadgesTest, TextSizeDefaultsTo16)
{
    EXPECT_EQ(app->tabBadges()->getCurrentSelectFontSize(), 16u);
    UserDefaults::standardUserDefaults().setString(UserDefaultsKeyManager::getFontSelect(kMid, QString()),
                                                   QStringLiteral("18"));
    EXPECT_EQ(app->tabBadges()->getCurrentSelectFontSize(), 18u);
}

}  // namespace
