// The department tree and department screens offscreen: buttons by role,
// standing and picker type, the tree as a picker page, one department's
// sections and taps, and deleting a department against a scripted gateway.

#include "../../ChosenFontSizeFixture.h"
#include "DepartmentFixture.h"

#include "Core/Screens/UIViewControllerPelmo.h"
#include "Core/Controls/CustomTypeButton.h"
#include "Profession/Contact/Picker/ContactCollectionViewDataSource.h"
#include "Profession/Contact/Picker/QVRContactSelectBarViewController.h"
#include "Profession/Contact/Screens/ContactRowSupport.h"
#include "Profession/Department/DepartmentBaseTableViewCell.h"
#include "Profession/Department/DepartmentManTableViewCell.h"
#include "Profession/Department/DepartmentMemberViewController.h"
#include "Profession/Department/DepartmentMoveViewController.h"
#include "Profession/Department/DepartmentNameEditViewController.h"
#include "Core/Controls/QVRBasePupopItem.h"
#include "Core/Controls/QVRShortcutsPupopViewController.h"
#include "ui/NavigationItem.h"
#include "ui/TextField.h"
#include "Profession/Department/DepartmentRootViewController.h"
#include "Profession/Department/DepartmentSectionCells.h"

#include "Core/Storage/UserDefaultsKeyManager.h"
#include "foundation/UserDefaults.h"
#include "ui/ActionSheet.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/TableView.h"

#include <QFontInfo>
#include <QScopeGuard>

namespace {

using Node = DepartmentTree::Node;

// Asks isHidden() and not isVisible(), so a button still counts as shown when an ancestor is not
// on screen. Null counts as not shown.
bool shown(const QWidget *w)
{
    return w && !w->isHidden();
}

}  // namespace

class DepartmentScreensTest : public DepartmentTest {
protected:
    // Stores three levels: 研发 holds 后端 and 前端, 后端 holds 存储, and 市场 stands alone. One member sits
    // in each department and one in none, so 研发 counts 4 with its subtree: m1, m11, m111 and m12.
    void seed()
    {
        // The last argument orders siblings. Tests rely on 研发 standing before 市场 and 后端 before 前端
        // when they address rows by number.
        department(1, 0, QStringLiteral("研发"), 1);
        department(2, 0, QStringLiteral("市场"), 2);
        department(11, 1, QStringLiteral("后端"), 1);
        department(12, 1, QStringLiteral("前端"), 2);
        department(111, 11, QStringLiteral("存储"));
        member(QStringLiteral("m1"), 1, QStringLiteral("研发"));
        member(QStringLiteral("m11"), 11, QStringLiteral("后端"));
        member(QStringLiteral("m111"), 111, QStringLiteral("旧名"));  // stored name differs from the department's
        member(QStringLiteral("m12"), 12, QStringLiteral("前端"));
        member(QStringLiteral("m2"), 2, QStringLiteral("市场"));
        member(QStringLiteral("none"), 0);
    }

    // The tree as the first page of a stack of that type (a bar with bit 4).
    DepartmentRootViewController *openTree(int type, int scope = 3)
    {
        auto *root = new DepartmentRootViewController();
        // The company is set before the tree becomes the root page; without one it has no rows to
        // show.
        root->setProperty("coId", kCompany);
        nav = new NavContactViewController(root, type);
        // Scope and delegate are in place before the window shows the stack, so the first load
        // already sees them.
        nav->setScope(scope);
        nav->setContactDelegate(&pickerOwner);
        window->setRootViewController(nav);
        ScreenTestHelpers::settle();
        return root;
    }

    // Looks only at rows now shown: -1 also means that the row sits inside a department that is
    // still closed. Members are matched by mid and departments by name.
    int rowOf(DepartmentRootViewController *root, const QString &nameOrMid)
    {
        const auto rows = root->showDepartment();
        for (int i = 0; i < rows.size(); ++i) {
            const Node &n = rows.at(i);
            const QString key = n->type == DepartmentTree::kTypeMember ? DepartmentTree::colleagueOf(*n)->mid
                                                                       : n->departmentName;
            if (key == nameOrMid)
                return i;
        }
        return -1;
    }
    template <class Cell = DepartmentBaseTableViewCell>
    Cell *cellOf(DepartmentRootViewController *root, const QString &nameOrMid)
    {
        const int row = rowOf(root, nameOrMid);
        // Scrolls first, as a table need not hold a cell for a row out of view.
        root->tableView()->scrollToRow(IndexPath{0, row});
        ScreenTestHelpers::settle();
        // Null when the row's cell is not of the asked class, which callers assert before reading
        // a member's cell.
        return qobject_cast<Cell *>(root->tableView()->cellForRow(IndexPath{0, row}));
    }
    // Opens departments from the outside in. Each name must be visible once the one before it is
    // open, so {"研发", "后端"} works and {"后端"} alone does not.
    void open(DepartmentRootViewController *root, const QStringList &path)
    {
        for (const QString &name : path)
            root->tableView()->tapRow(IndexPath{0, rowOf(root, name)});
        ScreenTestHelpers::settle();
    }
    // Reads the mark from the tree's node and not from a cell. The row must be shown, since an
    // index of -1 is not valid for at().
    bool marked(DepartmentRootViewController *root, const QString &name)
    {
        return root->showDepartment().at(rowOf(root, name))->selected;
    }

    DepartmentPickerOwner pickerOwner;
};

// ---- buttons by role, standing and picker type

TEST_F(DepartmentScreensTest, ButtonsFollowRoleStandingAndPickerType)
{
    // One login and picker type with the buttons expected of it.
    struct Case {
        qint64 joinStatus;
        quint64 role;
        int type;
        const char *right;  // "add", "确定" or ""
        bool edit;          // on a real department, never on "未分配部门"
        bool departmentSelect;
        bool memberSelect;
    };
    // With join status 1 and type 0, editing starts at role 2 and adding at role 3; another status
    // hides both even from role 4. Bit 4 brings "确定" and ticks, and bit 32 takes the ticks off
    // members. Type 2 has no ticks at all until bit 32 puts them on departments.
    const Case cases[] = {
        {1, 1, 0, "", false, false, false},     {1, 2, 0, "", true, false, false},
        {1, 3, 0, "add", true, false, false},   {1, 4, 0, "add", true, false, false},
        {2, 4, 0, "", false, false, false},     {3, 3, 0, "", false, false, false},
        {1, 4, 4, "确定", false, true, true},   {1, 4, 4 | 32, "确定", false, true, false},
        {1, 4, 2, "", false, false, false},     {1, 4, 2 | 32, "", false, true, false},
    };
    seed();
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("join %1 role %2 type %3").arg(c.joinStatus).arg(c.role).arg(c.type).toStdString());
        logIn(c.joinStatus);
        myRole(c.role);
        // The role was just written to the store; the cached list has to be refreshed before the
        // tree opens and picks its buttons.
        store->updataCurrentCache();
        DepartmentRootViewController *root = openTree(c.type);
        CustomTypeButton *right = UIViewControllerPelmo::rightBtn(root);
        const QString expected = QString::fromUtf8(c.right);
        if (expected.isEmpty())
            EXPECT_EQ(right, nullptr);
        else if (expected == QStringLiteral("add"))
            EXPECT_TRUE(right && right->titleForState(Button::Normal).isEmpty());
        else
            EXPECT_TRUE(right && right->titleForState(Button::Normal) == expected);
        auto *research = cellOf(root, QStringLiteral("研发"));
        ASSERT_TRUE(research);
        EXPECT_EQ(shown(research->btnEdit()), c.edit);
        EXPECT_EQ(shown(research->btnSelect()), c.departmentSelect);
        // The row of members without a department is never editable, whatever the role.
        EXPECT_FALSE(shown(cellOf(root, QStringLiteral("未分配部门"))->btnEdit()));
        // m1 has a row only once his department is open.
        open(root, {QStringLiteral("研发")});
        auto *m1 = cellOf<DepartmentManTableViewCell>(root, QStringLiteral("m1"));
        ASSERT_TRUE(m1);
        EXPECT_EQ(shown(m1->btnSelect()), c.memberSelect);
        EXPECT_FALSE(shown(m1->btnEdit()));
    }
}

