// The task list's filter panel: what it offers from the stores on first
// use and later, its three button groups, the pickers' choices, the switch,
// reset and confirm, and the list it filters, driven through its buttons.

#include "TaskListsFixture.h"
#include "TestSupport.h"
#include "../../../ChosenFontSizeFixture.h"
#include "../../../../platform/ui/HandInput.h"

#include "Profession/Contact/ContactModule.h"
#include "Core/Model/Project/ProjectData.h"
#include "Profession/Task/Lists/TaskListViewController.h"
#include "Profession/Task/Lists/ZTTaskScreenView.h"

#include "Core/Model/Contact/CompanyContactData.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Storage/UserDefaultsKeyManager.h"
#include "foundation/UserDefaults.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/Switch.h"

// Builds the filter panel over prepared stores, works its buttons and compares three things: the
// filter record in panel->task(), the captions and selection of the buttons, and what is written
// back to the stores. SetUp() leaves three contacts, no projects and no remembered choices. A case
// adds what it needs and then calls make(), because the panel takes its first offers from the
// stores when it is made. What the panel hands to its block gathers in reports, with null for a
// reset. The last case goes through the task list screen instead and checks the requests the
// filter leads to.
class TaskFilterPanelTest : public TaskListsTest {
protected:
    static inline const QString kLi = QStringLiteral("10002");
    static inline const QString kWang = QStringLiteral("10003");

    void SetUp() override
    {
        // The base goes first, because the lines below already use the main module, the login user
        // and the database.
        TaskListsTest::SetUp();
        // The panel remembers per member and current company.
        PelmoMainModule::mainModule()->loginUser()->setCoId(kCoId);
        // The table has to exist before it can be emptied, and the empty condition matches every
        // row, so projects of earlier cases cannot be offered here.
        db()->createTableWithModelClass(QVRRecordClass::of<ProjectData>());
        db()->deleteWithClass(QVRRecordClass::of<ProjectData>(), QVRDBWhere());
        db()->deleteWithClass(QVRRecordClass::of<CompanyContactData>(), QVRDBWhere());
        // The rows belong to the login member (userMid) and describe the contact (mid). The panel
        // needs them to turn a remembered id into a name on a button.
        for (const auto &[mid, name] : {std::pair{kMid, "张伟"}, std::pair{kLi, "李娜"}, std::pair{kWang, "王强"}}) {
            auto c = std::make_shared<CompanyContactData>();
            c->setUserMid(kMid);
            c->mid = mid;
            c->setCoId(kCoId);
            c->mName = QString::fromUtf8(name);
            c->status = 1;
            ASSERT_TRUE(c->inserToStorage());
        }
        // The callback hands back null for any service parameter, so the names have to come from
        // the contact rows stored above.
        contactStore = std::make_shared<ContactModule>([](const std::shared_ptr<ServiceParam> &) { return nullptr; });
        PelmoMainModule::mainModule()->setContactModule(contactStore);
        // Must come before a panel is made, or choices left from an earlier run would take the
        // place of the first-use state.
        clearStores();
        owner = new BaseViewController();
        home->pushViewController(owner, false);
        ScreenTestHelpers::settle();
    }
    void TearDown() override
    {
        // Other tests' lists must not inherit the switch.
        clearStores();
        // The main module lets go of the contacts first, then the test drops its own reference,
        // and only then does the base take down the rest.
        PelmoMainModule::mainModule()->setContactModule(nullptr);
        contactStore.reset();
        TaskListsTest::TearDown();
    }
    // The switch is kept per member, the recent people per member and company, so the two keys are
    // removed separately.
    void clearStores()
    {
        UserDefaults &defaults = UserDefaults::standardUserDefaults();
        defaults.removeObjectForKey(UserDefaultsKeyManager::getShowTaskInProjectKey(kMid));
        defaults.removeObjectForKey(UserDefaultsKeyManager::getTaskScreenMid(kMid, kCoId));
    }
    // A removed key reads as empty text, which the reset case relies on to show that no people
    // were stored.
    static QString stored(const QString &key) { return UserDefaults::standardUserDefaults().stringForKey(key); }
    static QString switchText() { return stored(UserDefaultsKeyManager::getShowTaskInProjectKey(kMid)); }
    static QString peopleText() { return stored(UserDefaultsKeyManager::getTaskScreenMid(kMid, kCoId)); }

