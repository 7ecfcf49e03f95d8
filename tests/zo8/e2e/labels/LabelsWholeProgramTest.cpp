// The whole program against the seeded world: the contacts tab's labels
// row lists the member's seeded labels from the server, one is opened with
// its members and another deleted; a label deleted while a member's profile
// is open elsewhere leaves that profile's labels row. With
// ZO_E2E_SCREENSHOT_DIR set, the screens are saved there.

#include "../E2eLaunch.h"
#include "../FriendsE2eWorld.h"

#include "Core/App/PelmoAppDelegate.h"
#include "Core/App/PelmoWindow.h"
#include "Core/MainTab/MainViewController.h"
#include "Profession/Contact/Screens/ContactInfoViewController.h"
#include "Profession/Contact/Screens/FriendContactsViewController.h"
#include "Profession/Friend/Label/FriendLabelDetailAndEditViewController.h"
#include "Profession/Friend/Label/FriendLabelListViewController.h"
#include "Profession/Contact/Picker/ContactsEditTableViewCell.h"
#include "Core/Controls/QVRShortcutsPupopViewController.h"
#include "Profession/Friend/FriendDetailInfoViewController.h"
#include "component/control/__LabelEditTextField.h"
#include "Profession/Friend/Label/FriendLabelButton.h"
#include "Profession/Friend/Label/FriendLabelView.h"
#include "Profession/Friend/Label/FriendSelectLabelsViewController.h"
#include "Core/Model/Contact/ContactData.h"

#include "FakeGateway.h"
#include "GatewayAccount.h"
#include "GatewayContacts.h"
#include "GatewayFriends.h"
#include "GatewayLabels.h"
#include "TestSupport.h"

#include "ui/NavigationController.h"
#include "ui/ScreenTestHelpers.h"
#include "foundation/AppFolders.h"
#include "foundation/UserDefaults.h"
#include "ui/CollectionView.h"
#include "ui/Label.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"

#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <optional>
#include <gtest/gtest.h>

namespace {

// Waits 400 ms and settles first, so that a push or a removed row still being drawn is not caught
// half way. The wait is spent on each call, whether or not a picture is then stored.
void save(QWidget *window, const QString &name)
{
    QTest::qWait(400);
    ScreenTestHelpers::settle();
    E2eLaunch::saveScreenshot(window, name);
}

// Keeps the list's order, so comparing the result with a QStringList checks the order and the
// number of labels as well as their names.
QStringList titles(const FriendLabelList &labels)
{
    QStringList out;
    for (const auto &label : labels)
        out << label->title;
    return out;
}

// A data root of its own, the case before logged out: the case logs in
// afresh.
struct FreshRoot {
    // The members are built before this body runs, so `dir` already exists here. When the folder
    // could not be made the data root stays as it was, which is why the cases assert
    // `root.dir.isValid()` before going on.
    FreshRoot()
    {
        { const E2eLaunch::LogOutAtEnd loggedOut; }
        // The logging out above ends with its own block, so it still works on the old data root.
        // The defaults are reset after the root has moved, so that values held from the old folder
        // do not carry over.
        if (dir.isValid()) {
            AppFolders::setDataRoot(dir.path());
            UserDefaults::resetStandardUserDefaults();
        }
    }
    // QTemporaryDir deletes its folder when destroyed. The cases declare their FreshRoot before
    // their LabelsRun, so the run is taken down first, while the folder is still there.
    QTemporaryDir dir;
};

// The seeded world with the contacts, friends and labels answers, and
// zhangwei logged in.
struct LabelsRun {
    E2eLaunch::Run run;
    // Null until logIn() has started the gateway and installed the handlers, so a case must assert
    // logIn() before using it.
    GatewayLabels *labels = nullptr;

