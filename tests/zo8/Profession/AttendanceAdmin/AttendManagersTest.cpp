/*
 * Checks the list and the editor for attendance managers and for viewers of results, two kinds
 * that share the same screens and are told apart by the "manageResult" property. Mode 0 works with
 * the manager requests and the other mode with the viewer requests. Saves and deletions pass
 * through the message sender installed in SetUp, so tests wait for the gateway's counts or for the
 * editor to leave before checking results. Database, gateway counts and server-side entries are
 * shared within a test, which makes the order of its steps matter.
 */
#include "AttendAdminFixture.h"
#include "../../ChosenFontSizeFixture.h"

#include "Profession/Attendance/Admin/AttendManageRange.h"
#include "Profession/Attendance/Admin/AttendanceManagerAddAndEditViewController.h"
#include "Profession/Attendance/Admin/AttendanceManagerAndAttendanceResultListTableViewCell.h"
#include "Profession/Attendance/Admin/AttendanceManagerAndAttendanceResultListViewController.h"
#include "Profession/Attendance/Model/ManageResultData.h"
#include "Profession/Message/Sender/PelmoMsgSenderModule.h"

#include "Core/Model/Contact/DepartmentData.h"
#include "Core/Model/Message/PelmoMsgSenderModel.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Database/datastorage/db/QVRDBHelper.h"
#include "foundation/NotificationCenter.h"

#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/Window.h"

class AttendManagersTest : public AttendAdminTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first, because the lines after it use the main module and its
        // database.
        AttendAdminTest::SetUp();
        PelmoMainModule::mainModule()->setMsgSenderMoudle(std::make_shared<PelmoMsgSenderModule>());
        // Entries and departments left over from another test would turn up as stored rows or as
        // known department names, so both tables start empty.
        db()->deleteWithClass(QVRRecordClass::of<ManageResultData>(), QVRDBWhere());
        db()->deleteWithClass(QVRRecordClass::of<DepartmentData>(), QVRDBWhere());
    }

    void TearDown() override
    {
        // The sender is removed only after the base class has torn down, so it is still there for
        // whatever that sets off.
        AttendAdminTest::TearDown();
        PelmoMainModule::mainModule()->setMsgSenderMoudle(nullptr);
    }

    static QVRDBHelper *db() { return PelmoMainModule::mainModule()->dbModule(); }

    AttendanceManagerAndAttendanceResultListViewController *openList(int mode)
    {
        host(new ViewController());
        auto *list = new AttendanceManagerAndAttendanceResultListViewController();
        // The mode and the company id must be set before the push, because they decide which list
        // is requested and for whom.
        list->setProperty("manageResult", mode);
        UIViewControllerPelmo::setCoId(list, kCoId);
        const int itype = mode == 0 ? GatewayAttendanceAdmin::kManagerList : GatewayAttendanceAdmin::kViewerList;
        // Counted before the push, so the wait below is met by this list's own request even if
        // another list was opened earlier.
        const int before = sent(itype);
        navigation->pushViewController(list, false);
        EXPECT_TRUE(waitUntil([&] { return sent(itype) > before; }));
        waitUntil([] { return false; }, 200);
        return list;
    }

    AttendanceManagerAddAndEditViewController *openEditor(int mode, const std::shared_ptr<ManageResultData> &entry)
    {
        // An existing navigation stack is kept, so an editor can be pushed over what is already
        // there. After a first call the stack holds two controllers, the root and the editor, and
        // tests rely on that count.
        if (!navigation)
            host(new ViewController());
        auto *editor = new AttendanceManagerAddAndEditViewController();
        editor->setProperty("manageResult", mode);
        // Without an entry the property stays unset and the editor starts with nobody chosen. An
        // entry is passed as a shared pointer, so editor and test refer to the same object.
        if (entry)
            editor->setProperty("mrData", QVariant::fromValue(entry));
        UIViewControllerPelmo::setCoId(editor, kCoId);
        navigation->pushViewController(editor, false);
        ScreenTestHelpers::settle();
        return editor;
    }

    // Builds an entry for the manager whose range is given as JSON text, for example [{"type":
    // 3}]. The kind and id are fixed, so tests that need others overwrite them.
    static std::shared_ptr<ManageResultData> entryWith(const QString &manList)
    {
        auto entry = std::make_shared<ManageResultData>();
        entry->mid = kManager;
        entry->setCoId(kCoId);
        entry->manList = manList;
        entry->ManageResult = QStringLiteral("2");
        entry->auId = QStringLiteral("901");
        return entry;
    }

};