    // The defaults give an unmarked project of the login member in the current company. The mark
    // is a member id in mScreen, and the panel offers a project only where it names the login
    // member. Nothing is stored until the caller inserts the record.
    static ProjectDataPtr project(const QString &pjId, const QString &title, const QString &mark = QString(),
                                  const QString &coId = kCoId, const QString &owner = kMid)
    {
        auto p = std::make_shared<ProjectData>();
        p->setUserMid(owner);
        p->setCoId(coId);
        p->pjId = pjId;
        p->title = title;
        p->mScreen = mark;
        return p;
    }
    // Sorted by pjId, so the result tells which projects are marked but not in which order they
    // were chosen.
    static QStringList marked()
    {
        QStringList out;
        for (const auto &p : db()->search<ProjectData>(QVRDBWhere(QStringLiteral("mScreen=?"), {kMid}), QStringLiteral("pjId")))
            out << p->pjId;
        return out;
    }
    // The panel is shown as well as built, because captions() goes by isVisible(), which is false
    // for every child of a hidden widget. Seed the stores before calling this. To make a second
    // panel in the same case, delete the first one.
    ZTTaskScreenView *make()
    {
        panel = ZTTaskScreenView::newZTTaskScreenView(owner);
        panel->resize(375, 560);
        panel->show();
        panel->setZTTaskScreenViewBlock([this](const TaskDataPtr &filter) { reports.append(filter); });
        return panel;
    }
    // A hidden button becomes a dash, so the result has three entries in any case and also tells
    // which places are empty. One remembered person gives the name and two dashes.
    static QStringList captions(const std::function<Button *(int)> &button)
    {
        QStringList out;
        for (int n = 1; n <= 3; ++n)
            out << (button(n)->isVisible() ? button(n)->titleForState(Button::Normal) : QStringLiteral("-"));
        return out;
    }
    // The selection in button order, so one comparison shows both the chosen place and that the
    // other two are off.
    static QList<bool> selected(const std::function<Button *(int)> &button)
    {
        return {button(1)->isSelected(), button(2)->isSelected(), button(3)->isSelected()};
    }
    QStringList projectCaptions() const { return captions([this](int n) { return panel->projectButton(n); }); }
    QStringList personCaptions() const { return captions([this](int n) { return panel->personButton(n); }); }

    std::shared_ptr<ContactModule> contactStore;
    BaseViewController *owner = nullptr;
    ZTTaskScreenView *panel = nullptr;
    QList<TaskDataPtr> reports;
};

TEST_F(TaskFilterPanelTest, FirstUseChoosesTheLoginMemberAndOffersNoProject)
{
    make();
    // With nothing remembered, the login member is put into the first place and chosen at once, so
    // the untouched panel already filters by principal.
    EXPECT_EQ(personCaptions(), (QStringList{QStringLiteral("张伟"), QStringLiteral("-"), QStringLiteral("-")}));
    EXPECT_EQ(selected([this](int n) { return panel->personButton(n); }), (QList<bool>{true, false, false}));
    EXPECT_EQ(panel->task()->prinId, kMid);
    EXPECT_EQ(panel->personCaption()->titleForState(Button::Normal), QStringLiteral("张伟"));
    // Without a project to offer, the area keeps its short height, not zero; only the switch takes
    // it away altogether.
    EXPECT_EQ(panel->pjViewHeight(), ZTTaskScreenView::kProjectsShort);
    EXPECT_EQ(projectCaptions(), (QStringList{QStringLiteral("-"), QStringLiteral("-"), QStringLiteral("-")}));
    EXPECT_TRUE(panel->task()->pjId.isEmpty());
    EXPECT_EQ(panel->task()->status, 0);
    // The switch starts off and is written back at once.
    EXPECT_FALSE(panel->showTaskInProject()->isOn());
    // The stored text is 1 while the switch is off and 2 while it is on.
    EXPECT_EQ(switchText(), QStringLiteral("1"));
}

