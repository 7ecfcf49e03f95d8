// The people pickers: the selection bar, the picker's selection state, the
// given-list page and the tools, on the contact screens' test database.

#include "../Screens/ContactScreensFixture.h"

#include "Core/Screens/BaseViewController.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Profession/Contact/Picker/QVRContactSelectBarViewController.h"
#include "Core/Model/Contact/FriendLabelData.h"
#include "Profession/Contact/Picker/ContactMutiSelectViewController.h"
#include "Profession/Contact/Picker/ContactPickerTools.h"
#include "Profession/Contact/Screens/ContactViewController.h"
#include "Profession/Contact/Screens/FriendListTableViewCell.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationController.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QTest>

namespace {

using Person = std::shared_ptr<ContactData>;

// Only the mid is filled in, and each call makes a new object. Two calls with one mid therefore
// stand for the same human in two records, which is how the tests below show that matching goes by
// mid and not by pointer.
Person person(const QString &mid)
{
    auto p = std::make_shared<ContactData>();
    p->mid = mid;
    return p;
}

// Builds the record in memory and leaves storing to the caller, so a test can tick a department
// that is not the stored object. The order number equals the id, which puts siblings in id order,
// for example 11 before 13.
DepartmentDataPtr department(qint64 id, const QString &name, qint64 parent = 0, const QString &coId = QStringLiteral("20001"))
{
    auto d = std::make_shared<DepartmentData>();
    d->departmentId = id;
    d->departmentName = name;
    d->parentId = parent;
    d->setCoId(coId);
    d->setUserMid(QStringLiteral("a0000000000000000000000000000001"));
    d->status = 1;
    d->orderNum = id;
    return d;
}

// Like person(), this gives a new object for each call, so label(1) passed to a delete is never
// the object that was added.
FriendLabelDataPtr label(qint64 lid)
{
    auto l = std::make_shared<FriendLabelData>();
    l->lid = lid;
    l->title = QStringLiteral("label %1").arg(lid);
    return l;
}

// Records the bar's calls and removes what the user taps.
class BarHost : public QVRContactSelectBarDelegate {
public:
    // The bar leaves removal to its host. This host takes out contacts only, so a tapped
    // department or label would be recorded and stay in the strip.
    void QVRContactSelectBarDeleteData(QVRContactSelectBarViewController *bar, const ContactSelectItem &item) override
    {
        tapped.append(item);
        if (item.contact)
            bar->deleteContact(item.contact);
    }
    void QVRContactSelectBarFinishAction(QVRContactSelectBarViewController *) override { ++finished; }
    QList<ContactSelectItem> tapped;
    int finished = 0;
};

// Everything a multiple-choice picker reports, in order.
class Listener : public NavContactViewControllerDelegate {
public:
    // The return value decides what happens to the picker: true lets it close, false keeps it open
    // for another choice. The tap is logged in both cases.
    bool contactViewControllerGetDataSigleSelect(NavContactViewController *, const Person &p) override
    {
        calls << QStringLiteral("single:") + p->mid;
        return acceptSingle;
    }
    void contactViewControllerGetDataMutilSelect(NavContactViewController *, const QList<Person> &people) override
    {
        calls << QStringLiteral("people:%1").arg(people.size());
    }
    // Keeps the list besides its size, so a test can compare the delivered pointers with the ones
    // it ticked.
    void contactViewControllerGetDepartMutilSelect(NavContactViewController *, const QList<DepartmentDataPtr> &d) override
    {
        calls << QStringLiteral("departs:%1").arg(d.size());
        departs = d;
    }
    void contactViewControllerGetLabelMutilSelect(NavContactViewController *, const FriendLabelList &l) override
    {
        calls << QStringLiteral("labels:%1").arg(l.size());
    }
    void contactViewControllerFinishAction(NavContactViewController *) override { calls << QStringLiteral("finish"); }
    void contactViewControllerBackAction(NavContactViewController *) override { calls << QStringLiteral("back"); }
    // One shared log for all callbacks, so a single comparison checks both which calls came and in
    // what order.
    QStringList calls;
    QList<DepartmentDataPtr> departs;
    // Refusing is the default, so a single choice leaves the picker open until a test sets this to
    // true.
    bool acceptSingle = false;
};

// Keeps the order of the list, so comparing the result also checks the order in which departments
// were chosen. Null entries are not expected.
QStringList names(const QList<DepartmentDataPtr> &departments)
{
    QStringList out;
    for (const auto &d : departments)
        out << d->departmentName;
    return out;
}

// Keeps the order as well; a test that does not care about it must sort the result first.
QStringList mids(const QList<Person> &people)
{
    QStringList out;
    for (const auto &p : people)
        out << p->mid;
    return out;
}

}  // namespace

// ---- the selection bar ----

