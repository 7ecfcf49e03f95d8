/*
 * Tests what the file browser lists and how: the fields of its requests, the order and kind of
 * rows, the rights of entries, the buttons, paging, searching, and the look of rows over time and
 * at different font sizes. Most tests open a browser on the fake gateway, wait for list request
 * 1115 by its running number, and compare names(screen) and the logged request. Where the seeded
 * files do not fit, a test replaces the answer to 1115 with its own before opening the screen.
 * Roles come from two places that must not be mixed up: the stored colleague record decides who
 * administers the entries, while roles->role decides the buttons at the root.
 */
#include "../../ChosenFontSizeFixture.h"
#include "FileSystemFixture.h"

#include "Profession/FileSystem/Cells/FileGroupTableViewCell.h"
#include "Profession/FileTransfer/Cells/FileSingleTableViewCell.h"

#include "UIKit/QVRAutoRefreshFootControl.h"
#include "component/control/CustomSearchBar.h"
#include "component/control/CustomSearchDisplayController.h"

#include "ui/Label.h"
#include "ui/TableView.h"
#include "ui/NavigationController.h"
#include "Core/Utils/QVRTimeUtil.h"
#include "Core/Storage/UserDefaultsKeyManager.h"
#include "foundation/UserDefaults.h"

#include <QJsonArray>
#include <QScopeGuard>
#include <QThread>

namespace {

// Builds count files named prefix, index, ".txt": for "p2-" and 99 they run from p2-0.txt to
// p2-98.txt. The ids start anew at 7200000000 with every call, so two pages built here share ids,
// and rows must be told apart by name.
QJsonArray entriesNamed(const QString &prefix, int count)
{
    QJsonArray out;
    for (int i = 0; i < count; ++i)
        out.append(QJsonObject{{"docId", QString::number(7200000000LL + i)},
                               {"docName", QStringLiteral("%1%2.txt").arg(prefix).arg(i)},
                               {"docType", "1"},
                               {"url", "zo/docs/notes.txt"}});
    return out;
}

}  // namespace

// Covers how an entry is read from a server object: docName wins over name, and numbers such as
// docId 7000000009 and docType 2 come out as text.
TEST_F(FileSystemTest, AnEntryIsNamedByItsDocNameAndTypedAsText)
{
    const auto entry = FileSystemFileData::fromObject(QVariantMap{
        {"docId", 7000000009LL}, {"docName", "季度计划"}, {"name", "plan.pdf"}, {"docType", 2}, {"isManager", "2"}});
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->name, QStringLiteral("季度计划"));
    EXPECT_EQ(entry->fileName(), QStringLiteral("季度计划"));
    EXPECT_EQ(entry->docType, QStringLiteral("2"));
    EXPECT_EQ(entry->docId, QStringLiteral("7000000009"));
    EXPECT_TRUE(entry->isFolder());
    // managed() and refusedManager() are not opposites. With isManager "2" the entry is unmanaged
    // and refused; without the field it is neither managed nor refused.
    EXPECT_FALSE(entry->managed());
    EXPECT_TRUE(entry->refusedManager());
    // Without the field: not managed for the menus, not refused by the checks.
    const auto bare = FileSystemFileData::fromObject(QVariantMap{{"docId", "1"}, {"docType", "1"}});
    EXPECT_FALSE(bare->managed());
    EXPECT_FALSE(bare->refusedManager());
    // The file screens read its rights through the installed recogniser.
    entry->isDown = QStringLiteral("2");
    const auto rights = FileScreenSupport::fileSystemRights(*entry);
    ASSERT_TRUE(rights);
    EXPECT_EQ(rights->isDown, QStringLiteral("2"));
    // True for an entry whose isManager is "2", so hasManager must not be read as managed().
    EXPECT_TRUE(rights->hasManager);
    // A file the recogniser does not take for a file system entry yields no rights at all.
    EXPECT_FALSE(FileScreenSupport::fileSystemRights(*plan()));
}

