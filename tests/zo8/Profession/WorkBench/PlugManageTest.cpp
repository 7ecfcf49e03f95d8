// Plug management: edit, reorder, hide, show and save.

#include "../../Core/App/AppTestFixture.h"

#include "Core/Company/PelmoModulePlugData.h"
#include "Core/Screens/PelmoViewControllerUpdateNotification.h"
#include "Profession/WorkBench/PlugCustomManager.h"
#include "Profession/WorkBench/PlugManageViewController.h"

#include "foundation/NotificationCenter.h"
#include "ui/CollectionView.h"
#include "ui/NavigationController.h"
#include "ui/ScreenTestHelpers.h"

namespace {

// Stands between the screen and the company's data: company is the list the manager is offered,
// and posted collects the refresh messages sent to other screens.
class PlugManageTest : public AppTestFixture {
protected:
    void SetUp() override
    {
        PelmoMainModule::mainModule();
        AppTestFixture::SetUp();
        logIn();
        // A layout saved by an earlier test would otherwise decide which entries are shown at the
        // start.
        UserDefaults::standardUserDefaults().removeObjectForKey(UserDefaultsKeyManager::getVisiblePlugs(kMid, kCoId));
        // Reads company anew on each call, so offer can change the list after this point.
        PlugCustomManager::setSource([this](const QString &) { return company; });
        refreshes = NotificationCenter::defaultCenter().addObserver(
            PelmoViewControllerUpdate::notificationName(), [this](const Notification &n) { posted.append(n.object.toLongLong()); });
        makeWindow();
    }
    void TearDown() override
    {
        // The observer and the source both capture this fixture, so they are taken away before it
        // is destroyed.
        NotificationCenter::defaultCenter().removeObserver(refreshes);
        PlugCustomManager::setSource(nullptr);
        window->setRootViewController(nullptr);
        AppTestFixture::TearDown();
    }
    // Replaces the whole offer, in the order of the names. A screen already open is not told, so
    // the tests open one afterwards.
    void offer(const QStringList &names)
    {
        company.clear();
        for (const QString &name : names) {
            auto plug = PelmoModulePlugData::plugData(3, 1);
            plug->plugType = 1;
            plug->plugName = name;
            company.append(plug);
        }
    }
    PlugManageViewController *open()
    {
        auto *screen = new PlugManageViewController();
        window->setRootViewController(new NavigationController(screen));
        ScreenTestHelpers::settle();
        return screen;
    }
    static QStringList names(const PlugManageViewController::Plugs &plugs)
    {
        QStringList out;
        for (const auto &plug : plugs)
            out.append(plug->plugName);
        return out;
    }

