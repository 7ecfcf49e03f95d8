// The contacts tab root and a company's colleague list, in the tab and in
// the pickers: sections, headers, the footer count, ticks and choices, the
// picker search, and the badges with their read marking.

#include "../../../ChosenFontSizeFixture.h"
#include "ContactScreensFixture.h"

#include "Profession/Contact/Screens/ContactBaseTableViewCell.h"
#include "Profession/Contact/Screens/ContactCompanyListTableViewCell.h"
#include "Profession/Contact/Screens/ContactRowSupport.h"
#include "Profession/Contact/Screens/ContactViewController.h"
#include "Profession/Contact/Screens/FriendAndCompanyLocalSearchDataSource.h"
#include "Profession/Contact/Screens/FriendContactsViewController.h"
#include "Profession/Contact/ContactModule.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "UIKit/QVRPullRefreshHeadControl.h"
#include "UIKit/QVRRefreshIndicatorView.h"
#include "Core/Controls/BadgeView.h"
#include "component/control/CustomSearchBar.h"
#include "component/control/CustomSearchDisplayController.h"

#include "Core/Storage/UserDefaultsKeyManager.h"
#include "foundation/UserDefaults.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/TableSectionIndexBar.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"
#include "ui/UIStyle.h"
#include "ui/TextField.h"

#include <QFontMetricsF>
#include <QScopeGuard>
#include <QTest>

#include <cmath>

namespace {

// Gives the cell that shows a colleague's row. It scrolls to the row and lets the events run
// first, so the cell is read once the table has settled there. A cell of another class comes back
// as null, because qobject_cast checks the type.
ContactBaseTableViewCell *colleagueCell(TableView *table, const IndexPath &path)
{
    table->scrollToRow(path);
    ScreenTestHelpers::settle();
    return qobject_cast<ContactBaseTableViewCell *>(table->cellForRow(path));
}

// Turns an index letter into a table section: its place among the signs plus the sections that
// stand before the letters. The tab passes 2, for the entries and the companies. The sign must be
// in the list: for an absent one indexOf gives -1, so with 2 the result would be 1, the company
// section, and no error would show.
int sectionOf(const QStringList &signs, const QString &sign, int extra)
{
    return int(signs.indexOf(sign)) + extra;
}

// One font size to run a test at. The name goes into failure messages, the size is the value
// handed to the chosen font size.
struct FontCase {
    const char *name;
    int size;
};
// The largest is 22 / 16 = 1.375 times the standard. The growth checks below ask for at least 5 /
// 4, which leaves room for rounding to whole pixels.
const FontCase kFontCases[] = {{"标准", 16}, {"超大", 20}, {"特大", 22}};

// The label's text shows whole inside the row that holds it.
void expectWhole(const Label *label, const TableViewCell *row, const char *size)
{
    // The row must be an ancestor of the label, since mapTo walks up the parents. The checks are
    // all EXPECTs, so one clipped label reports its height, its width and its place in the row in
    // the same run.
    const QString text = label->text();
    const QRect inRow(label->mapTo(row, QPoint(0, 0)), label->size());
    EXPECT_GE(label->height(), label->fontMetrics().height()) << size << " " << text.toStdString();
    EXPECT_LE(label->fontMetrics().horizontalAdvance(text), label->width()) << size << " " << text.toStdString();
    EXPECT_GE(inRow.top(), 0) << size << " " << text.toStdString();
    // QRect's bottom is top + height - 1, so a label that fills a 55-point row from 0 ends at 54.
    // Comparing with the plain height would let it stick out by one.
    EXPECT_LE(inRow.bottom(), row->height() - 1) << size << " " << text.toStdString();
}

}  // namespace

// Puts the same companies and colleagues in place before each test. In the member's current
// company five people count for the tab: himself, 安然, 艾米, 曹操 and 陈隐. 邓离 with status 2 and 范外 of
// the other company are there to be left out, and the fives in the tests rest on this set.
class ContactListsTest : public ContactScreensTest {
protected:
    void SetUp() override
    {
        ContactScreensTest::SetUp();
        // The last value is the status of the membership. The tab lists the companies with 1 and 3
        // and leaves out the one with 2, so two of these three show, this one first.
        company(kCompany, QStringLiteral("示例科技"), 1);
        company(kOtherCompany, QStringLiteral("示例设计"), 3);
        company(QStringLiteral("20003"), QStringLiteral("申请中的企业"), 2);
        // The member is stored as a colleague of his own company. The plain tab counts him and
        // shows him under Z; show types 2 and 3 leave him out.
        me = colleague(kMe, QStringLiteral("张伟"), QStringLiteral("zhangwei"));
        an = colleague(QStringLiteral("m1"), QStringLiteral("安然"), QStringLiteral("anran"));
        ai = colleague(QStringLiteral("m2"), QStringLiteral("艾米"), QStringLiteral("aimi"));
        cao = colleague(QStringLiteral("m3"), QStringLiteral("曹操"), QStringLiteral("caocao"));
        // Status 3 keeps 陈隐 in the plain list and in its count, but show type 3 drops him and the
        // company list's search does not find him.
        hidden = colleague(QStringLiteral("m4"), QStringLiteral("陈隐"), QStringLiteral("chenyin"), 3);
        colleague(QStringLiteral("m5"), QStringLiteral("邓离"), QStringLiteral("denli"), 2);
        colleague(QStringLiteral("m6"), QStringLiteral("范外"), QStringLiteral("fanwai"), 1, kOtherCompany);
    }

    // Opens the contacts root in the window and leaves waiting for the load to the caller. Type 0
    // is the plain tab, 2 hands a tapped colleague over and 4 ticks people. The show type is set
    // before hosting, so it is in place when the screen first reads its people.
    FriendContactsViewController *openTab(int type = 0, quint64 showType = 0)
    {
        auto *root = new FriendContactsViewController();
        root->setShowType(showType);
        host(root, type);
        return root;
    }

    // Kept so that tests can compare by mid, or change a record and store it again.
    std::shared_ptr<CompanyContactData> me, an, ai, cao, hidden;
};