// Checks the company root's request and rows, then enters a folder and checks the same for the
// browser pushed for it.
TEST_F(FileSystemTest, CompanyRootListsFoldersFirstAndAFolderOpensItsOwnBrowser)
{
    colleagueRecord(1);
    auto *root = open();
    ASSERT_TRUE(shown(1));
    EXPECT_EQ(root->title(), QStringLiteral("企业文件"));
    EXPECT_EQ(root->ownType(), QStringLiteral("2"));
    EXPECT_TRUE(root->searchBar());
    EXPECT_EQ(names(root), (QStringList{"行政资料", "项目资料", "财务报表（保密）", "plan.pdf", "logo.png"}));
    const auto first = gateway.requests(1115).first();
    EXPECT_EQ(first.value("mCoId"), kCoId);
    EXPECT_EQ(first.value("page"), QStringLiteral("1"));
    EXPECT_EQ(first.value("size"), QStringLiteral("100"));
    EXPECT_EQ(first.value("ownType"), QStringLiteral("2"));
    EXPECT_EQ(first.value("classifyType"), QStringLiteral("2"));
    // The root is asked for by leaving docParentId out, and an unfiltered list by leaving keyword
    // out; neither is sent empty.
    EXPECT_FALSE(first.pairs.contains("docParentId"));
    EXPECT_FALSE(first.pairs.contains("keyword"));
    // Rows by kind; a member's list keeps the server's rights.
    EXPECT_EQ(root->tableView()->numberOfRowsInSection(0), 5);
    // Folders and files use different cell classes, so the cast tells whether the row was built
    // for the right kind. Rows 0 to 2 are folders and row 3 is the first file.
    auto *folderRow = dynamic_cast<FileGroupTableViewCell *>(root->tableView()->cellForRow({0, 0}));
    ASSERT_TRUE(folderRow);
    EXPECT_EQ(folderRow->name()->text(), QStringLiteral("行政资料"));
    // The creator's name is the last word of the detail line, after the final space.
    EXPECT_EQ(folderRow->detial()->text().section(QLatin1Char(' '), -1), QStringLiteral("张伟"));
    EXPECT_TRUE(dynamic_cast<FileSingleTableViewCell *>(root->tableView()->cellForRow({0, 3})));
    EXPECT_EQ(root->files().at(0)->coId(), kCoId);

    // A tap on a folder pushes a browser of it, which asks for its id.
    root->didSelectRow(root->tableView(), {0, rowOf(root, QStringLiteral("财务报表（保密）"))});
    auto *folder = shown(2);
    ASSERT_TRUE(folder);
    // Entering a folder pushes a second browser and leaves the root's list as it was.
    ASSERT_NE(folder, root);
    EXPECT_EQ(folder->title(), QStringLiteral("财务报表（保密）"));
    EXPECT_FALSE(folder->searchBar());
    EXPECT_EQ(gateway.requests(1115).last().value("docParentId"), fileSystem->idOf(QStringLiteral("财务报表（保密）")));
    EXPECT_EQ(names(folder), (QStringList{"minutes.docx", "notes.txt"}));
    // The private folder keeps the demo member from downloading.
    EXPECT_EQ(folder->files().at(0)->isDown, QStringLiteral("2"));
    EXPECT_TRUE(folder->hidesBottomBarWhenPushed());
}

// The member's own files use the same screen with ownType "1". The type may be set before the
// first load or afterwards, and both ways have to end in the same state.
TEST_F(FileSystemTest, OwnFilesNameNoCompany)
{
    auto *mine = open(QStringLiteral("1"));
    ASSERT_TRUE(shown(1));
    EXPECT_EQ(mine->title(), QStringLiteral("我的文件"));
    const auto request = gateway.requests(1115).first();
    EXPECT_FALSE(request.pairs.contains("mCoId"));
    EXPECT_EQ(request.value("ownType"), QStringLiteral("1"));
    EXPECT_EQ(names(mine), (QStringList{"相册", "工作笔记", "plan.pdf"}));
    EXPECT_EQ(mine->rightButtonNames(), QStringList{"add"});
    window.reset();
    // The me tab sets the type after pushing the screen.
    roles->role = 3;
    // Loads as company files first, which makes request 2, because the log still holds the one
    // from the first browser.
    auto *late = open();
    ASSERT_TRUE(shown(2));
    // Changing the type on a loaded screen has to refresh the list, the title and the buttons.
    // Role 3 would show "管理" at the company root, so "add" alone shows that the buttons were
    // worked out again.
    late->setProperty("ownType", QStringLiteral("1"));
    ASSERT_TRUE(waitFor([&] { return names(late).contains(QStringLiteral("工作笔记")); }));
    EXPECT_EQ(late->title(), QStringLiteral("我的文件"));
    EXPECT_EQ(late->rightButtonNames(), QStringList{"add"});
    EXPECT_FALSE(gateway.requests(1115).last().pairs.contains("mCoId"));
}

