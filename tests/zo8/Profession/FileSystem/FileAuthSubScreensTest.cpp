// The screens the rights screen opens: a right's member list, the managers
// and the change log, each against the same loaded rights.

#include "../../ChosenFontSizeFixture.h"
#include "FileAuthFixture.h"

#include "Profession/CRM/Cells/CRMAmendManTableViewCell.h"
#include "Profession/CRM/Cells/CRMHistoryAmendLogTableViewCell.h"
#include "Profession/CRM/Model/CRMHistoryAmendLogData.h"
#include "Profession/CRM/Model/CRMPurviewData.h"
#include "Profession/Discuss/Screens/DiscussMemberListTableViewCell.h"
#include "Profession/FileSystem/Cells/FileAuthCells.h"
#include "Profession/Contact/Screens/FileAuthMemberListCell.h"
#include "Profession/FileSystem/Screens/FileAuthMemberListViewController.h"
#include "Profession/FileSystem/Screens/FileEditHistoryViewController.h"
#include "ui/ImageView.h"
#include "Profession/FileSystem/Screens/FileManagersViewController.h"

#include "Core/Controls/QVRBasePupopItem.h"
#include "Core/Controls/QVRShortcutsPupopViewController.h"

#include "ui/Label.h"
#include "ui/TableView.h"
#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Core/Storage/UserDefaultsKeyManager.h"
#include "foundation/UserDefaults.h"

#include <QFontInfo>
#include <QScopeGuard>
#include "ui/SearchBar.h"

namespace {

// The department exists in memory only and is never stored, so the ids 1 and 2 cannot clash with
// the one the fixture saves.
std::shared_ptr<DepartmentData> departmentNamed(qint64 id, const QString &name)
{
    auto d = std::make_shared<DepartmentData>();
    d->departmentId = id;
    d->departmentName = name;
    return d;
}

}  // namespace

// Works on one list from start to end: it is sorted on opening, loses an entry by swipe, then
// takes four picker answers in turn. Each part starts from what the one before left, so the order
// of the steps matters.
TEST_F(FileAuthTest, AMemberListSortsDepartmentsFirstAndFollowsThePicker)
{
    auto *screen = openRights(kSecret);
    ASSERT_TRUE(screen->auth());
    const auto lina = ContactData::getContact(kLina, kCoId);
    const auto zhang = ContactData::getContact(kMid, kCoId);
    const auto a = departmentNamed(1, QStringLiteral("一部"));
    const auto b = departmentNamed(2, QStringLiteral("二部"));
    *screen->downloaders() = {lina, a, zhang, b};
    // Both are filled by the callback when the list is left. The flag tells a callback that never
    // ran from one that reported an empty value.
    QVariant reported;
    bool called = false;
    // Index 0 is the download right, as the title checked below confirms.
    screen->openMembers(0);
    ScreenTestHelpers::settle();
    auto *list = qobject_cast<FileAuthMemberListViewController *>(topScreen());
    ASSERT_TRUE(list);
    list->setBackActionCallback([&](const QVariant &value) {
        called = true;
        reported = value;
    });
    EXPECT_EQ(list->title(), QStringLiteral("下载权限"));
    // Departments move to the front and each group keeps its own order: lina, a, zhang, b becomes
    // a, b, lina, zhang.
    EXPECT_EQ(*list->memberArray(), (QList<std::shared_ptr<BaseData>>{a, b, lina, zhang}));
    // The rights screen's own list is the one edited.
    EXPECT_EQ(list->memberArray(), screen->downloaders());
    // Row 2 is the first person after the two departments. A person's second line names his
    // department, while a department's second line stays empty.
    auto *row = static_cast<FileAuthMemberListCell *>(list->tableView()->cellForRow({0, 2}));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->nameL()->text(), QStringLiteral("李娜"));
    EXPECT_EQ(row->detialL()->text(), QStringLiteral("销售部"));
    auto *department = static_cast<FileAuthMemberListCell *>(list->tableView()->cellForRow({0, 0}));
    ASSERT_TRUE(department);
    EXPECT_EQ(department->detialL()->text(), QString());

    // "删除" takes exactly that entry out.
    const auto buttons = list->trailingSwipeActions(list->tableView(), {0, 1});
    ASSERT_EQ(buttons.size(), 1);
    EXPECT_EQ(buttons.first().title, QStringLiteral("删除"));
    // Runs the action's handler directly, without a swipe. Row 1 is department b after the
    // sorting, so a, lina and zhang remain.
    buttons.first().handler({0, 1});
    EXPECT_EQ(*list->memberArray(), (QList<std::shared_ptr<BaseData>>{a, lina, zhang}));

    // One answer of the picker and what must follow from it: the list's size, the download
    // all-flag and the text of the rights row.
    struct Step {
        const char *name;
        bool answered;
        bool all;
        QList<FileAuthMemberListViewController::Person> people;
        QList<FileAuthMemberListViewController::Department> departments;
        qsizetype size;
        const char *flag;
        const char *rowText;
    };
    // An answer replaces the whole list, it does not add to it: zhang and b leave two entries
    // although three were there. Everyone and nobody both leave the list empty and differ only in
    // the flag, "1" against "2".
    const QList<Step> steps{
        {"backing out keeps everything", false, false, {}, {}, 3, "2", "一部,李娜,张伟"},
        {"colleagues and a department", true, false, {zhang}, {b}, 2, "2", "二部,张伟"},
        {"all colleagues", true, true, {}, {}, 0, "1", "全体员工"},
        {"nobody chosen", true, false, {}, {}, 0, "2", "未选择员工"},
    };
    for (const Step &s : steps) {
        list->pickerAnswered(s.answered, s.all, s.people, s.departments);
        EXPECT_EQ(list->memberArray()->size(), s.size) << s.name;
        EXPECT_EQ(screen->auth()->downAll, QLatin1String(s.flag)) << s.name;
        // The row the rights screen shows for its download right.
        FileAuthDetialCell cell;
        // The cell is filled from the list and record as they stand after this step, so it shows
        // the current state without going back to the rights screen.
        cell.authType = FileAuthDetialCell::kDownload;
        cell.memberList = *screen->downloaders();
        cell.configuration(screen->auth());
        EXPECT_EQ(cell.detialL()->text(), QString::fromUtf8(s.rowText)) << s.name;
        // The list already lost an entry to the swipe above, so it counts as changed from the
        // first step on, even where the picker was backed out of.
        EXPECT_TRUE(list->changed()) << s.name;
    }
    // Leaving a changed list hands "changed" to the callback, which is how the opener learns of
    // the edit.
    list->backAction();
    ScreenTestHelpers::settle();
    EXPECT_TRUE(called);
    EXPECT_EQ(reported.toString(), QStringLiteral("changed"));
}

