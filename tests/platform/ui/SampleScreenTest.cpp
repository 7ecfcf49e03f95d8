// A small app flow the way later screens are written: a list screen filled
// from a data source pushes a detail screen by identifier, a bar button
// shows a sheet, and the whole life cycle is recorded and compared.

#include "ScreenTestFixture.h"

#include "ui/ActionSheet.h"
#include "ui/Label.h"
#include "ui/NavigationBar.h"
#include "ui/ScreenRegistry.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"
#include "ui/TextField.h"

#include <QVBoxLayout>

namespace {

// Shared by both screens, so their entries interleave in the order the calls happen. It outlives a
// single test, which is why SetUp() clears it.
QStringList journal;

// Exposes mid as a Qt property, so whoever creates the screen can fill it through a plain
// ViewController pointer without knowing this class.
class DetailScreen : public ViewController {
    Q_OBJECT
    Q_PROPERTY(QString mid MEMBER mid)
public:
    QString mid;
    TextField *remark = nullptr;

protected:
    void viewDidLoad() override
    {
        // Writes mid as it stands at load time. The entry "detail:load:101" therefore shows that
        // the property was set before the view loaded.
        journal.append("detail:load:" + mid);
        setTitle("详情");
        auto *column = new QVBoxLayout(this);
        remark = new TextField(this);
        remark->setPlaceholder("备注");
        column->addWidget(remark);
        column->addStretch();
    }
    void viewWillAppear(bool) override { journal.append("detail:willAppear"); }
    void viewDidAppear(bool) override { journal.append("detail:didAppear"); }
    void viewWillDisappear(bool) override { journal.append("detail:willDisappear"); }
    void viewDidDisappear(bool) override { journal.append("detail:didDisappear"); }
};

// Acts as its own data source and delegate: the table asks it for rows and reports taps back to
// it, and a tap leads to the detail screen through the registry.
class ContactsScreen : public ViewController, public TableViewDataSource, public TableViewDelegate {
    Q_OBJECT
public:
    QStringList people{"张三", "李四", "王五"};
    TableView *table = nullptr;
    QString lastChoice;

    int numberOfRowsInSection(TableView *, int) override { return people.size(); }
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &path) override
    {
        // A null result means there is no cell to reuse. Text and accessory are set on both paths,
        // because a reused cell may still show another row's content.
        TableViewCell *cell = tableView->dequeueReusableCell("person");
        if (!cell)
            cell = new TableViewCell(TableViewCell::CellStyle::Default, "person");
        cell->textLabel()->setText(people.at(path.row));
        cell->setAccessoryType(TableViewCell::AccessoryType::DisclosureIndicator);
        return cell;
    }
    void didSelectRow(TableView *tableView, const IndexPath &path) override
    {
        // Clears the selection before leaving, so the row is not still marked when the user comes
        // back; the test checks this after the push.
        tableView->deselectRow(path, true);
        ViewController *detail = ScreenRegistry::shared().instantiateViewControllerWithIdentifier("DetailScreen");
        if (!detail)
            return;
        // Has to come before the push, since loading the view already reads mid. Row 1 gives 1 +
        // 100, the string "101".
        detail->setProperty("mid", QString::number(path.row + 100));
        navigationController()->pushViewController(detail, true);
    }

protected:
    void viewDidLoad() override
    {
        journal.append("contacts:load");
        setTitle("通讯录");
        navigationItem()->setRightBarButtonItem(new BarButtonItem("更多", [this] { showMore(); }));
        table = new TableView(TableView::Style::Plain, this);
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(table);
        // The screen registers itself for both roles; without the data source the table would have
        // no rows, and without the delegate taps would not reach didSelectRow().
        table->setDataSource(this);
        table->setDelegate(this);
    }
    void viewWillAppear(bool) override { journal.append("contacts:willAppear"); }
    void viewDidAppear(bool) override { journal.append("contacts:didAppear"); }
    void viewWillDisappear(bool) override { journal.append("contacts:willDisappear"); }
    void viewDidDisappear(bool) override { journal.append("contacts:didDisappear"); }

private:
    void showMore()
    {
        // The handler keeps the chosen title and ignores the index, so the test can compare
        // lastChoice with the text it picked.
        auto *sheet = new ActionSheet({}, "取消", {}, {"添加同事", "扫一扫"},
                                      [this](int, const QString &title) { lastChoice = title; });
        sheet->show();
    }
};

} // namespace

