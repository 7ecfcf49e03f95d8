// The indexed list base (titles, index, jumps, header look) and the rows
// (company name width and current mark, ticks of pickers, phone-book ticks).

#include "ContactScreensFixture.h"

#include "Profession/Contact/Model/LocalPhoneContactData.h"
#include "Profession/Contact/Screens/ContactCompanyListTableViewCell.h"
#include "Profession/Contact/Screens/ContactPhoneApplyTableViewCell.h"
#include "Profession/Contact/Screens/ContactBaseTableViewCell.h"
#include "Profession/Contact/Screens/ContactRowSupport.h"
#include "Profession/Contact/Screens/PelmoBaseContactViewController.h"
#include "Core/Screens/PelmoImage.h"
#include "utils/ChangeFontLabel.h"
#include "utils/ChosenFontScale.h"
#include "component/control/CustomSearchBar.h"
#include "component/control/CustomSearchDisplayController.h"

#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/TableView.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"
#include "ui/Window.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <cmath>
#include <QTest>

namespace {

class Letters : public PelmoBaseContactViewController {
public:
    explicit Letters(int extra)
        : m_extra(extra)
    {
    }
    int extraSection() const override { return m_extra; }
    int numberOfSections(TableView *) override { return int(signs().size()) + m_extra; }
    int numberOfRowsInSection(TableView *, int) override { return 0; }
    TableViewCell *cellForRow(TableView *, const IndexPath &) override { return nullptr; }

private:
    int m_extra;
};

// Sign -> people, in the store's shape.
QVariantMap grouping(const QHash<QString, int> &counts)
{
    const QStringList signs = ContactModule::signs();
    QVariantMap groups;
    for (int i = 0; i < signs.size(); ++i) {
        PelmoBaseContactViewController::People people;
        for (int n = 0; n < counts.value(signs.at(i)); ++n)
            people.append(std::make_shared<CompanyContactData>());
        groups.insert(signs.at(i), QVariantMap{{QStringLiteral("datas"), QVariant::fromValue(people)},
                                               {QStringLiteral("index"), i}});
    }
    return groups;
}

// One picker row; counts the row's selections.
class OnePickerRow : public TableViewDataSource, public TableViewDelegate {
public:
    explicit OnePickerRow(std::shared_ptr<ContactData> person) : m_person(std::move(person)) {}
    int numberOfRowsInSection(TableView *, int) override { return 1; }
    TableViewCell *cellForRow(TableView *, const IndexPath &) override
    {
        auto *cell = new ContactBaseTableViewCell();
        cell->configuration(m_person, 4);
        return cell;
    }
    int heightForRow(TableView *, const IndexPath &) override { return 55; }
    void didSelectRow(TableView *, const IndexPath &) override { ++selected; }
    int selected = 0;

private:
    std::shared_ptr<ContactData> m_person;
};

}  // namespace

TEST_F(ContactScreensTest, LetterTitlesIndexAndJumpsOfTheMainAndTheResultTable)
{
    Letters list(2);
    list.setSigns(ContactModule::signs());
    list.loadViewIfNeeded();
    list.setTableViewAndSearchBar();
    TableView *main = list.tableView();
    TableView *results = list.searchResultsTableView();
    ASSERT_NE(results, nullptr);

    // Nothing grouped yet: no title, no index.
    EXPECT_TRUE(list.sectionIndexTitles(main).isEmpty());
    EXPECT_TRUE(list.titleForHeaderInSection(main, 4).isEmpty());

    list.setGroups(grouping({{QStringLiteral("A"), 2}, {QStringLiteral("C"), 1}, {QStringLiteral("#"), 1}}));
    list.setSearchGroups(grouping({{QStringLiteral("A"), 1}, {QStringLiteral("C"), 3}}));
    EXPECT_EQ(list.sectionIndexTitles(main), (QStringList{QStringLiteral("A"), QStringLiteral("C"), QStringLiteral("#")}));
    EXPECT_EQ(list.sectionIndexTitles(results), (QStringList{QStringLiteral("A"), QStringLiteral("C")}));
    const struct {
        TableView *table;
        int section;
        const char *title;
    } titles[] = {{main, 0, ""}, {main, 1, ""}, {main, 2, "A"}, {main, 3, ""}, {main, 4, "C"}, {main, 28, "#"},
                  {results, 0, "A"}, {results, 1, ""}, {results, 2, "C"}};
    for (const auto &t : titles)
        EXPECT_EQ(list.titleForHeaderInSection(t.table, t.section), QString::fromLatin1(t.title)) << t.section;
    EXPECT_EQ(list.sectionForSectionIndexTitle(main, QStringLiteral("C"), 1), 4);
    EXPECT_EQ(list.sectionForSectionIndexTitle(results, QStringLiteral("C"), 1), 2);
    EXPECT_EQ(list.heightForRow(results, IndexPath{0, 0}), 55);

    // The header look: one grey title label, tagged 203.
    QWidget *header = list.viewForHeaderInSection(main, 2);
    ASSERT_NE(header, nullptr);
    const auto labels = header->findChildren<Label *>(QStringLiteral("203"));
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels.first()->text(), QStringLiteral("A"));
    EXPECT_EQ(list.viewForHeaderInSection(main, 3), nullptr);
    delete header;

    // Shown again, an open search closes.
    list.displayViewController()->setActive(true, false);
    list.beginAppearanceTransition(true, false);
    list.endAppearanceTransition();
    EXPECT_FALSE(list.displayViewController()->isActive());
}