TEST_F(ContactListsTest, TabRootShowsEntriesCompaniesAndLettersWithTheCount)
{
    FriendContactsViewController *tab = openTab();
    ASSERT_TRUE(loaded(tab, 5));  // the leaver stays out
    TableView *table = tab->tableView();
    const QStringList signs = tab->signs();
    // Two fixed sections and 27 for the signs. A letter without people keeps its section with no
    // rows, so a sign's section number does not depend on who is stored.
    EXPECT_EQ(table->numberOfSections(), 29);
    EXPECT_EQ(table->numberOfRowsInSection(0), 4);
    EXPECT_EQ(table->numberOfRowsInSection(1), 2);  // joined companies only
    EXPECT_EQ(tab->titleForHeaderInSection(table, 1), QStringLiteral("我的企业"));
    EXPECT_EQ(table->numberOfRowsInSection(sectionOf(signs, QStringLiteral("A"), 2)), 2);
    EXPECT_EQ(tab->friendCount()->text(), QStringLiteral("5位同事"));
    // The index bar names just the letters that hold people: 安然 and 艾米 under A, 曹操 and 陈隐 under C,
    // the member himself under Z.
    EXPECT_EQ(table->sectionIndexBar()->titles(),
              (QStringList{QStringLiteral("A"), QStringLiteral("C"), QStringLiteral("Z")}));
    EXPECT_EQ(tab->title(), QStringLiteral("通讯录"));

    // A colleague opens his profile in the current company.
    table->tapRow(IndexPath{sectionOf(signs, QStringLiteral("C"), 2), 0});
    ScreenTestHelpers::settle();
    ViewController *top = nav->topViewController();
    ASSERT_EQ(top->objectName(), QStringLiteral("ContactInfoViewController"));
    // 曹操 and 陈隐 share section C, so the mid also shows that row 0 is 曹操, caocao sorting ahead of
    // chenyin.
    EXPECT_EQ(top->property("friendMid").toString(), QStringLiteral("m3"));
    EXPECT_EQ(top->property("coId").toString(), kCompany);
}

// The count under the list takes the member's size: 15 at 标准, grown at a
// larger size, also on the tab made before he chose it once it shows again.
TEST_F(ContactListsTest, TheColleagueCountTakesTheChosenSize)
{
    ChosenFontSize chosen(16);
    FriendContactsViewController *tab = openTab();
    ASSERT_TRUE(loaded(tab, 5));
    EXPECT_EQ(tab->friendCount()->font().pixelSize(), 15);

    chosen.set(22);
    // 15 * 22 / 16 is 20.625, so 21 pixels. The 16.0 matters: whole-number division would give 20
    // before qRound could act.
    const int grown = qRound(15 * 22 / 16.0);
    TableView *table = tab->tableView();
    table->tapRow(IndexPath{sectionOf(tab->signs(), QStringLiteral("C"), 2), 0});
    ScreenTestHelpers::settle();
    // The tab has to be covered and then shown again, as its count is expected to take the new
    // size on coming back. Both asserts on the top controller make sure that this trip really
    // happened.
    ASSERT_NE(nav->topViewController(), tab);
    ASSERT_TRUE(ScreenTestHelpers::pressBack(nav));
    ScreenTestHelpers::settle();
    ASSERT_EQ(nav->topViewController(), tab);
    EXPECT_EQ(tab->friendCount()->font().pixelSize(), grown);
    // A larger font in a label of the old height would be cut off, so the label's height is held
    // against the font's too.
    const QFontMetrics shown(tab->friendCount()->font());
    EXPECT_LE(shown.height(), tab->friendCount()->height());

    // A company's own list, opened at that size.
    table->tapRow(IndexPath{1, 0});
    ScreenTestHelpers::settle();
    auto *list = qobject_cast<ContactViewController *>(nav->topViewController());
    ASSERT_TRUE(list);
    EXPECT_EQ(list->contactCount()->font().pixelSize(), grown);
}

// Runs the many-people picker with one person fixed and one already chosen. A fixed person shows a
// tick but is not part of the selection, so a tap on him must change neither his record nor the
// navigation's list.
TEST_F(ContactListsTest, MultiplePickerTicksOthersAndNeverTheFixedPeople)
{
    auto *root = new FriendContactsViewController();
    root->setShowType(3);  // no status 3, not the member himself
    // Built by hand and not through openTab, because the type, the scope and both lists of people
    // have to be on the navigation controller before the window shows it.
    nav = new NavContactViewController(root);
    nav->setType(4);
    nav->setScope(1);  // one company, none given
    nav->setUnDeSelectContacts({an});
    nav->setSelectContacts({cao});
    window->setRootViewController(nav);
    ScreenTestHelpers::settle();
    // Five people less 陈隐, who has status 3, and less the member himself: 安然, 艾米 and 曹操 remain.
    ASSERT_TRUE(loaded(root, 3));
    TableView *table = root->tableView();
    const QStringList signs = root->signs();
    EXPECT_EQ(table->numberOfRowsInSection(0), 3);
    // No company rows in a picker with this scope, yet the section and its title stay. The letters
    // therefore still begin at section 2.
    EXPECT_EQ(table->numberOfRowsInSection(1), 0);
    EXPECT_EQ(root->titleForHeaderInSection(table, 1), QStringLiteral("我的企业"));
    EXPECT_EQ(root->friendCount()->text(), QStringLiteral("3位同事"));

    const int a = sectionOf(signs, QStringLiteral("A"), 2);
    const auto people = root->datasOf(root->groups(), QStringLiteral("A"));
    ASSERT_EQ(people.size(), 2);
    // The order of 安然 and 艾米 within A is not taken for granted. Whichever row holds 安然, the other
    // is 1 - anRow: with him in row 1, 艾米 is in row 0.
    const int anRow = people.at(0)->mid == an->mid ? 0 : 1;
    const auto shownAi = people.at(1 - anRow);
    ContactBaseTableViewCell *fixedCell = colleagueCell(table, IndexPath{a, anRow});
    ASSERT_NE(fixedCell, nullptr);
    // A fixed person's button is disabled, ticked and half transparent, all three together.
    EXPECT_FALSE(fixedCell->btnSelect()->isEnabled());
    EXPECT_TRUE(fixedCell->btnSelect()->isSelected());
    EXPECT_DOUBLE_EQ(ContactRowSupport::alpha(fixedCell->btnSelect()), 0.5);
    // Chosen on another page: ticked here.
    EXPECT_TRUE(colleagueCell(table, IndexPath{sectionOf(signs, QStringLiteral("C"), 2), 0})->btnSelect()->isSelected());

    table->tapRow(IndexPath{a, anRow});
    EXPECT_FALSE(people.at(anRow)->selected);
    // Although his row is ticked, 安然 does not count as selected: the fixed people are kept apart
    // from the selection.
    EXPECT_FALSE(nav->isSelected(an->mid));
    table->tapRow(IndexPath{a, 1 - anRow});
    // The tick is checked in three places that must agree: the list's own record, the navigation
    // controller's selection and the button in the cell.
    EXPECT_TRUE(shownAi->selected);
    EXPECT_TRUE(nav->isSelected(ai->mid));
    EXPECT_TRUE(colleagueCell(table, IndexPath{a, 1 - anRow})->btnSelect()->isSelected());
    // A second tap on the same row takes him out again.
    table->tapRow(IndexPath{a, 1 - anRow});
    EXPECT_FALSE(nav->isSelected(ai->mid));
}

