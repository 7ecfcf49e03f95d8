// The folder rights screen against the gateway: loading, the rows it
// shows, leaving with and without saving, what a save sends, members the
// device does not know, and a failed load.

#include "../../ChosenFontSizeFixture.h"
#include "FileAuthFixture.h"

#include "Profession/Contact/Picker/ContactCollectionViewDataSource.h"
#include "Profession/Discuss/Screens/DiscussMembersEditTableViewCell.h"
#include "Profession/FileSystem/Cells/FileAuthCells.h"
#include "Profession/Contact/Screens/FileAuthMemberListCell.h"
#include "Profession/FileSystem/Screens/FileAuthMemberListViewController.h"

#include "Core/Storage/UserDefaultsKeyManager.h"
#include "foundation/UserDefaults.h"
#include "ui/AlertView.h"
#include "ui/Label.h"
#include "ui/Switch.h"
#include "ui/TableView.h"

#include <QScopeGuard>

namespace {

// Names the members as their list rows do, in list order, so an unknown member comes out as his
// id. The list pointer must not be null.
QStringList rightsNamesOf(const FileAuthorityViewController::Members &list)
{
    QStringList out;
    for (const auto &member : *list)
        out.append(FileAuthMemberListCell::nameOf(member));
    return out;
}

}  // namespace

// openRights has already waited for the answer, so the checks can read the record at once. The
// folder mixes members the device knows with ones it does not.
TEST_F(FileAuthTest, APrivateFolderLoadsItsRightsAndShowsUnknownMembersByTheirIds)
{
    auto *screen = openRights(kSecret);
    ASSERT_TRUE(screen->auth());
    // Code 1116 loads a folder's rights; the request must name the folder and the company.
    EXPECT_EQ(gateway.requests(1116).last().value("classifyId"), rights->idOf(kSecret));
    EXPECT_EQ(gateway.requests(1116).last().value("mCoId"), kCoId);
    ASSERT_EQ(screen->managers()->size(), 1);
    EXPECT_EQ(screen->managers()->first()->mName, QStringLiteral("张伟"));
    // wangqiang and the department 30003 are not on the device: kept, by id.
    EXPECT_EQ(rightsNamesOf(screen->downloaders()), (QStringList{"10003", "销售部"}));
    // The viewers stay in the order they were received. Neither of the two is known here, so both
    // show as ids.
    EXPECT_EQ(rightsNamesOf(screen->viewers()), (QStringList{"30003", "10003"}));

    TableView *table = screen->tableView();
    // Section 1 of a private folder has the public switch, the download right and the view right.
    // Section 0 holds the managers' grid.
    ASSERT_EQ(screen->numberOfRowsInSection(table, 1), 3);
    auto *download = static_cast<FileAuthDetialCell *>(table->cellForRow({1, 1}));
    ASSERT_TRUE(download);
    EXPECT_EQ(download->titleL()->text(), QStringLiteral("下载权限"));
    // The row joins the names with commas, and an unknown member's id stands among them like a
    // name.
    EXPECT_EQ(download->detialL()->text(), QStringLiteral("10003,销售部"));
    EXPECT_EQ(download->modifyName()->text(), QStringLiteral("修改人：张伟"));
    auto *grid = static_cast<DiscussMembersEditTableViewCell *>(table->cellForRow({0, 0}));
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->count()->text(), QStringLiteral("1人"));
    EXPECT_EQ(grid->customHeadTitle()->text(), QStringLiteral("管理员"));

    // Only looking: leaving asks nothing and sends nothing.
    screen->backAction();
    ScreenTestHelpers::settle();
    EXPECT_FALSE(ScreenTestHelpers::visibleAlert(window.get()));
    // Code 1117 is the save, so an empty list of such requests means the folder's rights were left
    // alone.
    EXPECT_TRUE(gateway.requests(1117).isEmpty());
}

