// The whole program against the seeded world: after a login the contacts
// tab shows the member's two companies and the current company's
// colleagues by letter; a company opens its colleague list, whose search
// finds colleagues by pinyin; after a first login and after a logout and a
// login again the rows are drawn on the screen, also when the keyboard was
// in a field of the tab left (the tab's search stays closed). With
// ZO_E2E_SCREENSHOT_DIR set, the screens are saved there.

#include "../E2eLaunch.h"

#include "Core/App/PelmoAppDelegate.h"
#include "Core/App/PelmoWindow.h"
#include "Core/Hub/PelmoMainModule.h"
#include "Core/MainTab/MainViewController.h"
#include "Profession/Account/UserModule.h"
#include "Profession/Contact/Screens/ContactViewController.h"
#include "Profession/Contact/Screens/FriendContactsViewController.h"
#include "Profession/Home/PelmoViewController.h"
#include "component/control/CustomSearchBar.h"
#include "component/control/CustomSearchDisplayController.h"

#include "FakeGateway.h"
#include "GatewayAccount.h"
#include "GatewayContacts.h"
#include "TestSupport.h"

#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/SearchBar.h"
#include "ui/ScreenTestHelpers.h"
#include "ui/TableSectionIndexBar.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"
#include "ui/TextField.h"

#include <QImage>
#include <QScreen>
#include <QSet>
#include <QTest>
#include <gtest/gtest.h>

namespace {

void save(QWidget *window, const QString &name)
{
    QTest::qWait(400);
    ScreenTestHelpers::settle();
    E2eLaunch::saveScreenshot(window, name);
}

int rowsIn(TableView *table)
{
    int rows = 0;
    for (int s = 0; s < table->numberOfSections(); ++s)
        rows += table->numberOfRowsInSection(s);
    return rows;
}

// The contacts tab shown after a login, its rows laid out. The keyboard is
// first in the conversation tab's search field, as after a tap there.
FriendContactsViewController *openContactsTab(PelmoWindow *window)
{
    auto *main = qobject_cast<MainViewController *>(window->rootViewController());
    if (!main)
        return nullptr;
    window->activateWindow();
    main->tapTab(0);
    ScreenTestHelpers::settle();
    auto *conversations = qobject_cast<PelmoViewController *>(ScreenTestHelpers::topScreen(window));
    if (!conversations || !conversations->searchBar())
        return nullptr;
    conversations->searchBar()->textField()->setFocus(Qt::MouseFocusReason);
    ScreenTestHelpers::settle();
    main->tapTab(1);
    FriendContactsViewController *tab = nullptr;
    waitUntil([&] {
        tab = qobject_cast<FriendContactsViewController *>(ScreenTestHelpers::topScreen(window));
        return tab && tab->contacts().size() > 150 && tab->tableView()->visibleCells().size() > 5;
    }, 30000);
    ScreenTestHelpers::settle();
    return tab;
}

// Rows a person sees: what the window put on the screen where the cells
// are holds something drawn (a row holds text and a picture, never one
// flat colour).
int paintedRows(PelmoWindow *window, TableView *table)
{
    QTest::qWait(100);
    const QImage shot = window->screen()->grabWindow(window->winId()).toImage();
    int painted = 0;
    for (TableViewCell *cell : table->visibleCells()) {
        if (!cell->isVisible() || cell->visibleRegion().isEmpty())
            continue;
        const QRect area = QRect(cell->mapTo(window, QPoint()), cell->size()).intersected(shot.rect());
        QSet<QRgb> colours;
        for (int y = area.top(); y <= area.bottom() && colours.size() < 3; y += 3)
            for (int x = area.left(); x <= area.right() && colours.size() < 3; x += 3)
                colours.insert(shot.pixel(x, y));
        if (colours.size() >= 3)
            ++painted;
    }
    return painted;
}

}  // namespace