TEST_F(DepartmentScreensTest, TreeRowsHeaderAndIndentation)
{
    seed();
    // The header takes the company's name from this row.
    company(kCompany, QStringLiteral("示例科技"), 1);
    myRole(3);
    DepartmentRootViewController *root = openTree(0);
    EXPECT_EQ(root->navigationItem()->title(), QStringLiteral("部门"));
    // The login member counts in the header total (no department: listed too).
    EXPECT_EQ(root->headerText(), QStringLiteral("示例科技(7)"));
    // With everything closed only 研发, 市场 and 未分配部门 show.
    EXPECT_EQ(ScreenTestHelpers::tableRowTexts(root->tableView()).size(), 3);
    auto *research = cellOf(root, QStringLiteral("研发"));
    // The count covers the subtree: one member directly in 研发 and three further down.
    EXPECT_EQ(research->name()->text(), QStringLiteral("研发 (4)"));
    EXPECT_EQ(research->runLeftInterval(), 12);
    open(root, {QStringLiteral("研发"), QStringLiteral("后端")});
    // An open department's arrow is turned by a quarter circle.
    EXPECT_DOUBLE_EQ(cellOf(root, QStringLiteral("研发"))->arrowAngle(), M_PI_2);
    // Each level adds 18: 12 for 研发 and 30 for 后端. A member stands 16 further in than his
    // department, hence 46 for m11 and 28 for m1.
    EXPECT_EQ(cellOf(root, QStringLiteral("后端"))->runLeftInterval(), 30);
    EXPECT_EQ(cellOf<DepartmentManTableViewCell>(root, QStringLiteral("m11"))->mLogLeftInterval(), 46);
    EXPECT_EQ(cellOf<DepartmentManTableViewCell>(root, QStringLiteral("m1"))->mLogLeftInterval(), 28);
    EXPECT_EQ(cellOf<DepartmentManTableViewCell>(root, QStringLiteral("m1"))->mName()->text(), QStringLiteral("m1"));
    // Browsing, a member opens his profile.
    root->tableView()->tapRow(IndexPath{0, rowOf(root, QStringLiteral("m1"))});
    ScreenTestHelpers::settle();
    EXPECT_EQ(nav->topViewController()->objectName(), QStringLiteral("ContactInfoViewController"));
}

TEST_F(DepartmentScreensTest, ALongSubDepartmentNameIsCutBeforeItsCount)
{
    seed();
    // Twenty characters, more than the row has room for next to the count.
    const QString longName = QStringLiteral("一二三四五六七八九十一二三四五六七八九十");
    department(13, 1, longName, 3);
    company(kCompany, QStringLiteral("示例科技"), 1);
    myRole(3);
    DepartmentRootViewController *root = openTree(0);
    open(root, {QStringLiteral("研发")});
    auto *row = cellOf(root, longName);
    ASSERT_TRUE(row);
    const QString shown = row->name()->text();
    // The count must survive the cut whole; only the name before it gives way.
    EXPECT_TRUE(shown.endsWith(QStringLiteral(" (0)"))) << qPrintable(shown);
    // Measured with the label's own font, so the text really fits and is not clipped by the
    // widget.
    EXPECT_LE(QFontMetricsF(row->name()->font()).horizontalAdvance(shown), row->name()->width());
    // A short name stays whole.
    EXPECT_EQ(cellOf(root, QStringLiteral("后端"))->name()->text().section(QLatin1Char(' '), 0, 0), QStringLiteral("后端"));
}

// At every font size a department's name and count and a member's name
// take that size and show whole in their rows.
TEST_F(DepartmentScreensTest, TreeRowsTakeTheChosenFontSizeAndShowTheirTextWhole)
{
    // The size belongs to the login member, and it is set before the first tree is built.
    ChosenFontSize chosen(16, kMe);
    seed();
    company(kCompany, QStringLiteral("示例科技"), 1);
    myRole(3);
    // Checks that a label is tall and wide enough for its text and that it lies inside its row
    // once mapped to the row's coordinates.
    const auto whole = [](const Label *label, const QWidget *row, int size) {
        const QString text = label->text();
        SCOPED_TRACE(testing::Message() << "size " << size << " " << text.toStdString());
        const QRect inRow(label->mapTo(row, QPoint(0, 0)), label->size());
        EXPECT_GE(label->height(), label->fontMetrics().height());
        EXPECT_LE(label->fontMetrics().horizontalAdvance(text), label->width());
        EXPECT_GE(inRow.top(), 0);
        // QRect::bottom() is the last pixel inside, so the limit is the row's height less one.
        EXPECT_LE(inRow.bottom(), row->height() - 1);
    };
    for (const int size : {16, 20, 22}) {
        chosen.set(size);
        // A new tree for each size, so the rows are built with the size just chosen.
        DepartmentRootViewController *root = openTree(0);
        // The window must keep its size; a larger one would give the larger fonts room that they
        // do not have here.
        ASSERT_EQ(window->size(), QSize(375, 667));
        open(root, {QStringLiteral("研发")});
        auto *research = cellOf(root, QStringLiteral("研发"));
        ASSERT_TRUE(research);
        EXPECT_EQ(research->name()->text(), QStringLiteral("研发 (4)"));
        // The base is 15 pixels at size 16. At 20 this is 18.75 and rounds to 19, at 22 it is
        // 20.625 and rounds to 21.
        EXPECT_EQ(QFontInfo(research->name()->font()).pixelSize(), qRound(15.0 * size / 16));
        whole(research->name(), research, size);
        Button *edit = research->btnEdit();
        ASSERT_FALSE(edit->isHidden());
        // The button scales from 13: 16 pixels at size 20 and 18 at size 22.
        EXPECT_EQ(QFontInfo(edit->font()).pixelSize(), qRound(13.0 * size / 16));
        EXPECT_EQ(edit->shownTitle(), QStringLiteral("编辑"));
        EXPECT_LE(edit->geometry().bottom(), research->height() - 1);
        auto *m1 = cellOf<DepartmentManTableViewCell>(root, QStringLiteral("m1"));
        ASSERT_TRUE(m1);
        // The member's name has base 16, so its pixel size equals the chosen size.
        EXPECT_EQ(QFontInfo(m1->mName()->font()).pixelSize(), qRound(16.0 * size / 16));
        whole(m1->mName(), m1, size);
    }
}