TEST_F(TaskFilterPanelTest, RememberedChoicesShowUnselected)
{
    // The stored ids are separated by commas and their order is the order of the buttons: 王强
    // first, then 李娜.
    UserDefaults::standardUserDefaults().setString(UserDefaultsKeyManager::getTaskScreenMid(kMid, kCoId),
                                                   kWang + QLatin1Char(',') + kLi);
    ASSERT_TRUE(project(QStringLiteral("8000000001"), QStringLiteral("官网改版"), kMid)->inserToStorage());
    ASSERT_TRUE(project(QStringLiteral("8000000002"), QStringLiteral("年会筹备"), kMid)->inserToStorage());
    // Not offered: unmarked, marked in another company, another member's row.
    ASSERT_TRUE(project(QStringLiteral("8000000003"), QStringLiteral("客户大会"))->inserToStorage());
    ASSERT_TRUE(project(QStringLiteral("8000000004"), QStringLiteral("外地项目"), kMid, QStringLiteral("20002"))->inserToStorage());
    ASSERT_TRUE(project(QStringLiteral("8000000005"), QStringLiteral("别人的项目"), kMid, kCoId, kLi)->inserToStorage());
    make();
    EXPECT_EQ(personCaptions(), (QStringList{QStringLiteral("王强"), QStringLiteral("李娜"), QStringLiteral("-")}));
    // Remembered people are only offered. The automatic choice of the login member belongs to
    // first use, so principal and caption stay empty here.
    EXPECT_EQ(selected([this](int n) { return panel->personButton(n); }), (QList<bool>{false, false, false}));
    EXPECT_TRUE(panel->task()->prinId.isEmpty());
    EXPECT_TRUE(panel->personCaption()->titleForState(Button::Normal).isEmpty());
    EXPECT_EQ(panel->pjViewHeight(), ZTTaskScreenView::kProjectsTall);
    QStringList shown = projectCaptions();
    // The case does not fix the order of the two projects, so the captions are sorted before
    // comparing. The dash sorts ahead of the Chinese titles.
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, (QStringList{QStringLiteral("-"), QStringLiteral("官网改版"), QStringLiteral("年会筹备")}));
    EXPECT_EQ(selected([this](int n) { return panel->projectButton(n); }), (QList<bool>{false, false, false}));
    EXPECT_TRUE(panel->task()->pjId.isEmpty());
}

