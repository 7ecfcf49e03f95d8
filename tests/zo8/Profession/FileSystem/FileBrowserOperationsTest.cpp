/*
 * Drives the folder browser against a test gateway and checks which actions a role or an entry's
 * own flags open up. The usual path is to store a colleague record, open the screen, wait with
 * shown(1) for the first list, then act by calling the screen directly or by synthetic touches.
 * Results are read from three sides: the sheet, alert or toast in the window, the requests the
 * gateway recorded under a numeric code, and the state kept in fileSystem. Local checks and server
 * checks are tested apart, so a client that wrongly believes it has a right still meets a refusal.
 */
#include "FileSystemFixture.h"
#include "../../../platform/ui/HandInput.h"

#include "Profession/FileSystem/Screens/FileSystemDocumentNameEdit.h"

#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Network/ServiceParam.h"

#include "ui/ActionSheet.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"
#include "ui/TextField.h"

#include <QJsonArray>

#include <functional>

namespace {

// Builds an entry that is in no listing, so a rights rule can be asked about flag combinations the
// gateway's data lacks. Every entry gets the same docId, so two of them cannot be told apart by
// id.
FileSystemFileDataPtr entryOf(const QString &type, const QString &isManager, const QString &isDown = QString())
{
    auto e = std::make_shared<FileSystemFileData>();
    e->docId = QStringLiteral("7000000099");
    e->docType = type;
    e->setDocName(QStringLiteral("条目"));
    e->isManager = isManager;
    e->isDown = isDown;
    return e;
}

}  // namespace

TEST_F(FileSystemTest, TheLongPressSheetIsForAdministratorsOfCompanyLists)
{
    colleagueRecord(1);
    auto *screen = open();
    ASSERT_TRUE(shown(1));
    const auto entry = screen->files().first();
    // The sheet follows roles->role, not the colleague record, which stays at role 1 throughout.
    // Screen and entry are the same for both presses, so the role has to be read at the press and
    // not once on opening.
    roles->role = 1;
    screen->longPress(entry);
    ScreenTestHelpers::settle();
    EXPECT_FALSE(ScreenTestHelpers::visibleActionSheet(window.get()));
    roles->role = 2;
    screen->longPress(entry);
    ScreenTestHelpers::settle();
    EXPECT_EQ(ScreenTestHelpers::sheetItemTitles(window.get()), (QStringList{"删除", "编辑", "取消"}));
    ASSERT_TRUE(ScreenTestHelpers::chooseSheetItem(QStringLiteral("删除"), window.get()));
    ScreenTestHelpers::settle();
    ASSERT_TRUE(ScreenTestHelpers::visibleAlert(window.get()));
    EXPECT_EQ(ScreenTestHelpers::visibleAlert(window.get())->message(), QStringLiteral("确认删除目录“行政资料”?"));
}

// With isManager "1" or empty, colleague role 1 is enough. With "2" the entry type decides: type
// "1" is allowed from role 3 up, so role 2 fails and role 3 passes, while type "2" is refused even
// for role 4.
TEST_F(FileSystemTest, RenameAndDeleteRightsByFlagKindAndColleagueRole)
{
    struct Case {
        const char *type;
        const char *isManager;
        int role;  // the colleague record's; 0: none
        bool allowed;
    };
    const QList<Case> cases{{"1", "1", 1, true},  {"2", "1", 1, true},  {"1", "", 1, true},   {"2", "", 1, true},
                            {"1", "2", 1, false}, {"1", "2", 2, false}, {"1", "2", 3, true},  {"1", "2", 4, true},
                            {"1", "2", 0, false}, {"2", "2", 3, false}, {"2", "2", 4, false}};
    auto *screen = open();
    ASSERT_TRUE(shown(1));
    for (const Case &c : cases) {
        // Old records go first, or the role 4 of the eighth case would still be in force in the
        // ninth, which needs no record at all.
        db()->deleteWithClass(QVRRecordClass::of<CompanyContactData>(), QVRDBWhere());
        if (c.role)
            colleagueRecord(quint64(c.role));
        else
            freshContacts();
        const auto entry = entryOf(QLatin1String(c.type), QLatin1String(c.isManager));
        EXPECT_EQ(screen->mayRenameOrDelete(*entry), c.allowed) << c.type << " " << c.isManager << " " << c.role;
    }
    // A refused swipe shows the message and opens nothing.
    EXPECT_FALSE(screen->swipeButton(entryOf("2", "2"), 1));
    // The record is still role 4 from the last case, the highest one tried, so the refusal comes
    // from the entry's isManager "2".
    EXPECT_EQ(ScreenTestHelpers::visibleToastText(window.get()), FileSystemViewController::kNoRight);
    EXPECT_FALSE(ScreenTestHelpers::visibleAlert(window.get()));
}