TEST_F(DepartmentScreensTest, EditMenuByLevelAndNoCompanyNoRows)
{
    seed();
    myRole(2);
    DepartmentRootViewController *root = openTree(0);
    open(root, {QStringLiteral("研发"), QStringLiteral("后端")});
    // 研发, 后端 and 存储 are levels one, two and three. The third offers no "添加子部门", which keeps the
    // tree three levels deep.
    const std::pair<const char *, QStringList> menus[] = {
        {"研发", {QStringLiteral("编辑"), QStringLiteral("添加子部门"), QStringLiteral("删除"), QStringLiteral("取消")}},
        {"后端", {QStringLiteral("编辑"), QStringLiteral("添加子部门"), QStringLiteral("删除"), QStringLiteral("取消")}},
        {"存储", {QStringLiteral("编辑"), QStringLiteral("删除"), QStringLiteral("取消")}},
    };
    for (const auto &[name, titles] : menus) {
        cellOf(root, QString::fromUtf8(name))->btnEditAction();
        ASSERT_TRUE(root->editMenu());
        EXPECT_EQ(root->editMenu()->buttonTitles(), titles) << name;
        // Closes this menu before the next row opens its own.
        root->editMenu()->clickButton(root->editMenu()->cancelButtonIndex());
    }
    // "编辑" opens the department on the stack.
    cellOf(root, QStringLiteral("后端"))->btnEditAction();
    // "编辑" is the first entry of the menu, hence index 0.
    root->editMenu()->clickButton(0);
    ScreenTestHelpers::settle();
    auto *detail = qobject_cast<DepartmentMemberViewController *>(nav->topViewController());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->fatherDepart()->departmentId, 11);

    // No company is set on this tree. It still has its one section, but without rows and with a
    // header of height 0.
    auto *bare = new DepartmentRootViewController();
    host(bare, 0);
    EXPECT_TRUE(bare->showDepartment().isEmpty());
    EXPECT_EQ(bare->tableView()->numberOfSections(), 1);
    EXPECT_EQ(bare->heightForHeaderInSection(bare->tableView(), 0), 0);
}

// ---- deleting

TEST_F(DepartmentScreensTest, DeletingSendsAtOnceAndTheTreeAndColleagueListFollow)
{
    seed();
    myRole(3);
    QString asked;
    // Keeps the id that was asked for, so the test can compare it after the tree has changed.
    gateway.on(380, [&asked](const GatewayRequest &r) {
        asked = r.value(QStringLiteral("departmentId"));
        return QJsonObject{{QStringLiteral("ret"), 0}};
    });
    DepartmentRootViewController *root = openTree(0);
    cellOf(root, QStringLiteral("研发"))->btnEditAction();
    // Choosing "删除" in the sheet is the last input given; the request must follow without a
    // further question.
    ASSERT_TRUE(ScreenTestHelpers::chooseSheetItem(QStringLiteral("删除"), window.get()));
    // The row goes only after the server has accepted, so its absence marks the moment from which
    // the store can be checked.
    ASSERT_TRUE(waitUntil([&] { return rowOf(root, QStringLiteral("研发")) < 0; }, 5000));
    // One request names the top department alone; the three below it go from the store without
    // requests of their own.
    EXPECT_EQ(asked, QStringLiteral("1"));
    QVRDBMapper *db = hub.dbModule();
    EXPECT_EQ(db->rowCount<DepartmentData>(QVRDBWhere(QStringLiteral("departmentId in (1,11,12,111)"))), 0);
    // The neighbouring department is untouched.
    EXPECT_EQ(db->rowCount<DepartmentData>(QVRDBWhere(QStringLiteral("departmentId=2"))), 1);
    // The members now stand under "未分配部门", read again from the store.
    const Node none = root->departments().last();
    EXPECT_EQ(none->departmentName, QStringLiteral("未分配部门"));
    // Six is the four members of the deleted subtree, the seeded "none" and the login member.
    EXPECT_EQ(none->count, 6);
    // The rows lose the department's name along with its id; a leftover name would make this count
    // fall short.
    EXPECT_EQ(db->rowCount<CompanyContactData>(QVRDBWhere(QStringLiteral("departmentId=0 and departmentName=''"))), 6);
}

TEST_F(DepartmentScreensTest, ARefusedDeletionShowsTheServersMessageAndKeepsEveryRow)
{
    seed();
    myRole(3);
    gateway.on(380, [](const GatewayRequest &) {
        return QJsonObject{{QStringLiteral("ret"), -1}, {QStringLiteral("msg"), QStringLiteral("没有权限")}};
    });
    DepartmentRootViewController *root = openTree(0);
    // Opened first, so the row count would also change if the children went or the tree were
    // rebuilt closed.
    open(root, {QStringLiteral("研发")});
    const qsizetype rows = root->showDepartment().size();
    // Calls the deletion directly with the node, without the sheet.
    root->deleteAction(root->showDepartment().at(rowOf(root, QStringLiteral("研发"))));
    // The toast shows that the answer was handled; before it, the unchanged rows would prove
    // nothing.
    ASSERT_TRUE(waitUntil([&] { return ScreenTestHelpers::visibleToastText(window.get()) == QStringLiteral("没有权限"); },
                          5000));
    EXPECT_EQ(root->showDepartment().size(), rows);
    EXPECT_EQ(hub.dbModule()->rowCount<DepartmentData>(QVRDBWhere(QStringLiteral("departmentId=1"))), 1);
}

// ---- picker page

TEST_F(DepartmentScreensTest, TickingADepartmentTicksItsSubtreeAndHandsItsPeopleToThePicker)
{
    seed();
    DepartmentRootViewController *root = openTree(4);
    // Ticked while still closed: the marks must reach nodes that have no row yet.
    cellOf(root, QStringLiteral("研发"))->btnSelectAction();
    open(root, {QStringLiteral("研发"), QStringLiteral("后端")});
    // m111 is missing from this list because 存储 stays closed. He is covered by the mids read from
    // the picker below.
    for (const char *name : {"研发", "后端", "前端", "存储", "m1", "m11"})
        EXPECT_TRUE(marked(root, QString::fromUtf8(name))) << name;
    QStringList chosen = nav->selectContactMIds();
    // The picker's order is not part of what is checked, so the mids are sorted before comparing.
    chosen.sort();
    EXPECT_EQ(chosen, (QStringList{QStringLiteral("m1"), QStringLiteral("m11"), QStringLiteral("m111"),
                                   QStringLiteral("m12")}));
    // 市场 and 未分配部门 are still unticked.
    EXPECT_FALSE(root->isSelectAll());
    EXPECT_TRUE(cellOf<DepartmentManTableViewCell>(root, QStringLiteral("m11"))->btnSelect()->isSelected());
}