TEST(ContactSelectBarTest, BadgeCountsEveryChosenItemAndFinishFollowsTheStrip)
{
    QVRContactSelectBarViewController bar;
    bar.resize(375, 44);
    // Nothing chosen yet: no badge, no finish.
    EXPECT_FALSE(bar.btnFinish()->isEnabled());
    EXPECT_TRUE(bar.imageCount()->isHidden());

    // The badge adds up all three kinds of item: one department and one label give 2, then one
    // contact and a list of two bring it to 5.
    bar.addDepartment(department(5, QStringLiteral("Sales")));
    bar.addLabel(label(1));
    EXPECT_EQ(bar.labelCount()->text(), QStringLiteral("2"));
    EXPECT_TRUE(bar.btnFinish()->isEnabled());
    EXPECT_FALSE(bar.imageCount()->isHidden());

    bar.addContact(person(QStringLiteral("m1")));
    bar.addContacts({person(QStringLiteral("m2")), person(QStringLiteral("m3"))});
    EXPECT_EQ(bar.labelCount()->text(), QStringLiteral("5"));
    EXPECT_EQ(bar.cells().size(), 5);
    // A zero-based index: with five cells, 4 is the last one, so the strip has scrolled to the
    // newest item.
    EXPECT_EQ(bar.scrolledItem(), 4);

    // These are new records, so the bar has to find its own entries by mid. Of the five items, m2,
    // the department and the label remain after this step.
    bar.deleteContacts({person(QStringLiteral("m1")), person(QStringLiteral("m3"))});
    // The name differs from the one added; the id 5 alone identifies the department.
    bar.deleteDepartment(department(5, QStringLiteral("renamed")));
    bar.deleteLabel(label(1));
    EXPECT_EQ(mids(bar.selectContacts()), QStringList{QStringLiteral("m2")});
    // A removal moves the scroll target too: with one item left, the last index is 0 and no longer
    // 4.
    EXPECT_EQ(bar.scrolledItem(), 0);
    // Removing the last item must bring back the starting state, with the finish button disabled
    // and the badge hidden.
    bar.deleteContact(person(QStringLiteral("m2")));
    EXPECT_TRUE(bar.selects().isEmpty());
    EXPECT_FALSE(bar.btnFinish()->isEnabled());
    EXPECT_TRUE(bar.labelCount()->isHidden());
}

TEST(ContactSelectBarTest, ItemsAreToldApartByTheirIds)
{
    QVRContactSelectBarViewController bar;
    bar.addContact(person(QStringLiteral("m1")));
    // Remembered so that the ignored additions below can be shown to cause no redraw, which the
    // list of items alone would not reveal.
    const int refreshes = bar.refreshCount();
    // The same member as another record: ignored without a refresh.
    bar.addContact(person(QStringLiteral("m1")));
    // A null contact is accepted and dropped, so it adds no empty cell and causes no refresh.
    bar.addContact(nullptr);
    EXPECT_EQ(bar.refreshCount(), refreshes);
    // A list is checked person by person: m1 is already there and is skipped, while m2 is appended
    // after it.
    bar.addContacts({person(QStringLiteral("m1")), person(QStringLiteral("m2"))});
    EXPECT_EQ(bar.selectContactMIds(), (QStringList{QStringLiteral("m1"), QStringLiteral("m2")}));
    EXPECT_EQ(bar.selectCompant().size(), 2);

    // Two departments of one name are two departments.
    bar.addDepartments({department(1, QStringLiteral("Team")), department(2, QStringLiteral("Team")),
                        department(1, QStringLiteral("Team"))});
    // Three records went in, but id 1 came twice, also within the same call, so two remain.
    EXPECT_EQ(bar.selectDepartments().size(), 2);
    bar.deleteDepartment(department(2, QStringLiteral("Team")));
    ASSERT_EQ(bar.selectDepartments().size(), 1);
    EXPECT_EQ(bar.selectDepartments().first()->departmentId, 1);

    // A list of labels whose last one is shown still adds the others.
    bar.addLabel(label(3));
    // Label 3 keeps the place it already has and the others follow in list order, which gives 3,
    // 1, 2.
    bar.addLabels({label(1), label(2), label(3)});
    QList<qint64> lids;
    for (const auto &l : bar.selectLabels())
        lids << l->lid;
    EXPECT_EQ(lids, (QList<qint64>{3, 1, 2}));
}

TEST(ContactSelectBarTest, TapsAskTheHostUnlessLocked)
{
    QVRContactSelectBarViewController bar;
    bar.addContacts({person(QStringLiteral("m1")), person(QStringLiteral("m2"))});
    // Without a delegate a tap does nothing.
    const int refreshes = bar.refreshCount();
    // The bar must check for a missing delegate before it asks anyone to delete, and it does not
    // remove the item on its own.
    bar.didSelectItem(0);
    EXPECT_EQ(bar.refreshCount(), refreshes);

    BarHost host;
    bar.setDelegate(&host);
    // The lock holds back taps on items before they reach the host. The finish button is not
    // covered by it, as the click below shows.
    bar.setDisableDelete(true);
    bar.didSelectItem(0);
    EXPECT_TRUE(host.tapped.isEmpty());
    bar.btnFinish()->click();
    EXPECT_EQ(host.finished, 1);

    bar.setDisableDelete(false);
    // A real mouse click on the cell takes the same route as didSelectItem. The host deletes the
    // contact from inside that click, so the bar has to cope with its strip changing while it
    // handles the tap.
    ScreenTestHelpers::click(bar.cells().at(0));
    ASSERT_EQ(host.tapped.size(), 1);
    EXPECT_EQ(bar.selectContactMIds(), QStringList{QStringLiteral("m2")});
    // With m1 gone, m2 has moved up to index 0, and the scroll target follows it.
    EXPECT_EQ(bar.scrolledItem(), 0);
}

// ---- the picker's selection state ----

class ContactPickerTest : public ContactScreensTest {
protected:
    void SetUp() override
    {
        // The base fixture has to be set up before anything is stored. As stored here, 10 and 20
        // have parent 0; the loop back from 12 to 10 is closed only in the test that stores 10
        // again with parent 12.
        ContactScreensTest::SetUp();
        // 10 > 11 > 12 > 10 (a stored loop), 10 > 13; 20 elsewhere.
        for (const auto &d : {department(10, QStringLiteral("R&D")), department(11, QStringLiteral("Core"), 10),
                              department(12, QStringLiteral("Deep"), 11), department(13, QStringLiteral("QA"), 10),
                              department(20, QStringLiteral("Sales"))})
            d->inserToStorage();
        // Each member is named after the department he is in, so a list of chosen mids shows which
        // departments were visited. Department 13 has no member on purpose of the counts below:
        // ticking 10 gives three people.
        member(QStringLiteral("p10"), 10);
        member(QStringLiteral("p11"), 11);
        member(QStringLiteral("p12"), 12);
        member(QStringLiteral("p20"), 20);
        // Department 0 means that he belongs to no department; he is found at the company level
        // only.
        member(QStringLiteral("p0"), 0);
    }