TEST_F(TaskFilterPanelTest, EachGroupHoldsAtMostOneChoiceAndASecondTapClearsIt)
{
    UserDefaults::standardUserDefaults().setString(UserDefaultsKeyManager::getTaskScreenMid(kMid, kCoId),
                                                   kLi + QLatin1Char(',') + kWang);
    ASSERT_TRUE(project(QStringLiteral("8000000001"), QStringLiteral("官网改版"), kMid)->inserToStorage());
    ASSERT_TRUE(project(QStringLiteral("8000000002"), QStringLiteral("年会筹备"), kMid)->inserToStorage());
    make();
    // One row per group: the button name pattern, the button itself, the filter field it sets and
    // the value expected for choice n. The status is a number with 0 for none, so it is turned
    // into text, empty for 0, and one isEmpty() check serves all three groups.
    const struct {
        const char *name;
        std::function<Button *(int)> button;
        std::function<QString()> field;
        std::function<QString(int)> value;  // what choice n puts into the filter
    } groups[] = {
        {"stateBtn_%1", [this](int n) { return panel->stateButton(n); },
         [this] { return panel->task()->status ? QString::number(panel->task()->status) : QString(); },
         [](int n) { return QString::number(n); }},
        {"projectBtn_%1", [this](int n) { return panel->projectButton(n); }, [this] { return panel->task()->pjId; },
         [this](int n) { return panel->projectData().at(n - 1)->pjId; }},
        {"personBtn_%1", [this](int n) { return panel->personButton(n); }, [this] { return panel->task()->prinId; },
         [this](int n) { return panel->personData().at(n - 1)->mid; }},
    };
    for (const auto &group : groups) {
        SCOPED_TRACE(group.name);
        // An ASSERT inside a lambda leaves only the lambda. A button that cannot be pressed fails
        // the case, but the lines after the call still run.
        const auto press = [&](int n) {
            ASSERT_TRUE(ScreenTestHelpers::pressButton(panel, QString::fromLatin1(group.name).arg(n)));
        };
        // The three presses cover choosing, moving and clearing: 1 sets the first value, 2
        // replaces it and switches the first button off, and 2 again empties the field.
        press(1);
        EXPECT_EQ(group.field(), group.value(1));
        press(2);
        EXPECT_EQ(group.field(), group.value(2));
        EXPECT_EQ(selected(group.button), (QList<bool>{false, true, false}));
        press(2);
        EXPECT_TRUE(group.field().isEmpty());
        EXPECT_EQ(selected(group.button), (QList<bool>{false, false, false}));
    }
    EXPECT_TRUE(panel->projectCaption()->titleForState(Button::Normal).isEmpty());
    EXPECT_TRUE(panel->personCaption()->titleForState(Button::Normal).isEmpty());
    // The principal's caption is the contact's name; a tag outside the
    // group does nothing.
    panel->personBtnAction(ZTTaskScreenView::kPersonTag + 2);
    EXPECT_EQ(panel->personCaption()->titleForState(Button::Normal), QStringLiteral("王强"));
    // Each handler gets a tag from another group. The place behind it would be valid, so the
    // handler has to check the group's range too.
    panel->stateBtnAction(ZTTaskScreenView::kProjectTag + 1);
    panel->projectBtnAction(ZTTaskScreenView::kStateTag + 2);
    EXPECT_EQ(panel->task()->status, 0);
    EXPECT_TRUE(panel->task()->pjId.isEmpty());
}

TEST_F(TaskFilterPanelTest, PickedChoicesLeadTheRecentListsWithoutDuplicates)
{
    make();
    const char *const names[] = {"甲", "乙", "丙", "丁"};
    QList<ProjectDataPtr> picked;
    // The ids run from 8000000010 to 8000000013. The projects are never stored, so the panel gets
    // them only through projectChosen().
    for (int i = 0; i < 4; ++i)
        picked << project(QStringLiteral("80000000%1").arg(i + 10), QStringLiteral("项目") + QString::fromUtf8(names[i]));
    for (int i = 0; i < 3; ++i)
        panel->projectChosen(picked.at(i));
    // The latest choice goes to the front: 甲, 乙 and 丙 picked in that order show as 丙, 乙, 甲.
    EXPECT_EQ(projectCaptions(), (QStringList{QStringLiteral("项目丙"), QStringLiteral("项目乙"), QStringLiteral("项目甲")}));
    // Picked again: to the front, no second entry.
    panel->projectChosen(project(picked.at(0)->pjId, picked.at(0)->title));
    EXPECT_EQ(projectCaptions(), (QStringList{QStringLiteral("项目甲"), QStringLiteral("项目丙"), QStringLiteral("项目乙")}));
    // A fourth one drops the oldest.
    panel->projectChosen(picked.at(3));
    EXPECT_EQ(projectCaptions(), (QStringList{QStringLiteral("项目丁"), QStringLiteral("项目甲"), QStringLiteral("项目丙")}));
    EXPECT_EQ(selected([this](int n) { return panel->projectButton(n); }), (QList<bool>{true, false, false}));
    EXPECT_EQ(panel->task()->pjId, picked.at(3)->pjId);
    EXPECT_EQ(panel->projectCaption()->titleForState(Button::Normal), QStringLiteral("项目丁"));
    EXPECT_EQ(panel->pjViewHeight(), ZTTaskScreenView::kProjectsTall);

    panel->personChosen(ContactData::getContact(kLi, kCoId));
    panel->personChosen(ContactData::getContact(kWang, kCoId));
    // Step by step from the first-use list: 张伟; 李娜, 张伟; 王强, 李娜, 张伟; and now 李娜 moves to the front,
    // which gives 李娜, 王强, 张伟.
    panel->personChosen(ContactData::getContact(kLi, kCoId));
    EXPECT_EQ(personCaptions(), (QStringList{QStringLiteral("李娜"), QStringLiteral("王强"), QStringLiteral("张伟")}));
    EXPECT_EQ(selected([this](int n) { return panel->personButton(n); }), (QList<bool>{true, false, false}));
    EXPECT_EQ(panel->task()->prinId, kLi);
    // Backing out of a picker changes nothing.
    panel->projectChosen(nullptr);
    panel->personChosen(nullptr);
    EXPECT_EQ(panel->task()->prinId, kLi);
    EXPECT_EQ(panel->task()->pjId, picked.at(3)->pjId);
}