TEST_F(DepartmentScreensTest, TheBarCountsTheDepartmentsTickedAsUnits)
{
    seed();
    // The notice's scope picker (12) and the report viewers' range (44).
    for (const int type : {12, 44}) {
        DepartmentRootViewController *root = openTree(type);
        // A real click on the button and not a call of its action, so the path from the button to
        // the bar is covered as well.
        for (const char *name : {"研发", "市场"})
            ScreenTestHelpers::click(cellOf(root, QString::fromUtf8(name))->btnSelect());
        ScreenTestHelpers::settle();
        QVRContactSelectBarViewController *bar = nav->selectBar();
        ASSERT_TRUE(bar) << type;
        EXPECT_EQ(bar->selectDepartments().size(), 2) << type;
        EXPECT_TRUE(bar->labelCount()->isVisibleTo(bar)) << type;
        // 研发 brings three departments and four people with it, yet it counts as one; together with
        // 市场 that is "2".
        EXPECT_EQ(bar->labelCount()->text(), QStringLiteral("2")) << type;
        ScreenTestHelpers::click(cellOf(root, QStringLiteral("市场"))->btnSelect());
        ScreenTestHelpers::settle();
        EXPECT_EQ(bar->labelCount()->text(), QStringLiteral("1")) << type;
    }
}

TEST_F(DepartmentScreensTest, UntickingADeepMemberDropsTheDepartmentsAboveHimByIdAlone)
{
    seed();
    // Ticks the whole of 研发 first. m111 is then chosen through three departments, each of which
    // has to drop its mark once he leaves.
    DepartmentRootViewController *root = openTree(4);
    cellOf(root, QStringLiteral("研发"))->btnSelectAction();
    open(root, {QStringLiteral("研发"), QStringLiteral("后端"), QStringLiteral("存储")});
    // His stored department name is not his department's: he still drops it.
    cellOf<DepartmentManTableViewCell>(root, QStringLiteral("m111"))->btnSelectAction();
    for (const char *name : {"研发", "后端", "存储"})
        EXPECT_FALSE(marked(root, QString::fromUtf8(name))) << name;
    // Departments and members beside the path from 研发 down to m111 keep their marks.
    EXPECT_TRUE(marked(root, QStringLiteral("前端")));
    EXPECT_TRUE(marked(root, QStringLiteral("m11")));
    EXPECT_FALSE(nav->selectContactMIds().contains(QStringLiteral("m111")));
    EXPECT_TRUE(nav->selectContactMIds().contains(QStringLiteral("m11")));
    EXPECT_FALSE(root->isSelectAll());
    EXPECT_FALSE(root->selectAll()->isSelected());
}

TEST_F(DepartmentScreensTest, UntickingAMemberTakesTheChosenDepartmentsAboveHimOutOfThePicker)
{
    seed();
    // With bit 32 the picker collects departments, so the effect is read from selectDepartment().
    DepartmentRootViewController *root = openTree(4 | 32);
    cellOf(root, QStringLiteral("研发"))->btnSelectAction();
    ASSERT_EQ(nav->selectDepartment().size(), 4);  // 研发 and the three below
    open(root, {QStringLiteral("研发"), QStringLiteral("后端")});
    // m11 sits directly in 后端, so 后端 and 研发 above it are no longer complete. 前端 (12) and 存储 (111)
    // do not contain him and stay.
    cellOf<DepartmentManTableViewCell>(root, QStringLiteral("m11"))->btnSelectAction();
    QList<qint64> left;
    for (const Node &d : nav->selectDepartment())
        left << d->departmentId;
    // Sorted, as only the set of ids that are left matters.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (QList<qint64>{12, 111}));
}

TEST_F(DepartmentScreensTest, SelectAllMarksEveryRowOrNoneAndReadsBackTheChoice)
{
    seed();
    // Type 12, which has the select-all button asserted next.
    DepartmentRootViewController *root = openTree(4 | 8);
    ASSERT_TRUE(root->selectAll());
    root->selectAllMan();
    // Opened after the choice, so the loop also meets nodes below the top level.
    open(root, {QStringLiteral("研发"), QStringLiteral("后端")});
    for (const Node &n : root->showDepartment())
        EXPECT_TRUE(n->selected);
    EXPECT_EQ(nav->selectDepartment().size(), 3);  // 研发, 市场, 未分配部门
    // A fresh load reads the choice back: every top row chosen.
    root->update();
    EXPECT_TRUE(root->isSelectAll());
    // The second call turns the choice off, since the first left it on.
    root->selectAllMan();
    open(root, {QStringLiteral("研发")});
    for (const Node &n : root->showDepartment())
        EXPECT_FALSE(n->selected);
    EXPECT_TRUE(nav->selectDepartment().isEmpty());
    // In scope 3 choosing everything does not end the picking; the next test does it in scope 5,
    // where it does.
    EXPECT_EQ(pickerOwner.finished, 0);
}

TEST_F(DepartmentScreensTest, SelectAllOfAllColleaguesHandsBackAllOnlyWhenItTurnsOn)
{
    seed();
    // Scope 5 hands back one entry with the mid "all" in place of the separate colleagues, and
    // ends the picking at once.
    DepartmentRootViewController *root = openTree(4, 5);
    root->selectAllMan();
    ASSERT_EQ(pickerOwner.handed.size(), 1);
    EXPECT_EQ(pickerOwner.handed.first()->mid, QStringLiteral("all"));
    EXPECT_EQ(pickerOwner.finished, 1);
    // Turning it off must not report again: the number of finishes stays at 1.
    root->selectAllMan();
    EXPECT_EQ(pickerOwner.finished, 1);
    EXPECT_FALSE(root->isSelectAll());
}

TEST_F(DepartmentScreensTest, FixedColleaguesShowATickedGreyedTickUntilNoLongerFixed)
{
    seed();
    DepartmentRootViewController *root = openTree(4);
    // Takes the first cached colleague without naming him. He has to belong to 研发, as that is the
    // department opened to find his row.
    const auto m1 = std::dynamic_pointer_cast<CompanyContactData>(store->companyContacts(kCompany)->first());
    ASSERT_TRUE(m1);
    nav->setUnDeSelectContacts({m1});
    // The rows are rebuilt so that they take up the changed list of fixed colleagues.
    root->update();
    open(root, {QStringLiteral("研发")});
    auto *cell = cellOf<DepartmentManTableViewCell>(root, m1->mid);
    ASSERT_TRUE(cell);
    Button *tick = cell->btnSelect();
    EXPECT_FALSE(tick->isEnabled());
    // Greyed by drawing the tick at half opacity.
    EXPECT_DOUBLE_EQ(ContactRowSupport::alpha(tick), 0.5);
    // Chosen and kept: drawn with the tick, though disabled.
    EXPECT_TRUE(tick->isSelected());
    // currentState() of this button combines disabled and selected. Its picture must still be the
    // one for selected, or the tick would vanish while he is fixed.
    EXPECT_EQ(tick->imageForState(tick->currentState()).toImage(), tick->imageForState(Button::Selected).toImage());
    // A tap on his row leaves him ticked.
    root->tableView()->tapRow(IndexPath{0, rowOf(root, m1->mid)});
    ScreenTestHelpers::settle();
    EXPECT_TRUE(cellOf<DepartmentManTableViewCell>(root, m1->mid)->btnSelect()->isSelected());
    // With the list emptied and the rows rebuilt, the tick can be used again.
    nav->setUnDeSelectContacts({});
    root->update();
    open(root, {QStringLiteral("研发")});
    EXPECT_TRUE(cellOf<DepartmentManTableViewCell>(root, m1->mid)->btnSelect()->isEnabled());
}