TEST_F(ContactListsTest, SinglePickerHandsTheColleagueOverAndStays)
{
    FriendContactsViewController *root = openTab(2);
    ASSERT_TRUE(loaded(root, 5));
    root->tableView()->tapRow(IndexPath{sectionOf(root->signs(), QStringLiteral("C"), 2), 0});
    ASSERT_EQ(owner.chosen.size(), 1);
    EXPECT_EQ(owner.chosen.first()->mid, QStringLiteral("m3"));
    // The stack still holds the root alone: in this mode a tap reports to the owner and opens no
    // profile.
    EXPECT_EQ(nav->viewControllers().size(), 1);
}

TEST_F(ContactListsTest, TabNotOpenedYetReadsItsColleaguesOnlyWhenShown)
{
    // The start's contact load updates the tab behind the conversations:
    // with 50,000 colleagues reading them then held the main thread.
    auto *tab = new FriendContactsViewController();
    // This is the update a tab gets before anyone has opened it. It must neither create the view
    // nor read the colleagues.
    UIViewControllerPelmo::update(tab);
    ScreenTestHelpers::settle();
    EXPECT_FALSE(tab->isViewLoaded());
    ASSERT_NE(ContactModule::shared(), nullptr);
    // An empty optional means that nothing has read this company's colleagues yet. A cached list,
    // even one without people, would have a value and fail here.
    EXPECT_FALSE(ContactModule::shared()->cachedCompanyContacts(kCompany).has_value());

    // Showing the tab is what starts the reading, and the update that was skipped before must not
    // leave it empty.
    host(tab, 0);
    ASSERT_TRUE(loaded(tab, 5));
    EXPECT_EQ(tab->friendCount()->text(), QStringLiteral("5位同事"));
}

TEST_F(ContactListsTest, MemberWithoutCompanyLosesHisStoredColleagues)
{
    // Logs in again before the tab is made, over the colleagues that SetUp has stored for this
    // member.
    logIn(3);
    FriendContactsViewController *tab = openTab();
    ScreenTestHelpers::settle();
    // Counted by member and not by company, so 范外 of the other company has to be gone as well. The
    // check is on the stored rows and not only on what the screen shows.
    EXPECT_EQ(hub.dbModule()->rowCount(QVRRecordClass::of<CompanyContactData>(),
                                       QVRDBWhere(QStringLiteral("userMid=?"), {kMe})),
              0);
    // With no colleagues to index, the letter sections go altogether and the entries and companies
    // are left, 2 sections in place of 29.
    EXPECT_EQ(tab->tableView()->numberOfSections(), 2);
    EXPECT_EQ(tab->friendCount()->text(), QStringLiteral("0位同事"));
}

TEST_F(ContactListsTest, ColleagueListFixedRowsFollowTheMode)
{
    // Each case gives the settings of a list and the fixed rows expected in its section 0. The
    // plain list begins with "static". A picker begins with "havingCell" if it has a text for it
    // and otherwise goes straight to the departments.
    const struct {
        int type;
        const char *having;
        // This takes "labelCell" away only together with a having text: the third case loses the
        // row, the fourth, with an empty text, keeps it.
        bool hideLabel;
        // Whether a search condition is set. The one used here returns its people unchanged, so
        // the rows disappear because a condition exists and not because of what it removes.
        bool condition;
        QStringList rows;
    } cases[] = {
        {0, "", false, false, {QStringLiteral("static"), QStringLiteral("departmentCell"), QStringLiteral("labelCell")}},
        {4, "所有同事", false, false,
         {QStringLiteral("havingCell"), QStringLiteral("departmentCell"), QStringLiteral("labelCell")}},
        {4, "所有同事", true, false, {QStringLiteral("havingCell"), QStringLiteral("departmentCell")}},
        {4, "", true, false, {QStringLiteral("departmentCell"), QStringLiteral("labelCell")}},
        {4, "所有同事", false, true, {}},
    };
    for (const auto &c : cases) {
        auto *list = new ContactViewController();
        list->setHaving(QString::fromUtf8(c.having));
        list->setHideLabel(c.hideLabel);
        if (c.condition)
            list->setSearchCondition([](const ContactViewController::People &people) { return people; });
        // Everything is set before hosting, and each case gets a list of its own, so no setting
        // carries over from the case before.
        host(list, c.type);
        EXPECT_EQ(list->fixedRows(), c.rows) << c.type << c.having;
        EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), c.rows.size());
    }
}