// Headings and chips take the chosen size, whole and one below the other;
// the standard size keeps the designed boxes; a chip takes a tap.
TEST_F(TaskFilterPanelTest, HeadingsAndChipsShowWholeAtTheChosenSizeAtEverySize)
{
    // One marked project is enough to give the project row a chip and the tall height that the
    // table below expects.
    ASSERT_TRUE(project(QStringLiteral("8000000001"), QStringLiteral("官网改版"), kMid)->inserToStorage());
    for (const FontSizeCase &c : kFontSizes) {
        SCOPED_TRACE(c.name);
        // In place before make(), so the panel is built under the size being tested; it lives
        // until the end of the round.
        ChosenFontSize chosen(c.size);
        make();
        ScreenTestHelpers::settle();
        ASSERT_EQ(panel->pjViewHeight(), ZTTaskScreenView::kProjectsTall);
        const struct {
            QWidget *row;
            Button *chip;  // the row's first chip, if any
            QRect standardHeading;
            int standardHeight;
        } rows[] = {
            {panel->stateButton(1)->parentWidget(), panel->stateButton(1), QRect(12, 0, 200, 36), 84},
            {panel->showTaskInProject()->parentWidget(), nullptr, QRect(12, 0, 200, 44), 44},
            {panel->pjView(), panel->projectButton(1), QRect(12, 0, 80, 44), 100},
            {panel->personButton(1)->parentWidget(), panel->personButton(1), QRect(12, 0, 80, 44), 100},
        };
        // The first free line below the rows seen so far. A row starting above it would overlap
        // the one before.
        int bottom = 0;
        for (const auto &r : rows) {
            const Label *heading = r.row->findChild<Label *>(QStringLiteral("heading"));
            ASSERT_NE(heading, nullptr);
            SCOPED_TRACE(heading->text().toStdString());
            // Sizes grow in proportion to the standard 16: a heading of 15 stays 15 there, and at
            // 20 it would be 18.75, rounded to 19.
            EXPECT_EQ(heading->font().pixelSize(), qRound(15 * c.size / 16.0));
            // Compares the text held by the QLabel base with the heading's own text; they differ
            // if the heading was shortened to fit.
            EXPECT_EQ(heading->QLabel::text(), heading->text());
            EXPECT_GE(heading->height(), QFontMetrics(heading->font()).height());
            EXPECT_GE(r.row->y(), bottom) << "rows one below the other";
            // QRect::bottom() is the last line inside the box, y + height - 1, so the next row may
            // start one further down.
            bottom = r.row->geometry().bottom() + 1;
            if (c.size == 16) {
                EXPECT_EQ(heading->geometry(), r.standardHeading);
                EXPECT_EQ(r.row->height(), r.standardHeight);
            }
            if (!r.chip)
                continue;
            ASSERT_TRUE(r.chip->isVisible());
            EXPECT_EQ(r.chip->font().pixelSize(), qRound(14 * c.size / 16.0));
            // The title as shown must equal the full title, so a chip may not cut its text at the
            // larger sizes either.
            EXPECT_EQ(r.chip->shownTitle(), r.chip->currentTitle());
            EXPECT_GE(r.chip->height(), QFontMetrics(r.chip->font()).height());
            EXPECT_GE(r.chip->y(), heading->geometry().bottom() + 1);
            EXPECT_LE(r.chip->geometry().bottom(), r.row->height() - 1);
            if (c.size == 16) {
                // The gap under the heading is 4 in the status row and 6 in the others, so the
                // chips start at 36 + 4 = 40 and at 44 + 6 = 50.
                EXPECT_EQ(r.chip->geometry().topLeft().y(), r.standardHeading.height() + (r.standardHeight == 84 ? 4 : 6));
                EXPECT_EQ(r.chip->height(), 32);
            }
        }
        Button *waiting = panel->stateButton(2);
        // Taps at the middle of the chip instead of calling its handler, so a heading or row lying
        // over it would be noticed.
        HandInput::tap(waiting, waiting->rect().center());
        EXPECT_TRUE(waiting->isSelected());
        EXPECT_EQ(panel->task()->status, 2);
        // Each round ends without a panel, so the next one is laid out from the start under its
        // own size. The pointers in rows are not used after this.
        delete panel;
        panel = nullptr;
    }
}