    ::testing::AssertionResult logIn()
    {
        ::testing::AssertionResult started = run.startGateway();
        if (!started)
            return started;
        // Contacts come first because the friends and the labels handlers are both built on them.
        // All three are in place before the login, so the requests that follow it find their
        // answers.
        GatewayContacts &contacts = run.install<GatewayContacts>();
        run.install<GatewayFriends>(contacts);
        labels = &run.install<GatewayLabels>(contacts);
        return run.logIn(QStringLiteral("zhangwei"), QStringLiteral("zhang123"));
    }
    // 通讯录 → 标签 tapped: the label list once `ready` holds for it; null
    // when it did not.
    FriendLabelListViewController *openList(const std::function<bool(FriendLabelListViewController *)> &ready)
    {
        PelmoWindow *window = run.window();
        // Lets the requests of the login finish, so that their answers do not redraw the contacts
        // tab under the tap.
        E2eLaunch::waitForQuiet(run.gateway);
        FriendContactsViewController *tab = E2eLaunch::openContactsTab(window);
        if (!tab)
            return nullptr;
        ScreenTestHelpers::settle();
        // Discussions, departments, labels, friends.
        tab->tableView()->tapRow(IndexPath{0, 2});
        FriendLabelListViewController *list = nullptr;
        // The cast is repeated on each try because the contacts tab may still be on top. `ready`
        // is never handed null, as the && stops first. A list that opened but never satisfied
        // `ready` also gives null after the 10 seconds, so callers need only one check.
        return waitUntil([&] {
            list = qobject_cast<FriendLabelListViewController *>(ScreenTestHelpers::topScreen(window));
            return list && ready(list);
        }, 10000) ? list : nullptr;
    }
};

// What the profile's labels row shows; null while the row is not in sight.
std::optional<QString> labelsRow(ContactInfoViewController *profile)
{
    // Only cells in sight are searched, so a row scrolled away counts as missing. A row that is
    // there with no labels gives an empty string instead, and callers can tell the two apart.
    for (TableViewCell *cell : profile->tableView()->visibleCells())
        if (cell->textLabel()->text() == QStringLiteral("标签"))
            return cell->detailTextLabel()->text();
    return std::nullopt;
}

}  // namespace

// Walks one list screen through two actions: opening its last label and coming back, then deleting
// its second. It checks the deletion both on the screen and in the gateway's own data.
TEST(LabelsWholeProgram, TheLabelsRowListsOpensAndDeletesLabels)
{
    LabelsRun labelsRun;
    ASSERT_TRUE(labelsRun.logIn());
    FakeGateway &gateway = labelsRun.run.gateway;
    GatewayLabels &labels = *labelsRun.labels;
    PelmoWindow *window = labelsRun.run.window();
    // The order matters, because the rows below are addressed by position: 3 is 技术骨干 and 1 is 驴友.
    // Waiting for exactly this list makes those positions hold before any tap.
    const QStringList seeded{"大学同学", "驴友", "项目组", "技术骨干"};
    FriendLabelListViewController *list =
        labelsRun.openList([&](FriendLabelListViewController *shown) { return titles(shown->datas()) == seeded; });
    ASSERT_TRUE(list);
    save(window, QStringLiteral("labels-list"));

    list->tableView()->tapRow(IndexPath{0, 3});
    FriendLabelDetailAndEditViewController *editor = nullptr;
    // The editor can be on top before its members have arrived, so the wait also asks for all 25
    // of them.
    ASSERT_TRUE(waitUntil([&] {
        editor = qobject_cast<FriendLabelDetailAndEditViewController *>(ScreenTestHelpers::topScreen(window));
        return editor && editor->contacts().size() == 25;
    }, 10000));
    EXPECT_TRUE(editor->couldEdit());
    save(window, QStringLiteral("labels-editor"));
    // Popped without animation, so the list is the top screen again before its swipe action is
    // used.
    editor->navigationController()->popViewController(false);
    ScreenTestHelpers::settle();

    // Read before the deletion, since afterwards index 1 holds the next label, 项目组.
    const qint64 hiking = list->datas().at(1)->lid;
    // Calls the handler of the first swipe action directly, with no drag; the row is named twice,
    // once to get the actions and once to run one.
    list->trailingSwipeActions(list->tableView(), IndexPath{0, 1}).first().handler(IndexPath{0, 1});
    ASSERT_TRUE(waitUntil([&] { return list->datas().size() == 3; }, 10000));
    // The shorter list alone could be a change on the screen only; this shows that the gateway has
    // dropped the label from account 10001 too.
    EXPECT_TRUE(labels.label(QStringLiteral("10001"), hiking).isEmpty());
    save(window, QStringLiteral("labels-deleted"));
    E2eLaunch::waitForQuiet(gateway);
}