// Opens the viewer list over stored rows and checks that the server's answer replaces those of its
// own kind only. Then it hands the list sender records and checks which of them make it load
// again.
TEST_F(AttendManagersTest, ListShowsStoredRowsThenTheServersAndReloadsOnADeliveredSave)
{
    // A stale row of this kind goes; one of the other kind stays.
    for (const char *kind : {"1", "2"}) {
        auto stale = entryWith(QStringLiteral("[]"));
        stale->setUserMid(kMid);
        stale->ManageResult = QString::fromLatin1(kind);
        // Ids apart: the stored key does not hold the kind.
        stale->maId = QStringLiteral("700");
        stale->auId = QStringLiteral("701");
        ASSERT_TRUE(stale->inserToStorage());
    }
    auto *list = openList(1);
    ASSERT_TRUE(waitUntil([&] { return list->datas().size() == 2; }));
    EXPECT_EQ(list->datas().first()->auId, QStringLiteral("901"));
    EXPECT_EQ(list->nextId(), QVariant(902LL));
    // The two rows of kind "2" are the server's, so the stale one of that kind is gone. The single
    // row of kind "1" is the one stored above, which opening this list must not touch.
    EXPECT_EQ(db()->search<ManageResultData>(QVRDBWhere(QStringLiteral("ManageResult=?"), {"2"})).size(), 2);
    EXPECT_EQ(db()->search<ManageResultData>(QVRDBWhere(QStringLiteral("ManageResult=?"), {"1"})).size(), 1);
    EXPECT_FALSE(list->footView()->hasMore());

    struct Case {
        int msgType;
        quint64 status;
        bool reloads;
    };
    // The first two cases each differ from the last in one value, so the list must check both the
    // message type and the status before it reloads.
    for (const Case &c : {Case{26, 2, false}, Case{25, 3, false}, Case{26, 3, true}}) {
        auto record = std::make_shared<PelmoMsgSenderModel>();
        record->msgType = c.msgType;
        record->setTransportStatus(c.status);
        const int before = sent(GatewayAttendanceAdmin::kViewerList);
        Notification note;
        // The record is wrapped as a pointer to its base model. QVariant keeps the exact pointer
        // type, so one made from the derived pointer would be a different type to whoever unpacks
        // it.
        note.object = QVariant::fromValue(std::static_pointer_cast<QVRJsonModel>(record));
        list->uploadStatusChanged(note);
        // That nothing is sent cannot be waited for, so a fixed time passes before the counts are
        // compared.
        waitUntil([] { return false; }, 150);
        EXPECT_EQ(sent(GatewayAttendanceAdmin::kViewerList) > before, c.reloads) << c.msgType << " " << c.status;
    }
}