TEST_F(FileSystemTest, TheMoreSheetByKindListAndRights)
{
    struct Case {
        const char *ownType;
        const char *type;
        const char *isManager;
        const char *isDown;
        QStringList buttons;
    };
    // In the company list (ownType "2") type "1" can be forwarded with isManager "1" or isDown
    // "1": the first row has isDown "2" and still offers 转发. Moving there needs isManager "1", and
    // isDown "1" gives type "2" nothing. In the own list empty flags suffice, but only type "2"
    // can be moved.
    const QList<Case> cases{
        {"2", "1", "1", "2", {"转发", "上移", "下移"}},
        {"2", "1", "2", "1", {"转发"}},
        {"2", "1", "2", "", {}},
        {"2", "1", "", "", {}},
        {"1", "1", "", "", {"转发"}},
        {"1", "2", "", "", {"上移", "下移"}},
        {"2", "2", "1", "", {"权限配置", "上移", "下移"}},
        {"2", "2", "2", "1", {}},
    };
    for (const Case &c : cases) {
        auto *screen = open(QLatin1String(c.ownType));
        EXPECT_EQ(screen->moreButtons(*entryOf(QLatin1String(c.type), QLatin1String(c.isManager), QLatin1String(c.isDown))),
                  c.buttons)
            << c.ownType << " " << c.type << " " << c.isManager << " " << c.isDown;
        // The next case opens a screen for its own ownType in a new window, so the screen pointer
        // must not be used past this point.
        window.reset();
    }
}

TEST_F(FileSystemTest, RenameGoesThroughTheEditorAndAnEmptyNameSendsNothing)
{
    colleagueRecord(3);
    auto *screen = open();
    ASSERT_TRUE(shown(1));
    // The row is kept to prove below that a rename leaves the entry where it was instead of
    // sorting or appending it.
    const int row = rowOf(screen, QStringLiteral("plan.pdf"));
    const auto entry = screen->files().at(row);
    ASSERT_TRUE(screen->swipeButton(entry, 0));
    ScreenTestHelpers::settle();
    // Button 0 of the swipe leads to the editor, already filled with the current name. The cast
    // gives null for another screen, so the assert also covers a refusal.
    auto *editor = qobject_cast<FileSystemDocumentNameEdit *>(topScreen());
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->textField()->text(), QStringLiteral("plan.pdf"));
    EXPECT_EQ(editor->textField()->placeholderText(), QStringLiteral("文件名称"));
    // A blank name is refused on the editor, which stays, and never sent.
    editor->textField()->setText(QStringLiteral("  "));
    editor->finishAction();
    ScreenTestHelpers::settle();
    EXPECT_EQ(topScreen(), editor);
    EXPECT_EQ(ScreenTestHelpers::visibleToastText(window.get()), FileSystemViewController::kEmptyName);
    // Checked after settle(), so a request sent late by finishAction() would have been recorded by
    // now.
    EXPECT_TRUE(gateway.requests(1112).isEmpty());
    // A real name is sent and shown in place.
    screen->navigationController()->popViewController(false);
    ScreenTestHelpers::settle();
    screen->renamed(entry, QStringLiteral("年度计划.pdf"));
    // The test holds the same shared entry as the list, so the wait ends only when that object
    // itself has been given the new name.
    ASSERT_TRUE(waitFor([&] { return entry->name == QStringLiteral("年度计划.pdf"); }));
    const auto sent = gateway.requests(1112).last();
    EXPECT_EQ(sent.value("documentId"), entry->docId);
    EXPECT_EQ(sent.value("mCoId"), kCoId);
    EXPECT_EQ(rowOf(screen, QStringLiteral("年度计划.pdf")), row);
    EXPECT_EQ(fileSystem->entry(entry->docId).value("docName").toString(), QStringLiteral("年度计划.pdf"));
    // A restarted gateway keeps the change.
    GatewayFileSystem restarted(gateway);
    restarted.restoreState(fileSystem->saveState());
    EXPECT_EQ(restarted.entry(entry->docId).value("docName").toString(), QStringLiteral("年度计划.pdf"));
    // Ids must survive the restore along with the names, because requests address files and
    // folders by id.
    EXPECT_EQ(restarted.idOf(QStringLiteral("项目资料")), fileSystem->idOf(QStringLiteral("项目资料")));
}