    // The department is set before the record is stored, so the stored row carries it. The mid
    // also serves for the other two texts of the colleague.
    void member(const QString &mid, qint64 departmentId)
    {
        auto c = colleague(mid, mid, mid);
        c->setdepartmentIdValue(departmentId);
        c->inserToStorage();
    }

    // Makes a picker the window's root and waits until it has settled. A test may call this again
    // for another type: nav then points to the new picker, while the listener stays the same.
    NavContactViewController *picker(int type, ViewController *root = nullptr)
    {
        nav = new NavContactViewController(root ? root : new ViewController(), type);
        nav->setContactDelegate(&listener);
        window->setRootViewController(nav);
        ScreenTestHelpers::settle();
        return nav;
    }

    // The store's shared record of a colleague.
    Person stored(const QString &mid)
    {
        // A company without a list counts as an empty one, so the search ends in a null result and
        // not in an error.
        for (const auto &p : store->companyContacts(kCompany).value_or(QList<Person>()))
            if (p && p->mid == mid)
                return p;
        // The tests use the result without checking it, so they must ask only for people who were
        // stored in SetUp or in the test itself.
        return nullptr;
    }

    // Shared by all pickers a test opens. The calls pile up, so a test that opens a second picker
    // clears the log or takes the earlier calls into account.
    Listener listener;
};

TEST_F(ContactPickerTest, BarOnlyWithTheMultipleBit)
{
    EXPECT_EQ(picker(2)->selectBar(), nullptr);
    // Without a bar there is nowhere to keep a multiple choice, yet the getters must still answer,
    // with empty lists.
    EXPECT_TRUE(nav->selectContacts().isEmpty());
    EXPECT_TRUE(nav->selectDepartment().isEmpty());
    EXPECT_TRUE(nav->isToolbarHidden());
    // The type is a set of bits. Type 2 has no bit 4 and so no bar; type 4 has it and gets both
    // the bar and a visible toolbar to hold it.
    ASSERT_NE(picker(4)->selectBar(), nullptr);
    EXPECT_FALSE(nav->isToolbarHidden());
    EXPECT_EQ(nav->selectBar()->height(), QVRContactSelectBarViewController::kHeight);
}

TEST_F(ContactPickerTest, TickingADepartmentBringsItsWholeSubtree)
{
    picker(4);
    const auto rnd = department(10, QStringLiteral("R&D"));
    // The walk goes down from 10 through 11 to 12 and gathers their members. Department 13 adds
    // nobody, and p20 and p0 lie outside the subtree.
    nav->selectDepartAction(rnd);
    QStringList chosen = nav->selectContactMIds();
    // Sorted because the order in which the members come is not part of what this test fixes.
    chosen.sort();
    EXPECT_EQ(chosen, (QStringList{QStringLiteral("p10"), QStringLiteral("p11"), QStringLiteral("p12")}));
    // The mark is set on the store's shared record, so any list that draws this same record shows
    // the tick.
    EXPECT_TRUE(stored(QStringLiteral("p12"))->selected);
    // Without bits 8 and 32 a ticked department is just a way to choose its people; it does not
    // enter the bar itself.
    EXPECT_TRUE(nav->selectDepartment().isEmpty());

    // Unticking also takes departments out, whatever bit 32 says.
    nav->selectBar()->addDepartment(department(11, QStringLiteral("Core")));
    nav->unSelectDepartAction(rnd);
    EXPECT_TRUE(nav->selectContacts().isEmpty());
    EXPECT_TRUE(nav->selectDepartment().isEmpty());
    EXPECT_FALSE(stored(QStringLiteral("p11"))->selected);

    // The company level is its own unassigned members only.
    nav->selectDepartAction(department(0, QStringLiteral("Company")));
    // Departments 10 and 20 have parent 0, so an ordinary walk from id 0 would have brought in
    // p10, p11, p12 and p20 as well.
    EXPECT_EQ(nav->selectContactMIds(), QStringList{QStringLiteral("p0")});
}

TEST_F(ContactPickerTest, DepartmentsOnlyTicksDescendantsDeepestFirst)
{
    // Bits 4 and 32 together make 36: a bar, and the ticked departments join the choice next to
    // their people.
    picker(4 | 32);
    // A stored loop back to the top ends the walk.
    department(10, QStringLiteral("R&D"), 12)->inserToStorage();
    const auto rnd = department(10, QStringLiteral("R&D"));
    nav->selectDepartAction(rnd);
    // Children come before their parent. From 10 the walk reaches 11, then 12, whose child is 10
    // again and is not followed. So Deep is added first, then Core, then QA, and R&D last.
    EXPECT_EQ(names(nav->selectDepartment()),
              (QStringList{QStringLiteral("Deep"), QStringLiteral("Core"), QStringLiteral("QA"), QStringLiteral("R&D")}));
    // The mark goes on the very object that was ticked, so the row drawn from it is updated even
    // though it is not the stored record.
    EXPECT_TRUE(rnd->selected);
    // Three people, each of them once: the loop does not bring anybody in a second time.
    EXPECT_EQ(nav->selectContacts().size(), 3);

    nav->unSelectDepartAction(rnd);
    // selects() covers people and departments alike, so this checks that unticking removes all
    // that ticking added.
    EXPECT_TRUE(nav->selectBar()->selects().isEmpty());
    EXPECT_FALSE(rnd->selected);
}

