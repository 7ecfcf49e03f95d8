// The whole program against the seeded world: an editor's member grid on
// the contacts tab opens the people picker over the seeded colleagues of
// the current company; two ticked colleagues come back to the grid. With
// ZO_E2E_SCREENSHOT_DIR set, the screens are saved there.

#include "../E2eLaunch.h"

#include "Core/App/PelmoAppDelegate.h"
#include "Core/App/PelmoWindow.h"
#include "Core/Hub/PelmoMainModule.h"
#include "Core/MainTab/MainViewController.h"
#include "Core/Screens/BaseViewController.h"
#include "Profession/Contact/Picker/NavContactViewController.h"
#include "Profession/Contact/Picker/QVRContactSelectBarViewController.h"
#include "Core/Model/Contact/ContactData.h"
#include "Profession/Contact/Picker/ContactAddCollectionViewCell.h"
#include "Profession/Contact/Picker/ContactCollectionViewCell.h"
#include "Profession/Contact/Picker/ContactCollectionViewDataSource.h"
#include "Profession/Contact/Picker/ContactsEditTableViewCell.h"
#include "Profession/Contact/Screens/ContactViewController.h"
#include "Profession/Contact/Screens/FriendContactsViewController.h"

#include "FakeGateway.h"
#include "GatewayAccount.h"
#include "GatewayContacts.h"
#include "TestSupport.h"

#include "ui/Button.h"
#include "ui/CollectionView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/ScreenTestHelpers.h"
#include "ui/TableView.h"

#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// Runs the event loop for 400 ms before settling, so timed changes such as transitions get time to
// finish before the picture is taken.
void save(QWidget *window, const QString &name)
{
    QTest::qWait(400);
    ScreenTestHelpers::settle();
    E2eLaunch::saveScreenshot(window, name);
}

// An editor screen with one member grid, as the features embed it.
class MembersEditor : public BaseViewController {
public:
    // Sets up the grid and its cell without laying them out; reload() does that once the editor
    // has a width. The cell is a child of the editor and is deleted with it.
    MembersEditor()
    {
        setTitle(QStringLiteral("成员"));
        grid = std::make_shared<ContactCollectionViewDataSource>();
        grid->setFatherController(this);
        grid->couldEdit = true;
        grid->type = NavContactViewController::kMultipleChoice;
        grid->scope = 3;
        // Read once, at construction, so the editor has to be created after login for the grid to
        // ask for the right company.
        grid->coId = PelmoMainModuleProtocol::currentCoId();
        grid->addContactsDescription = QStringLiteral("选择成员");
        // Runs when the picker confirms. People are appended to those already in the grid,
        // departments are ignored, and closing the picker is left to this callback. The append
        // must come before reload(), which computes the height from the grid's contacts.
        grid->addContactsCallback = [this](const QList<ContactCollectionViewDataSource::Person> &people,
                                           const QList<ContactCollectionViewDataSource::Department> &,
                                           NavContactViewController *picker) {
            grid->contacts += people;
            picker->dismissViewController(true);
            reload();
        };
        cell = new ContactsEditTableViewCell();
        cell->setParent(this);
        cell->setContainerViewController(this);
    }
    // Call again after every change to the grid or the editor's width, since nothing here follows
    // a resize. The height is rounded up so that a fractional result, say 80.4, gives 81 pixels
    // and does not cut the last row.
    void reload()
    {
        cell->setGeometry(0, 10, width(), int(std::ceil(ContactsEditTableViewCell::calculate(grid))));
        cell->configuration(grid);
        cell->show();
    }
    std::shared_ptr<ContactCollectionViewDataSource> grid;
    ContactsEditTableViewCell *cell = nullptr;
};

}  // namespace