TEST_F(ContactScreensTest, CompanyRowsMarkTheCurrentCompanyAndSizeTheName)
{
    const struct {
        int measured, screen, width;
    } widths[] = {{299, 375, 304}, {300, 375, 280}, {224, 320, 229}, {225, 320, 225}, {500, 414, 505}};
    for (const auto &w : widths)
        EXPECT_EQ(ContactCompanyListTableViewCell::nameWidthFor(w.measured, w.screen), w.width) << w.measured;

    ContactCompanyListTableViewCell cell;
    auto current = std::make_shared<CoInfoData>();
    current->setCoId(kCompany);
    current->coName = QStringLiteral("示例科技");
    auto other = std::make_shared<CoInfoData>();
    other->setCoId(kOtherCompany);
    other->coName = QStringLiteral("示例设计");
    cell.configuration(current);
    EXPECT_FALSE(cell.currentCompanyMarkView()->isHidden());
    EXPECT_EQ(cell.name()->text(), QStringLiteral("示例科技"));
    EXPECT_FALSE(cell.mlogo()->image().isNull());
    cell.configuration(other);
    EXPECT_TRUE(cell.currentCompanyMarkView()->isHidden());
    EXPECT_EQ(ContactCompanyListTableViewCell::calculate(other), 55.0F);
}

TEST_F(ContactScreensTest, PickerTicksOfFixedAndChosenPeople)
{
    auto fixed = colleague(QStringLiteral("m1"), QStringLiteral("甲"), QStringLiteral("jia"));
    auto chosen = colleague(QStringLiteral("m2"), QStringLiteral("乙"), QStringLiteral("yi"));
    NavContactViewController picker;
    picker.setType(4);
    picker.setUnDeSelectContacts({fixed});
    Button tick;
    // Fixed: shown chosen, whatever his own mark.
    ContactRowSupport::showPickerTick(&tick, &picker, fixed, false);
    EXPECT_FALSE(tick.isEnabled());
    EXPECT_TRUE(tick.isSelected());
    EXPECT_DOUBLE_EQ(ContactRowSupport::alpha(&tick), 0.5);
    ContactRowSupport::showPickerTick(&tick, &picker, chosen, true);
    EXPECT_TRUE(tick.isEnabled());
    EXPECT_TRUE(tick.isSelected());
    EXPECT_DOUBLE_EQ(ContactRowSupport::alpha(&tick), 1.0);
}

TEST_F(ContactScreensTest, PhoneBookTickBelongsToTheEntry)
{
    auto first = std::make_shared<LocalPhoneContactData>();
    first->name = QStringLiteral("王一");
    auto second = std::make_shared<LocalPhoneContactData>();
    second->name = QStringLiteral("王二");
    ContactPhoneApplyTableViewCell cell;
    cell.configuration(first);
    EXPECT_FALSE(cell.mLogo()->image().isNull());  // the placeholder without a picture address
    cell.btnSelect()->click();
    EXPECT_TRUE(first->selected);
    EXPECT_TRUE(cell.btnSelect()->isSelected());
    // The same cell for another entry shows that entry's own mark.
    cell.configuration(second);
    EXPECT_FALSE(cell.btnSelect()->isSelected());
    cell.configuration(first);
    EXPECT_TRUE(cell.btnSelect()->isSelected());
    cell.btnSelectAction();
    EXPECT_FALSE(first->selected);
    EXPECT_EQ(ContactPhoneApplyTableViewCell::calculate(first), 55.0F);
}