TEST_F(ContactPickerTest, ADepartmentRewrittenAfterTheFirstTickIsStillFound)
{
    picker(4 | 32);
    // This first tick makes the picker read the department tree. Anything it keeps from that
    // reading must not hide the change made to the store below.
    nav->selectDepartAction(department(11, QStringLiteral("Core")));
    EXPECT_EQ(names(nav->selectDepartment()), (QStringList{QStringLiteral("Deep"), QStringLiteral("Core")}));
    // A sync rewrites QA's row (a new row of its own) before R&D is ticked.
    department(13, QStringLiteral("QA renamed"), 10)->inserToStorage();
    nav->selectDepartAction(department(10, QStringLiteral("R&D")));
    EXPECT_TRUE(names(nav->selectDepartment()).contains(QStringLiteral("QA renamed")));
    // Deep and Core are in the bar since the first tick and are not added twice, so the second
    // tick adds only QA and R&D: two and two make 4.
    EXPECT_EQ(nav->selectDepartment().size(), 4);
}

TEST_F(ContactPickerTest, DepartmentsAsUnits)
{
    // With bit 8 the department itself is the choice, so its member p20 does not appear among the
    // contacts.
    picker(4 | 8);
    const auto sales = department(20, QStringLiteral("Sales"));
    nav->selectDepartAction(sales);
    EXPECT_EQ(names(nav->selectDepartment()), QStringList{QStringLiteral("Sales")});
    EXPECT_TRUE(nav->selectContacts().isEmpty());
    // With the bar in place, ticking only gathers; the delegate hears nothing until the user
    // finishes.
    EXPECT_TRUE(listener.calls.isEmpty());
    nav->unSelectDepartAction(sales);
    EXPECT_TRUE(nav->selectDepartment().isEmpty());

    // One department (bits 8 and 2) ends the picker at once.
    picker(8 | 2);
    nav->selectDepartAction(sales);
    EXPECT_EQ(listener.calls, (QStringList{QStringLiteral("departs:1"), QStringLiteral("finish")}));
    // The comparison is by pointer: the caller receives the same object that was ticked.
    EXPECT_EQ(listener.departs.first(), sales);
}

TEST_F(ContactPickerTest, PresetsFinishAndBarTaps)
{
    picker(4 | 16);
    auto preset = person(QStringLiteral("p11"));
    // The company must be known before setupSelectBar, because the presets are looked up among
    // that company's people.
    nav->setCurrentCoinfo(std::make_shared<CoInfoData>());
    nav->currentCoinfo()->setCoId(kCompany);
    nav->setSelectContacts({preset, person(QStringLiteral("friend-only"))});
    nav->setSelectDepartment({department(20, QStringLiteral("Sales"))});
    const auto tag = label(7);
    tag->selected = true;
    nav->setSelectLabels({tag});
    // Moves the presets into the bar, so it has to come after the three setters. The picker is
    // already on screen at this point, which makes the call by hand necessary.
    nav->setupSelectBar();
    // The company's own record stands for the preset; a stranger is dropped.
    ASSERT_EQ(nav->selectContacts().size(), 1);
    EXPECT_EQ(nav->selectContacts().first(), stored(QStringLiteral("p11")));
    EXPECT_NE(nav->selectContacts().first(), preset);

    // Finishing reports each kind of item in its own call, and the finish call comes last, so a
    // delegate has the whole choice by then.
    nav->sureAction();
    EXPECT_EQ(listener.calls, (QStringList{QStringLiteral("departs:1"), QStringLiteral("people:1"),
                                           QStringLiteral("labels:1"), QStringLiteral("finish")}));

    // Taps in the bar remove the item and clear its mark.
    stored(QStringLiteral("p11"))->selected = true;
    // The strip holds the person first, then the department, then the label, so index 0 is p11.
    nav->selectBar()->didSelectItem(0);
    EXPECT_TRUE(nav->selectContacts().isEmpty());
    EXPECT_FALSE(stored(QStringLiteral("p11"))->selected);
    // Two items are left after the first tap, so the last index is 1, the label.
    nav->selectBar()->didSelectItem(nav->selectBar()->selects().size() - 1);
    EXPECT_TRUE(nav->selectLabels().isEmpty());
    EXPECT_FALSE(tag->selected);

    nav->disableSelectBar();
    // The department is now the only item. The locked bar ignores the tap, which is why it is
    // still chosen afterwards.
    nav->selectBar()->didSelectItem(0);
    EXPECT_EQ(nav->selectDepartment().size(), 1);
}

TEST_F(ContactPickerTest, BackAndSingleChoice)
{
    auto *presenter = new BaseViewController();
    window->setRootViewController(presenter);
    ScreenTestHelpers::settle();
    nav = new NavContactViewController(new ViewController(), 2);
    nav->setContactDelegate(&listener);
    presenter->presentViewController(nav, false);
    ScreenTestHelpers::settle();
    // With a second page on the stack, going back only pops that page. The delegate is not told,
    // since the picker is not being left.
    nav->pushViewController(new ViewController(), false);
    nav->backAction();
    EXPECT_EQ(nav->viewControllers().size(), 1);
    EXPECT_TRUE(listener.calls.isEmpty());

    // The listener still refuses here, so the choice is reported but the picker stays presented.
    nav->singleSelectContact(person(QStringLiteral("m1")));
    EXPECT_EQ(presenter->presentedViewController(), nav);
    listener.acceptSingle = true;
    nav->singleSelectContact(person(QStringLiteral("m2")));
    EXPECT_EQ(listener.calls, (QStringList{QStringLiteral("single:m1"), QStringLiteral("single:m2")}));
    // The picker is taken down only once the events have run, so the check for its absence has to
    // wait.
    ScreenTestHelpers::settle();
    EXPECT_EQ(presenter->presentedViewController(), nullptr);
}

// ---- the given-list page ----