TEST_F(TaskFilterPanelTest, TheSwitchHidesTheProjectsAndIsStoredAtOnce)
{
    make();
    // Chosen first, so that hiding the area has a project, a caption and a selected button to
    // clear.
    panel->projectChosen(project(QStringLiteral("8000000001"), QStringLiteral("官网改版")));
    panel->showTaskInProject()->setOn(true);
    EXPECT_EQ(switchText(), QStringLiteral("2"));
    EXPECT_EQ(panel->pjViewHeight(), 0);
    EXPECT_FALSE(panel->pjView()->isVisible());
    // The project choice goes with its area; otherwise a filter nobody can see any more would
    // still narrow the list.
    EXPECT_TRUE(panel->task()->pjId.isEmpty());
    EXPECT_TRUE(panel->projectCaption()->titleForState(Button::Normal).isEmpty());
    EXPECT_FALSE(panel->projectButton(1)->isSelected());
    panel->showTaskInProject()->setOn(false);
    EXPECT_EQ(switchText(), QStringLiteral("1"));
    // The height is tall again because the chosen project is still in the recent list, although it
    // is no longer selected.
    EXPECT_EQ(panel->pjViewHeight(), ZTTaskScreenView::kProjectsTall);
    EXPECT_TRUE(panel->pjView()->isVisible());

    // A new panel starts from what was stored.
    panel->showTaskInProject()->setOn(true);
    // Deleted without a confirm: the switch is stored the moment it changes, so the next panel
    // must start with it on.
    delete panel;
    make();
    EXPECT_TRUE(panel->showTaskInProject()->isOn());
    EXPECT_EQ(panel->pjViewHeight(), 0);
}