TEST_F(DepartmentScreensTest, SingleChoiceHandsTheTappedMemberToThePicker)
{
    seed();
    DepartmentRootViewController *root = openTree(2);
    // Replaces the delegate set by openTree() with the contact fixture's owner, which records the
    // one person chosen.
    nav->setContactDelegate(&owner);
    open(root, {QStringLiteral("市场")});
    root->tableView()->tapRow(IndexPath{0, rowOf(root, QStringLiteral("m2"))});
    ASSERT_EQ(owner.chosen.size(), 1);
    EXPECT_EQ(owner.chosen.first()->mid, QStringLiteral("m2"));
    // The tree hands the member over but does not leave the stack itself.
    EXPECT_EQ(nav->topViewController(), root);
}

// ---- one department

class DepartmentDetailTest : public DepartmentScreensTest {
protected:
    // Opens one department as the only page of a stack of that type and returns once its first
    // load is in.
    DepartmentMemberViewController *openDetail(qint64 id, int type, bool onlyDepartments = false)
    {
        auto *detail = new DepartmentMemberViewController();
        // The result is used on the next line, so it must not be null. That includes id 0, which
        // tests pass for the members without a department.
        const auto stored = DepartmentData::departmentDataWithDpId(id);
        stored->setCoId(kCompany);
        // Department, mode and company are set before the page is shown, as its first load depends
        // on them.
        detail->setProperty("fatherDepart", QVariant::fromValue(stored));
        detail->setProperty("onlySelectDepart", onlyDepartments);
        UIViewControllerPelmo::setCoId(detail, kCompany);
        nav = new NavContactViewController(detail, type);
        window->setRootViewController(nav);
        // Loading is asynchronous. A timeout is not reported here; it shows in the checks of the
        // calling test.
        waitUntil([detail] { return detail->loadsApplied() > 0; }, 5000);
        ScreenTestHelpers::settle();
        return detail;
    }
    static QList<int> rowsPerSection(DepartmentMemberViewController *detail)
    {
        QList<int> out;
        for (int s = 0; s < detail->tableView()->numberOfSections(); ++s)
            out << detail->tableView()->numberOfRowsInSection(s);
        return out;
    }
    static QStringList mids(const QList<DepartmentMemberViewController::Person> &people)
    {
        QStringList out;
        for (const auto &p : people)
            out << p->mid;
        return out;
    }
};

TEST_F(DepartmentDetailTest, SectionsByRoleAndMode)
{
    seed();
    // A department with neither members nor departments below it, for the cases where sections
    // come out empty.
    department(3, 0, QStringLiteral("空部门"));
    // rows gives the expected number of rows in each section, from the top.
    struct Case {
        quint64 role;
        qint64 department;
        int type;
        bool onlyDepartments;
        QList<int> rows;
    };
    // The sections are title, member grid, sub-departments and discussion; the grid is a single
    // row however many members it shows. In the departments-only mode the grid's section is
    // missing, so {1, 2, 0} is title, two sub-departments and no discussion.
    const Case cases[] = {
        {1, 3, 0, false, {1, 0, 0, 0}},    // nothing to show but the name
        {2, 3, 0, false, {1, 1, 0, 0}},    // an administrator may add members
        {1, 1, 0, false, {1, 1, 2, 1}},    // members, sub-departments, discussion
        {4, 1, 4, false, {1, 1, 2, 0}},    // picking: no discussion
        {4, 1, 4 | 32, true, {1, 2, 0}},   // departments only: no grid
        {4, 0, 0, false, {1, 1, 0, 1}},    // no department: never editable
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("role %1 department %2 type %3").arg(c.role).arg(c.department).arg(c.type).toStdString());
        myRole(c.role);
        store->updataCurrentCache();
        DepartmentMemberViewController *detail = openDetail(c.department, c.type, c.onlyDepartments);
        EXPECT_EQ(rowsPerSection(detail), c.rows);
        auto *title = qobject_cast<DepartmentTitleCell *>(detail->tableView()->cellForRow(IndexPath{0, 0}));
        ASSERT_TRUE(title);
        // Three conditions together: role 2 or higher, a plain browsing stack and a real
        // department.
        const bool editable = c.role >= 2 && c.type == 0 && c.department != 0;
        EXPECT_EQ(title->accessoryType() == TableViewCell::AccessoryType::DisclosureIndicator, editable);
        // The text needs its own margin of 10 on the right only when there is no disclosure arrow.
        EXPECT_EQ(title->rightConstraint(), editable ? 0 : 10);
        // A section without rows takes no header height. In the departments-only mode section 1
        // holds the sub-departments, and the same rule applies.
        EXPECT_EQ(detail->heightForHeaderInSection(detail->tableView(), 1), c.rows.at(1) > 0 ? 35 : 0);
        EXPECT_EQ(detail->heightForHeaderInSection(detail->tableView(), detail->discussSection()), 0);
        CustomTypeButton *right = UIViewControllerPelmo::rightBtn(detail);
        // Without a right button the left side is false, so a null button matches the types that
        // lack bit 4.
        EXPECT_EQ(right && right->titleForState(Button::Normal) == QStringLiteral("确定"), (c.type & 4) != 0);
    }
}

TEST_F(DepartmentDetailTest, MembersAreSortedExceptWithoutDepartmentWhereHiddenOnesLeave)
{
    seed();
    member(QStringLiteral("a-high"), 1);
    {
        auto c = member(QStringLiteral("z-first"), 1);
        // A higher orderNum goes first, ahead of the name: z-first leads although it would come
        // last by name.
        c->orderNum = 9;
        // member() has already stored the row, so the changed order must be written again.
        c->updateToStorage();
    }
    // Status 3 is what keeps this colleague off the page opened with id 0 below.
    member(QStringLiteral("hidden"), 0, QString(), 3);
    member(QStringLiteral("another"), 0);
    myRole(1);
    DepartmentMemberViewController *detail = openDetail(1, 0);
    // Among equal orderNum the name decides, so a-high stands before m1.
    EXPECT_EQ(mids(detail->contacts()), (QStringList{QStringLiteral("z-first"), QStringLiteral("a-high"),
                                                     QStringLiteral("m1")}));
    EXPECT_EQ(detail->departments().size(), 2);
    EXPECT_EQ(detail->navigationItem()->title(), QStringLiteral("研发"));
    auto *none = openDetail(0, 0);
    // The order here is that of storing: by name, "another" would have come before "none". The
    // login member is listed too.
    EXPECT_EQ(mids(none->contacts()), (QStringList{QStringLiteral("none"), QStringLiteral("another"), kMe}));
    EXPECT_TRUE(none->departments().isEmpty());
}

TEST_F(DepartmentDetailTest, MemberTapsByMode)
{
    seed();
    myRole(1);
    // Picking several: the tap's toggled mark goes to the bar.
    DepartmentMemberViewController *picking = openDetail(1, 4);
    EXPECT_TRUE(picking->collectionViewDataSource()->multSelect);
    const auto m1 = picking->contacts().first();
    // The caller sets the mark and then reports the tap; _selectContact passes the mark on as it
    // finds it and does not toggle it.
    m1->selected = true;
    picking->_selectContact(m1);
    EXPECT_EQ(nav->selectContactMIds(), QStringList{QStringLiteral("m1")});
    m1->selected = false;
    picking->_selectContact(m1);
    EXPECT_TRUE(nav->selectContactMIds().isEmpty());
    // One person: the picking ends with him.
    DepartmentMemberViewController *single = openDetail(1, 2);
    nav->setContactDelegate(&owner);
    single->_selectContact(single->contacts().first());
    ASSERT_EQ(owner.chosen.size(), 1);
    // Browsing: his profile.
    DepartmentMemberViewController *browsing = openDetail(1, 0);
    browsing->_selectContact(browsing->contacts().first());
    ScreenTestHelpers::settle();
    EXPECT_EQ(nav->topViewController()->objectName(), QStringLiteral("ContactInfoViewController"));
}