TEST_F(ContactPickerTest, GivenListTicksAndGreysFixedPeople)
{
    auto *page = new ContactMutiSelectViewController();
    const Person a = stored(QStringLiteral("p10")), b = stored(QStringLiteral("p11")), c = stored(QStringLiteral("p12"));
    page->setContacts({a, b, c});
    c->selected = true;  // a stale mark of an earlier picker
    nav = new NavContactViewController(page, 4);
    nav->setContactDelegate(&listener);
    // Given as a bare record with the same mid, so the page and the bar must recognise him by mid
    // and not by pointer.
    nav->setUnDeSelectContacts({person(QStringLiteral("p11"))});
    nav->setCurrentCoinfo(std::make_shared<CoInfoData>());
    nav->currentCoinfo()->setCoId(kCompany);
    // The fixed person is not among the presets, yet he ends up in the bar ahead of p10.
    nav->setSelectContacts({a});
    nav->setupSelectBar();
    // Shown last, so the page draws its rows for the first time with the choice, the fixed person
    // and the company already set.
    window->setRootViewController(nav);
    ScreenTestHelpers::settle();

    EXPECT_EQ(page->title(), QStringLiteral("通讯录"));
    TableView *table = page->tableView();
    ASSERT_EQ(table->numberOfRowsInSection(0), 3);
    // The fixed person shows chosen and fixed: ticked, greyed, first in the bar.
    auto *fixedRow = static_cast<FriendListTableViewCell *>(table->cellForRow({0, 1}));
    EXPECT_FALSE(fixedRow->btnSelect()->isEnabled());
    EXPECT_TRUE(fixedRow->btnSelect()->isSelected());
    // Drawn with the tick, though disabled.
    EXPECT_EQ(fixedRow->btnSelect()->imageForState(fixedRow->btnSelect()->currentState()).toImage(),
              fixedRow->btnSelect()->imageForState(Button::Selected).toImage());
    EXPECT_TRUE(static_cast<FriendListTableViewCell *>(table->cellForRow({0, 0}))->btnSelect()->isSelected());
    // Setting up the bar starts from its own choice: p12 is not in it, so the leftover mark is
    // cleared.
    EXPECT_FALSE(c->selected);
    EXPECT_EQ(nav->selectContactMIds(), (QStringList{QStringLiteral("p11"), QStringLiteral("p10")}));

    // The three taps do different things: the fixed row 1 ignores it, row 2 ticks p12, and row 0
    // unticks p10. That leaves p11 and p12.
    ScreenTestHelpers::tapRow(table, {0, 1});
    ScreenTestHelpers::tapRow(table, {0, 2});
    ScreenTestHelpers::tapRow(table, {0, 0});
    EXPECT_EQ(nav->selectContactMIds(), (QStringList{QStringLiteral("p11"), QStringLiteral("p12")}));
    // A tap on him in the bar leaves him there.
    ASSERT_FALSE(nav->selectBar()->cells().isEmpty());
    ScreenTestHelpers::click(nav->selectBar()->cells().first());
    ScreenTestHelpers::settle();
    EXPECT_EQ(nav->selectContactMIds(), (QStringList{QStringLiteral("p11"), QStringLiteral("p12")}));
    EXPECT_TRUE(static_cast<FriendListTableViewCell *>(table->cellForRow({0, 1}))->btnSelect()->isSelected());
    // He alone is no choice to finish with.
    ScreenTestHelpers::tapRow(table, {0, 2});
    EXPECT_EQ(nav->selectContactMIds(), QStringList{QStringLiteral("p11")});
    EXPECT_FALSE(ScreenTestHelpers::findButton(nav->selectBar(), QStringLiteral("btnFinish"))->isEnabled());
    // Ticks p12 again, since the finish button works only when someone besides the fixed person is
    // chosen.
    ScreenTestHelpers::tapRow(table, {0, 2});
    EXPECT_TRUE(ScreenTestHelpers::pressButton(nav, QStringLiteral("确定")));
    EXPECT_EQ(listener.calls.last(), QStringLiteral("finish"));
}

TEST_F(ContactPickerTest, GivenListSingleAndPlainModes)
{
    auto *page = new ContactMutiSelectViewController();
    page->setContacts({stored(QStringLiteral("p10"))});
    picker(2, page);
    nav->setTitle(QStringLiteral("Choose"));
    // In single-choice mode a tap on a row goes straight to the delegate, with no bar or finish
    // button in between.
    ScreenTestHelpers::tapRow(page->tableView(), {0, 0});
    EXPECT_EQ(listener.calls, QStringList{QStringLiteral("single:p10")});
    EXPECT_FALSE(static_cast<FriendListTableViewCell *>(page->tableView()->cellForRow({0, 0}))->btnSelect()->isVisible());

    auto *plain = new ContactMutiSelectViewController();
    plain->setContacts({stored(QStringLiteral("p10"))});
    // The listener has seen the first picker's call, so the log must be emptied before it can show
    // that the plain mode reports nothing.
    listener.calls.clear();
    // With no bit set, the page is a plain list, and tapping a row is not a choice.
    picker(0, plain);
    ScreenTestHelpers::tapRow(plain->tableView(), {0, 0});
    EXPECT_TRUE(listener.calls.isEmpty());
}

// ---- the tools ----

