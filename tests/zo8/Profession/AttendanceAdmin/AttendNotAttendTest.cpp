/*
 * Runs the screen behind two attendance member lists against a fake gateway, checking both the
 * requests sent and the rows left on screen. Each list is opened through the controller manager
 * with a kind of "1" or "2"; members are then added, removed by swipe, or offered through a picker
 * whose options depend on the login role and the range answer. Requests are answered
 * asynchronously, so the tests wait on a condition before reading rows or counts. The cell's
 * department text is checked both on its own and in a shown row.
 */
#include "AttendAdminFixture.h"

#include "Profession/Attendance/Admin/AttendNotAttendListCell.h"
#include "Profession/Attendance/Admin/AttendNotAttendViewController.h"
#include "Profession/Attendance/Model/AttendNotAttendData.h"
#include "Profession/Contact/Picker/ContactPickerTools.h"
#include "Profession/Contact/Picker/NavContactViewController.h"

#include "Core/Screens/UIViewControllerPelmo.h"
#include "Foundation/QVRJsonModel.h"

#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/TableView.h"

class AttendNotAttendTest : public AttendAdminTest {
protected:
    // Opens the list on a fresh host and returns once the range request has gone out and had time
    // to be answered. The kind and company id are set before the push, so the screen already has
    // them when it appears.
    AttendNotAttendViewController *openList(const char *kind)
    {
        host(new ViewController());
        auto *screen = qobject_cast<AttendNotAttendViewController *>(
            ControllerManager::instantiateViewControllerWithIdentifier(AttendNotAttendViewController::kIdentifier));
        screen->setProperty("noConfigure", QString::fromLatin1(kind));
        UIViewControllerPelmo::setCoId(screen, kCoId);
        // The request count grows over the whole test, so the wait compares with the count taken
        // before this push; an earlier screen's request can't satisfy it.
        const int ranges = sent(AttendNotAttendViewController::kRange);
        navigation->pushViewController(screen, false);
        EXPECT_TRUE(waitUntil([&] { return sent(AttendNotAttendViewController::kRange) > ranges; }));
        // The condition never holds, so this is a plain 200 ms pause. A request being sent doesn't
        // mean its answer has been handled yet.
        waitUntil([] { return false; }, 200);
        return screen;
    }
};