namespace {

// The first row of the table whose text holds `text`; an invalid index
// when none.
IndexPath rowReading(TableView *table, const QString &text)
{
    // Goes through sections and rows in order and stops at the first match, leaving the table
    // scrolled to it. Without a match the table ends at its last row. The match is on part of the
    // text, so 大学同学 is also found in a row listing several labels.
    for (int section = 0; section < table->numberOfSections(); ++section)
        for (int row = 0; row < table->numberOfRowsInSection(section); ++row) {
            // A row out of sight may have no cell, so each row is scrolled in and laid out before
            // its cell is asked for.
            table->scrollToRow(IndexPath{section, row});
            ScreenTestHelpers::settle();
            if (TableViewCell *cell = table->cellForRow(IndexPath{section, row}))
                if (ScreenTestHelpers::cellText(cell).contains(text))
                    return IndexPath{section, row};
        }
    // Callers test `section >= 0` to tell a found row from this one.
    return IndexPath{-1, -1};
}

// The texts of the labels in sight under `root`.
QStringList textsShown(QWidget *root)
{
    QStringList texts;
    // A null root gives an empty list, so the result of cellForRow can be passed in unchecked.
    for (const QLabel *label : root ? root->findChildren<QLabel *>() : QList<QLabel *>()) {
        // QLabel::text() is not virtual, so a Label has to be asked through its own type for its
        // own text; plain QLabels are read as they are.
        const auto *ours = qobject_cast<const Label *>(label);
        const QString text = ours ? ours->text() : label->text();
        // isVisible() is also false when a parent is hidden, so texts in hidden parts of a cell
        // are left out.
        if (label->isVisible() && !text.isEmpty())
            texts << text;
    }
    return texts;
}

QStringList mids(const QList<std::shared_ptr<ContactData>> &people)
{
    QStringList out;
    for (const auto &person : people)
        out << person->mid;
    return out;
}

}  // namespace