// Colleague roles 3 and 4 make the member an administrator of the company's entries; roles 1 and
// 2, no record, or a friend record do not.
TEST_F(FileSystemTest, TheColleagueRecordDecidesWhoManagesEveryEntry)
{
    struct Case {
        const char *what;
        int record;  // -1 none, -2 a friend record, else a colleague role
        bool administrator;
    };
    const QList<Case> cases{{"member", 1, false},          {"department administrator", 2, false},
                            {"super administrator", 3, true}, {"company administrator", 4, true},
                            {"no record", -1, false},        {"a record of another kind", -2, false}};
    // The server says the member manages nothing.
    gateway.on(1115, [](const GatewayRequest &) {
        return QJsonObject{{"ret", 0},
                           {"list", QJsonArray{QJsonObject{{"docId", "7000000001"}, {"docName", "项目资料"},
                                                           {"docType", "2"}, {"isManager", "2"}}}}};
    });
    int requests = 0;
    for (const Case &c : cases) {
        // Both tables are emptied first, so no record of the case before can decide this one.
        db()->deleteWithClass(QVRRecordClass::of<CompanyContactData>(), QVRDBWhere());
        db()->deleteWithClass(QVRRecordClass::of<FriendContactData>(), QVRDBWhere());
        if (c.record >= 0) {
            colleagueRecord(quint64(c.record));
        } else if (c.record == -2) {
            // Has the member's own id but is a friend record, so finding some contact for the id
            // must not be enough.
            auto f = std::make_shared<FriendContactData>();
            f->setUserMid(kMid);
            f->mid = kMid;
            f->mName = QStringLiteral("张伟");
            ASSERT_TRUE(f->inserToStorage());
        }
        // Comes after the records are written and before the screen opens, so the screen sees the
        // contacts of this case.
        freshContacts();
        auto *screen = open();
        ASSERT_TRUE(shown(++requests)) << c.what;
        EXPECT_EQ(screen->companyAdministrator(), c.administrator) << c.what;
        const auto entry = screen->files().at(rowOf(screen, QStringLiteral("项目资料")));
        // The server sends "2" in all cases. An administrator's entries are raised to "1" on the
        // client, and everyone else keeps the server's value.
        EXPECT_EQ(entry->isManager, c.administrator ? QStringLiteral("1") : QStringLiteral("2")) << c.what;
        window.reset();
    }
}

// At the root the role picks the buttons; inside a folder the folder's isManager does, and the
// role no longer counts.
TEST_F(FileSystemTest, RightButtonsByRoleAndFolderFlag)
{
    colleagueRecord(1);
    struct Case {
        int role;
        bool inFolder;
        const char *isManager;
        QStringList buttons;
    };
    // Role 3 has both buttons at the root but none in a folder marked "2", while role 1 has none
    // at the root but both in a folder marked "1". An empty mark counts as not managed.
    const QList<Case> cases{
        {1, false, "", {}},           {2, false, "", {"add"}},
        {3, false, "", {"add", "管理"}}, {4, false, "", {"add", "管理"}},
        {1, true, "1", {"add", "管理"}}, {2, true, "1", {"add", "管理"}},
        {3, true, "2", {}},           {1, true, "", {}},
    };
    for (const Case &c : cases) {
        roles->role = c.role;
        auto *screen = qobject_cast<FileSystemViewController *>(
            ControllerManager::instantiateViewControllerWithIdentifier(FileSystemViewController::kIdentifier));
        if (c.inFolder) {
            auto folder = std::make_shared<FileSystemFileData>();
            folder->docId = fileSystem->idOf(QStringLiteral("项目资料"));
            folder->docType = QStringLiteral("2");
            folder->isManager = QLatin1String(c.isManager);
            // The id tells which folder to list and the entry carries the mark for the buttons.
            // Both are set before host(), so they are there when the buttons are first asked for.
            screen->setDocParentId(folder->docId);
            screen->setDocParantFile(folder);
        }
        host(screen);
        EXPECT_EQ(screen->rightButtonNames(), c.buttons) << c.role << " folder " << c.inFolder << " " << c.isManager;
        window.reset();
    }
    // The forwarding mode offers "完成" alone.
    auto *relay = qobject_cast<FileSystemViewController *>(
        ControllerManager::instantiateViewControllerWithIdentifier(FileSystemViewController::kIdentifier));
    relay->setProperty("relayType", QStringLiteral("1"));
    host(relay);
    EXPECT_EQ(relay->rightButtonNames(), QStringList{"完成"});
}