TEST_F(ContactListsTest, ColleagueListLoadsFiltersSearchesAndChooses)
{
    auto companyRecord = std::make_shared<CoInfoData>();
    companyRecord->setCoId(kCompany);
    companyRecord->coName = QStringLiteral("示例科技");
    auto *list = new ContactViewController();
    list->setCoInfo(companyRecord);
    list->setShowType(2);
    // The filter gets a const list and so works on a copy. It takes 曹操 out of the list and, as the
    // search below shows, out of the results too.
    list->setSearchCondition([this](const ContactViewController::People &people) {
        ContactViewController::People out = people;
        out.removeIf([this](const ContactViewController::Person &p) { return p->mid == cao->mid; });
        return out;
    });
    host(list, 8);
    ASSERT_TRUE(loaded(list, 3));  // an, ai and the hidden one
    // The title comes from the company record handed in, so the name has to be set on it.
    EXPECT_EQ(list->title(), QStringLiteral("示例科技"));
    EXPECT_EQ(list->contactCount()->text(), QStringLiteral("3位同事"));

    // The search: status 2 and 3 never, and the picker's filter holds.
    list->displayViewController()->setActive(true, false);
    list->searchBar()->setText(QStringLiteral("c"));
    TableView *results = list->searchResultsTableView();
    // The results have no fixed sections, one section per sign and nothing before them. A letter's
    // section here is its plain index, without the 2 added in the tab.
    EXPECT_EQ(results->numberOfSections(), 27);
    int found = 0;
    for (int s = 0; s < results->numberOfSections(); ++s)
        found += results->numberOfRowsInSection(s);
    // 曹操 is removed by the filter and 陈隐 by his status, although 陈隐 is one of the three the list
    // itself counts.
    EXPECT_EQ(found, 0);  // only 曹操 and 陈隐 match "c"
    list->searchBar()->setText(QStringLiteral("a"));
    const int a = int(ContactModule::signs().indexOf(QStringLiteral("A")));
    EXPECT_EQ(results->numberOfRowsInSection(a), 2);
    EXPECT_EQ(list->titleForHeaderInSection(results, a), QStringLiteral("A"));
    // Type 8 chooses.
    results->tapRow(IndexPath{a, 0});
    ASSERT_EQ(owner.chosen.size(), 1);
    EXPECT_EQ(owner.chosen.first()->coIdValue(), kCompany);
}

TEST_F(ContactListsTest, ColleagueSearchResultInTheSelectionShowsTickedAndUnticks)
{
    auto companyRecord = std::make_shared<CoInfoData>();
    companyRecord->setCoId(kCompany);
    auto *list = new ContactViewController();
    list->setCoInfo(companyRecord);
    host(list, 4);
    // The selection is set on the navigation controller, not by a tap, so the tick in the results
    // can only come from looking him up there.
    nav->setSelectContacts({ai});
    ASSERT_TRUE(loaded(list, 5));
    list->displayViewController()->setActive(true, false);
    list->searchBar()->setText(QStringLiteral("aimi"));
    TableView *results = list->searchResultsTableView();
    const int a = int(ContactModule::signs().indexOf(QStringLiteral("A")));
    ASSERT_EQ(results->numberOfRowsInSection(a), 1);
    ContactBaseTableViewCell *cell = colleagueCell(results, IndexPath{a, 0});
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(cell->btnSelect()->isSelected());
    // A tap on a person who is already in the selection must take him out, not add him a second
    // time.
    results->tapRow(IndexPath{a, 0});
    EXPECT_FALSE(nav->isSelected(ai->mid));
}

// Follows the picker's search through its two forms: first sections by company with at most five
// people each, then the full list of one company. The member filter has to hold in both.
TEST_F(ContactListsTest, PickerSearchSectionsMoreRowsAndTheMemberFilter)
{
    for (int i = 0; i < 6; ++i)
        colleague(QStringLiteral("z%1").arg(i), QStringLiteral("赵%1").arg(i), QStringLiteral("zhao%1").arg(i));
    auto *root = new FriendContactsViewController();
    root->setShowType(2);
    root->setSearchCondition([](const FriendContactsViewController::People &people) {
        FriendContactsViewController::People out = people;
        out.removeIf([](const FriendContactsViewController::Person &p) { return p->mid == QLatin1String("z0"); });
        return out;
    });
    host(root, 4);
    root->displayViewController()->setActive(true, false);
    root->searchBar()->setText(QStringLiteral("zhao"));
    FriendAndCompanyLocalSearchDataSource *search = root->searchDataSource();
    TableView *results = root->searchResultsTableView();
    // Five colleagues at most; the filter leaves four: no more-results row.
    ASSERT_EQ(results->numberOfSections(), 2);
    // Section 0 stays in place with no rows and no title when nothing matches there, so the first
    // company is section 1.
    EXPECT_EQ(results->numberOfRowsInSection(0), 0);
    EXPECT_EQ(search->titleForHeaderInSection(results, 0), QString());
    EXPECT_EQ(search->titleForHeaderInSection(results, 1), QStringLiteral("示例科技"));
    // Six people match, the search keeps five of them, and then the filter takes z0 out: 6, 5, 4.
    // The limit comes before the filter, so z5 does not move up into the free place.
    EXPECT_EQ(results->numberOfRowsInSection(1), 4);

    // Five in a section: five people and the more-results row, whose list
    // keeps the filter too. The index groups fill from the store on their own time.
    ASSERT_TRUE(waitUntil([&] { return root->datasOf(root->groups(), QStringLiteral("Z")).size() >= 5; }));
    // Hands the results over directly, under an id that is none of the member's companies. That
    // gives a full section and at the same time shows that an unknown company has no title.
    search->setResults(QStringLiteral("zhao"), {}, {{QStringLiteral("99999"), root->datasOf(root->groups(), QStringLiteral("Z"))}});
    results->reloadData();
    ASSERT_EQ(results->numberOfRowsInSection(1), 6);
    EXPECT_EQ(search->titleForHeaderInSection(results, 1), QString());
    // Rows 0 to 4 are the people, so row 5 is the one that opens the full list.
    EXPECT_TRUE(search->isLoadMoreRow(IndexPath{1, 5}));
    // The section is given the member's real company before the tap, since the full list is opened
    // for the company of the section.
    search->companyContacts[0].first = kCompany;
    results->tapRow(IndexPath{1, 5});
    EXPECT_TRUE(search->searchDetail);
    // The full list replaces the sections by a single one, so its people start at section 0, and
    // contacts holds them in place of companyContacts.
    ASSERT_EQ(results->numberOfSections(), 1);
    EXPECT_EQ(results->numberOfRowsInSection(0), 5);
    for (const auto &person : search->contacts)
        EXPECT_NE(person->mid, QStringLiteral("z0"));

    // A tap ticks and reports to the container.
    results->tapRow(IndexPath{0, 0});
    EXPECT_TRUE(nav->isSelected(search->contacts.first()->mid));
}