TEST_F(ContactPickerTest, MemberFilter)
{
    // The four records cover an ordinary pair, the user himself, and one colleague whose last
    // argument is 3. The cases below drop that last one once showType is 1.
    const QList<Person> people{colleague(QStringLiteral("p10"), QStringLiteral("a"), QStringLiteral("a")),
                               colleague(QStringLiteral("p11"), QStringLiteral("b"), QStringLiteral("b")),
                               colleague(kMe, QStringLiteral("me"), QStringLiteral("me")),
                               colleague(QStringLiteral("gone"), QStringLiteral("c"), QStringLiteral("c"), 3)};
    // One row of the table: the two ranges and the showType go in, and the mids expected to
    // remain, in order, come out.
    struct Case {
        // Optional, because no range and an empty range mean opposite things: without one
        // everybody is offered, and with an empty one nobody is.
        std::optional<QStringList> selectRange;
        std::optional<QStringList> unSelectRange;
        quint64 showType;
        QStringList offered;
    };
    // The result follows the order of selectRange and not that of the people: the range with kMe
    // before p11 gives kMe first, although p11 precedes him in the list. Ids that match nobody are
    // skipped. Without a selectRange, showType has no effect, so even 3 keeps all four; with one,
    // 3 drops kMe.
    const QList<Case> cases{
        {QStringList(), std::nullopt, 0, {}},
        {std::nullopt, std::nullopt, 3, {"p10", "p11", kMe, "gone"}},
        {QStringList{kMe, "p11", "nobody"}, std::nullopt, 3, {"p11"}},
        {QStringList{kMe, "p11"}, std::nullopt, 0, {kMe, "p11"}},
        {QStringList{"gone", "p10"}, std::nullopt, 1, {"p10"}},
        {QStringList{"gone", "p10"}, std::nullopt, 0, {"gone", "p10"}},
        {QStringList{"p10", "p11"}, QStringList{"p11", "nobody"}, 0, {"p10"}},
        {std::nullopt, QStringList{"p10"}, 0, {"p11", kMe, "gone"}},
    };
    for (const Case &c : cases) {
        // A new object for each case, so that no option carries over from the row before.
        SelectMutiContactsInitObject options;
        options.selectRange = c.selectRange;
        options.unSelectRange = c.unSelectRange;
        options.showType = c.showType;
        EXPECT_EQ(mids(SelectMutiContactsTool::_searchCondition(people, options)), c.offered)
            << c.selectRange.value_or(QStringList{"-"}).join(',').toStdString() << " " << c.showType;
    }
}

TEST_F(ContactPickerTest, MultipleToolDeliversTheChoice)
{
    auto *presenter = new BaseViewController();
    window->setRootViewController(presenter);
    ScreenTestHelpers::settle();
    company(kCompany, QStringLiteral("Company"), 1);
    const Person fixed = stored(QStringLiteral("p11"));
    fixed->selected = true;  // cleared before the picker opens
    int calls = 0;
    SelectMutiContactsTool::Result result;
    NavContactViewController *screen = nullptr;
    auto tool = std::make_shared<SelectMutiContactsTool>();
    // The first callback fills in the options before the picker is built, and the second receives
    // each outcome. The tool calls the second one for a finished choice and also when the user
    // backs out.
    tool->operate(
        presenter,
        [&](SelectMutiContactsInitObject &o) {
            // These are the values the tool sets before the caller sees the object, so a caller
            // that wants them need not mention them.
            EXPECT_EQ(o.type, 4);
            EXPECT_EQ(o.showType, 1u);
            EXPECT_FALSE(fixed->selected);
            // Scope 4 opens the given-list page, which shows the people in selectSource.
            o.scope = 4;
            o.title = QStringLiteral("Members");
            o.selectSource = {stored(QStringLiteral("p10")), fixed, stored(QStringLiteral("p12"))};
            o.unDeSelectContacts = {fixed};
            o.currentSelectContacts = {person(QStringLiteral("p11"))};
            o.currentCoinfo = std::make_shared<CoInfoData>();
            o.currentCoinfo->setCoId(kCompany);
        },
        [&](const SelectMutiContactsTool::Result &r, NavContactViewController *s) {
            ++calls;
            result = r;
            screen = s;
        });
    ScreenTestHelpers::settle();
    // The presenter holds the tool, which keeps it alive while the picker is up even if the caller
    // lets go of its own pointer.
    EXPECT_EQ(presenter->controlTool(), tool);
    auto *nav = qobject_cast<NavContactViewController *>(presenter->presentedViewController());
    ASSERT_NE(nav, nullptr);
    auto *page = qobject_cast<ContactMutiSelectViewController *>(nav->topViewController());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->title(), QStringLiteral("Members"));
    EXPECT_EQ(page->contacts().size(), 3);
    // The fixed person was preset: he shows as chosen but is not delivered.
    EXPECT_EQ(nav->selectContactMIds(), QStringList{QStringLiteral("p11")});
    // Row 2 is p12, the third person in selectSource. This gives the finish button someone to
    // deliver besides the fixed p11.
    ScreenTestHelpers::tapRow(page->tableView(), {0, 2});
    ASSERT_TRUE(ScreenTestHelpers::pressButton(nav, QStringLiteral("确定")));
    ASSERT_EQ(calls, 1);
    // A finished choice fills all three lists; a kind that was not chosen comes as an empty list
    // and not as a missing one.
    ASSERT_TRUE(result && result->contacts && result->departs && result->labels);
    EXPECT_EQ(mids(*result->contacts), QStringList{QStringLiteral("p12")});
    EXPECT_TRUE(result->departs->isEmpty());
    // Delivering does not close the picker. The caller gets the screen and decides, so it is still
    // there for the step back below.
    EXPECT_EQ(screen, nav);

    // Back on the first page: nothing, then the picker closes itself.
    nav->backAction();
    EXPECT_EQ(calls, 2);
    // The null result is what tells a caller that the user went back, as opposed to a result with
    // empty lists.
    EXPECT_EQ(result, nullptr);
    ScreenTestHelpers::settle();
    EXPECT_EQ(presenter->presentedViewController(), nullptr);
}