TEST_F(FileSystemTest, TheGatewayRefusesWhatTheFolderRightsDoNotAllow)
{
    // lina (role 1, manages nothing) in a client that thinks she may.
    gateway.setSessionKey(QStringLiteral("10002"), kSessionKey);
    // The local record says role 3 while the session belongs to 10002. Only that mismatch lets
    // requests past the client's own checks to the gateway's.
    colleagueRecord(3);
    auto *screen = open();
    ASSERT_TRUE(shown(1));
    const auto folder = screen->files().at(rowOf(screen, QStringLiteral("项目资料")));
    // Sends a request without going through a screen, so no client rule can stop it first. Both
    // callbacks set done: an unexpected success also ends the wait and returns an empty msg, which
    // then fails the comparison with the refusal text.
    const auto asLina = [&](qint64 code, const QVariantMap &fields) {
        auto param = ServiceParam::param(code, kCoId);
        param->mid = QStringLiteral("10002");
        for (auto it = fields.cbegin(); it != fields.cend(); ++it)
            param->put(it.key(), it.value());
        QString msg;
        bool done = false;
        PelmoMainModule::mainModule()->networkModule()->baseNetworkTask(
            param, [&](const QVRResponsePtr &) { done = true; },
            [&](const QVRResponsePtr &e) {
                msg = std::dynamic_pointer_cast<PelmoResponseModel>(e)->msg;
                done = true;
            });
        EXPECT_TRUE(waitFor([&] { return done; }));
        return msg;
    };
    struct Case {
        qint64 code;
        QVariantMap fields;
        QString msg;
    };
    // The texts differ by cause: a missing right, an unknown document id, and a folder reported as
    // not existing. Comparing the exact msg keeps one refusal from passing for another.
    const QList<Case> cases{
        {1102, {{"classifyId", folder->docId}, {"classifyName", "新名"}}, "没有操作权限"},
        {1104, {{"classifyId", folder->docId}}, "没有操作权限"},
        {1119, {{"classifyId", folder->docId}, {"orderNum", "1"}}, "没有操作权限"},
        {1101, {{"classifyPid", folder->docId}, {"classifyName", "子目录"}, {"classifyType", "2"}}, "没有操作权限"},
        {1113, {{"documentId", "7100000999"}}, "文件不存在"},
        {1102, {{"classifyId", fileSystem->idOf(QStringLiteral("工作笔记"))}, {"classifyName", "x"}}, "目录不存在"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(asLina(c.code, c.fields), c.msg) << c.code;
    // The client refuses an empty name before asking.
    screen->renamed(folder, QString());
    ScreenTestHelpers::settle();
    // The two requests are the first and last cases above. A third would mean that renamed() had
    // sent the empty name.
    EXPECT_EQ(gateway.requests(1102).size(), 2);
}

TEST_F(FileSystemTest, DeleteAndMoveChangeTheListOnlyWhenTheServerAgrees)
{
    colleagueRecord(3);
    auto *screen = open();
    ASSERT_TRUE(shown(1));
    const QStringList before = names(screen);
    // Moving the first folder up is sent and changes nothing.
    const auto first = screen->files().first();
    screen->moveFile(first, -1);
    // The request is recorded before its answer has been dealt with, so settle() has to follow
    // before the order is compared.
    ASSERT_TRUE(waitFor([&] { return gateway.requests(1119).size() == 1; }));
    ScreenTestHelpers::settle();
    EXPECT_EQ(names(screen), before);
    EXPECT_EQ(gateway.requests(1119).last().value("orderNum"), QStringLiteral("-1"));
    EXPECT_EQ(gateway.requests(1119).last().value("mCoId"), kCoId);  // the browser's company
    // Down: it changes place with the next, here and on the server.
    screen->moveFile(first, 1);
    // With a list A, B, C, moving A down must give B, A, C: the old first name is now at index 1
    // and the old second at index 0.
    ASSERT_TRUE(waitFor([&] { return names(screen).value(1) == before.value(0); }));
    EXPECT_EQ(names(screen).value(0), before.value(1));
    // Delete a file after the confirmation.
    const auto file = screen->files().at(rowOf(screen, QStringLiteral("plan.pdf")));
    // deleteFile() only asks. The entry goes after 确定 is chosen, whereas confirmedDelete(), used
    // further down, skips the question.
    screen->deleteFile(file);
    ScreenTestHelpers::settle();
    ASSERT_TRUE(ScreenTestHelpers::visibleAlert(window.get()));
    EXPECT_EQ(ScreenTestHelpers::visibleAlert(window.get())->message(), QStringLiteral("确认删除文件“plan.pdf”?"));
    ASSERT_TRUE(ScreenTestHelpers::chooseAlertButton(QStringLiteral("确定"), window.get()));
    ASSERT_TRUE(waitFor([&] { return rowOf(screen, QStringLiteral("plan.pdf")) < 0; }));
    EXPECT_EQ(names(screen).size(), before.size() - 1);
    // The gateway marks the entry as deleted and still finds it by id, so the flag can be read
    // here.
    EXPECT_TRUE(fileSystem->entry(file->docId).value("deleted").toBool());
    // A refused delete leaves the list and shows the message.
    gateway.on(1113, [](const GatewayRequest &) { return QJsonObject{{"ret", -1}, {"msg", "没有操作权限"}}; });
    const auto logo = screen->files().last();
    screen->confirmedDelete(logo);
    ASSERT_TRUE(waitFor([&] { return !ScreenTestHelpers::visibleToastText(window.get()).isEmpty(); }));
    EXPECT_EQ(ScreenTestHelpers::visibleToastText(window.get()), QStringLiteral("没有操作权限"));
    // Compares the entry pointer, not just the name, so the refused entry must be the very object
    // that was last before.
    EXPECT_EQ(screen->files().last(), logo);
}

TEST_F(FileSystemTest, AHoldOpensTheSheetAndASlowSwipeSlidesTheRowAsideForTheButtons)
{
    auto *screen = openAsDepartmentAdmin();
    ASSERT_TRUE(screen);
    TableView *table = screen->tableView();
    QWidget *viewport = table->viewport();
    // The gestures use fixed distances, such as 150 pixels to the left, so they depend on this
    // window size.
    ASSERT_EQ(window->size(), QSize(375, 667));
    struct Case {
        const char *name;
        std::function<void(QPoint row)> gesture;
        bool sheet;
        bool swiped;
    };
    const Case cases[] = {
        {"hold still", [viewport](QPoint row) { HandInput::press(viewport, row); QTest::qWait(700); HandInput::release(viewport, row); }, true, false},
        {"slow swipe left", [viewport](QPoint row) { HandInput::drag(viewport, row, row - QPoint(150, 0), 10, 90); }, false, true},
        {"slow drag up", [viewport](QPoint row) { HandInput::drag(viewport, row + QPoint(0, 40), row - QPoint(0, 20), 10, 90); }, false, false},
    };
    for (const Case &c : cases) {
        // Fetched anew for each gesture, since the row's place is worked out from the cell's
        // current geometry.
        TableViewCell *cell = table->cellForRow({0, 0});
        ASSERT_NE(cell, nullptr) << c.name;
        const QPoint row = cell->geometry().center();
        auto *name = cell->findChild<Label *>(QStringLiteral("name"));
        ASSERT_NE(name, nullptr);
        ASSERT_FALSE(name->text().isEmpty());
        // Measured in the cell's coordinates before the gesture, because the label may sit inside
        // a nested widget and its own geometry would not be comparable.
        const QRect nameBefore(name->mapTo(cell, QPoint(0, 0)), name->size());
        c.gesture(row);
        ScreenTestHelpers::settle();
        EXPECT_EQ(ScreenTestHelpers::visibleActionSheet(window.get()) != nullptr, c.sheet) << c.name;
        EXPECT_EQ(cell->isShowingSwipeActions(), c.swiped) << c.name;
        if (c.swiped) {
            // The whole row slides left by the buttons: the name keeps its
            // width, and what is left of it on screen ends at the buttons.
            int slide = 0;
            // The slide is the sum of the button widths. Two buttons of 70 in a cell 375 wide give
            // 140, so the leftmost button starts at 235 and the name moves by -140.
            for (Button *button : cell->swipeActionButtons())
                slide += button->width();
            // The last button in the list is the leftmost one on screen, so its left edge is where
            // the visible part of the row ends.
            const int buttons = cell->swipeActionButtons().last()->geometry().left();
            EXPECT_EQ(buttons, cell->width() - slide) << c.name;
            EXPECT_EQ(QRect(name->mapTo(cell, QPoint(0, 0)), name->size()), nameBefore.translated(-slide, 0)) << c.name;
            const QRect seen = HandInput::seenIn(name, cell);
            EXPECT_FALSE(seen.isEmpty()) << c.name;
            EXPECT_LE(seen.right(), buttons) << c.name;
        }
        // An open sheet would still cover the table when the next gesture starts.
        if (c.sheet)
            ScreenTestHelpers::chooseSheetItem(QStringLiteral("取消"), window.get());
        // The upward drag may scroll the table and the swipe leaves buttons showing, so both are
        // reset to give the next case the same start.
        table->hideSwipeActions();
        table->setContentOffsetY(0);
        ScreenTestHelpers::settle();
    }
}

// 更多 on a swiped row, then 取消 on its sheet: the next tap on a row opens
// that row.
TEST_F(FileSystemTest, ARowTappedAfterTheMoreSheetWasCancelledOpens)
{
    auto *screen = openAsDepartmentAdmin();
    ASSERT_TRUE(screen);
    TableView *table = screen->tableView();
    QWidget *viewport = table->viewport();
    const int file = rowOf(screen, QStringLiteral("plan.pdf"));
    const int folder = rowOf(screen, QStringLiteral("行政资料"));
    ASSERT_GE(file, 0);
    ASSERT_GE(folder, 0);
    TableViewCell *cell = table->cellForRow({0, file});
    ASSERT_NE(cell, nullptr);
    const QPoint row = cell->geometry().center();
    HandInput::drag(viewport, row, row - QPoint(150, 0), 10, 20);
    ScreenTestHelpers::settle();
    ASSERT_TRUE(cell->isShowingSwipeActions());
    Button *more = nullptr;
    // Looked up by title, so the test does not depend on the order or number of the buttons.
    for (Button *button : cell->swipeActionButtons())
        if (button->currentTitle() == QStringLiteral("更多"))
            more = button;
    ASSERT_NE(more, nullptr);
    HandInput::tap(more, more->rect().center());
    ScreenTestHelpers::settle();
    ASSERT_TRUE(ScreenTestHelpers::chooseSheetItem(QStringLiteral("取消"), window.get()));
    ScreenTestHelpers::settle();

    // The swipe is deliberately not closed by hand before this tap: whatever the sheet and the
    // swipe left behind must not swallow it. The folder's cell is looked up only now, after the
    // layout has settled.
    HandInput::tap(viewport, table->cellForRow({0, folder})->geometry().center());
    auto *opened = shown(2);
    ASSERT_NE(opened, nullptr);
    EXPECT_NE(opened, screen);
}