// 安然 is stored in each of the member's two companies and in the one he
// only applied to: the tab's search lists him once under each of the two,
// and no row without its company's title.
namespace {

// Types into the tab's search as a hand does.
void typeSearch(FriendContactsViewController *tab, const QString &text)
{
    // Clicks and types into the field itself. The search has to open by that input alone, with no
    // call to setActive as in the picker tests.
    TextField *field = tab->searchBar()->textField();
    tab->window()->activateWindow();
    QTest::mouseClick(field, Qt::LeftButton);
    ScreenTestHelpers::typeText(field, text);
    ScreenTestHelpers::settle();
}

// Each row of the search results as "section title:row text".
QStringList resultRows(FriendContactsViewController *tab)
{
    TableView *results = tab->searchResultsTableView();
    QStringList shown;
    // A result table that is not on screen counts as no rows, whatever it may still hold.
    if (!results->isVisible())
        return shown;
    for (int s = 0; s < results->numberOfSections(); ++s)
        for (int r = 0; r < results->numberOfRowsInSection(s); ++r) {
            // Each row is brought into view before its cell is read, so the table ends up scrolled
            // to its last row.
            results->scrollToRow(IndexPath{s, r});
            ScreenTestHelpers::settle();
            // A row in a section without a title begins with the bare colon, as in ":赵1". This is
            // how a test can tell the full list from the sections by company.
            shown << results->dataSource()->titleForHeaderInSection(results, s) + QLatin1Char(':')
                         + ScreenTestHelpers::cellText(results->cellForRow(IndexPath{s, r}));
        }
    return shown;
}

}  // namespace

TEST_F(ContactListsTest, TheSearchListsAPersonOnceUnderEachOfTheMembersCompanies)
{
    // The same mid stored under two more companies. The tab's count stays at five, as it covers
    // the current company only.
    colleague(QStringLiteral("m1"), QStringLiteral("安然"), QStringLiteral("anran"), 1, kOtherCompany);
    colleague(QStringLiteral("m1"), QStringLiteral("安然"), QStringLiteral("anran"), 1, QStringLiteral("20003"));
    store->resetSearchIndex();
    FriendContactsViewController *tab = openTab();
    ASSERT_TRUE(loaded(tab, 5));
    typeSearch(tab, QStringLiteral("安然"));
    // The order counts here: the current company comes first. The company he has only applied to
    // gives no row, neither with a title nor without one.
    EXPECT_EQ(resultRows(tab), (QStringList{QStringLiteral("示例科技:安然"), QStringLiteral("示例设计:安然")}));
}

// The full list of a company's matches ("查看更多") is open when a colleague
// renamed elsewhere is synced: the list reads his new name with no input.
TEST_F(ContactListsTest, TheOpenFullListOfMatchesTakesASyncedRename)
{
    for (int i = 1; i <= 6; ++i)
        colleague(QStringLiteral("z%1").arg(i), QStringLiteral("赵%1").arg(i), QStringLiteral("zhao%1").arg(i));
    store->resetSearchIndex();
    FriendContactsViewController *tab = openTab();
    // The five of the fixture and the six added here.
    ASSERT_TRUE(loaded(tab, 11));
    typeSearch(tab, QStringLiteral("zhao"));
    TableView *results = tab->searchResultsTableView();
    // Five people fill rows 0 to 4 of the company's section, so this is the row that opens the
    // full list.
    ASSERT_TRUE(ScreenTestHelpers::tapRow(results, IndexPath{1, 5}));
    ScreenTestHelpers::settle();
    ASSERT_EQ(resultRows(tab).size(), 6);

    // The answer to the update request: one changed colleague. His pinyin still begins with
    // "zhao", so under his new name he goes on matching the text in the search field.
    gateway.on(357, [](const GatewayRequest &) {
        const QJsonObject renamed{{QStringLiteral("mid"), QStringLiteral("z3")}, {QStringLiteral("mName"), QStringLiteral("赵三新")},
                                  {QStringLiteral("pinyin"), QStringLiteral("zhao3")}, {QStringLiteral("status"), 1},
                                  {QStringLiteral("coId"), QString(kCompany)},
                                  {QStringLiteral("modifyTime"), QStringLiteral("2026-02-01 00:00:00")}};
        return QJsonObject{{QStringLiteral("ret"), 0}, {QStringLiteral("list"), QJsonArray{renamed}}, {QStringLiteral("total"), 1}};
    });
    // The update is started on the store itself, so the open list has to learn of the change
    // without being touched.
    store->updateCompanyContactsFromServer(ContactModule::SuccessCallback(), kCompany);
    EXPECT_TRUE(waitUntil([&] { return resultRows(tab).contains(QStringLiteral(":赵三新")); }, 5000));
    // Still the full list, untitled, without a more-results row.
    QStringList rows = resultRows(tab);
    // Only who is listed matters, not the order. Sorted by character code, the digits come before
    // 三, which puts the renamed one last.
    rows.sort();
    EXPECT_EQ(rows, (QStringList{QStringLiteral(":赵1"), QStringLiteral(":赵2"), QStringLiteral(":赵4"), QStringLiteral(":赵5"),
                                 QStringLiteral(":赵6"), QStringLiteral(":赵三新")}));
}

TEST_F(ContactListsTest, PickerClosesWithItsMoreResultsScrolledDown)
{
    // The search results' data source is a member of the page, destroyed
    // before the page's base clears the result table: the table, scrolled
    // down, must not report its scroll back to it.
    for (int i = 0; i < 40; ++i)
        colleague(QStringLiteral("l%1").arg(i), QStringLiteral("李%1").arg(i), QStringLiteral("li%1").arg(i));
    auto *root = new FriendContactsViewController();
    host(root, 4);
    root->displayViewController()->setActive(true, false);
    root->searchBar()->setText(QStringLiteral("li"));
    FriendAndCompanyLocalSearchDataSource *search = root->searchDataSource();
    TableView *results = root->searchResultsTableView();
    ASSERT_TRUE(waitUntil([&] { return root->datasOf(root->groups(), QStringLiteral("L")).size() >= 40; }));
    search->setResults(QStringLiteral("li"), {}, {{kCompany, root->datasOf(root->groups(), QStringLiteral("L"))}});
    results->reloadData();
    ASSERT_TRUE(search->isLoadMoreRow(IndexPath{1, 5}));
    results->tapRow(IndexPath{1, 5});
    // The full list has no limit of five: all forty are in section 0, without a row for more.
    ASSERT_EQ(results->numberOfRowsInSection(0), 40);
    results->scrollToRow(IndexPath{0, 39}, TableView::ScrollPosition::Bottom);
    // If the table were still at the top, clearing it would change no offset and the test would
    // pass without trying anything.
    ASSERT_GT(results->contentOffsetY(), 0);
    // QPointer turns null when the table is destroyed, so the last check proves that it went down
    // with the page.
    QPointer<TableView> table(results);
    delete nav;
    // The fixture's pointer is cleared right after the delete, so that nothing later can use the
    // destroyed controller.
    nav = nullptr;
    window->setRootViewController(nullptr);
    ScreenTestHelpers::settle();
    EXPECT_FALSE(table);
}