TEST_F(ContactPickerTest, TheBarStaysWithThePickingAndNotUnderWhatTheChoiceOpens)
{
    auto *presenter = new BaseViewController();
    window->setRootViewController(presenter);
    ScreenTestHelpers::settle();
    company(kCompany, QStringLiteral("Company"), 1);
    // A guarded pointer turns null by itself when the page is deleted, so it never dangles after
    // the pop further down.
    QPointer<ViewController> made;
    auto tool = std::make_shared<SelectMutiContactsTool>();
    tool->operate(
        presenter,
        [&](SelectMutiContactsInitObject &o) {
            o.scope = 4;
            o.selectSource = {stored(QStringLiteral("p10")), stored(QStringLiteral("p12"))};
        },
        // As the creating flows do: what the choice made opens on the
        // picker's own stack.
        [&](const SelectMutiContactsTool::Result &r, NavContactViewController *s) {
            // The page is opened for a real result and only while none exists, so a later null
            // result pushes nothing.
            if (r && s && !made) {
                made = new ViewController();
                s->pushViewController(made, true);
            }
        });
    ScreenTestHelpers::settle();
    auto *nav = qobject_cast<NavContactViewController *>(presenter->presentedViewController());
    ASSERT_TRUE(nav && nav->selectBar());
    // Both must hold: the bar can count as visible only together with the toolbar that carries it.
    const auto barShown = [nav] { return nav->selectBar()->isVisible() && !nav->isToolbarHidden(); };
    auto *page = qobject_cast<ContactMutiSelectViewController *>(nav->topViewController());
    ASSERT_TRUE(page);
    // Someone has to be chosen, or the finish button pressed below would still be disabled.
    ScreenTestHelpers::tapRow(page->tableView(), {0, 0});
    // A page pushed while picking keeps the bar.
    auto *deeper = new ViewController();
    nav->pushViewController(deeper, false);
    ScreenTestHelpers::settle();
    EXPECT_TRUE(barShown());
    nav->popViewController(false);
    ScreenTestHelpers::settle();
    ASSERT_TRUE(ScreenTestHelpers::pressButton(nav, QStringLiteral("确定")));
    ScreenTestHelpers::settle();
    ASSERT_TRUE(made);
    EXPECT_EQ(nav->topViewController(), made.data());
    EXPECT_FALSE(barShown());
    // The new page gets all the height under the navigation bar, so no empty strip is left where
    // the toolbar was.
    EXPECT_EQ(made->height(), nav->height() - nav->navigationBar()->height());
    // Back on the choosing page the bar is there again.
    nav->popViewController(false);
    ScreenTestHelpers::settle();
    EXPECT_TRUE(barShown());
    // Closed, nothing of the picker is left in the window.
    nav->dismissViewController(false);
    ScreenTestHelpers::settle();
    // Objects released with deleteLater are freed by the event loop. Forcing this here makes sure
    // that the search below sees what really stays behind and not what is merely waiting to be
    // deleted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The search goes through the whole window, so a bar that had been moved to another parent
    // would be found too.
    for (auto *bar : window->findChildren<QVRContactSelectBarViewController *>())
        EXPECT_FALSE(bar->isVisible());
    EXPECT_EQ(presenter->presentedViewController(), nullptr);
}

TEST_F(ContactPickerTest, BackOnEveryFirstPageTellsTheCallerThenCloses)
{
    // The first page's own back button: the caller hears nil and the picker
    // while it is still shown, then the picker closes itself.
    auto *presenter = new BaseViewController();
    window->setRootViewController(presenter);
    ScreenTestHelpers::settle();
    company(kCompany, QStringLiteral("Company"), 1);
    auto coInfo = std::make_shared<CoInfoData>();
    coInfo->setCoId(kCompany);
    // What one run of the result callback saw. The values are copied inside the callback, since
    // the picker may be gone by the time they are checked.
    struct Outcome {
        int calls = 0;
        bool delivered = false;
        NavContactViewController *screen = nullptr;
        bool shownMeanwhile = false;
    };
    // Either tool, opened in a scope, backed out of by its first page.
    auto backOut = [&](const auto &tool, quint64 scope) {
        // Adds the scope to any failure message, as the same checks run for many scopes.
        SCOPED_TRACE(scope);
        Outcome outcome;
        tool->operate(
            presenter,
            [&](auto &o) {
                o.scope = scope;
                o.currentCoinfo = coInfo;
                o.selectSource = {stored(QStringLiteral("p10"))};
            },
            [&](const auto &r, NavContactViewController *s) {
                ++outcome.calls;
                // The two tools deliver different types, but both turn into false when nothing was
                // chosen, so one test serves for both.
                outcome.delivered = bool(r);
                outcome.screen = s;
                // Has to be read inside the callback: afterwards the picker closes, and the
                // question whether it was still up could not be answered any more.
                outcome.shownMeanwhile = s && presenter->presentedViewController() == s;
            });
        ScreenTestHelpers::settle();
        auto *nav = qobject_cast<NavContactViewController *>(presenter->presentedViewController());
        ASSERT_NE(nav, nullptr);
        Button *back = UIViewControllerPelmo::backBtn(nav->topViewController());
        ASSERT_NE(back, nullptr);
        // Clicks the page's own button, so this covers the wiring from each first page to the
        // picker, which a direct call of backAction would skip.
        ScreenTestHelpers::click(back);
        EXPECT_EQ(outcome.calls, 1);
        EXPECT_FALSE(outcome.delivered);
        EXPECT_EQ(outcome.screen, nav);
        EXPECT_TRUE(outcome.shownMeanwhile);
        ScreenTestHelpers::settle();
        EXPECT_EQ(presenter->presentedViewController(), nullptr);
    };
    // Each scope gets a new tool and a new picker. The previous picker has been checked to be
    // gone, so the presenter is free to show the next one.
    for (quint64 scope : {0, 1, 3, 4, 5, 6, 7})
        backOut(std::make_shared<SelectMutiContactsTool>(), scope);
    for (quint64 scope : {0, 3, 4})
        backOut(std::make_shared<SelectSingleContactTool>(), scope);
}