TEST_F(ContactScreensTest, EntryBadgesSitRightOfTheirTitles)
{
    for (const QString &title : {QStringLiteral("新的同事"), QStringLiteral("我的朋友"), QStringLiteral("组织架构")}) {
        TableViewCell *cell = ContactRowSupport::makeEntryCell(QStringLiteral("entry"), title, Qt::red, QStringLiteral("新"));
        QWidget *badge = ContactRowSupport::addEntryBadge(cell, QStringLiteral("badge"), 55);
        cell->resize(375, 55);
        cell->show();
        ScreenTestHelpers::settle();
        const int textRight = cell->textLabel()->x() + QFontMetrics(cell->textLabel()->font()).horizontalAdvance(title);
        EXPECT_GE(badge->x(), textRight) << qPrintable(title);
        EXPECT_TRUE(cell->contentView()->rect().contains(badge->geometry())) << qPrintable(title);
        delete cell;
    }
}

TEST_F(ContactScreensTest, TappingThePickerCircleTicksTheRow)
{
    OnePickerRow rows(colleague(QStringLiteral("m1"), QStringLiteral("甲"), QStringLiteral("jia")));
    Window window;
    auto *table = new TableView();
    table->setDataSource(&rows);
    table->setDelegate(&rows);
    auto *screen = new ViewController();
    table->setParent(screen);
    window.setRootViewController(screen);
    window.makeKeyAndVisible();
    table->setGeometry(screen->rect());
    table->reloadData();
    ScreenTestHelpers::settle();
    auto *cell = qobject_cast<ContactBaseTableViewCell *>(table->cellForRow(IndexPath{0, 0}));
    ASSERT_TRUE(cell);
    ASSERT_FALSE(cell->btnSelect()->isHidden());
    // A real click at the circle, found on screen as a finger would find it.
    const QPoint at = cell->btnSelect()->mapTo(cell->window(), cell->btnSelect()->rect().center());
    QTest::mouseClick(cell->window()->windowHandle(), Qt::LeftButton, {}, at);
    ScreenTestHelpers::settle();
    EXPECT_EQ(rows.selected, 1);
    table->setDataSource(nullptr);
    table->setDelegate(nullptr);
}

TEST_F(ContactScreensTest, ColleagueRowsMarkTheRoleAndCapTheNameOnSmallScreens)
{
    // Role marks, the department line and the tick outside multiple choice.
    const struct {
        quint64 role;
        const char *mark;
    } roles[] = {{1, ""}, {2, "manage"}, {3, "super_manage"}, {4, "profession_manage"}, {0, ""}};
    ContactBaseTableViewCell cell;
    for (const auto &r : roles) {
        auto person = colleague(QStringLiteral("c%1").arg(r.role), QStringLiteral("曹操"), QStringLiteral("caocao"));
        person->role_id = r.role;
        person->selected = true;
        cell.configuration(person, 2);
        EXPECT_EQ(!cell.manager()->isHidden(), *r.mark != 0) << r.role;
        if (*r.mark) {
            EXPECT_EQ(PelmoImage::imageName(cell.manager()), QString::fromLatin1(r.mark));
        }
        EXPECT_TRUE(cell.btnSelect()->isHidden());
        EXPECT_EQ(cell.nameCenterConstraint(), 0);
    }
    auto placed = colleague(QStringLiteral("d1"), QStringLiteral("荀彧"), QStringLiteral("xunyu"));
    placed->departmentName = QStringLiteral("研发部");
    cell.configuration(placed, 4);
    EXPECT_EQ(cell.nameCenterConstraint(), -8);
    EXPECT_EQ(cell.departmentName()->text(), QStringLiteral("研发部"));
    EXPECT_FALSE(cell.btnSelect()->isHidden());
    EXPECT_FALSE(cell.btnSelect()->isSelected());

    // The name's width: measured in Helvetica at the user's size, plus 5,
    // capped on 320- and 375-point screens only.
    const QString longName = QStringLiteral("欧阳诸葛司马上官皇甫慕容令狐长孙宇文");
    QFont font(QStringLiteral("Helvetica"));
    font.setPixelSize(int(ChosenFontScale::size()));
    const int measured = int(std::ceil(QFontMetricsF(font).horizontalAdvance(longName)));
    ASSERT_GT(measured, 219);
    auto wide = colleague(QStringLiteral("w1"), longName, QStringLiteral("ouyang"));
    const struct {
        int screen, width;
    } screens[] = {{320, 175}, {375, 226}, {414, measured + 5}};
    for (const auto &s : screens) {
        window->resize(s.screen, 667);
        ScreenTestHelpers::settle();
        cell.configuration(wide, 0);
        EXPECT_EQ(cell.nameWidth(), s.width) << s.screen;
    }
    EXPECT_EQ(ContactBaseTableViewCell::nameWidthFor(161, 320), 166);
    EXPECT_EQ(ContactBaseTableViewCell::nameWidthFor(219, 375), 224);
}