TEST_F(ContactListsTest, BadgesCountAndOpeningMarksReadAtTheGateway)
{
    // The values are the notice's number, its type, whether it has been read and its company.
    // Types 20, 21 and 22 count for the friends entry, less 104, which is already read. Type 11 is
    // an application to join, here one for each of the two companies.
    notice(QStringLiteral("101"), 20);
    notice(QStringLiteral("102"), 21);
    notice(QStringLiteral("103"), 22);
    notice(QStringLiteral("104"), 20, 1);
    notice(QStringLiteral("105"), 11);
    notice(QStringLiteral("106"), 11, 0, kOtherCompany);
    FriendContactsViewController *tab = openTab();
    ASSERT_TRUE(loaded(tab, 5));
    tab->tableView()->scrollToRow(IndexPath{0, 3});
    ScreenTestHelpers::settle();
    ASSERT_NE(tab->badgeFriend(), nullptr);
    // 101, 102 and 103.
    EXPECT_EQ(tab->badgeFriend()->badgeValue(), 3);
    tab->tableView()->tapRow(IndexPath{0, 3});
    ASSERT_TRUE(waitUntil([&] { return readReports() >= 1; }, 10000));
    // The numbers go out in one request, joined by commas. They are sorted before comparing
    // because their order in the request is not part of the rule.
    QStringList reported = gateway.lastRequest(373)->value(QStringLiteral("sendNos")).split(QLatin1Char(','));
    reported.sort();
    EXPECT_EQ(reported, (QStringList{QStringLiteral("101"), QStringLiteral("102"), QStringLiteral("103")}));
    EXPECT_EQ(FriendContactsViewController::friendNoticeCount(kMe), 0);

    // The colleague list counts and marks only its own company's applications.
    nav->popToRootViewController(false);
    tab->tableView()->tapRow(IndexPath{1, 0});
    ScreenTestHelpers::settle();
    auto *list = qobject_cast<ContactViewController *>(nav->topViewController());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->joinApplicationCount(), 1);
    list->tableView()->tapRow(IndexPath{0, 0});
    // The reports are counted over the whole test, so the second one brings the number to 2.
    ASSERT_TRUE(waitUntil([&] { return readReports() >= 2; }, 10000));
    EXPECT_EQ(gateway.lastRequest(373)->value(QStringLiteral("sendNos")), QStringLiteral("105"));
    // 106 belongs to the other company and has to stay unread in the store as well, not merely be
    // missing from the request.
    EXPECT_EQ(hub.dbModule()->rowCount(QVRRecordClass::of<PelmoMsgReceivedModel>(),
                                       QVRDBWhere(QStringLiteral("send_no=? and readed=0"), {QStringLiteral("106")})),
              1);
}

// Pulls to refresh twice, on the tab and on a company's list, with a store that ends up in an
// unusual state each time. In both cases the header has to end and the overlay has to go.
TEST_F(ContactListsTest, PullsEndTheirHeaderAndOverlayWhateverTheStoreDid)
{
    // An update that finds no stored time becomes a full load: the header
    // still ends and the list is read again.
    QVRDBHelper *db = hub.dbModule();
    // With the times blanked there is nothing to ask for changes since, so the pull takes the way
    // of the full load, request 801.
    db->executeSQL(QStringLiteral("update CompanyContactData set modifyTime=''"), {}, QStringLiteral("CompanyContactData"));
    gateway.on(801, [](const GatewayRequest &) {
        QJsonArray list;
        list.append(QJsonObject{{QStringLiteral("mid"), QStringLiteral("n1")}, {QStringLiteral("mName"), QStringLiteral("宁静")},
                                {QStringLiteral("pinyin"), QStringLiteral("ningjing")}, {QStringLiteral("status"), 1},
                                {QStringLiteral("modifyTime"), QStringLiteral("2026-02-01 00:00:00")}});
        return QJsonObject{{QStringLiteral("ret"), 0}, {QStringLiteral("list"), list}, {QStringLiteral("total"), 1}};
    });
    FriendContactsViewController *tab = openTab();
    ASSERT_TRUE(loaded(tab, 5));
    ASSERT_TRUE(tab->headView()->refresh());
    EXPECT_NE(tab->currentHUD(), nullptr);
    ASSERT_TRUE(waitUntil([&] { return !tab->headView()->loading(); }, 10000));
    // The full load replaces what was stored: the five are gone and only 宁静 from the answer is
    // listed.
    EXPECT_TRUE(loaded(tab, 1));
    EXPECT_EQ(tab->currentHUD(), nullptr);
    // Exactly one full load, so the change from update to full load neither repeats nor loops.
    EXPECT_EQ(gateway.requests(801).size(), 1);

    // A refresh after which no colleague of the company is stored: the
    // overlay goes all the same.
    auto companyRecord = std::make_shared<CoInfoData>();
    companyRecord->setCoId(kCompany);
    auto *list = new ContactViewController();
    list->setCoInfo(companyRecord);
    host(list, 0);
    ASSERT_TRUE(loaded(list, 1));
    // Deletes the company's colleagues while the request is being answered and then reports no
    // changes. When the list reads the store again it finds nobody, which must not keep the
    // overlay up.
    gateway.on(357, [db](const GatewayRequest &) {
        db->deleteWithClass(QVRRecordClass::of<CompanyContactData>(), QVRDBWhere(QStringLiteral("coId=?"), {kCompany}));
        return QJsonObject{{QStringLiteral("ret"), 0}, {QStringLiteral("list"), QJsonArray()}, {QStringLiteral("total"), 0}};
    });
    ASSERT_TRUE(list->headView()->refresh());
    EXPECT_NE(list->currentHUD(), nullptr);
    ASSERT_TRUE(waitUntil([&] { return !list->headView()->loading(); }, 10000));
    // The overlay may go a little later than the header, so it gets a wait of its own.
    EXPECT_TRUE(waitUntil([&] { return list->currentHUD() == nullptr; }, 2000));
}