TEST_F(DepartmentDetailTest, SubDepartmentRowsOpenTheirDepartmentButInADepartmentsPickerOnlyWithChildren)
{
    seed();
    // Tapping a sub-department opens a page of this same class by its identifier, so the class
    // must be registered.
    ControllerManager::registerScreen<DepartmentMemberViewController>(DepartmentMemberViewController::kIdentifier);
    myRole(1);
    DepartmentMemberViewController *detail = openDetail(1, 4 | 32, true);
    // 前端 has no sub-department: nothing opens; 后端 has one.
    detail->tableView()->tapRow(IndexPath{detail->departmentSection(), 1});
    ScreenTestHelpers::settle();
    EXPECT_EQ(nav->topViewController(), detail);
    detail->tableView()->tapRow(IndexPath{detail->departmentSection(), 0});
    ScreenTestHelpers::settle();
    auto *sub = qobject_cast<DepartmentMemberViewController *>(nav->topViewController());
    ASSERT_TRUE(sub);
    EXPECT_EQ(sub->fatherDepart()->departmentId, 11);
    // The opened page keeps the mode; otherwise the picking would fall back to people one level
    // down.
    EXPECT_TRUE(sub->onlySelectDepart());
}

TEST_F(DepartmentDetailTest, SubDepartmentRowsCountTheirMembersAsTheTreeDoes)
{
    seed();
    myRole(1);
    DepartmentMemberViewController *detail = openDetail(1, 0);
    // 后端 holds m11 and, one level down, m111; 前端 holds m12.
    QStringList texts;
    for (int row = 0; row < detail->departments().size(); ++row) {
        auto *cell = qobject_cast<DepartmentBaseTableViewCell *>(
            detail->tableView()->cellForRow(IndexPath{detail->departmentSection(), row}));
        ASSERT_TRUE(cell);
        texts << cell->name()->text();
    }
    // 后端 counts m11 and also m111 from 存储 below it, hence 2.
    EXPECT_EQ(texts, (QStringList{QStringLiteral("后端 (2)"), QStringLiteral("前端 (1)")}));
    DepartmentTree::Built tree = DepartmentTree::load(kCompany, cachedColleagues(), {});
    // The first child of 研发 in the tree is 后端. Page and tree have to agree on the same number.
    EXPECT_EQ(tree.departments.first()->sonNodes.first()->count, 2);
}

TEST_F(DepartmentDetailTest, OnlyTheNewestOfOverlappingLoadsIsApplied)
{
    seed();
    myRole(1);
    DepartmentMemberViewController *detail = openDetail(1, 0);
    ASSERT_EQ(detail->loadsApplied(), 1);
    member(QStringLiteral("late"), 1);
    // The late colleague must be in the cached list before the loads start, as that is where they
    // find him.
    store->updataCurrentCache();
    // Two loads start back to back. The result of the first is out of date and must be dropped, so
    // the counter goes from 1 to 2 and not to 3.
    detail->loadData();
    detail->loadData();
    ASSERT_TRUE(waitUntil([detail] { return detail->loadsApplied() > 1; }, 5000));
    // The condition is never true, so this just runs the event loop for 300 ms and gives a stale
    // result time to arrive.
    waitUntil([] { return false; }, 300);
    EXPECT_EQ(detail->loadsApplied(), 2);
    EXPECT_TRUE(mids(detail->contacts()).contains(QStringLiteral("late")));
}

// ---- editing one department

class DepartmentDetailEditingTest : public DepartmentDetailTest {
protected:
    // Renames through the editor the title row opens.
    void rename(DepartmentMemberViewController *detail, const QString &name)
    {
        // The title row opens the editor only when the department is editable, so the role must be
        // 2 or higher and the stack of type 0.
        detail->tableView()->tapRow(IndexPath{0, 0});
        ScreenTestHelpers::settle();
        auto *editor = qobject_cast<DepartmentNameEditViewController *>(nav->topViewController());
        // A failed ASSERT leaves only this helper; the calling test goes on to its own checks.
        ASSERT_TRUE(editor);
        editor->textField()->setText(name);
        editor->finishAction();
        ScreenTestHelpers::settle();
    }
    // Reads the name from the title cell and not from the data. Empty when there is no such cell.
    QString titleShown(DepartmentMemberViewController *detail)
    {
        auto *title = qobject_cast<DepartmentTitleCell *>(detail->tableView()->cellForRow(IndexPath{0, 0}));
        return title ? title->titleLabel()->text() : QString();
    }
    // Goes to the database, so a change made only in the page's own list does not show up here.
    std::shared_ptr<CompanyContactData> storedMember(const QString &mid)
    {
        const auto rows = hub.dbModule()->search<CompanyContactData>(
            QVRDBWhere(QStringLiteral("mid=? and coId=?"), {mid, kCompany}), QString(), 0, 1);
        return rows.isEmpty() ? nullptr : rows.first();
    }
    static QJsonObject answer(bool ok)
    {
        return ok ? QJsonObject{{QStringLiteral("ret"), 0}}
                  : QJsonObject{{QStringLiteral("ret"), -1}, {QStringLiteral("msg"), QStringLiteral("没有权限")}};
    }
    // Waits for the message that answer(false) carries, so it can succeed only after a refusal.
    void waitForToast()
    {
        ASSERT_TRUE(waitUntil([this] { return ScreenTestHelpers::visibleToastText(window.get()) == QStringLiteral("没有权限"); },
                              5000));
    }
};

TEST_F(DepartmentDetailEditingTest, ARenameShowsAtOnceIsStoredWhenAcceptedAndUndoneWhenRefused)
{
    seed();
    myRole(2);
    ControllerManager::registerScreen<DepartmentNameEditViewController>(DepartmentNameEditViewController::kIdentifier);
    // The refusal comes first: it must leave the name as it was, and the accepted pass starts from
    // the same 研发.
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "accepted" : "refused");
        gateway.on(367, [ok](const GatewayRequest &) { return answer(ok); });
        DepartmentMemberViewController *detail = openDetail(1, 0);
        rename(detail, QStringLiteral("研发中心"));
        EXPECT_EQ(nav->topViewController(), detail);
        const auto request = gateway.lastRequest(367);
        if (ok) {
            // Checked without waiting for the answer: title row and bar show the new name as soon
            // as the editor closes.
            EXPECT_EQ(titleShown(detail), QStringLiteral("研发中心"));
            EXPECT_EQ(detail->navigationItem()->title(), QStringLiteral("研发中心"));
            // The store follows later, when the server has accepted.
            ASSERT_TRUE(waitUntil([] { return DepartmentData::departmentDataWithDpId(1)->departmentName == QStringLiteral("研发中心"); }, 5000));
        } else {
            // The new name stays on screen until the refusal arrives, so the old one can be
            // checked only after the toast.
            waitForToast();
            EXPECT_EQ(titleShown(detail), QStringLiteral("研发"));
            EXPECT_EQ(detail->navigationItem()->title(), QStringLiteral("研发"));
            EXPECT_EQ(DepartmentData::departmentDataWithDpId(1)->departmentName, QStringLiteral("研发"));
        }
        ASSERT_TRUE(gateway.lastRequest(367));
        EXPECT_EQ(gateway.lastRequest(367)->value(QStringLiteral("departmentId")), QStringLiteral("1"));
    }
}