// 编辑标签 of 大学同学 is open; the member taps one of its members, and on
// her 详细资料 takes the label off her (标签 → 保存). Back on the editor she
// is no longer listed, and 保存 with no edit of its own leaves her out on
// the server.
TEST(LabelsWholeProgram, ALabelTakenOffAMemberOnHerProfileStaysOffAfterTheEditorSaves)
{
    const FreshRoot root;
    ASSERT_TRUE(root.dir.isValid());
    LabelsRun labelsRun;
    ASSERT_TRUE(labelsRun.logIn());
    FakeGateway &gateway = labelsRun.run.gateway;
    GatewayLabels &labels = *labelsRun.labels;
    PelmoWindow *window = labelsRun.run.window();
    // Sized before any screen is opened, so the grid whose avatar is clicked by position is laid
    // out at this size.
    window->resize(375, 667);
    FriendLabelListViewController *list = labelsRun.openList([](FriendLabelListViewController *shown) {
        return !shown->datas().isEmpty() && shown->datas().first()->title == QStringLiteral("大学同学");
    });
    ASSERT_TRUE(list);
    const qint64 lid = list->datas().first()->lid;
    // Taken from the gateway and not from the screen: the final check expects this list without
    // the one member, so two of the three.
    const QStringList before = labels.members(QStringLiteral("10001"), lid);
    ASSERT_EQ(before.size(), 3);

    ASSERT_TRUE(ScreenTestHelpers::tapRow(list->tableView(), IndexPath{0, 0}));
    FriendLabelDetailAndEditViewController *editor = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        editor = qobject_cast<FriendLabelDetailAndEditViewController *>(ScreenTestHelpers::topScreen(window));
        return editor && editor->contacts().size() == 3;
    }, 10000));
    E2eLaunch::waitForQuiet(gateway);
    // The first contact is taken to be the first avatar too: the click below goes to item 0 of the
    // grid, and `mid` is what must disappear.
    const auto member = editor->contacts().first();
    const QString mid = member->mid;
    const QString name = member->displayName();

    // The contacts can be loaded before the grid has drawn them. Her name being shown means that
    // the avatar has a place to click.
    ASSERT_TRUE(waitUntil([&] { return textsShown(editor->tableView()->cellForRow(IndexPath{1, 0})).contains(name); }, 5000));
    // Her avatar, the first of the grid.
    auto *grid = editor->tableView()->cellForRow(IndexPath{1, 0})->findChild<ContactsEditTableViewCell *>();
    // findChild looks only below the cell, so when the cell is itself the grid cell it has to be
    // cast instead.
    if (!grid)
        grid = qobject_cast<ContactsEditTableViewCell *>(editor->tableView()->cellForRow(IndexPath{1, 0}));
    ASSERT_TRUE(grid);
    CollectionView *avatars = grid->collectionView();
    // The item's rectangle is relative to the viewport, so its centre goes through global
    // coordinates to reach the window's.
    const QPoint at = avatars->viewport()->mapToGlobal(avatars->rectForItem(IndexPath{0, 0}).center());
    QWidget *top = avatars->window();
    // childAt gives the deepest widget at that point, the one a real mouse would hit. A widget
    // lying over the avatar would therefore take the click and the profile would not open.
    QWidget *under = top->childAt(top->mapFromGlobal(at));
    ASSERT_TRUE(under);
    QTest::mouseClick(under, Qt::LeftButton, {}, under->mapFromGlobal(at));
    FriendDetailInfoViewController *profile = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        profile = qobject_cast<FriendDetailInfoViewController *>(ScreenTestHelpers::topScreen(window));
        return profile != nullptr;
    }, 10000)) << ScreenTestHelpers::topScreen(window)->metaObject()->className() << " " << under->metaObject()->className();
    E2eLaunch::waitForQuiet(gateway);
    IndexPath labelRow{-1, -1};
    // The labels row may be filled in after the profile opens, so each try walks the whole table
    // again. The last index found is the row tapped next.
    ASSERT_TRUE(waitUntil([&] {
        labelRow = rowReading(profile->tableView(), QStringLiteral("大学同学"));
        return labelRow.section >= 0;
    }, 10000)) << qPrintable(ScreenTestHelpers::tableRowTexts(profile->tableView()).join(QLatin1Char('|')));
    ASSERT_TRUE(ScreenTestHelpers::tapRow(profile->tableView(), labelRow));
    FriendSelectLabelsViewController *picker = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        picker = qobject_cast<FriendSelectLabelsViewController *>(ScreenTestHelpers::topScreen(window));
        return picker && picker->chosenView();
    }, 10000));
    ScreenTestHelpers::settle();
    FriendLabelButton *chosen = nullptr;
    // Matched by id, so the button is certain to be the label opened above and not one that merely
    // reads the same.
    for (FriendLabelButton *button : picker->chosenView()->labelButtons())
        if (button->data() && button->data()->lid == lid)
            chosen = button;
    ASSERT_TRUE(chosen);
    ScreenTestHelpers::click(chosen);
    ScreenTestHelpers::settle();
    ASSERT_TRUE(ScreenTestHelpers::pressButton(window, QStringLiteral("保存")));
    ASSERT_TRUE(waitUntil([&] { return ScreenTestHelpers::topScreen(window) == profile; }, 10000));
    // The profile is back on top as soon as the picker closes; the gateway's answer is awaited
    // separately, because the rest of the case starts from a label already taken off there.
    ASSERT_TRUE(waitUntil([&] { return !labels.members(QStringLiteral("10001"), lid).contains(mid); }, 10000));
    E2eLaunch::waitForQuiet(gateway);

    ASSERT_TRUE(ScreenTestHelpers::pressButton(window, QStringLiteral("backBtn")));
    ASSERT_TRUE(waitUntil([&] { return ScreenTestHelpers::topScreen(window) == editor; }, 10000));
    // The names under the grid's avatars, as the user reads them.
    const auto namesShown = [&] { return textsShown(editor->tableView()->cellForRow(IndexPath{1, 0})); };
    // Both are asked for: the contacts are what the editor holds, the names are what its grid has
    // drawn, and one could change without the other.
    EXPECT_TRUE(waitUntil([&] { return !mids(editor->contacts()).contains(mid) && !namesShown().contains(name); }, 10000))
        << qPrintable(namesShown().join(','));
    E2eLaunch::waitForQuiet(gateway);
    // Counted before the press so that the save can be seen to send a request of its own. Without
    // this the last check would pass even if 保存 did nothing, as the gateway had already dropped
    // her.
    const int saves = int(gateway.requests(1256).size());
    ASSERT_TRUE(ScreenTestHelpers::pressButton(window, QStringLiteral("保存")));
    ASSERT_TRUE(waitUntil([&] { return int(gateway.requests(1256).size()) == saves + 1; }, 10000));
    E2eLaunch::waitForQuiet(gateway);
    // With members a, b, c and a taken off, the gateway must hold "b,c". An editor saving the
    // members it first loaded would bring a back.
    QStringList left = before;
    left.removeAll(mid);
    EXPECT_EQ(labels.members(QStringLiteral("10001"), lid).join(QLatin1Char(',')), left.join(QLatin1Char(',')));
}