// In a people picker at every font size the entry rows (组织架构, 标签,
// 我的朋友) and a colleague's name and department take that size and stay
// whole in their rows: 55 points at the standard size, higher where the two
// lines need it.
TEST_F(ContactListsTest, APickersEntryAndColleagueRowsTakeTheChosenSizeAndStayWhole)
{
    ChosenFontSize chosen(16, kMe);
    // The department line needs a text to be measured, so 曹操 is given one and stored again before
    // a picker reads him.
    cao->setdepartmentNameValue(QStringLiteral("销售部一组"));
    cao->inserToStorage();
    QMap<int, int> entryPixels;
    QMap<int, int> departmentPixels;
    for (const FontCase &c : kFontCases) {
        chosen.set(c.size);
        FriendContactsViewController *root = openTab(4);
        ASSERT_TRUE(loaded(root, 5)) << c.name;
        // The width checks mean something only at a known window size, so a different one stops
        // the test here.
        ASSERT_EQ(window->size(), QSize(375, 667)) << c.name;
        TableView *table = root->tableView();
        ASSERT_EQ(table->numberOfRowsInSection(0), 3) << c.name;
        // The height of the first entry is the measure for the others and for the colleague's row:
        // at each size they must all be equally high.
        const int height = root->heightForRow(table, IndexPath{0, 0});
        if (c.size == 16) {
            EXPECT_EQ(height, 55);
        }
        QStringList titles;
        for (int row = 0; row < 3; ++row) {
            TableViewCell *entry = table->cellForRow(IndexPath{0, row});
            ASSERT_NE(entry, nullptr) << c.name;
            EXPECT_EQ(entry->height(), height) << c.name;
            titles.append(entry->textLabel()->text());
            expectWhole(entry->textLabel(), entry, c.name);
            // QFontInfo tells the size of the font really in use, which can differ from the size
            // that was asked for.
            entryPixels[c.size] = QFontInfo(entry->textLabel()->font()).pixelSize();
        }
        EXPECT_EQ(titles, (QStringList{QStringLiteral("组织架构"), QStringLiteral("标签"), QStringLiteral("我的朋友")}));
        // Inside this loop the name stands for the cell and hides the fixture's function that
        // stores a colleague.
        ContactBaseTableViewCell *colleague =
            colleagueCell(table, IndexPath{sectionOf(root->signs(), QStringLiteral("C"), 2), 0});
        ASSERT_NE(colleague, nullptr) << c.name;
        EXPECT_EQ(colleague->height(), height) << c.name;
        ASSERT_EQ(colleague->departmentName()->text(), QStringLiteral("销售部一组")) << c.name;
        expectWhole(colleague->name(), colleague, c.name);
        expectWhole(colleague->departmentName(), colleague, c.name);
        // The two lines may touch but not overlap, even where the font is largest.
        EXPECT_LE(colleague->name()->geometry().bottom(), colleague->departmentName()->geometry().top()) << c.name;
        departmentPixels[c.size] = QFontInfo(colleague->departmentName()->font()).pixelSize();
    }
    // Whole-number arithmetic rounds the bound down: 15 pixels at the standard size would ask for
    // at least 18 at 22, while the full factor gives about 21.
    EXPECT_GE(entryPixels[22], entryPixels[16] * 5 / 4) << entryPixels[16] << " → " << entryPixels[22];
    EXPECT_GE(departmentPixels[22], departmentPixels[16] * 5 / 4) << departmentPixels[16] << " → " << departmentPixels[22];
}

// At every font size the current company's row shows its name in that size,
// whole, and the "当前" mark beside it grows with it and stays whole in the
// row.
TEST_F(ContactListsTest, TheCurrentCompanysMarkGrowsWithTheChosenSizeBesideTheWholeName)
{
    ChosenFontSize chosen(16, kMe);
    QMap<int, int> namePixels;
    QMap<int, int> markHeights;
    for (const FontCase &c : kFontCases) {
        chosen.set(c.size);
        FriendContactsViewController *tab = openTab();
        ASSERT_TRUE(loaded(tab, 5)) << c.name;
        auto *row = qobject_cast<ContactCompanyListTableViewCell *>(tab->tableView()->cellForRow(IndexPath{1, 0}));
        ASSERT_NE(row, nullptr) << c.name;
        ASSERT_EQ(row->name()->text(), QStringLiteral("示例科技")) << c.name;
        EXPECT_EQ(row->height(), tab->heightForRow(tab->tableView(), IndexPath{1, 0})) << c.name;
        expectWhole(row->name(), row, c.name);
        const ImageView *mark = row->currentCompanyMarkView();
        ASSERT_TRUE(mark->isVisibleTo(row)) << c.name;
        const QRect markInRow(mark->mapTo(row, QPoint(0, 0)), mark->size());
        // The mark has to begin at or after the end of the text, measured by the font and not by
        // the label's frame, so it cannot cover the name.
        EXPECT_GE(mark->x(), row->name()->x() + row->name()->fontMetrics().horizontalAdvance(row->name()->text()))
            << c.name;
        EXPECT_TRUE(QRect(QPoint(0, 0), row->size()).contains(markInRow)) << c.name;
        // The whole picture shows: the view is as large as the mark.
        EXPECT_EQ(mark->size(), mark->image().deviceIndependentSize().toSize()) << c.name;
        namePixels[c.size] = QFontInfo(row->name()->font()).pixelSize();
        markHeights[c.size] = mark->height();
    }
    EXPECT_EQ(markHeights[16], 18);
    // The same bound holds for name and mark. From 18 points the mark must reach at least 22; in
    // full proportion it would be 24.75.
    EXPECT_GE(namePixels[22], namePixels[16] * 5 / 4) << namePixels[16] << " → " << namePixels[22];
    EXPECT_GE(markHeights[22], markHeights[16] * 5 / 4) << markHeights[16] << " → " << markHeights[22];
}