TEST(ContactsTabWholeProgram, CompaniesColleaguesByLetterTheColleagueSearchAndRowsAfterEveryLogin)
{
    E2eLaunch::Run run;
    FakeGateway &gateway = run.gateway;
    ASSERT_TRUE(run.startGateway());
    run.install<GatewayContacts>();

    ASSERT_TRUE(run.logIn(QStringLiteral("zhangwei"), QStringLiteral("zhang123")));
    PelmoWindow *window = run.window();
    FriendContactsViewController *tab = openContactsTab(window);
    ASSERT_TRUE(tab);
    E2eLaunch::waitForQuiet(gateway);
    EXPECT_FALSE(tab->displayViewController()->isActive()) << "a tab switch opened the search";
    EXPECT_EQ(tab->coInfos().size(), 2);
    EXPECT_EQ(tab->tableView()->numberOfRowsInSection(1), 2);
    EXPECT_EQ(tab->tableView()->numberOfSections(), 29);
    EXPECT_EQ(tab->friendCount()->text(), QStringLiteral("%1位同事").arg(tab->contacts().size()));
    EXPECT_FALSE(tab->tableView()->sectionIndexBar()->titles().isEmpty());
    EXPECT_GT(paintedRows(window, tab->tableView()), 5);
    save(window, QStringLiteral("contacts-tab"));

    // The second company: its own few colleagues.
    tab->tableView()->tapRow(IndexPath{1, 1});
    ContactViewController *second = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        second = qobject_cast<ContactViewController *>(ScreenTestHelpers::topScreen(window));
        return second && second->contacts().size() == 8;
    }, 20000));
    EXPECT_EQ(second->title(), QStringLiteral("示例设计工作室"));
    save(window, QStringLiteral("contacts-second-company"));
    second->navigationController()->popViewController(false);
    ScreenTestHelpers::settle();

    tab->tableView()->tapRow(IndexPath{1, 0});
    ContactViewController *list = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        list = qobject_cast<ContactViewController *>(ScreenTestHelpers::topScreen(window));
        return list && list->contacts().size() == tab->contacts().size();
    }, 20000));
    EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), 3);
    EXPECT_EQ(list->contactCount()->text(), tab->friendCount()->text());
    save(window, QStringLiteral("contacts-colleagues"));

    list->displayViewController()->setActive(true, false);
    list->searchBar()->setText(QStringLiteral("zh"));
    TableView *results = list->displayViewController()->searchResultsTableView();
    ASSERT_TRUE(waitUntil([&] { return rowsIn(results) > 0; }, 5000));
    EXPECT_LT(rowsIn(results), int(list->contacts().size()));
    save(window, QStringLiteral("contacts-search"));
    E2eLaunch::waitForQuiet(gateway);

    // Logged out and in again, the tab is made anew: its rows are drawn.
    list->displayViewController()->setActive(false, false);
    PelmoMainModule::mainModule()->userModule()->logout();
    ScreenTestHelpers::settle();
    auto *login = qobject_cast<LoginViewController *>(ScreenTestHelpers::topScreen(window));
    ASSERT_TRUE(login);
    // The account stays filled in.
    ASSERT_TRUE(ScreenTestHelpers::typeText(ScreenTestHelpers::findTextInput(login, QStringLiteral("etPassword")),
                                            QStringLiteral("zhang123")));
    ASSERT_TRUE(ScreenTestHelpers::pressButton(login, QStringLiteral("btLogin")));
    ASSERT_TRUE(waitUntil([&] { return qobject_cast<MainViewController *>(window->rootViewController()) != nullptr; }, 30000));
    tab = openContactsTab(window);
    ASSERT_TRUE(tab);
    EXPECT_FALSE(tab->displayViewController()->isActive()) << "a tab switch opened the search";
    EXPECT_GT(paintedRows(window, tab->tableView()), 5) << "login after a logout";
    save(window, QStringLiteral("contacts-second-login"));
    E2eLaunch::waitForQuiet(gateway);
}