TEST_F(TaskFilterPanelTest, ResetReportsNothingAndKeepsTheRecentListsAndTheSwitch)
{
    make();
    panel->projectChosen(project(QStringLiteral("8000000001"), QStringLiteral("官网改版")));
    panel->personChosen(ContactData::getContact(kLi, kCoId));
    panel->stateBtnAction(ZTTaskScreenView::kStateTag + 3);
    panel->showTaskInProject()->setOn(false);
    // Holding the old record keeps its address in use, so the comparison after the reset really
    // shows that a new record was made.
    const TaskDataPtr before = panel->task();
    ASSERT_TRUE(ScreenTestHelpers::pressButton(panel, QStringLiteral("resetBtn")));
    ASSERT_EQ(reports.size(), 1);
    // Null tells the receiver that there is no filter any more, in contrast to a record with empty
    // fields.
    EXPECT_EQ(reports.at(0), nullptr);
    EXPECT_NE(panel->task(), before);
    EXPECT_EQ(panel->task()->status, 0);
    EXPECT_TRUE(panel->task()->pjId.isEmpty());
    EXPECT_TRUE(panel->task()->prinId.isEmpty());
    for (int n = 1; n <= 3; ++n) {
        EXPECT_FALSE(panel->stateButton(n)->isSelected());
        EXPECT_FALSE(panel->projectButton(n)->isSelected());
        EXPECT_FALSE(panel->personButton(n)->isSelected());
    }
    // The recent lists survive: the one chosen project, and 李娜 in front of the login member from
    // first use.
    EXPECT_EQ(panel->projectData().size(), 1);
    EXPECT_EQ(panel->personData().size(), 2);
    EXPECT_EQ(switchText(), QStringLiteral("1"));
    // Recent people are written only on confirm. Picking 李娜 changed the panel's own list, and the
    // reset does not store it.
    EXPECT_TRUE(peopleText().isEmpty());
}

TEST_F(TaskFilterPanelTest, ConfirmStoresTheRecentListsAndHandsOverItsOwnRecord)
{
    // Marked earlier but about to leave the recent list.
    ASSERT_TRUE(project(QStringLiteral("8000000009"), QStringLiteral("旧项目"), kMid)->inserToStorage());
    make();
    // The old project 9 starts alone. After 1 and 2 the list is 2, 1, 9; choosing 3 pushes out 9
    // and choosing 4 pushes out 1, which leaves 4, 3, 2.
    for (int i = 1; i <= 4; ++i)
        panel->projectChosen(project(QStringLiteral("800000000%1").arg(i), QStringLiteral("项目%1").arg(i)));
    panel->personChosen(ContactData::getContact(kWang, kCoId));
    panel->personChosen(ContactData::getContact(kLi, kCoId));
    ASSERT_TRUE(ScreenTestHelpers::pressButton(panel, QStringLiteral("makeBtn")));
    ASSERT_EQ(reports.size(), 1);
    // Compared by pointer: the block receives the panel's own record, not a copy.
    EXPECT_EQ(reports.at(0), panel->task());
    // Confirming also takes the mark from project 9, which had left the list. Without that, the
    // next panel would find four marked projects.
    EXPECT_EQ(marked(), (QStringList{QStringLiteral("8000000002"), QStringLiteral("8000000003"), QStringLiteral("8000000004")}));
    // Stored latest first, with the login member from first use at the end, which is the order the
    // next panel shows.
    EXPECT_EQ(peopleText(), kLi + QLatin1Char(',') + kWang + QLatin1Char(',') + kMid);

    // The next panel offers what was confirmed.
    delete panel;
    make();
    EXPECT_EQ(panel->projectData().size(), 3);
    EXPECT_EQ(personCaptions(), (QStringList{QStringLiteral("李娜"), QStringLiteral("王强"), QStringLiteral("张伟")}));
}