// Two tabs hold screens at once: the profile stays open on the contacts tab while the label is
// deleted from a second list on the messages tab. Nothing is tapped on the profile afterwards, so
// its row can only change by the screen updating itself.
TEST(LabelsWholeProgram, ALabelDeletedOnAnotherTabLeavesTheOpenProfileOfItsMember)
{
    const FreshRoot root;
    ASSERT_TRUE(root.dir.isValid());
    LabelsRun labelsRun;
    ASSERT_TRUE(labelsRun.logIn());
    FakeGateway &gateway = labelsRun.run.gateway;
    const QStringList seeded{"大学同学", "驴友", "项目组", "技术骨干"};
    FriendLabelListViewController *list =
        labelsRun.openList([&](FriendLabelListViewController *shown) { return titles(shown->datas()) == seeded; });
    ASSERT_TRUE(list);
    PelmoWindow *window = labelsRun.run.window();
    auto *main = qobject_cast<MainViewController *>(window->rootViewController());

    // 项目组's members, then 李娜's profile from them.
    ASSERT_EQ(list->datas().at(2)->title, QStringLiteral("项目组"));
    list->tableView()->tapRow(IndexPath{0, 2});
    FriendLabelDetailAndEditViewController *editor = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        editor = qobject_cast<FriendLabelDetailAndEditViewController *>(ScreenTestHelpers::topScreen(window));
        return editor && editor->contacts().size() == 4;
    }, 10000));
    std::shared_ptr<ContactData> lina;
    for (const auto &member : editor->contacts())
        if (member->mid == QStringLiteral("10002"))
            lina = member;
    ASSERT_TRUE(lina);
    // Selects the contact through the editor's own method, without finding her avatar in the grid.
    editor->_selectContact(lina);
    ContactInfoViewController *profile = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        profile = qobject_cast<ContactInfoViewController *>(ScreenTestHelpers::topScreen(window));
        // An absent row never equals the text, so this waits until the row is in sight and reads
        // 项目组 alone.
        return profile && labelsRow(profile) == QStringLiteral("项目组");
    }, 10000));
    E2eLaunch::waitForQuiet(gateway);

    // The labels list on the messages tab's stack, as another entry opens
    // it: 项目组 deleted there.
    main->setSelectedIndex(0);
    ScreenTestHelpers::settle();
    auto *other = new FriendLabelListViewController();
    main->navPelmo()->pushViewController(other, false);
    ASSERT_TRUE(waitUntil([&] { return titles(other->datas()).contains(QStringLiteral("项目组")); }, 10000));
    E2eLaunch::waitForQuiet(gateway);
    // Looked up by title in this second list, so the deletion does not rely on the order of the
    // seeded labels.
    const int row = int(titles(other->datas()).indexOf(QStringLiteral("项目组")));
    other->trailingSwipeActions(other->tableView(), IndexPath{0, row}).first().handler(IndexPath{0, row});
    ASSERT_TRUE(waitUntil([&] { return !titles(other->datas()).contains(QStringLiteral("项目组")); }, 10000));

    // Back on the contacts tab with no input there: the profile carries no
    // 项目组 any more.
    main->setSelectedIndex(1);
    // It must be the same profile object, still on top of its stack: a newly opened one would have
    // read the labels afresh and proved nothing.
    ASSERT_EQ(ScreenTestHelpers::topScreen(window), profile);
    // The row must still be in sight and no longer name the label; a row that is missing
    // altogether does not pass.
    EXPECT_TRUE(waitUntil([&] {
        const auto shown = labelsRow(profile);
        return shown && !shown->contains(QStringLiteral("项目组"));
    }, 10000)) << labelsRow(profile).value_or(QStringLiteral("(no labels row)")).toStdString();
    E2eLaunch::waitForQuiet(gateway);
}