// The screen that asked can go while its picker is still shown (popped
// under it), and the tool it holds with it: the picker's back or finish
// then only closes the picker, calling into no freed tool.
TEST_F(ContactPickerTest, APickerOutlivingItsScreenClosesOnBack)
{
    auto *root = new BaseViewController();
    auto *nav = new NavigationController(root);
    window->setRootViewController(nav);
    ScreenTestHelpers::settle();
    company(kCompany, QStringLiteral("Company"), 1);
    auto coInfo = std::make_shared<CoInfoData>();
    coInfo->setCoId(kCompany);
    // The tool is taken by value and passed in as a temporary, so this parameter is the only
    // reference outside the screen. Resetting it leaves the screen as the sole owner.
    auto outlive = [&](auto tool, bool finish) {
        auto *screen = new BaseViewController();
        nav->pushViewController(screen, false);
        ScreenTestHelpers::settle();
        int calls = 0;
        tool->operate(
            screen,
            [&](auto &o) {
                o.currentCoinfo = coInfo;
                o.selectSource = {stored(QStringLiteral("p10"))};
            },
            [&](const auto &, NavContactViewController *) { ++calls; });
        tool.reset();  // the screen holds it
        ScreenTestHelpers::settle();
        // Found through the navigation controller, although the pushed screen did the presenting.
        // This is also what allows the picker to stay up when that screen is removed.
        auto *picker = qobject_cast<NavContactViewController *>(nav->presentedViewController());
        ASSERT_NE(picker, nullptr);
        QPointer<ViewController> gone(screen);
        nav->popViewController(false);
        // Deleting the screen releases the tool it owns while the picker is still shown, which is
        // the situation under test.
        delete screen;
        ScreenTestHelpers::settle();
        ASSERT_TRUE(gone.isNull());
        // The delegate has to be cleared when the tool goes, since the picker's later calls would
        // otherwise reach freed memory.
        EXPECT_EQ(picker->contactDelegate(), nullptr);
        if (finish) {
            // Finishing must close the picker by itself here, because there is no delegate left to
            // do it.
            picker->sureAction();
        } else {
            Button *back = UIViewControllerPelmo::backBtn(picker->topViewController());
            ASSERT_NE(back, nullptr);
            QTest::mouseClick(back, Qt::LeftButton);
        }
        ScreenTestHelpers::settle();
        EXPECT_EQ(nav->presentedViewController(), nullptr);
        // The result callback belonged to the freed tool, so neither back nor finish may run it.
        EXPECT_EQ(calls, 0);
    };
    outlive(std::make_shared<SelectMutiContactsTool>(), false);
    outlive(std::make_shared<SelectMutiContactsTool>(), true);
    outlive(std::make_shared<SelectSingleContactTool>(), false);
}

TEST_F(ContactPickerTest, WholeCompanyRowAndMissingFirstPage)
{
    auto *presenter = new BaseViewController();
    window->setRootViewController(presenter);
    ScreenTestHelpers::settle();
    SelectMutiContactsTool::Result result;
    // Starts as a value that is neither null nor a real object and is never dereferenced. The null
    // found at the end must therefore have been written by the callback.
    NavContactViewController *screen = reinterpret_cast<NavContactViewController *>(1);
    auto tool = std::make_shared<SelectMutiContactsTool>();
    tool->operate(
        presenter,
        [&](SelectMutiContactsInitObject &o) {
            o.scope = 5;
            o.currentCoinfo = std::make_shared<CoInfoData>();
            o.currentCoinfo->setCoId(kCompany);
            // The range has to reach the contact list as its filter, which is tried out below with
            // one person inside it and one outside.
            o.selectRange = QStringList{QStringLiteral("p10")};
        },
        [&](const SelectMutiContactsTool::Result &r, NavContactViewController *s) {
            result = r;
            screen = s;
        });
    ScreenTestHelpers::settle();
    auto *nav = qobject_cast<NavContactViewController *>(presenter->presentedViewController());
    ASSERT_NE(nav, nullptr);
    auto *list = qobject_cast<ContactViewController *>(nav->topViewController());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->having(), QStringLiteral("所有同事"));
    ASSERT_TRUE(list->searchCondition());
    // p11 is not in the range and is dropped, p10 stays, hence 1.
    EXPECT_EQ(list->searchCondition()({stored(QStringLiteral("p11")), stored(QStringLiteral("p10"))}).size(), 1);
    // Calls what the whole-company row would call, without needing the row to be drawn and tapped.
    list->finishActionCallback()(QVariant());
    ASSERT_TRUE(result);
    // Choosing the whole company sets a flag on the result, and no picker screen is handed over
    // with it.
    EXPECT_TRUE(result->all);
    EXPECT_EQ(screen, nullptr);
}

TEST_F(ContactPickerTest, SingleToolStaysUntilTheCallerDismisses)
{
    auto *presenter = new BaseViewController();
    window->setRootViewController(presenter);
    ScreenTestHelpers::settle();
    Person chosen;
    int calls = 0;
    auto tool = std::make_shared<SelectSingleContactTool>();
    tool->operate(
        presenter,
        [&](SelectSingleContactInitObject &o) {
            // The single-choice tool starts with type 2, so its picker has no selection bar.
            EXPECT_EQ(o.type, 2);
            o.scope = 4;
            o.selectSource = {stored(QStringLiteral("p20"))};
        },
        [&](const Person &p, NavContactViewController *) {
            ++calls;
            chosen = p;
        });
    ScreenTestHelpers::settle();
    auto *nav = qobject_cast<NavContactViewController *>(presenter->presentedViewController());
    ASSERT_NE(nav, nullptr);
    auto *page = qobject_cast<ContactMutiSelectViewController *>(nav->topViewController());
    ASSERT_NE(page, nullptr);
    ScreenTestHelpers::tapRow(page->tableView(), {0, 0});
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->mid, QStringLiteral("p20"));
    ScreenTestHelpers::settle();
    // The tool delivers the person but leaves the picker open, so closing it after a choice is the
    // caller's task.
    EXPECT_EQ(presenter->presentedViewController(), nav);
    nav->backAction();
    // Going back runs the same callback a second time with a null person, so a caller must check
    // the person before using it.
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(chosen, nullptr);
}