TEST_F(FileAuthTest, ManagersSearchRemoveAndAdd)
{
    auto *screen = openRights(QStringLiteral("项目资料"));
    ASSERT_TRUE(screen->auth());
    // Added before the managers screen opens. The folder comes with two managers, so there are
    // three now, and lina is the one the search below must find.
    screen->managers()->append(ContactData::getContact(kLina, kCoId));
    screen->openManagers();
    ScreenTestHelpers::settle();
    auto *managers = qobject_cast<FileManagersViewController *>(topScreen());
    ASSERT_TRUE(managers);
    // Both screens hold the same list, so removing or adding on the managers screen shows at once
    // in the rights screen's managers.
    EXPECT_EQ(managers->contacts(), screen->managers());
    EXPECT_EQ(managers->navigationItem()->title(), QStringLiteral("管理员"));

    // The first letters of a name's pinyin find him; nonsense finds nobody.
    managers->searchBarTextDidChange(QStringLiteral("ln"));
    ASSERT_EQ(managers->searchContacts().size(), 1);
    EXPECT_EQ(managers->searchContacts().first()->mid, kLina);
    managers->searchBarTextDidChange(QStringLiteral("qqq"));
    EXPECT_TRUE(managers->searchContacts().isEmpty());

    // Removing him from the results takes him out of the managers too.
    managers->searchBarTextDidChange(QStringLiteral("lina"));
    // The row counts within the search results, where lina is row 0, and not within the managers,
    // where she is row 2. The removal must therefore find her in the managers by who she is, not
    // by her row.
    const auto remove = managers->trailingSwipeActions(managers->searchResultsTableView(), {0, 0});
    ASSERT_EQ(remove.size(), 1);
    EXPECT_EQ(remove.first().title, QStringLiteral("移除"));
    remove.first().handler({0, 0});
    EXPECT_TRUE(managers->searchContacts().isEmpty());
    // Three managers less lina.
    EXPECT_EQ(screen->managers()->size(), 2);
    EXPECT_TRUE(managers->changed());

    // Added people come after the current managers, in the picker's order.
    managers->_addContacts({ContactData::getContact(kLina, kCoId)}, nullptr);
    EXPECT_EQ(screen->managers()->last()->mid, kLina);
    // Two managers stayed, so the one just added is the third row.
    auto *row = static_cast<DiscussMemberListTableViewCell *>(managers->tableView()->cellForRow({0, 2}));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->name()->text(), QStringLiteral("李娜"));
    managers->backAction();
    ScreenTestHelpers::settle();
    EXPECT_EQ(topScreen(), screen);
    // Leaving the managers screen after an edit marks the rights as changed, which later makes the
    // rights screen ask about saving.
    EXPECT_TRUE(screen->authChanged());
}