TEST_F(FileAuthTest, SavingSendsEverythingInTheWireFormAndKeepsUnknownMembers)
{
    auto *screen = openRights(kSecret);
    ASSERT_TRUE(screen->auth());
    // lina joins the download right on its member list.
    screen->openMembers(0);
    ScreenTestHelpers::settle();
    auto *list = qobject_cast<FileAuthMemberListViewController *>(topScreen());
    // The picker's answer replaces the list, so the helper passes the present members along with
    // lina. Passing her alone would drop the others.
    ASSERT_TRUE(pickerAdds(list, screen->downloaders(), kLina));
    list->backAction();
    ScreenTestHelpers::settle();
    // The edit is held by the rights screen at this point; nothing is sent until it is left and
    // the question answered.
    ASSERT_EQ(topScreen(), screen);
    EXPECT_TRUE(screen->authChanged());

    // With a change pending, leaving does not pop the screen but puts up the question.
    screen->backAction();
    ScreenTestHelpers::settle();
    auto *alert = ScreenTestHelpers::visibleAlert(window.get());
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), FileAuthorityViewController::kSaveQuestion);
    EXPECT_EQ(alert->buttonTitles(), (QStringList{"不保存", "保存"}));
    ASSERT_TRUE(ScreenTestHelpers::chooseAlertButton(QStringLiteral("保存"), window.get()));
    // Waits for the request first, so that its contents are checked before the screen's closing
    // is.
    ASSERT_TRUE(until([&] { return !gateway.requests(1117).isEmpty(); }));
    const GatewayRequest sent = gateway.requests(1117).last();
    EXPECT_EQ(sent.value("classifyId"), rights->idOf(kSecret));
    // The folder was never made public, so it goes back as private, "2".
    EXPECT_EQ(sent.value("isPublic"), QStringLiteral("2"));
    EXPECT_EQ(sent.value("managers"), QStringLiteral("10001,"));
    // Opening the member list moved the department to the front: 10003 and 30002 became 30002 and
    // 10003, and lina follows as the last person.
    EXPECT_EQ(arrayOf(sent, "downs"),
              (QJsonArray{QJsonObject{{"dpId", 30002}, {"type", 2}}, QJsonObject{{"mid", "10003"}, {"type", 1}},
                          QJsonObject{{"mid", "10002"}, {"type", 1}}}));
    // The department and the person the device never knew go back unchanged.
    EXPECT_EQ(arrayOf(sent, "views"),
              (QJsonArray{QJsonObject{{"dpId", 30003}, {"type", 2}}, QJsonObject{{"mid", "10003"}, {"type", 1}}}));
    // The screen closes once the save has been answered. The pop may destroy it, so the pointer is
    // compared here and not used again.
    ASSERT_TRUE(until([&] { return topScreen() != screen; }));
    EXPECT_EQ(ScreenTestHelpers::visibleToastText(window.get()), FileAuthorityViewController::kSaved);

    // lina may download now, and hears of it; nobody else's rights changed.
    const QJsonObject listed = ask(1115, kLina, {{"docParentId", rights->idOf(kSecret)}, {"page", "1"}});
    ASSERT_FALSE(listed.value("list").toArray().isEmpty());
    EXPECT_EQ(listed.value("list").toArray().first().toObject().value("isDown").toString(), QStringLiteral("1"));
    // One message for lina, who gained a right. wangqiang held his before the save, and zhangwei
    // made the save himself.
    ASSERT_EQ(messages->inbox(kLina).size(), 1);
    EXPECT_TRUE(messages->inbox(kWangqiang).isEmpty());
    EXPECT_TRUE(messages->inbox(kMid).isEmpty());
}

TEST_F(FileAuthTest, TheSwitchDecidesTheRightsRowsAndNotSavingSendsNothing)
{
    auto *screen = openRights(QStringLiteral("项目资料"));
    ASSERT_TRUE(screen->auth());
    TableView *table = screen->tableView();
    // A public folder shows the switch row alone, since the separate download and view rights do
    // not apply to it.
    EXPECT_EQ(screen->numberOfRowsInSection(table, 1), 1);
    auto *row = static_cast<FileAuthPublicCell *>(table->cellForRow({1, 0}));
    ASSERT_TRUE(row);
    EXPECT_TRUE(row->publicSwitch()->isOn());
    // Turning the switch off must reach the record as "2" at once, and the two rights rows appear
    // with it, giving three.
    row->publicSwitch()->setOn(false);
    EXPECT_EQ(screen->auth()->isPublic, QStringLiteral("2"));
    EXPECT_EQ(screen->numberOfRowsInSection(table, 1), 3);
    // Everyone holds both rights of a folder that was public.
    auto *download = static_cast<FileAuthDetialCell *>(table->cellForRow({1, 1}));
    ASSERT_TRUE(download);
    EXPECT_EQ(download->detialL()->text(), QStringLiteral("全体员工"));
    // Calls the screen's handler for the cell directly with "1", which makes the folder public
    // again and takes the two rows away.
    screen->tableViewCell(row, FileAuthPublicCell::kPublicChange, QStringLiteral("1"));
    EXPECT_EQ(screen->numberOfRowsInSection(table, 1), 1);
    // Anything but "1" or "2" changes nothing.
    screen->tableViewCell(row, FileAuthPublicCell::kPublicChange, QStringLiteral("3"));
    // The "3" was ignored, so the "1" set just before still stands.
    EXPECT_EQ(screen->auth()->isPublic, QStringLiteral("1"));

    // The folder is public again as it was loaded, yet leaving still asks: a change made and
    // undone counts as a change.
    screen->backAction();
    ScreenTestHelpers::settle();
    ASSERT_TRUE(ScreenTestHelpers::chooseAlertButton(QStringLiteral("不保存"), window.get()));
    ASSERT_TRUE(until([&] { return topScreen() != screen; }));
    ScreenTestHelpers::settle();
    // Checked after the screen has gone and the events have run, so a save sent on the way out
    // would be seen too.
    EXPECT_TRUE(gateway.requests(1117).isEmpty());
}