class SampleScreenTest : public ScreenTestFixture {
protected:
    void SetUp() override
    {
        // The journal and the registry are shared by the whole process, so both are emptied before
        // the two identifiers are registered anew.
        journal.clear();
        ScreenRegistry::shared().clear();
        ScreenRegistry::shared().registerScreen<DetailScreen>("DetailScreen");
        ScreenRegistry::shared().registerScreen<ContactsScreen>("ContactsScreen");
    }
    void TearDown() override
    {
        // Removes this test's identifiers from the shared registry, then lets the fixture close
        // the window.
        ScreenRegistry::shared().clear();
        ScreenTestFixture::TearDown();
    }
};

TEST_F(SampleScreenTest, ListPushesDetailShowsSheetAndRunsTheLifeCycleInOrder)
{
    // The cast is unchecked and relies on SetUp() having registered this identifier for
    // ContactsScreen.
    auto *contacts = static_cast<ContactsScreen *>(
        ScreenRegistry::shared().instantiateViewControllerWithIdentifier("ContactsScreen"));
    host(contacts);
    EXPECT_EQ(navigation->navigationBar()->titleText(), QString("通讯录"));
    EXPECT_EQ(ScreenTestHelpers::tableRowTexts(contacts->table), QStringList({"张三", "李四", "王五"}));

    // The bar button opens the sheet; choosing an item reports it.
    ASSERT_TRUE(ScreenTestHelpers::pressButton(navigation->navigationBar(), "更多"));
    ActionSheet *sheet = ScreenTestHelpers::visibleActionSheet(window.get());
    ASSERT_NE(sheet, nullptr);
    // The cancel title comes last here, although the constructor takes it before the other titles.
    EXPECT_EQ(sheet->buttonTitles(), QStringList({"添加同事", "扫一扫", "取消"}));
    ASSERT_TRUE(ScreenTestHelpers::chooseSheetItem("扫一扫"));
    EXPECT_EQ(contacts->lastChoice, QString("扫一扫"));

    // A tap on a row pushes the detail screen created by identifier.
    ASSERT_TRUE(ScreenTestHelpers::tapRow(contacts->table, {0, 1}));
    // Gives null if any other class is on top, so this also checks that the push happened and that
    // the identifier led to the right type.
    auto *detail = qobject_cast<DetailScreen *>(topScreen());
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->mid, QString("101"));
    EXPECT_FALSE(contacts->table->indexPathForSelectedRow().isValid());
    EXPECT_EQ(navigation->navigationBar()->titleText(), QString("详情"));
    ASSERT_TRUE(ScreenTestHelpers::typeText(ScreenTestHelpers::findTextInput(detail, "备注"), "明天开会"));
    EXPECT_EQ(detail->remark->text(), QString("明天开会"));

    // Back returns to the list.
    ASSERT_TRUE(ScreenTestHelpers::pressBack(navigation));
    EXPECT_EQ(topScreen(), contacts);

    // On a push the new screen loads first, then both "will" calls run before both "did" calls,
    // the leaving screen first each time. Going back mirrors this without a second
    // "contacts:load", because the list stayed in the stack. Joining the entries makes a failure
    // print as one readable line.
    EXPECT_EQ(journal.join(", ").toStdString(),
              QStringList({"contacts:load", "contacts:willAppear", "contacts:didAppear", "detail:load:101",
                           "contacts:willDisappear", "detail:willAppear", "contacts:didDisappear", "detail:didAppear",
                           "detail:willDisappear", "contacts:willAppear", "detail:didDisappear", "contacts:didAppear"})
                  .join(", ")
                  .toStdString());
}

#include "SampleScreenTest.moc"