TEST_F(TaskFilterPanelTest, TheListAppliesAConfirmedFilterOnItsAllTab)
{
    auto *screen = qobject_cast<TaskListViewController *>(
        ControllerManager::instantiateViewControllerWithIdentifier(TaskListViewController::kIdentifier));
    ASSERT_TRUE(screen);
    home->pushViewController(screen, false);
    waitForRequests(701, 1);
    ASSERT_TRUE(ScreenTestHelpers::pressButton(screen->headSearchBarView(), QStringLiteral("btnFiltration")));
    ZTTaskScreenView *shown = screen->taskScreenView();
    ASSERT_TRUE(shown);
    EXPECT_TRUE(shown->isVisible());
    ASSERT_TRUE(ScreenTestHelpers::pressButton(shown, QStringLiteral("stateBtn_3")));
    ASSERT_TRUE(ScreenTestHelpers::pressButton(shown, QStringLiteral("makeBtn")));
    waitForRequests(701, 2);
    const GatewayRequest asked = *gateway.lastRequest(701);
    // The tab that counts as ownerType 3 on the screen is asked for with btype 4, so the two
    // numbers must not be mixed up.
    EXPECT_EQ(asked.value(QStringLiteral("btype")), QStringLiteral("4"));
    EXPECT_EQ(asked.value(QStringLiteral("tstatus")), QStringLiteral("3"));
    // Nobody tapped a person here: the principal comes from the first-use choice of the login
    // member.
    EXPECT_EQ(asked.value(QStringLiteral("prin")), kMid);
    EXPECT_EQ(asked.value(QStringLiteral("showTaskInProject")), QStringLiteral("1"));
    EXPECT_EQ(screen->ownerType(), 3);
    EXPECT_FALSE(shown->isVisible());
    EXPECT_FALSE(screen->taskScreen());
    // The request is counted before the rows arrive. The answer is in place once the list on show
    // is the one cached for type 3.
    ASSERT_TRUE(waitUntil([screen] { return screen->tasks() && screen->tasks() == screen->cachedList(3); }, 20000));
    QStringList titles;
    // An entry without a task is passed over, and sorting afterwards keeps the comparison free of
    // row order.
    for (int row = 0; row < screen->tasks()->taskCount(); ++row)
        if (const TaskDataPtr task = screen->tasks()->taskAtIndex(row).task)
            titles << task->title;
    std::sort(titles.begin(), titles.end());
    EXPECT_EQ(titles, (QStringList{QStringLiteral("官网改版验收"), QStringLiteral("客户回访计划")}));

    // Tasks inside projects hidden: the one in a project leaves the list.
    const TaskArrayPtr filtered = screen->tasks();
    ASSERT_TRUE(ScreenTestHelpers::pressButton(screen->headSearchBarView(), QStringLiteral("btnFiltration")));
    // The screen keeps one panel and shows it again, so the choices made before, status 3 among
    // them, still stand.
    EXPECT_EQ(screen->taskScreenView(), shown);
    EXPECT_TRUE(shown->isVisible());
    shown->showTaskInProject()->setOn(true);
    ASSERT_TRUE(ScreenTestHelpers::pressButton(shown, QStringLiteral("makeBtn")));
    waitForRequests(701, 3);
    EXPECT_EQ(gateway.lastRequest(701)->value(QStringLiteral("showTaskInProject")), QStringLiteral("2"));
    ASSERT_TRUE(waitUntil([screen, filtered] { return screen->tasks() && screen->tasks() != filtered && screen->tasks() == screen->cachedList(3); },
                          20000));
    ASSERT_EQ(screen->tasks()->taskCount(), 1);
    EXPECT_EQ(screen->tasks()->taskAtIndex(0).task->title, QStringLiteral("客户回访计划"));

    // Reset: the filter goes, the panel stays and nothing reloads.
    ASSERT_TRUE(ScreenTestHelpers::pressButton(screen->headSearchBarView(), QStringLiteral("btnFiltration")));
    ASSERT_TRUE(ScreenTestHelpers::pressButton(shown, QStringLiteral("resetBtn")));
    ScreenTestHelpers::settle();
    // The stored filter is null and the request count stays at 3, so the rows on show remain those
    // of the last confirmed filter.
    EXPECT_EQ(screen->taskScreenData(), nullptr);
    EXPECT_TRUE(shown->isVisible());
    EXPECT_EQ(gateway.requests(701).size(), 3);
}