TEST_F(AttendManagersTest, EditorReadsTheEntrysRange)
{
    // Department names come from the stored departments. Only 12 is stored, which makes 404 in the
    // cases below an unknown one.
    storeDepartment(12, QStringLiteral("研发部"));
    struct Case {
        QString manList;
        QString text;
        QString type;
        int departments;
    };
    // Type 3 alone means all staff, but beside a known department it is dropped and the department
    // counts. Department 0 has a fixed name and needs no stored record. An unknown id or a missing
    // "did" adds nothing, and a range left with nothing has an empty type.
    const QList<Case> cases = {
        {R"([{"type": 3}])", QStringLiteral("全体员工"), "3", 0},
        {R"([{"type": 2, "did": 12}, {"type": 2, "did": 0}])", QStringLiteral("研发部,未分配部门员工"), "2", 2},
        {R"([{"type": 2, "did": 12}, {"type": 3}])", QStringLiteral("研发部"), "2", 1},
        {R"([{"type": 2, "did": 404}])", QString(), QString(), 0},
        {R"([{"type": 2}])", QString(), QString(), 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(qPrintable(c.manList));
        const AttendManageRange range = AttendManageRange::read(entryWith(c.manList)->getDeptLst(), kCoId);
        EXPECT_EQ(range.text(), c.text);
        EXPECT_EQ(range.type(), c.type);
        EXPECT_EQ(range.departments.size(), c.departments);
    }
    // Saved unchanged, departments 12 and 0 go as they came.
    auto *editor = openEditor(1, entryWith(R"([{"type": 2, "did": 12}, {"type": 2, "did": 0}])"));
    editor->rightAction();
    // A second tap while the outbox sends is refused.
    editor->rightAction();
    ASSERT_TRUE(waitUntil([&] { return sent(GatewayAttendanceAdmin::kViewerSave) > 0; }));
    // Gives a second save time to show up, since the count of 1 would otherwise hold just because
    // it was read early.
    waitUntil([] { return false; }, 200);
    EXPECT_EQ(sent(GatewayAttendanceAdmin::kViewerSave), 1);
    const auto save = gateway.lastRequest(GatewayAttendanceAdmin::kViewerSave);
    EXPECT_EQ(save->value("mIds"), kManager);
    EXPECT_EQ(save->value("type"), QStringLiteral("2"));
    // Department 0 must survive as an ordinary id and the order must be kept. Dropping it as an
    // empty value would send "12" and narrow the range.
    EXPECT_EQ(save->value("dIds"), QStringLiteral("12,0"));
}

TEST_F(AttendManagersTest, SaveAndDeleteGuards)
{
    // An entry whose only department is unknown has no range to save.
    auto *editor = openEditor(0, entryWith(R"([{"type": 2, "did": 404}])"));
    // The range read from this entry has neither type nor departments, so the tap must not lead to
    // a request.
    editor->rightAction();
    waitUntil([] { return false; }, 150);
    EXPECT_EQ(sent(GatewayAttendanceAdmin::kManagerSave), 0);
    // Backing out of the range picker keeps what was chosen.
    editor->setChosenRange(true, {});
    // The first call chooses all staff, which is type "3". The second brings neither that nor a
    // department, and must leave the first choice standing.
    editor->setChosenRange(false, {});
    EXPECT_EQ(editor->type(), QStringLiteral("3"));
    EXPECT_EQ(editor->rangeText(), QStringLiteral("全体员工"));

    editor->rightAction();
    ASSERT_TRUE(waitUntil([&] { return sent(GatewayAttendanceAdmin::kManagerSave) == 1; }));
    EXPECT_EQ(gateway.lastRequest(GatewayAttendanceAdmin::kManagerSave)->value("memberId"), kManager);
    // For all staff the department ids are left out of the request, not sent as an empty value.
    EXPECT_FALSE(gateway.lastRequest(GatewayAttendanceAdmin::kManagerSave)->pairs.contains("dIds"));
    // A delivered save leaves the editor.
    ASSERT_TRUE(waitUntil([&] { return navigation->viewControllers().size() == 1; }));

    // Deleting twice sends once; the gateway then no longer lists him.
    auto *again = openEditor(0, entryWith(R"([{"type": 3}])"));
    again->sendDelete();
    again->sendDelete();
    ASSERT_TRUE(waitUntil([&] { return sent(GatewayAttendanceAdmin::kManagerRemove) > 0; }));
    waitUntil([] { return false; }, 200);
    EXPECT_EQ(sent(GatewayAttendanceAdmin::kManagerRemove), 1);
    EXPECT_TRUE(admin->store()->managerEntries.isEmpty());

    // A manager may not name managers, and names viewers only in his range.
    loginAs(kManager, 2);
    EXPECT_EQ(refusalOf(GatewayAttendanceAdmin::kManagerSave, {{"memberId", kMember}, {"type", "3"}}),
              QStringLiteral("你没有考勤管理权限"));
}

// The server takes a save whose answer is lost: the form says so, and saving
// again from it finds the save there instead of sending it a second time.
TEST_F(AttendManagersTest, SavedAgainAfterALostAnswerTheManagerIsFoundNotSentTwice)
{
    // The working handler is kept before loseAnswers changes how the request is answered, so that
    // it can be put back for the second attempt.
    const FakeGateway::RawHandler save = gateway.rawHandler(GatewayAttendanceAdmin::kManagerSave);
    gateway.loseAnswers(GatewayAttendanceAdmin::kManagerSave);
    auto *editor = openEditor(0, entryWith(R"([{"type": 3}])"));
    editor->rightAction();
    // The count rises as soon as the request is out, which does not yet show that the form has
    // noticed the failure. Waiting for repeat() to turn false as well makes sure the next tap is
    // accepted.
    ASSERT_TRUE(waitUntil([&] { return sent(GatewayAttendanceAdmin::kManagerSave) == 1 && !editor->repeat(); }));
    EXPECT_FALSE(ScreenTestHelpers::visibleToastText(window.get()).isEmpty()) << "the failure says why";
    // The root and the editor: after a failure the form stays open with its contents.
    ASSERT_EQ(navigation->viewControllers().size(), 2);

    gateway.onRaw(GatewayAttendanceAdmin::kManagerSave, save);
    editor->rightAction();
    ASSERT_TRUE(waitUntil([&] { return navigation->viewControllers().size() == 1; }));
    EXPECT_EQ(sent(GatewayAttendanceAdmin::kManagerSave), 1) << "looked up, not sent again";
    EXPECT_EQ(admin->store()->managerEntries.size(), 1);
}

// First checks that the gateway limits what a manager may save, then which range the editor offers
// for its picker. The two are tested apart, because the gateway must hold even if a picker offered
// too much.
TEST_F(AttendManagersTest, ViewerPickersFollowTheEditorsRange)
{
    struct Case {
        QString mid;
        qint64 role;
        bool keepEntry;
        bool opens;
        QVariantList departRange;
    };
    // The gateway holds a manager to his own departments whatever a picker offers.
    loginAs(kManager, 2);
    // The manager's range is departments 30001 and 30002. So 30003 is refused, all staff is
    // refused as wider than his range, and 30002 is accepted.
    EXPECT_EQ(refusalOf(GatewayAttendanceAdmin::kViewerSave, {{"mIds", kMember}, {"type", "2"}, {"dIds", "30003"}}),
              QStringLiteral("超出你的管理范围"));
    EXPECT_EQ(refusalOf(GatewayAttendanceAdmin::kViewerSave, {{"mIds", kMember}, {"type", "3"}}),
              QStringLiteral("超出你的管理范围"));
    EXPECT_EQ(refusalOf(GatewayAttendanceAdmin::kViewerSave, {{"mIds", kMember}, {"type", "2"}, {"dIds", "30002"}}),
              QString());

    const QList<Case> cases = {
        {kAdmin, 3, true, true, {}},
        {kManager, 2, true, true, {"30001", "30002"}},
        // Without his entry the range is empty: no picker rather than all.
        {kManager, 2, false, false, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(qPrintable(c.mid));
        loginAs(c.mid, c.role);
        // Removing his entry takes away the manager's range on the server. The entries are not
        // restored, so the case that needs them has to come earlier.
        if (!c.keepEntry)
            admin->store()->managerEntries.clear();
        const int ranges = sent(GatewayAttendanceAdmin::kRange);
        auto *editor = openEditor(1, nullptr);
        ASSERT_TRUE(waitUntil([&] { return sent(GatewayAttendanceAdmin::kRange) > ranges; }));
        waitUntil([] { return false; }, 150);
        QVariantList range;
        // The list is empty both for an administrator, who has no limit, and for a manager without
        // an entry, who may choose nobody. Only the returned value tells them apart.
        EXPECT_EQ(editor->pickerRange(&range), c.opens);
        EXPECT_EQ(range, c.departRange);
    }
    // Two viewers chosen at once go as one list of ids.
    auto *editor = openEditor(1, nullptr);
    editor->setChosenPeople({kMember, kManager}, {QStringLiteral("李娜"), QStringLiteral("王强")});
    EXPECT_EQ(editor->empId(), QStringLiteral("10002,10003"));
    // The ids are joined by commas, while each name is followed by a space, which leaves one at
    // the end of the text.
    EXPECT_EQ(editor->memberText(), QStringLiteral("李娜 王强 "));
}

// At 320 and the largest sizes the modifier's name shows whole beside a long
// range; the range gives way, with its ellipsis, and nothing overlaps.
TEST(AttendManagerRow, TheModifiersNameShowsWholeBesideTheRange)
{
    for (const FontSizeCase &size : kFontSizes) {
        ChosenFontSize chosen(size.size);
        for (const int width : {320, 375}) {
            SCOPED_TRACE(QStringLiteral("%1 %2").arg(size.name).arg(width).toStdString());
            Window window;
            window.resize(width, 568);
            window.makeKeyAndVisible();
            // The window is the row's parent and so destroys it at the end of each round.
            auto *row = new AttendanceManagerAndAttendanceResultListTableViewCell(&window);
            row->name()->setText(QStringLiteral("张小明"));
            row->founder()->setText(QStringLiteral("修改人：李小红"));
            row->dept()->setText(QStringLiteral("总经办,研发部"));
            // The height is asked for after the texts are set and at the chosen font size, so the
            // row is laid out with its final contents.
            row->setGeometry(0, 0, width, row->calculate());
            row->show();
            ScreenTestHelpers::settle();
            const int w = row->contentView()->width();
            for (Label *text : {row->name(), row->founder()}) {
                EXPECT_GE(text->width(), text->fontMetrics().horizontalAdvance(text->text())) << text->text().toStdString();
                EXPECT_LE(text->geometry().right(), row->dept()->x());
            }
            const QFontMetrics dept = row->dept()->fontMetrics();
            // The range may be shortened, but at least its first department and the ellipsis must
            // remain readable.
            EXPECT_GE(row->dept()->width(), dept.horizontalAdvance(QStringLiteral("总经办…")));
            EXPECT_LE(row->dept()->geometry().right(), w - 10);
            if (size.size == 16) {
                // With a content width of 320 the name runs from 60 to 189, being 320 - 190 = 130
                // wide. The range starts at 190 and is 120 wide, which leaves 10 free at the right
                // edge.
                EXPECT_EQ(row->name()->geometry(), QRect(60, 8, w - 190, AttendAdminRow::nameHeight()));
                EXPECT_EQ(row->dept()->geometry(), QRect(w - 130, 0, 120, row->calculate()));
            }
        }
    }
}