// At every font size the managers' names take that size and show whole in
// their rows.
TEST_F(FileAuthTest, ManagersNamesTakeTheChosenFontSizeAndShowWhole)
{
    ChosenFontSize chosen;
    // 16 is the standard size, the base from which the expected pixels are scaled.
    for (const int size : {16, 20, 22}) {
        SCOPED_TRACE(size);
        chosen.set(size);
        // The screen is opened anew after the size is set, so its rows are built with that size.
        auto *screen = openRights(QStringLiteral("项目资料"));
        ASSERT_TRUE(screen->auth());
        // Whether a name fits depends on the width of the window, so the size is pinned before
        // anything is measured.
        ASSERT_EQ(window->size(), QSize(375, 667));
        screen->openManagers();
        ScreenTestHelpers::settle();
        auto *managers = qobject_cast<FileManagersViewController *>(topScreen());
        ASSERT_TRUE(managers);
        TableView *table = managers->tableView();
        ASSERT_GT(table->numberOfRowsInSection(0), 0);
        // Goes through every manager, including the one the device does not know, whose name is
        // his id. The trace inside names the row that fails.
        for (int r = 0; r < table->numberOfRowsInSection(0); ++r) {
            auto *row = static_cast<DiscussMemberListTableViewCell *>(table->cellForRow({0, r}));
            ASSERT_TRUE(row);
            const Label *name = row->name();
            SCOPED_TRACE(name->text().toStdString());
            ASSERT_FALSE(name->text().isEmpty());
            // Names are 17 pixels at the standard size and scale with the choice: 20 gives 21.25,
            // rounded to 21, and 22 gives 23.375, rounded to 23.
            EXPECT_EQ(QFontInfo(name->font()).pixelSize(), qRound(17 * size / 16.0));
            // The label's rectangle in the row's own coordinates. QRect::bottom() is the last
            // pixel inside, so a row 55 high allows at most 54, hence the height less one below.
            const QRect inRow(name->mapTo(row, QPoint(0, 0)), name->size());
            EXPECT_GE(name->height(), name->fontMetrics().height());
            EXPECT_LE(name->fontMetrics().horizontalAdvance(name->text()), name->width());
            EXPECT_GE(inRow.top(), 0);
            EXPECT_LE(inRow.bottom(), row->height() - 1);
        }
        // Leaves both screens before the next size. Nothing was edited, so no question about
        // saving gets in the way.
        managers->backAction();
        ScreenTestHelpers::settle();
        screen->backAction();
        ScreenTestHelpers::settle();
    }
}

TEST_F(FileAuthTest, LeavingTheManagersUnchangedReportsNothing)
{
    auto *screen = openRights(QStringLiteral("项目资料"));
    ASSERT_TRUE(screen->auth());
    screen->openManagers();
    ScreenTestHelpers::settle();
    auto *managers = qobject_cast<FileManagersViewController *>(topScreen());
    ASSERT_TRUE(managers);
    managers->backAction();
    ScreenTestHelpers::settle();
    // Opening the managers and going back is no edit, so the rights screen may then close without
    // its question.
    EXPECT_FALSE(screen->authChanged());
    screen->backAction();
    ScreenTestHelpers::settle();
    EXPECT_FALSE(ScreenTestHelpers::visibleAlert(window.get()));
}