// A failed load of the next page must change neither the rows nor the page counter, so that trying
// again asks for the same page.
TEST_F(FileSystemTest, PagesOfAHundredAndAFailedLoadMoreKeepsTheCounter)
{
    colleagueRecord(1);
    std::atomic<bool> refuse{false};
    gateway.on(1115, [&refuse](const GatewayRequest &r) {
        if (refuse)
            return QJsonObject{{"ret", -1}, {"msg", "网络繁忙"}};
        // Page 1 returns 100 entries, the full size asked for, which means more may follow. Page 2
        // returns 99, one short, and that ends the paging.
        const int page = r.value("page").toInt();
        return QJsonObject{{"ret", 0}, {"list", entriesNamed(QStringLiteral("p%1-").arg(page), page == 1 ? 100 : 99)}};
    });
    auto *screen = open();
    ASSERT_TRUE(shown(1));
    EXPECT_EQ(screen->files().size(), 100);
    EXPECT_TRUE(screen->footView()->hasMore());
    refuse = true;
    screen->refreshControlBeginLoad(screen->footView());
    // The request is logged before its refusal is handled, so waiting for the count alone could
    // check the counter too early.
    ASSERT_TRUE(waitFor([&] { return gateway.requests(1115).size() == 2 && !screen->loading(); }));
    EXPECT_EQ(gateway.requests(1115).last().value("page"), QStringLiteral("2"));
    // Had the counter moved on despite the refusal, the next try would ask for page 3 and the
    // entries of page 2 would be skipped.
    EXPECT_EQ(screen->currentPage(), 1);
    EXPECT_EQ(screen->files().size(), 100);
    EXPECT_EQ(ScreenTestHelpers::visibleToastText(window.get()), QStringLiteral("网络繁忙"));
    // Asked again, the same page comes and ends the paging.
    refuse = false;
    screen->refreshControlBeginLoad(screen->footView());
    // 100 rows of page 1 and 99 of page 2. The second page is added behind the first, so index 100
    // is its first entry.
    ASSERT_TRUE(waitFor([&] { return screen->files().size() == 199; }));
    EXPECT_EQ(gateway.requests(1115).last().value("page"), QStringLiteral("2"));
    EXPECT_EQ(screen->currentPage(), 2);
    EXPECT_FALSE(screen->footView()->hasMore());
    EXPECT_EQ(screen->files().at(100)->name, QStringLiteral("p2-0.txt"));
}