TEST_F(FileAuthTest, ManagersFromTheGridAndNoManagerStopsTheSave)
{
    auto *screen = openRights(QStringLiteral("项目资料"));
    ASSERT_TRUE(screen->auth());
    // wangqiang is not on the device: kept as a manager, shown by id.
    ASSERT_EQ(screen->managers()->size(), 2);
    // Adds straight to the managers as the grid's picker would, without opening it.
    screen->_addContacts({ContactData::getContact(kLina, kCoId)}, nullptr);
    ASSERT_EQ(screen->managers()->size(), 3);
    // Four on a 375-point screen would leave room for three and the add cell.
    EXPECT_EQ(screen->simpleContacts().size(), 3);
    // The objects carry nothing but an id and are not the ones in the list, so the removal has to
    // match by member id. That also works for wangqiang, of whom the device has no record.
    for (const QString &mid : {kMid, kWangqiang, kLina}) {
        auto gone = std::make_shared<ContactData>();
        gone->mid = mid;
        screen->_deleteContact(gone);
    }
    EXPECT_TRUE(screen->managers()->isEmpty());
    screen->backAction();
    ScreenTestHelpers::settle();
    // The question still offers to save. The check for a manager comes after that choice, ahead of
    // the request.
    ASSERT_TRUE(ScreenTestHelpers::chooseAlertButton(QStringLiteral("保存"), window.get()));
    ScreenTestHelpers::settle();
    // The refused save leaves the screen open with its edits, so managers can be added and the
    // save tried again, as the next lines do.
    EXPECT_EQ(ScreenTestHelpers::visibleToastText(window.get()), FileAuthorityViewController::kNoManager);
    EXPECT_TRUE(gateway.requests(1117).isEmpty());
    EXPECT_EQ(topScreen(), screen);

    // Three managers go as their ids, each followed by a comma.
    screen->_addContacts({ContactData::getContact(kLina, kCoId), ContactData::getContact(kMid, kCoId)}, nullptr);
    // Built from the id alone, because looking wangqiang up on the device would find nothing.
    auto unknown = std::make_shared<ContactData>();
    unknown->mid = kWangqiang;
    screen->_addContacts({unknown}, nullptr);
    // Saves without going through the question; the manager check passes this time.
    screen->saveAndExit();
    ASSERT_TRUE(until([&] { return !gateway.requests(1117).isEmpty(); }));
    // The ids go out in the order the managers were added: lina, zhangwei, then wangqiang.
    EXPECT_EQ(gateway.requests(1117).last().value("managers"), QStringLiteral("10002,10001,10003,"));
    ASSERT_TRUE(until([&] { return topScreen() != screen; }));
}

TEST_F(FileAuthTest, AFailedLoadLeavesNothingThatCouldBeSaved)
{
    // An empty name makes the fixture's folder use an id the gateway does not have, so the load is
    // answered with an error. openRights then returns on the toast, as there will be no record.
    auto *screen = openRights(QString());
    EXPECT_FALSE(screen->auth());
    EXPECT_EQ(ScreenTestHelpers::visibleToastText(window.get()), QStringLiteral("目录不存在"));
    // Without a record there is no switch and no rights row, and the grid below must not offer
    // editing either.
    EXPECT_EQ(screen->numberOfRowsInSection(screen->tableView(), 1), 0);
    EXPECT_FALSE(screen->collectionViewDataSource()->couldEdit);
    // Even a change made anyway is never written over the folder's rights.
    screen->_addContacts({ContactData::getContact(kLina, kCoId)}, nullptr);
    screen->backAction();
    ScreenTestHelpers::settle();
    // The added manager would normally bring up the question. With no loaded record there is
    // nothing to save, so the screen just closes.
    EXPECT_FALSE(ScreenTestHelpers::visibleAlert(window.get()));
    ASSERT_TRUE(until([&] { return topScreen() != screen; }));
    EXPECT_TRUE(gateway.requests(1117).isEmpty());

    // No folder at all: no request.
    const int loads = int(gateway.requests(1116).size());
    // No file is set on this screen, so it must report the missing folder itself instead of asking
    // the gateway.
    auto *bare = new FileAuthorityViewController();
    navigation->pushViewController(bare, false);
    ScreenTestHelpers::settle();
    EXPECT_EQ(ScreenTestHelpers::visibleToastText(window.get()), FileAuthorityViewController::kNoDirectory);
    EXPECT_EQ(gateway.requests(1116).size(), loads);
}