TEST(PickerWholeProgram, MemberGridPicksSeededColleagues)
{
    E2eLaunch::Run run;
    FakeGateway &gateway = run.gateway;
    ASSERT_TRUE(run.startGateway());
    run.install<GatewayContacts>();

    ASSERT_TRUE(run.logIn(QStringLiteral("zhangwei"), QStringLiteral("zhang123")));
    PelmoWindow *window = run.window();
    auto *main = qobject_cast<MainViewController *>(window->rootViewController());
    E2eLaunch::waitForQuiet(gateway);
    main->setSelectedIndex(1);
    FriendContactsViewController *tab = nullptr;
    // A first non-empty page is not enough: the size reached here is later the measure for the
    // picker's own list.
    ASSERT_TRUE(waitUntil([&] {
        tab = qobject_cast<FriendContactsViewController *>(ScreenTestHelpers::topScreen(window));
        return tab && tab->contacts().size() > 150;
    }, 30000));

    auto *editor = new MembersEditor();
    tab->navigationController()->pushViewController(editor, false);
    ScreenTestHelpers::settle();
    editor->reload();
    // With no contacts the single item is the add control.
    ASSERT_EQ(editor->cell->collectionView()->numberOfItemsInSection(0), 1);
    save(window, QStringLiteral("picker-grid-empty"));

    // The add control opens the picker on the company's colleague list.
    auto adds = editor->cell->collectionView()->visibleCells();
    ASSERT_EQ(adds.size(), 1);
    qobject_cast<ContactAddCollectionViewCell *>(adds.first())->button()->click();
    NavContactViewController *picker = nullptr;
    ContactViewController *list = nullptr;
    // Both pointers are looked up afresh on each poll, because the top screen changes while the
    // picker opens. Equal sizes show that the picker has loaded as many colleagues as the tab.
    ASSERT_TRUE(waitUntil([&] {
        picker = qobject_cast<NavContactViewController *>(ScreenTestHelpers::topScreen(window)
                                                               ? ScreenTestHelpers::topScreen(window)->navigationController()
                                                               : nullptr);
        list = picker ? qobject_cast<ContactViewController *>(picker->topViewController()) : nullptr;
        return list && list->contacts().size() == tab->contacts().size();
    }, 20000));
    ASSERT_NE(picker->selectBar(), nullptr);

    // Two colleagues ticked from the list's rows.
    TableView *table = list->tableView();
    // Both loops check the count, so tapping stops at the second tick. If the first row opens
    // another screen, the count stays 0, that screen is popped and the next row is tried. Running
    // out of rows ends the loops too, and the assertion below then fails.
    for (int s = 0; s < table->numberOfSections() && picker->selectContacts().size() < 2; ++s)
        for (int r = 0; r < table->numberOfRowsInSection(s) && picker->selectContacts().size() < 2; ++r) {
            const qsizetype before = picker->selectContacts().size();
            ScreenTestHelpers::tapRow(table, IndexPath{s, r});
            ScreenTestHelpers::settle();
            if (picker->selectContacts().size() == before && ScreenTestHelpers::topScreen(window) != list)
                picker->popToViewController(list, false);  // an entry row, not a person
        }
    ASSERT_EQ(picker->selectContacts().size(), 2);
    // The ids are copied now because the picker is dismissed before they are compared with the
    // grid.
    const QStringList chosen{picker->selectContacts().at(0)->mid, picker->selectContacts().at(1)->mid};
    EXPECT_EQ(picker->selectBar()->labelCount()->text(), QStringLiteral("2"));
    save(window, QStringLiteral("picker-two-ticked"));
    // The chosen avatars sit whole inside the bar.
    {
        QVRContactSelectBarViewController *bar = picker->selectBar();
        // Cells are found by object name, not by type.
        const QList<QWidget *> cells = bar->findChildren<QWidget *>(QStringLiteral("QVRContactSelectPeopleCollectionViewCell"));
        ASSERT_EQ(cells.size(), 2);
        for (QWidget *cell : cells) {
            QWidget *logo = cell->findChild<QWidget *>(QStringLiteral("mLogo"));
            ASSERT_TRUE(logo);
            // Mapped into the bar's coordinates: a 40 pixel logo at y = 10 would end at 49 and
            // fail in a bar 44 pixels high.
            const QRect shown(logo->mapTo(bar, QPoint(0, 0)), logo->size());
            EXPECT_TRUE(bar->rect().contains(shown));
            EXPECT_TRUE(cell->rect().contains(QRect(logo->pos(), logo->size())));
        }
    }

    // Confirming leads to addContactsCallback, which fills the grid and dismisses the picker, so
    // the editor returning to the top marks the end of both.
    ASSERT_TRUE(ScreenTestHelpers::pressButton(picker->selectBar(), QStringLiteral("完成")));
    ASSERT_TRUE(waitUntil([&] { return ScreenTestHelpers::topScreen(window) == editor; }, 5000));
    ASSERT_EQ(editor->grid->contacts.size(), 2);
    // The grid must keep the picker's order, not just the same two people.
    EXPECT_EQ(editor->grid->contacts.at(0)->mid, chosen.at(0));
    EXPECT_EQ(editor->grid->contacts.at(1)->mid, chosen.at(1));
    ScreenTestHelpers::settle();
    QStringList names;
    // The cast leaves out the add control, which is a cell of another class.
    for (CollectionViewCell *cell : editor->cell->collectionView()->visibleCells())
        if (auto *member = qobject_cast<ContactCollectionViewCell *>(cell))
            names << member->name()->text();
    EXPECT_EQ(names.size(), 2);
    // QString() compares equal to an empty string, so a blank name label fails here.
    EXPECT_FALSE(names.contains(QString()));
    save(window, QStringLiteral("picker-grid-filled"));
    E2eLaunch::waitForQuiet(gateway);
}