// Several searches are under way at once and their answers arrive in reverse order. The list must
// follow the text typed last, not the answer received last.
TEST_F(FileSystemTest, AKeystrokeBurstShowsTheLastTextsAnswerWhateverArrivesLast)
{
    colleagueRecord(1);
    // Shorter texts are answered later.
    gateway.on(1115, [](const GatewayRequest &r) {
        const QString keyword = r.value("keyword");
        // One character waits 600 ms, two 300 ms and three 200 ms, so the answer to the oldest
        // search is the last to come.
        if (!keyword.isEmpty())
            QThread::msleep(ulong(600 / keyword.size()));
        return QJsonObject{{"ret", 0}, {"list", entriesNamed(keyword.isEmpty() ? QStringLiteral("all") : keyword, 2)}};
    });
    auto *screen = open();
    ASSERT_TRUE(shown(1));
    // Each change of the text asks at once.
    for (const QString &text : {QStringLiteral("计"), QStringLiteral("计划"), QStringLiteral("计划书")})
        screen->searchBar()->setText(text);
    // The opening request and one for each of the three texts.
    ASSERT_TRUE(waitFor([&] { return gateway.requests(1115).size() == 4; }));
    // Longer than the slowest answer of 600 ms, and spent without running the event loop, so the
    // answers are out before the screen gets to handle them.
    QThread::msleep(700);
    ASSERT_TRUE(waitFor([&] { return names(screen).value(0) == QStringLiteral("计划书0.txt"); }));
    ScreenTestHelpers::settle();
    // Gives a late answer time to overwrite the list before the rows are compared.
    QTest::qWait(400);
    EXPECT_EQ(names(screen), (QStringList{"计划书0.txt", "计划书1.txt"}));
    QStringList sent;
    for (const auto &r : gateway.requests(1115))
        sent.append(r.value("keyword"));
    // Sorted because the order in which the requests are logged does not matter here. The empty
    // text stands for the opening request, which carries no keyword.
    sent.sort();
    EXPECT_EQ(sent, (QStringList{"", "计", "计划", "计划书"}));
    // Clearing the text asks without a keyword.
    screen->searchBar()->setText(QString());
    ASSERT_TRUE(waitFor([&] { return names(screen).value(0) == QStringLiteral("all0.txt"); }));
    EXPECT_FALSE(gateway.requests(1115).last().pairs.contains("keyword"));
}

// A search from the root reaches into nested folders, and a browser for a company the member does
// not belong to gets a message and no rows.
TEST_F(FileSystemTest, TheGatewaySearchesTheWholeCompanyTreeAndRefusesAnotherCompany)
{
    colleagueRecord(1);
    auto *screen = open();
    ASSERT_TRUE(shown(1));
    screen->searchBar()->setText(QStringLiteral("notes"));
    ASSERT_TRUE(waitFor([&] { return names(screen).size() == 2; }));
    EXPECT_EQ(names(screen), (QStringList{"notes.txt", "notes.txt"}));  // three levels down and the private folder
    window.reset();
    auto *other = qobject_cast<FileSystemViewController *>(
        ControllerManager::instantiateViewControllerWithIdentifier(FileSystemViewController::kIdentifier));
    UIViewControllerPelmo::setCoId(other, QStringLiteral("20002"));
    host(other);
    // The first list, the search and the other company's list make three.
    ASSERT_TRUE(waitFor([&] { return gateway.requests(1115).size() >= 3; }));
    ASSERT_TRUE(waitFor([&] { return !ScreenTestHelpers::visibleToastText(window.get()).isEmpty(); }));
    EXPECT_EQ(ScreenTestHelpers::visibleToastText(window.get()), QStringLiteral("不是本企业的成员"));
    EXPECT_TRUE(other->files().isEmpty());
}

// A row's "刚刚" is told anew when the member comes back to the list.
TEST_F(FileSystemTest, ARowsAgeIsToldAnewWhenTheListShowsAgain)
{
    const qint64 made = QDateTime(QDate(2026, 12, 30), QTime(10, 0)).toSecsSinceEpoch();
    // The clock hands out this variable by reference, so raising it later moves the time for the
    // whole client without waiting. It starts 20 seconds after the file was made.
    qint64 now = made + 20;
    QVRTimeUtil::setClock([&now] { return now; });
    // The clock is shared by the whole program and refers to a local variable. Declared after now,
    // the guard runs before now goes out of scope, also when an assertion ends the test early.
    const auto restore = qScopeGuard([] { QVRTimeUtil::setClock({}); });
    // cdate is in milliseconds while the test's clock counts seconds, hence the factor of 1000.
    gateway.on(1115, [made](const GatewayRequest &) {
        return QJsonObject{{"ret", 0},
                           {"list", QJsonArray{QJsonObject{{"docId", "7200000001"}, {"docName", "新文件.txt"},
                                                           {"docType", "1"}, {"url", "zo/docs/notes.txt"},
                                                           {"cdate", QString::number(made * 1000)}}}}};
    });
    auto *screen = open();
    ASSERT_TRUE(shown(1));
    // Fetches the cell at each call, because the row may be built anew when the list shows again.
    // It gives an empty text if no file row is there, which fails the checks that follow.
    const auto ageShown = [&] {
        auto *cell = qobject_cast<FileSingleTableViewCell *>(screen->tableView()->cellForRow({0, 0}));
        return cell ? cell->size()->text() : QString();
    };
    ASSERT_TRUE(ageShown().contains(QStringLiteral("刚刚"))) << qPrintable(ageShown());

    // Another screen over it for two minutes, then back.
    navigation->pushViewController(new ViewController, false);
    ScreenTestHelpers::settle();
    // 20 + 120 = 140 seconds since the file was made, that is two full minutes.
    now += 120;
    navigation->popViewController(false);
    ScreenTestHelpers::settle();
    EXPECT_TRUE(ageShown().contains(QStringLiteral("2分钟前"))) << qPrintable(ageShown());
}