// A sub-department renamed on its own page: back on the page above, its row
// carries the new name (the random-input run found the old one there).
TEST_F(DepartmentDetailEditingTest, ASubDepartmentRenamedOnItsPageShowsItsNewNameOnThePageAbove)
{
    seed();
    myRole(2);
    ControllerManager::registerScreen<DepartmentMemberViewController>(DepartmentMemberViewController::kIdentifier);
    ControllerManager::registerScreen<DepartmentNameEditViewController>(DepartmentNameEditViewController::kIdentifier);
    gateway.on(367, [](const GatewayRequest &) { return answer(true); });
    DepartmentMemberViewController *detail = openDetail(1, 0);
    // 后端 has the lower order number and is the first sub-department row. The same position is read
    // again after the rename.
    const IndexPath backEnd{detail->departmentSection(), 0};
    ASSERT_TRUE(ScreenTestHelpers::cellText(detail->tableView()->cellForRow(backEnd)).contains(QStringLiteral("后端")));
    detail->tableView()->tapRow(backEnd);
    ScreenTestHelpers::settle();
    auto *sub = qobject_cast<DepartmentMemberViewController *>(nav->topViewController());
    ASSERT_TRUE(sub);
    rename(sub, QStringLiteral("后端组"));
    // The stored name must be in place before going back, as the page above is to pick it up.
    ASSERT_TRUE(waitUntil([] { return DepartmentData::departmentDataWithDpId(11)->departmentName == QStringLiteral("后端组"); }, 5000));
    // Its bar's back, as a hand taps it.
    sub->backAction();
    ScreenTestHelpers::settle();
    ASSERT_EQ(nav->topViewController(), detail);
    // The page above may refresh its row only after it has reappeared, so the text is polled and
    // not read once.
    EXPECT_TRUE(waitUntil([&] {
        return ScreenTestHelpers::cellText(detail->tableView()->cellForRow(backEnd)).contains(QStringLiteral("后端组"));
    }, 5000)) << ScreenTestHelpers::cellText(detail->tableView()->cellForRow(backEnd)).toStdString();
}

TEST_F(DepartmentDetailEditingTest, AddingAndTakingOutMembersFollowTheServersAnswer)
{
    seed();
    myRole(2);
    // Refused first, so the members are still in their first places when the accepted pass begins.
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "accepted" : "refused");
        // 368 puts members into a department and 369 takes them out; both give the same answer
        // within a pass.
        gateway.on(368, [ok](const GatewayRequest &) { return answer(ok); });
        gateway.on(369, [ok](const GatewayRequest &) { return answer(ok); });
        DepartmentMemberViewController *detail = openDetail(1, 0);
        ASSERT_TRUE(detail->collectionViewDataSource()->addContactsCallback);
        // m2 comes from 市场 and "none" from no department, so moving over and joining are both
        // covered.
        const QList<DepartmentMemberViewController::Person> chosen{storedMember(QStringLiteral("m2")),
                                                                  storedMember(QStringLiteral("none"))};
        detail->collectionViewDataSource()->addContactsCallback(chosen, {}, nullptr);
        // Three is m1 plus the two added.
        const auto added = [detail] { return detail->contacts().size() == 3; };
        if (ok) {
            ASSERT_TRUE(waitUntil(added, 5000));
            // mid(1) is the list from its second entry on: the added members are appended after m1
            // in the order given.
            EXPECT_EQ(mids(detail->contacts()).mid(1), (QStringList{QStringLiteral("m2"), QStringLiteral("none")}));
            EXPECT_EQ(storedMember(QStringLiteral("m2"))->departmentId, 1);
            EXPECT_EQ(storedMember(QStringLiteral("none"))->departmentName, QStringLiteral("研发"));
        } else {
            waitForToast();
            EXPECT_EQ(detail->contacts().size(), 1);
            // The refused addition must leave m2 in 市场, which has id 2.
            EXPECT_EQ(storedMember(QStringLiteral("m2"))->departmentId, 2);
        }
        EXPECT_EQ(gateway.lastRequest(368)->value(QStringLiteral("mids")), QStringLiteral("m2,none"));
        EXPECT_EQ(gateway.lastRequest(368)->value(QStringLiteral("departmentId")), QStringLiteral("1"));

        const qsizetype before = detail->contacts().size();
        // The first contact is m1 in both passes, since additions go to the end.
        detail->collectionViewDataSource()->deleteContactCallback(detail->contacts().first());
        if (ok) {
            ASSERT_TRUE(waitUntil([&] { return detail->contacts().size() == before - 1; }, 5000));
            EXPECT_EQ(storedMember(QStringLiteral("m1"))->departmentId, 0);
            EXPECT_TRUE(storedMember(QStringLiteral("m1"))->departmentName.isEmpty());
        } else {
            // The toast of the refused addition has the same text and may still be showing, so it
            // cannot tell when this answer came. A fixed wait is used instead.
            waitUntil([] { return false; }, 300);
            EXPECT_EQ(detail->contacts().size(), before);
            EXPECT_EQ(storedMember(QStringLiteral("m1"))->departmentId, 1);
        }
        EXPECT_EQ(gateway.lastRequest(369)->value(QStringLiteral("mids")), QStringLiteral("m1"));
    }
}

TEST_F(DepartmentDetailEditingTest, ThePlusMenuFollowsTheRoleEachTimeAndTheRowSheetTheDepth)
{
    seed();
    myRole(2);
    // Role 2 may edit a department but gets no plus button; that starts with role 3.
    EXPECT_FALSE(UIViewControllerPelmo::rightBtn(openDetail(1, 0)));
    myRole(3);
    DepartmentMemberViewController *detail = openDetail(1, 0);
    ASSERT_TRUE(UIViewControllerPelmo::rightBtn(detail));
    // createAction() toggles the menu: this call opens it and the next one closes it.
    detail->createAction();
    QStringList titles;
    for (const auto &item : detail->pupopView()->items())
        titles << item->title;
    EXPECT_EQ(titles, (QStringList{QStringLiteral("添加子部门"), QStringLiteral("删除")}));
    detail->createAction();
    EXPECT_FALSE(detail->pupopView()->show());
    // Demoted meanwhile: the menu opens empty.
    myRole(2);
    detail->createAction();
    EXPECT_TRUE(detail->pupopView()->items().isEmpty());
    // Closes the empty menu again before the sheets are tested.
    detail->createAction();

    // The rows of a top-level department are at depth 2, those below at 3.
    for (const int depth : {1, 2}) {
        // depth is that of the page. At 1 its rows are at level two and may get a sub-department;
        // at 2 they are at level three and may not.
        detail->setProperty("depth", depth);
        detail->showSubDepartmentMenu(detail->departments().first());
        ActionSheet *sheet = ScreenTestHelpers::visibleActionSheet();
        ASSERT_TRUE(sheet);
        QStringList entries;
        for (int i = 0; i < sheet->numberOfButtons(); ++i)
            entries << sheet->buttonTitleAtIndex(i);
        EXPECT_EQ(entries.contains(QStringLiteral("添加子部门")), depth == 1) << depth;
        // The sheet has to go before the next pass, which looks for the visible one.
        ScreenTestHelpers::chooseSheetItem(QStringLiteral("取消"), window.get());
    }
}