TEST_F(FileAuthTest, TheGatewayRefusesSavesItShouldNot)
{
    const QString id = rights->idOf(kSecret);
    // A save that the gateway accepts from a manager. Each case below departs from it in one
    // point, so the refusal can be traced to that point.
    const QMap<QString, QString> good{{"classifyId", id}, {"isPublic", "2"}, {"managers", "10001,"},
                                      {"downs", "[]"}, {"views", "[{\"type\":3}]"}};
    // A refused save: who asks, which parameters replace the good ones, and the message expected.
    struct Case {
        const char *name;
        QString mid;
        QMap<QString, QString> changes;
        const char *msg;
    };
    // The first case changes no parameter, only who asks. A lone comma names no manager at all,
    // 99999 is no member of the company, and "{}" is valid JSON but an object where an array is
    // needed.
    const QList<Case> cases{
        {"a member who manages nothing", kLina, {}, "没有操作权限"},
        {"no manager", kMid, {{"managers", ","}}, "请选择管理员"},
        {"a manager from outside", kMid, {{"managers", "10001,99999,"}}, "管理员不是本企业的成员"},
        {"a person from outside", kMid, {{"downs", "[{\"mid\":\"99999\",\"type\":1}]"}}, "人员不是本企业的成员"},
        {"an unknown department", kMid, {{"views", "[{\"dpId\":48000,\"type\":2}]"}}, "部门不存在"},
        {"an unknown type", kMid, {{"downs", "[{\"type\":4}]"}}, "权限类型错误"},
        {"a right that is no array", kMid, {{"downs", "{}"}}, "权限格式错误"},
    };
    for (const Case &c : cases) {
        QMap<QString, QString> pairs = good;
        // Inserting under an existing key replaces its value, so the parameters a case does not
        // mention keep their good values.
        for (auto it = c.changes.cbegin(); it != c.changes.cend(); ++it)
            pairs.insert(it.key(), it.value());
        const QJsonObject answer = ask(1117, c.mid, pairs);
        // Any result but 0 is a refusal. The message is compared as well, so a case refused for
        // some other reason fails the test.
        EXPECT_NE(answer.value("ret").toInt(), 0) << c.name;
        EXPECT_EQ(answer.value("msg").toString(), QString::fromUtf8(c.msg)) << c.name;
    }
    // A refused save must not tell anyone of new rights.
    EXPECT_TRUE(messages->inbox(kLina).isEmpty());
    // The same save from a manager goes through, and lina's view right changed.
    EXPECT_EQ(ask(1117, kMid, good).value("ret").toInt(), 0);
    EXPECT_EQ(messages->inbox(kLina).size(), 0);  // she could view through her department already
    // The good save lets everyone view the folder, but the change log stays with its managers, so
    // lina is still turned away.
    EXPECT_EQ(ask(1118, kLina, {{"classifyId", id}}).value("msg").toString(), QStringLiteral("没有操作权限"));
}