// At every font size a folder row and a file row show their name and their
// line under it in that size, whole inside a row that is 60 points at the
// standard size and as high as the two lines need above it.
TEST_F(FileSystemTest, AtEveryFontSizeTheRowsTextsTakeTheSizeAndStayWhole)
{
    ChosenFontSize chosen;
    colleagueRecord(1);
    QMap<int, int> namePixels;
    int requests = 0;
    for (const FontSizeCase &c : kFontSizes) {
        // The size is chosen before open(), so the rows are built and measured with it.
        chosen.set(c.size);
        FileSystemViewController *root = open();
        ASSERT_TRUE(shown(++requests)) << c.name;
        // Whether a text fits depends on the width, so the sizes are compared in a window of fixed
        // measure.
        ASSERT_EQ(root->window()->size(), QSize(375, 667)) << c.name;
        // Taken from the folder row and checked below against the file row too, since both kinds
        // share one height.
        const int height = root->heightForRow(root->tableView(), {0, 0});
        if (c.size == 16) {
            EXPECT_EQ(height, 60);
        }
        auto *folder = dynamic_cast<FileGroupTableViewCell *>(root->tableView()->cellForRow({0, 0}));
        auto *file = dynamic_cast<FileSingleTableViewCell *>(root->tableView()->cellForRow({0, 3}));
        ASSERT_TRUE(folder && file) << c.name;
        // The name comes first and the line under it last; the check that the two do not overlap
        // relies on this order.
        const QList<std::pair<TableViewCell *, QList<Label *>>> rows{{folder, {folder->name(), folder->detial()}},
                                                                     {file, {file->name(), file->size()}}};
        for (const auto &[row, labels] : rows) {
            EXPECT_EQ(row->height(), height) << c.name;
            const QWidget *content = labels.first()->parentWidget();
            for (const Label *label : labels) {
                const QString text = label->text();
                EXPECT_GE(label->height(), label->fontMetrics().height()) << c.name << " " << text.toStdString();
                EXPECT_GE(label->geometry().top(), 0) << c.name << " " << text.toStdString();
                // bottom() of a QRect is its top plus height minus one, so in a content 60 high
                // the lowest line a label may reach is 59.
                EXPECT_LE(label->geometry().bottom(), content->height() - 1) << c.name << " " << text.toStdString();
                // The full text has to fit the label's width, so a shortened name fails here.
                EXPECT_LE(label->fontMetrics().horizontalAdvance(text), label->width()) << c.name;
            }
            EXPECT_LE(labels.first()->geometry().bottom(), labels.last()->geometry().top()) << c.name;
        }
        // QFontInfo tells the size of the font really used, which may differ from the one asked
        // for.
        namePixels[c.size] = QFontInfo(file->name()->font()).pixelSize();
        EXPECT_EQ(QFontInfo(folder->name()->font()).pixelSize(), namePixels[c.size]) << c.name;
        EXPECT_GT(QFontInfo(file->name()->font()).pixelSize(), QFontInfo(file->size()->font()).pixelSize()) << c.name;
    }
    // From size 16 to 22 the name has to grow by at least a quarter: 16 pixels would need 16 * 5 /
    // 4 = 20. This catches rows that ignore the chosen size, which the checks for fitting would
    // let pass.
    EXPECT_GE(namePixels[22], namePixels[16] * 5 / 4) << namePixels[16] << " → " << namePixels[22];
}