TEST_F(AttendNotAttendTest, BothListsAddAndRemoveOneAtATime)
{
    // The two lists differ in their commands and in the field that carries the member id, so one
    // body runs for both.
    struct Case {
        const char *kind;
        int list, add, remove;
        QString addField, removeField;
    };
    const QList<Case> cases = {
        {"1", AttendNotAttendViewController::kExcludedList, AttendNotAttendViewController::kExcludedAdd,
         AttendNotAttendViewController::kExcludedRemove, "nAtdMans", "memberId"},
        {"2", AttendNotAttendViewController::kUnreportedList, AttendNotAttendViewController::kUnreportedAdd,
         AttendNotAttendViewController::kUnreportedRemove, "mids", "autoMid"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        auto *screen = openList(c.kind);
        EXPECT_EQ(screen->navigationItem()->title(),
                  c.list == AttendNotAttendViewController::kExcludedList ? QStringLiteral("不参与考勤人员")
                                                                         : QStringLiteral("无须上报位置成员"));
        const int rows = int(screen->datas().size());
        // Nothing chosen: nothing sent.
        screen->addMembers({});
        screen->addMembers({kManager});
        ASSERT_TRUE(waitUntil([&] { return int(screen->datas().size()) == rows + 1; }));
        // A count of exactly one also proves that the empty add above sent nothing.
        EXPECT_EQ(sent(c.add), 1);
        EXPECT_EQ(gateway.lastRequest(c.add)->value(c.addField), kManager);

        // A new member is appended, so his row is the last one; the id is checked before the swipe
        // deletes it.
        const int row = int(screen->datas().size()) - 1;
        ASSERT_EQ(screen->datas().at(row)->mid, kManager);
        const auto actions = screen->trailingSwipeActions(screen->tableView(), IndexPath{0, row});
        ASSERT_EQ(actions.size(), 1);
        EXPECT_EQ(actions.first().title, QStringLiteral("删除"));
        actions.first().handler(IndexPath{0, row});
        // A second swipe while the first runs is ignored.
        screen->deleteNotAttendMember(0);
        // The row goes while deleting() is still true, so the guard outlasts a successful removal
        // and needs its own wait below.
        ASSERT_TRUE(waitUntil([&] { return int(screen->datas().size()) == rows; }));
        EXPECT_EQ(sent(c.remove), 1);
        EXPECT_EQ(gateway.lastRequest(c.remove)->value(c.removeField), kManager);
        EXPECT_TRUE(screen->deleting());
        ASSERT_TRUE(waitUntil([&] { return !screen->deleting(); }));

        // A refused removal frees the guard at once and keeps the row.
        if (!screen->datas().isEmpty()) {
            gateway.on(c.remove, [](const GatewayRequest &) { return GatewayValues::failure(QStringLiteral("稍后再试")); });
            // Row 0 is one of the rows the list opened with, which is why the block needs a list
            // that isn't empty.
            screen->deleteNotAttendMember(0);
            ASSERT_TRUE(waitUntil([&] { return !screen->deleting(); }));
            EXPECT_EQ(int(screen->datas().size()), rows);
        }
    }
}

TEST_F(AttendNotAttendTest, PickerFollowsRoleAndRange)
{
    struct Case {
        QString mid;
        qint64 role;
        QJsonArray range;  // empty: the gateway's own answer
        bool opens;
        int type;
        bool haveAll;
        QVariantList departRange;
    };
    const int departments = NavContactViewController::kMultipleChoice | NavContactViewController::kDepartmentsOnly;
    // Role 3 gets the plain multiple choice over everyone. Role 2 gets departments only: a single
    // entry of type 3 opens them all, otherwise the "did" values become departRange.
    const QList<Case> cases = {
        {kAdmin, 3, {}, true, NavContactViewController::kMultipleChoice, true, {}},
        {kManager, 2, {}, true, departments, false, {"30001", "30002"}},
        {kManager, 2, {QJsonObject{{"type", 3}}}, true, departments, true, {}},
        // Two entries are never the whole company, even with a "type" 3 one.
        {kManager, 2, {QJsonObject{{"type", 3}}, QJsonObject{{"type", 2}, {"did", 30003}}}, true, departments, false,
         {"30003"}},
    };
    for (const Case &c : cases) {
        loginAs(c.mid, c.role);
        // Nothing in the loop takes an installed answer back, so the cases relying on the
        // gateway's own answer stand first.
        if (!c.range.isEmpty()) {
            const QJsonArray range = c.range;
            gateway.on(AttendNotAttendViewController::kRange, [range](const GatewayRequest &) {
                return QJsonObject{{"ret", 0}, {"list", range}};
            });
        }
        auto *screen = openList("1");
        SelectMutiContactsInitObject options;
        ASSERT_EQ(screen->pickerOptions(options), c.opens);
        EXPECT_EQ(options.type, c.type);
        EXPECT_EQ(options.haveAll, c.haveAll);
        EXPECT_EQ(options.departRange, c.departRange);
        EXPECT_EQ(options.initFromDepart, c.role < 3);
        EXPECT_EQ(options.scope, 3u);
    }
    // A manager whose range never arrived gets no picker.
    gateway.on(AttendNotAttendViewController::kRange,
               [](const GatewayRequest &) { return GatewayValues::failure(QStringLiteral("稍后再试")); });
    // The options are filled only on success, so here the return value alone is checked.
    auto *screen = openList("1");
    SelectMutiContactsInitObject options;
    EXPECT_FALSE(screen->pickerOptions(options));
}

TEST_F(AttendNotAttendTest, DepartmentTextTellsMissingFromEmpty)
{
    // As an answer's list brings them.
    const auto records = QVRJsonModel::objectsFromJsonArray<AttendNotAttendData>(
        uR"([{"mid": "10002"}, {"mid": "10002", "departmentName": ""}, {"mid": "10002", "departmentName": "研发部"}])");
    ASSERT_TRUE(records && records->size() == 3);
    const auto none = records->at(0);
    const auto empty = records->at(1);
    const auto named = records->at(2);
    ASSERT_TRUE(none && empty && named);
    // A missing departmentName gives the placeholder, while one sent as "" stays blank. QString()
    // compares equal to an empty string, so the second check accepts a null or an empty text.
    EXPECT_EQ(AttendNotAttendListCell::departmentText(*none), QStringLiteral("未分配部门"));
    EXPECT_EQ(AttendNotAttendListCell::departmentText(*empty), QString());
    EXPECT_EQ(AttendNotAttendListCell::departmentText(*named), QStringLiteral("研发部"));
}

TEST_F(AttendNotAttendTest, AnAddedMemberShowsHisDepartmentFromTheDirectory)
{
    // Only the manager's id gets a department; the expected text can therefore come from nowhere
    // but this lookup.
    admin->setDepartmentLookup([this](const QString &mid) { return mid == kManager ? QStringLiteral("产品部") : QString(); });
    for (const char *kind : {"1", "2"}) {
        SCOPED_TRACE(kind);
        auto *screen = openList(kind);
        const int rows = int(screen->datas().size());
        screen->addMembers({kManager});
        ASSERT_TRUE(waitUntil([&] { return int(screen->datas().size()) == rows + 1; }));
        ScreenTestHelpers::settle();
        const int row = int(screen->datas().size()) - 1;
        // A table may hold no cell for a row outside the visible part, so the new last row is
        // scrolled in before its cell is fetched.
        screen->tableView()->scrollToRow(IndexPath{0, row});
        ScreenTestHelpers::settle();
        auto *cell = qobject_cast<AttendNotAttendListCell *>(screen->tableView()->cellForRow(IndexPath{0, row}));
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->belongDepartLabel()->text(), QStringLiteral("产品部"));
    }
}