    PlugCustomManager::Plugs company;
    QList<qint64> posted;
    NotificationCenter::Token refreshes = 0;
};

TEST_F(PlugManageTest, SectionsAndSizes)
{
    // Four cells fit either width: 4 × 98 = 392 of 414, and 4 × 75 = 300 of 320.
    EXPECT_EQ(PlugManageViewController::itemSize(414), QSize(98, 97));
    EXPECT_EQ(PlugManageViewController::itemSize(320), QSize(75, 75));
    offer({"任务", "公告", "统计"});
    PlugManageViewController *screen = open();
    EXPECT_EQ(screen->sectionTitles(), QStringList{QStringLiteral("常用应用")});
    // Three entries and one filler, which completes the row of four.
    EXPECT_EQ(screen->collectionView()->numberOfItemsInSection(0), 4);

    offer({"a", "b", "c", "d", "e", "f", "g", "h", "i"});
    // Only the shown part is saved. The entries named in neither list, g, h and i, turn up in the
    // second section: six shown are filled up to 8 places and three others to 4.
    PlugCustomManager::saveLayout(PlugCustomManager::Plugs(company.begin(), company.begin() + 6), {});
    screen = open();
    EXPECT_EQ(screen->sectionTitles(), (QStringList{QStringLiteral("常用应用"), QStringLiteral("其他应用")}));
    EXPECT_EQ(screen->collectionView()->numberOfItemsInSection(0), 8);
    EXPECT_EQ(screen->collectionView()->numberOfItemsInSection(1), 4);
}

TEST_F(PlugManageTest, EditingMovesEntriesAndSaveStoresAndTellsTheBench)
{
    offer({"任务", "公告", "客户"});
    PlugManageViewController *screen = open();
    CollectionView *grid = screen->collectionView();
    screen->edit();
    // Index 3 is past the three entries; tapping there moves nothing.
    grid->tapItem(IndexPath{0, 3});  // a filler
    grid->tapItem(IndexPath{0, 1});
    EXPECT_EQ(names(screen->visiblePlugs()), (QStringList{"任务", "客户"}));
    EXPECT_EQ(names(screen->hiddenPlugs()), QStringList{"公告"});
    grid->tapItem(IndexPath{0, 0});
    // The same place again: once "任务" has left, "客户" has moved up to index 0.
    grid->tapItem(IndexPath{0, 0});
    // A section without entries disappears, so the hidden entries now form section 0. They stand
    // in the order they were hidden, 公告, 任务, 客户, which puts "任务" at index 1 for the next tap.
    EXPECT_EQ(screen->sectionTitles(), QStringList{QStringLiteral("其他应用")});
    grid->tapItem(IndexPath{0, 1});  // "任务" back to the end of the shown list
    EXPECT_EQ(names(screen->visiblePlugs()), QStringList{"任务"});
    // Up to here the moves exist only in the screen; save is what stores them and posts the one
    // message.
    EXPECT_TRUE(posted.isEmpty());

    screen->save();
    EXPECT_FALSE(screen->editMode());
    EXPECT_EQ(posted, QList<qint64>{1});
    EXPECT_EQ(names(PlugCustomManager::visiblePlugs()), QStringList{"任务"});
    EXPECT_EQ(names(PlugCustomManager::hiddenPlugs()), (QStringList{"公告", "客户"}));
}

TEST_F(PlugManageTest, LongPressEditsAndReordersShownEntriesOnly)
{
    offer({"a", "b", "c", "d"});
    PlugCustomManager::saveLayout(PlugCustomManager::Plugs(company.begin(), company.begin() + 3), {});
    PlugManageViewController *screen = open();
    CollectionView *grid = screen->collectionView();
    // The three shown entries and a filler; "d" is alone in the hidden section.
    ASSERT_EQ(grid->numberOfItemsInSection(0), 4);
    // A long press does two things: it switches to editing and picks the entry up. Dropping it on
    // a filler or in the other section leaves the order as it was.
    grid->longPressItem(IndexPath{0, 0});
    EXPECT_TRUE(screen->editMode());
    grid->dropMovingItem(IndexPath{0, 3});  // a filler
    grid->longPressItem(IndexPath{0, 0});
    grid->dropMovingItem(IndexPath{1, 0});  // the hidden section
    EXPECT_EQ(names(screen->visiblePlugs()), (QStringList{"a", "b", "c"}));
    grid->longPressItem(IndexPath{0, 0});
    // The entry is inserted at its new place and not swapped: a, b, c becomes b, c, a, where a
    // swap would give c, b, a.
    grid->dropMovingItem(IndexPath{0, 2});
    EXPECT_EQ(names(screen->visiblePlugs()), (QStringList{"b", "c", "a"}));
    grid->longPressItem(IndexPath{1, 0});
    // Section -1 means that nothing is being moved, so hidden entries cannot be picked up.
    EXPECT_EQ(grid->movingItem().section, -1);

    // Leaving without saving keeps the stored layout and tells nobody.
    EXPECT_EQ(names(PlugCustomManager::visiblePlugs()), (QStringList{"a", "b", "c"}));
    EXPECT_TRUE(posted.isEmpty());
}

TEST_F(PlugManageTest, WithNothingShownALongPressStillEdits)
{
    offer({"a", "b"});
    // A saved layout that shows nothing is not the same as no layout, which shows every entry.
    // Both entries are hidden here, so the press below lands on a hidden one: it starts editing
    // but picks nothing up.
    PlugCustomManager::saveLayout({}, {});
    PlugManageViewController *screen = open();
    screen->collectionView()->longPressItem(IndexPath{0, 0});
    EXPECT_TRUE(screen->editMode());
    EXPECT_EQ(screen->collectionView()->movingItem().section, -1);
}

}  // namespace