// At every font size the rights rows' titles, editors and names, and the
// rows of a right's member list, take that size and stay whole: 55 points at
// the standard size, higher where the two lines need it.
TEST_F(FileAuthTest, AtEveryFontSizeTheRightsRowsTextsTakeTheSizeAndStayWhole)
{
    ChosenFontSize chosen;
    // Keeps the title's pixel size for each chosen size, for the comparison after the loop. That
    // comparison reads 16 and 22, so both must be among the sizes run; a missing key would read as
    // 0.
    QMap<int, int> titlePixels;
    for (const FontSizeCase &c : kFontSizes) {
        chosen.set(c.size);
        // Opened again for each size, so that the rows are laid out with it from the start.
        auto *screen = openRights(kSecret);
        ASSERT_TRUE(screen->auth()) << c.name;
        // The widths checked below hold for this window size, so any other stops the test here.
        ASSERT_EQ(screen->window()->size(), QSize(375, 667)) << c.name;
        TableView *table = screen->tableView();
        ASSERT_EQ(screen->numberOfRowsInSection(table, 1), 3) << c.name;
        auto *open = static_cast<FileAuthPublicCell *>(table->cellForRow({1, 0}));
        auto *download = static_cast<FileAuthDetialCell *>(table->cellForRow({1, 1}));
        ASSERT_TRUE(open && download) << c.name;
        // The exact height is fixed for the standard size alone; at other sizes the row may grow
        // to hold its two lines.
        if (c.size == 16) {
            EXPECT_EQ(download->height(), 55);
        }
        // The switch row's caption is found by its text among the row's child labels.
        const Label *caption = nullptr;
        for (const Label *label : open->findChildren<Label *>())
            if (label->text() == QStringLiteral("公开目录"))
                caption = label;
        ASSERT_TRUE(caption) << c.name;
        // Pairs each label with the row it has to stay inside, so one loop can measure both kinds
        // of row.
        const QList<std::pair<const QWidget *, const Label *>> shown{{open, caption},
                                                                     {download, download->titleL()},
                                                                     {download, download->modifyName()},
                                                                     {download, download->detialL()}};
        for (const auto &[row, label] : shown) {
            const QRect inRow(label->mapTo(row, QPoint(0, 0)), label->size());
            EXPECT_GE(label->height(), label->fontMetrics().height()) << c.name << " " << label->text().toStdString();
            // The text's advance must fit the label's width, or the end of it would be cut off.
            EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width())
                << c.name << " " << label->text().toStdString();
            EXPECT_GE(inRow.top(), 0) << c.name << " " << label->text().toStdString();
            EXPECT_LE(inRow.bottom(), row->height() - 1) << c.name << " " << label->text().toStdString();
        }
        // The title sits above the names, and an overlap of two pixels is allowed: with the names
        // starting at 28, the title may end at 30.
        EXPECT_LE(download->titleL()->geometry().bottom(), download->detialL()->geometry().top() + 2) << c.name;
        // The switch row and the right's row are different cells, and their titles must still
        // match in size.
        EXPECT_EQ(QFontInfo(caption->font()).pixelSize(), QFontInfo(download->titleL()->font()).pixelSize()) << c.name;
        titlePixels[c.size] = QFontInfo(download->titleL()->font()).pixelSize();

        // The list of a right: a colleague's name over his department.
        *screen->downloaders() = {ContactData::getContact(kLina, kCoId)};
        // The list was replaced in place just before, so it opens with lina alone and row 0 is
        // hers.
        screen->openMembers(0);
        ScreenTestHelpers::settle();
        auto *list = qobject_cast<FileAuthMemberListViewController *>(topScreen());
        ASSERT_TRUE(list) << c.name;
        auto *member = static_cast<FileAuthMemberListCell *>(list->tableView()->cellForRow({0, 0}));
        ASSERT_TRUE(member) << c.name;
        ASSERT_EQ(member->detialL()->text(), QStringLiteral("销售部")) << c.name;
        if (c.size == 16) {
            EXPECT_EQ(member->height(), 55);
        }
        for (const Label *label : {member->nameL(), member->detialL()}) {
            const QRect inRow(label->mapTo(member, QPoint(0, 0)), label->size());
            EXPECT_GE(label->height(), label->fontMetrics().height()) << c.name << " " << label->text().toStdString();
            EXPECT_GE(inRow.top(), 0) << c.name;
            EXPECT_LE(inRow.bottom(), member->height() - 1) << c.name;
        }
        // A member's name is as large as the titles on the rights screen, at every size.
        EXPECT_EQ(QFontInfo(member->nameL()->font()).pixelSize(), titlePixels[c.size]) << c.name;
        // Goes back to the root directly and not through backAction, so the list replaced above
        // raises no question about saving.
        navigation->popToRootViewController(false);
        ScreenTestHelpers::settle();
    }
    // From 16 to 22 the titles must grow by at least a quarter. The limit is worked out in whole
    // numbers: a title of 17 pixels would have to reach 85 / 4, which is 21. This catches titles
    // that ignore the chosen size.
    EXPECT_GE(titlePixels[22], titlePixels[16] * 5 / 4) << titlePixels[16] << " → " << titlePixels[22];
}