TEST_F(FileAuthTest, TheChangeLogShowsEntriesAsSectionsAndPagesByEntryId)
{
    auto *screen = openRights(kSecret);
    ASSERT_TRUE(screen->auth());
    screen->btnDetialClick();
    ScreenTestHelpers::settle();
    ASSERT_TRUE(screen->pupopView());
    ASSERT_EQ(screen->pupopView()->items().size(), 1);
    EXPECT_EQ(screen->pupopView()->items().first()->title, QStringLiteral("操作日志"));
    // Calls the menu item's action as a tap would; this opens the log screen on top.
    screen->pupopView()->items().first()->selectAction();
    ScreenTestHelpers::settle();
    auto *log = qobject_cast<FileEditHistoryViewController *>(topScreen());
    ASSERT_TRUE(log);
    // The entries come with the gateway's answer, so the checks on the request and the table wait
    // until all three have arrived.
    ASSERT_TRUE(until([&] { return log->datas().size() == 3; }));
    const GatewayRequest first = gateway.requests(1118).last();
    EXPECT_EQ(first.value("classifyId"), rights->idOf(kSecret));
    EXPECT_EQ(first.value("mCoId"), kCoId);
    // An empty nextId asks for the first page; later pages send the id of the last entry they
    // already have.
    EXPECT_TRUE(first.value("nextId").isEmpty());
    EXPECT_EQ(first.value("size"), QString::number(log->pageSize()));

    TableView *table = log->tableView();
    ASSERT_EQ(log->numberOfSections(table), 3);
    // Newest first: an entry without items, then one item, then two.
    EXPECT_EQ(log->numberOfRowsInSection(table, 0), 1);
    EXPECT_EQ(log->numberOfRowsInSection(table, 1), 2);
    EXPECT_EQ(log->numberOfRowsInSection(table, 2), 3);
    ScreenTestHelpers::settle();
    // Section 2 is the oldest entry and the one with two items. Its row 0 is the head, so its
    // first item is row 1.
    auto *head = static_cast<CRMAmendManTableViewCell *>(table->cellForRow({2, 0}));
    ASSERT_TRUE(head);
    EXPECT_EQ(head->name()->text(), QStringLiteral("张伟"));
    EXPECT_FALSE(head->time()->text().isEmpty());
    auto *item = static_cast<CRMHistoryAmendLogTableViewCell *>(table->cellForRow({2, 1}));
    ASSERT_TRUE(item);
    EXPECT_EQ(item->amend()->text(), QStringLiteral("公开目录: 否"));

    // The next page starts after the last entry's id, all 64 bits of it.
    const QString last = log->datas().last()->historyId;
    // Makes sure the id really exceeds 32 bits. With a small id, the comparison below would also
    // pass if the upper half were lost.
    EXPECT_GT(last.toLongLong(), qint64(1) << 32);
    EXPECT_EQ(log->nextId().toLongLong(), last.toLongLong());
    bool done = false;
    // There is no fourth entry, so the next page comes back empty and must leave the three already
    // shown in place. The lambda sets a local flag, which the wait below watches.
    log->loadDataFromService(log->nextId(), [&](const QVariant &records) {
        done = true;
        EXPECT_TRUE(records.toList().isEmpty());
    });
    ASSERT_TRUE(until([&] { return done; }));
    EXPECT_EQ(gateway.requests(1118).last().value("nextId"), last);
    EXPECT_EQ(log->datas().size(), 3);

    // A save adds an entry; a pull-down replaces the list with it on top.
    ASSERT_EQ(ask(1117, kMid,
                  {{"classifyId", rights->idOf(kSecret)}, {"isPublic", "1"}, {"managers", "10001,"},
                   {"downs", "[]"}, {"views", "[]"}})
                  .value("ret")
                  .toInt(),
              0);
    done = false;
    // A null id means the first page again, and its answer replaces the list: three entries and
    // the new one make four, where appending would give seven.
    log->loadDataFromService(QVariant(), [&](const QVariant &) { done = true; });
    ASSERT_TRUE(until([&] { return done; }));
    ASSERT_EQ(log->datas().size(), 4);
    const auto lines = log->datas().first()->getDeatils();
    ASSERT_TRUE(lines);
    QStringList items;
    for (const auto &line : *lines)
        items.append(line->editType + QLatin1Char('=') + line->opDetail);
    // The items come in the order public, download, view. The managers were saved as they were, so
    // no item speaks of them.
    EXPECT_EQ(items, (QStringList{"公开目录=是", "下载权限=未选择员工", "查看权限=未选择员工"}));
}

TEST_F(FileAuthTest, AnEmptyChangeLogSaysSo)
{
    auto *screen = openRights(QStringLiteral("行政资料"));
    ASSERT_TRUE(screen->auth());
    screen->btnDetialClick();
    ScreenTestHelpers::settle();
    ASSERT_TRUE(screen->pupopView());
    screen->pupopView()->items().first()->selectAction();
    ScreenTestHelpers::settle();
    auto *log = qobject_cast<FileEditHistoryViewController *>(topScreen());
    ASSERT_TRUE(log);
    // An empty list looks the same before and after the answer, so the wait watches the data
    // source turn to the server instead of the number of entries.
    ASSERT_TRUE(until([&] { return UIViewControllerPelmo::dataSource(log) == UIViewControllerPelmo::kDataSourceServer; }));
    ScreenTestHelpers::settle();
    EXPECT_TRUE(log->datas().isEmpty());
    // isVisibleTo asks whether the notice would show within the log screen, whatever the state of
    // the windows above it.
    EXPECT_TRUE(UIViewControllerPelmo::noDataView(log)->isVisibleTo(log));
}
