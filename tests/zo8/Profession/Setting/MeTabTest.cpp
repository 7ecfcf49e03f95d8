/*
 * Checks the settings tab: its wallet row, its header, the work-circle marks and the way to
 * further screens. The tests set a stored switch, the login member or the fake marks, open the
 * tab, and then make it read them again through update(), settingViewTopUpdate() or a posted
 * notification. A changed mark alone does not redraw the page, so each expectation comes after
 * such a refresh.
 */
#include "SettingFixture.h"

#include "Core/Screens/PelmoViewControllerUpdateNotification.h"
#include "Profession/Setting/SettingViewController.h"

#include "foundation/NotificationCenter.h"
#include "ui/Label.h"
#include "ui/TableViewCell.h"

#include <QPointer>

namespace {

class MeTabTest : public SettingTest {
protected:
    void TearDown() override
    {
        // The wallet switch is kept in the defaults under the member's key and would otherwise
        // reach the next test.
        UserDefaults::standardUserDefaults().removeObjectForKey(UserDefaultsKeyManager::getShowWalletKey(kMid, QString()));
        SettingTest::TearDown();
    }
};

TEST_F(MeTabTest, TheWalletRowFollowsTheStoredSwitch)
{
    const QString key = UserDefaultsKeyManager::getShowWalletKey(kMid, QString());
    // The key ends in the member's id, so the switch is kept per member.
    EXPECT_EQ(key, QStringLiteral("WalletOn:10001"));
    const struct {
        QVariant stored;
        QStringList rows;
    } cases[] = {
        {QVariant(), {"myFiles", "collaboration"}},
        {QStringLiteral("2"), {"myFiles", "collaboration"}},
        {QStringLiteral("1"), {"myFiles", "collaboration", "wallet"}},
    };
    for (const auto &c : cases) {
        // An invalid QVariant means nothing is stored. The key is then removed instead of written,
        // because an empty string would be a stored value and a different case.
        if (c.stored.isValid())
            UserDefaults::standardUserDefaults().setString(key, c.stored.toString());
        else
            UserDefaults::standardUserDefaults().removeObjectForKey(key);
        auto *me = open<SettingViewController>(SettingViewController::kIdentifier);
        ASSERT_TRUE(me);
        EXPECT_EQ(me->tableView()->numberOfSections(), 4);
        EXPECT_EQ(rowNames(me, 2), c.rows) << qPrintable(c.stored.toString());
        EXPECT_EQ(me->tableView()->rectForRow(IndexPath{0, 0}).height(), 87);
        // The switch is read for a newly built page, so the window is dropped before the next
        // round opens its own.
        window.reset();
    }
}

TEST_F(MeTabTest, HeaderFallsBackToTheLoginMember)
{
    auto *me = open<SettingViewController>(SettingViewController::kIdentifier);
    ASSERT_TRUE(me);
    // Name and number are the ones the fixture's SetUp gave the login member.
    EXPECT_EQ(me->nameText(), QStringLiteral("张伟"));
    EXPECT_EQ(me->numberText(), QStringLiteral("佩莫号：886001"));
    EXPECT_TRUE(me->lastAvatarAddress().isEmpty());  // no logo anywhere: the placeholder
    // The logo is changed on the login member directly, so the header has to be told by the call
    // below.
    PelmoMainModule::mainModule()->loginUser()->mLogo = QStringLiteral("http://files.example/a?fk=1");
    me->settingViewTopUpdate();
    // The address already has a query, so the th parameter is joined with "&".
    EXPECT_EQ(me->lastAvatarAddress(), QStringLiteral("http://files.example/a?fk=1&th=4"));
}

TEST_F(MeTabTest, WorkCircleMarksAndTheirRefresh)
{
    // The marks are set before the page is opened, as it reads them while it is built.
    marks->alerting = 5;
    auto *me = open<SettingViewController>(SettingViewController::kIdentifier);
    ASSERT_TRUE(me);
    EXPECT_EQ(me->cycleBadgeValue(), 5);
    EXPECT_FALSE(me->cycleAvatarShown());

    // Only silent new posts: no badge, the writer's avatar.
    marks->alerting = 0;
    marks->silent = 2;
    marks->writerLogo = QStringLiteral("fk-lina");
    NotificationCenter::defaultCenter().post(PelmoViewControllerUpdate::notificationName(), qint64(1));
    ScreenTestHelpers::settle();
    // The count behind the page is already 0, so the old 5 proves that kind 1 did not make it read
    // the marks again; kind 512 below does.
    EXPECT_EQ(me->cycleBadgeValue(), 5);  // another kind refreshes nothing
    NotificationCenter::defaultCenter().post(PelmoViewControllerUpdate::notificationName(), qint64(512));
    ScreenTestHelpers::settle();
    EXPECT_EQ(me->cycleBadgeValue(), 0);
    EXPECT_TRUE(me->cycleAvatarShown());

    // The work-circle row marks the silent posts read, not the alerting ones.
    marks->alerting = 3;
    ASSERT_TRUE(tap(me, QStringLiteral("workCircle")));
    EXPECT_EQ(marks->markedRead, QStringList{kMid});
    // The fake sets its silent count to 0 when it is told of the reading, so this refresh finds no
    // silent posts and drops the avatar, while the 3 alerting ones still make the badge.
    me->update();
    EXPECT_FALSE(me->cycleAvatarShown());
    EXPECT_EQ(me->cycleBadgeValue(), 3);
}

// A refresh comes with every pushed change: it remakes the rows whose
// content changed (the card's avatar lookup, a mark), never the whole page.
TEST_F(MeTabTest, ARefreshRemakesOnlyTheRowsThatChanged)
{
    marks->alerting = 5;
    auto *me = open<SettingViewController>(SettingViewController::kIdentifier);
    ASSERT_TRUE(me);
    TableView *table = me->tableView();
    // The cell is looked up on each call, since a refresh may have put another one in its row.
    auto cellOf = [&](const QString &name) { return table->cellForRow(me->indexOf(name)); };
    // A QPointer turns null when its cell is destroyed. A remade cell therefore cannot pass for
    // the old one by getting the same address.
    const QPointer<TableViewCell> card = cellOf(QStringLiteral("profile"));
    const QPointer<TableViewCell> circle = cellOf(QStringLiteral("workCircle"));
    const QPointer<TableViewCell> settings = cellOf(QStringLiteral("settings"));
    ASSERT_TRUE(card && circle && settings);

    me->update();  // nothing changed
    ScreenTestHelpers::settle();
    EXPECT_EQ(cellOf(QStringLiteral("profile")), card.data());
    EXPECT_EQ(cellOf(QStringLiteral("workCircle")), circle.data());

    // Just the mark changes, so the work-circle cell must be a new one while the card and the
    // settings cell stay the same objects.
    marks->alerting = 3;
    me->update();
    ScreenTestHelpers::settle();
    EXPECT_EQ(cellOf(QStringLiteral("profile")), card.data());
    EXPECT_EQ(cellOf(QStringLiteral("settings")), settings.data());
    ASSERT_NE(cellOf(QStringLiteral("workCircle")), circle.data());
    EXPECT_EQ(cellOf(QStringLiteral("workCircle"))->detailTextLabel()->text(), QStringLiteral("3"));
}

TEST_F(MeTabTest, RowsOpenTheirScreensByIdentifier)
{
    auto *me = open<SettingViewController>(SettingViewController::kIdentifier);
    ASSERT_TRUE(me);
    ASSERT_TRUE(tap(me, QStringLiteral("settings")));
    EXPECT_EQ(QString::fromLatin1(topScreen()->metaObject()->className()), QStringLiteral("SettingGeneralViewController"));
    // The opened screen is popped so that the next tap starts from the tab again and topScreen()
    // cannot show the earlier result.
    navigation->popViewController(false);
    ScreenTestHelpers::settle();
    ASSERT_TRUE(tap(me, QStringLiteral("collaboration")));
    EXPECT_EQ(QString::fromLatin1(topScreen()->metaObject()->className()),
              QStringLiteral("SettingCooperationViewController"));
    navigation->popViewController(false);
    ScreenTestHelpers::settle();
    // Screens of features not in this build open nothing.
    ASSERT_TRUE(tap(me, QStringLiteral("myFiles")));
    EXPECT_EQ(topScreen(), me);
}

}  // namespace