// A long name with a role mark among the tab's search results, on a 320-
// and a 375-wide window: the name takes the row's room up to the mark right
// after it and shows whole, the mark growing with the chosen size; at the
// standard size both keep their designed places.
TEST_F(ContactListsTest, ASearchResultsNameTakesTheRoomUpToItsRoleMark)
{
    auto boss = colleague(QStringLiteral("m9"), QStringLiteral("张伟欧阳修远航天"), QStringLiteral("zhangweiouyang"));
    // The role is set after the helper has made the record, so it has to be stored once more for
    // the search to find him with a mark.
    boss->role_id = 3;
    boss->inserToStorage();
    ChosenFontSize chosen(16, kMe);
    for (const FontSizeCase &c : kFontSizes) {
        SCOPED_TRACE(c.name);
        chosen.set(c.size);
        for (const int width : {320, 375}) {
            SCOPED_TRACE(width);
            // The window takes its width before the tab is opened, so the rows are laid out for it
            // from the start.
            window->resize(width, 667);
            FriendContactsViewController *root = openTab();
            ASSERT_TRUE(loaded(root, 6));
            root->displayViewController()->setActive(true, false);
            // This text is the middle of the name, so the match cannot come from its beginning.
            root->searchBar()->setText(QStringLiteral("欧阳修远"));
            ScreenTestHelpers::settle();
            TableView *results = root->searchResultsTableView();
            ASSERT_EQ(results->numberOfSections(), 2);
            ASSERT_EQ(results->numberOfRowsInSection(1), 1);
            auto *row = qobject_cast<ContactBaseTableViewCell *>(results->cellForRow(IndexPath{1, 0}));
            ASSERT_NE(row, nullptr);
            ASSERT_EQ(row->width(), width);
            const Label *name = row->name();
            const ImageView *mark = row->manager();
            ASSERT_TRUE(mark->isVisibleTo(row));
            // Label has a text() of its own, and the qualified call reads what the QLabel beneath
            // it draws. Were the name shortened to fit, the two would differ.
            EXPECT_EQ(name->QLabel::text(), name->text());
            const int nameEnd = name->x() + UIStyle::textWidth(name->font(), name->text());
            EXPECT_GE(mark->x(), nameEnd);
            EXPECT_LE(mark->x(), nameEnd + 10) << "right after the name";
            EXPECT_LE(mark->geometry().right(), width - 1);
            EXPECT_EQ(mark->size(), QSize(ChosenFontScale::rounded(16), ChosenFontScale::rounded(16)));
            EXPECT_GE(mark->y(), 0);
            EXPECT_LE(mark->geometry().bottom(), row->height() - 1);
            if (c.size == 16) {
                // The text's width can be a fraction, and it is rounded up so that the last
                // character is not cut.
                EXPECT_EQ(row->nameWidth(), ContactBaseTableViewCell::nameWidthFor(
                                                int(std::ceil(QFontMetricsF(name->font()).horizontalAdvance(name->text()))), width));
                // QRect's right edge is x + width - 1, so adding 5 leaves four free points. A name
                // at 60 with a width of 100 ends at 159, and its mark starts at 164.
                EXPECT_EQ(mark->x(), name->geometry().right() + 5);
            }
            // Takes the screen out of the window before the next width or size is set, so the old
            // tab is not laid out again in the next round.
            window->setRootViewController(nullptr);
            ScreenTestHelpers::settle();
        }
    }
}

// The tab was made at the standard size; the member then chose another in
// 设置 and came back: the search bar's "搜索" and what is typed take the
// chosen size, the bar keeping its 44 points with the line whole inside.
TEST_F(ContactListsTest, TheSearchBarTakesASizeChosenAfterTheTabWasMade)
{
    ChosenFontSize chosen(16, kMe);
    FriendContactsViewController *tab = openTab();
    ASSERT_TRUE(loaded(tab, 5));
    CustomSearchBar *bar = tab->searchBar();
    ASSERT_TRUE(bar);
    EXPECT_EQ(QFontInfo(bar->textField()->font()).pixelSize(), 14);
    for (const FontSizeCase &c : kFontSizes) {
        chosen.set(c.size);
        // Hiding and showing stands for the way to the settings and back. The tab is the same one
        // throughout, so it has to read the size anew each time it shows.
        tab->hide();
        ScreenTestHelpers::settle();
        tab->show();
        ScreenTestHelpers::settle();
        TextField *field = bar->textField();
        // At size 20 this is 17.5, which qRound takes up to 18.
        EXPECT_EQ(QFontInfo(field->font()).pixelSize(), qRound(14 * c.size / 16.0)) << c.name;
        EXPECT_EQ(field->placeholderText(), QStringLiteral("搜索")) << c.name;
        EXPECT_EQ(bar->height(), 44) << c.name;
        EXPECT_LE(field->fontMetrics().height(), field->height()) << c.name;
    }
}

// More than five colleagues found: the row under them that opens the full
// list shows "查看更多" at 15 points times the chosen size, whole in its row.
TEST_F(ContactListsTest, TheSearchsMoreRowTakesTheChosenSize)
{
    // Six matches are one more than a section shows, the fewest that bring up the row for more.
    for (int i = 0; i < 6; ++i)
        colleague(QStringLiteral("z%1").arg(i), QStringLiteral("赵%1").arg(i), QStringLiteral("zhao%1").arg(i));
    ChosenFontSize chosen(16, kMe);
    for (const FontSizeCase &c : kFontSizes) {
        SCOPED_TRACE(c.name);
        chosen.set(c.size);
        FriendContactsViewController *root = openTab();
        ASSERT_TRUE(loaded(root, 11));
        root->displayViewController()->setActive(true, false);
        root->searchBar()->setText(QStringLiteral("zhao"));
        ScreenTestHelpers::settle();
        TableView *results = root->searchResultsTableView();
        ASSERT_EQ(results->numberOfSections(), 2);
        ASSERT_EQ(results->numberOfRowsInSection(1), 6);
        results->scrollToRow(IndexPath{1, 5});
        ScreenTestHelpers::settle();
        TableViewCell *more = results->cellForRow(IndexPath{1, 5});
        ASSERT_NE(more, nullptr);
        Label *text = more->textLabel();
        ASSERT_TRUE(text->isVisible());
        EXPECT_EQ(text->text(), QStringLiteral("查看更多"));
        EXPECT_EQ(text->QLabel::text(), text->text());
        // Both sides go through QFontInfo, so the sizes in use are compared, after the same
        // rounding.
        EXPECT_EQ(QFontInfo(text->font()).pixelSize(), QFontInfo(ChosenFontScale::font(15)).pixelSize());
        // At the standard size the scaled font must equal the plain one, so the scaling changes
        // nothing for a member who chose no other size.
        if (c.size == 16) {
            EXPECT_EQ(QFontInfo(text->font()).pixelSize(), QFontInfo(UIStyle::font(15)).pixelSize());
        }
        EXPECT_LE(text->fontMetrics().height(), more->height());
        window->setRootViewController(nullptr);
        ScreenTestHelpers::settle();
    }
}