TEST_F(DepartmentDetailEditingTest, DeletingTheShownDepartmentLeavesAndTellsTheOpener)
{
    seed();
    myRole(3);
    gateway.on(380, [](const GatewayRequest &) { return answer(true); });
    // A page below is needed here, because deleting the shown department takes its page off the
    // stack.
    auto *bottom = new ViewController();
    nav = new NavContactViewController(bottom, 0);
    window->setRootViewController(nav);
    ControllerManager::registerScreen<DepartmentMemberViewController>(DepartmentMemberViewController::kIdentifier);
    auto *detail = new DepartmentMemberViewController();
    detail->setProperty("fatherDepart", QVariant::fromValue(DepartmentData::departmentDataWithDpId(11)));
    UIViewControllerPelmo::setCoId(detail, kCompany);
    bool told = false;
    detail->setUpdateActionCallback([&told](const QVariant &) { told = true; });
    nav->pushViewController(detail, false);
    ScreenTestHelpers::settle();
    // Leaving may destroy the page. The guarded pointer then becomes null, where a plain one would
    // dangle.
    QPointer<DepartmentMemberViewController> alive(detail);
    detail->deleteShown();
    // The callback tells the opener to refresh; it runs once the server has accepted.
    ASSERT_TRUE(waitUntil([&told] { return told; }, 5000));
    ScreenTestHelpers::settle();
    EXPECT_NE(nav->topViewController(), alive.data());
    QVRDBMapper *db = hub.dbModule();
    // Deleting 后端 also takes 存储 below it, and m111 from there ends up without a department.
    EXPECT_EQ(db->rowCount<DepartmentData>(QVRDBWhere(QStringLiteral("departmentId in (11,111)"))), 0);
    EXPECT_EQ(storedMember(QStringLiteral("m111"))->departmentId, 0);
}

// ---- moving a member

TEST_F(DepartmentScreensTest, MemberRowsOfTheBrowsedTreeOfferAMoveToAdministratorsOnly)
{
    seed();
    // Role 1 gets no action and role 2 exactly one.
    for (const quint64 role : {1, 2}) {
        myRole(role);
        DepartmentRootViewController *root = openTree(0);
        open(root, {QStringLiteral("研发")});
        const auto actions = root->trailingSwipeActions(root->tableView(), IndexPath{0, rowOf(root, QStringLiteral("m1"))});
        EXPECT_EQ(actions.size(), role >= 2 ? 1 : 0) << role;
        if (!actions.isEmpty()) {
            EXPECT_EQ(actions.first().title, QStringLiteral("移动"));
        }
        // Department rows offer no move, whatever the role.
        EXPECT_TRUE(root->trailingSwipeActions(root->tableView(), IndexPath{0, rowOf(root, QStringLiteral("研发"))}).isEmpty());
    }
    // Picking: no move.
    myRole(2);
    DepartmentRootViewController *picking = openTree(4);
    open(picking, {QStringLiteral("研发")});
    EXPECT_TRUE(picking->trailingSwipeActions(picking->tableView(), IndexPath{0, rowOf(picking, QStringLiteral("m1"))}).isEmpty());
}

TEST_F(DepartmentScreensTest, TheMoveScreenListsDepartmentsOnlyAndMovesOnceTheServerAccepts)
{
    seed();
    myRole(2);
    ControllerManager::registerScreen<DepartmentMoveViewController>(DepartmentMoveViewController::kIdentifier);
    DepartmentRootViewController *root = openTree(0);
    open(root, {QStringLiteral("研发")});
    // The node is taken before the loop and serves both passes, since the refused move must leave
    // m1 where he is.
    const Node m1 = root->showDepartment().at(rowOf(root, QStringLiteral("m1")));
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "accepted" : "refused");
        gateway.on(368, [ok](const GatewayRequest &) {
            return ok ? QJsonObject{{QStringLiteral("ret"), 0}}
                      : QJsonObject{{QStringLiteral("ret"), -1}, {QStringLiteral("msg"), QStringLiteral("没有权限")}};
        });
        root->openMove(m1);
        ScreenTestHelpers::settle();
        auto *move = qobject_cast<DepartmentMoveViewController *>(nav->topViewController());
        ASSERT_TRUE(move);
        QStringList tops;
        for (const Node &d : move->showDepartment())
            tops << d->departmentName;
        // 未分配部门 is missing: a member can be moved only into a real department.
        EXPECT_EQ(tops, (QStringList{QStringLiteral("研发"), QStringLiteral("市场")}));
        move->tableView()->tapRow(IndexPath{0, 1});
        // The cell is fetched after the tap, as the tap may have changed the table. Row 1 is 市场.
        auto *row = qobject_cast<DepartmentBaseTableViewCell *>(move->tableView()->cellForRow(IndexPath{0, 1}));
        ASSERT_TRUE(row);
        row->btnSelectAction();
        if (ok) {
            ASSERT_TRUE(waitUntil([&] { return nav->topViewController() == root; }, 5000));
            // A second wait, because the tree reloads after the move screen has gone. m1 now
            // belongs to 市场, which is closed, so no row shows him.
            ASSERT_TRUE(waitUntil([&] { return rowOf(root, QStringLiteral("m1")) < 0; }, 5000));
            EXPECT_EQ(hub.dbModule()->rowCount<CompanyContactData>(
                          QVRDBWhere(QStringLiteral("mid='m1' and departmentId=2 and departmentName='市场'"))),
                      1);
        } else {
            ASSERT_TRUE(waitUntil([this] { return ScreenTestHelpers::visibleToastText(window.get()) == QStringLiteral("没有权限"); }, 5000));
            EXPECT_EQ(nav->topViewController(), move);
            // After a refusal the screen stays open, so the test takes it off itself before the
            // next pass.
            nav->popViewController(false);
            ScreenTestHelpers::settle();
        }
        EXPECT_EQ(gateway.lastRequest(368)->value(QStringLiteral("mids")), QStringLiteral("m1"));
        EXPECT_EQ(gateway.lastRequest(368)->value(QStringLiteral("departmentId")), QStringLiteral("2"));
    }
    // A node without a member moves nobody.
    const qsizetype sent = gateway.requests(368).size();
    auto *nobody = new DepartmentMoveViewController();
    // An empty department node carries no colleague, so there is no mid to send.
    nobody->setProperty("moveData", QVariant::fromValue(std::make_shared<DepartmentData>()));
    UIViewControllerPelmo::setCoId(nobody, kCompany);
    nav->pushViewController(nobody, false);
    ScreenTestHelpers::settle();
    nobody->moveTo(nobody->departments().first());
    // Gives a wrongly sent request time to reach the gateway before the count is compared.
    waitUntil([] { return false; }, 300);
    EXPECT_EQ(gateway.requests(368).size(), sent);
}
