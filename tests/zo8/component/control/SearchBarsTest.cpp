/*
 * Runs the search bars and the results controller against scripted partners. Owner plays the
 * delegate: it hands out the menu titles and the editing permission, and records what the bar
 * reports. TestBar replaces the look-up of colleagues with a list and logs each query. The tests
 * choose conditions, type names and start searches through the bar's own methods, then read back
 * the field, the buttons and the contact it holds.
 */
#include "../../ChosenFontSizeFixture.h"

#include "component/control/CustomSearchBar.h"
#include "component/control/CustomSearchDisplayController.h"
#include "component/control/KDSearchBar.h"
#include "component/control/KDSearchBarDelegate.h"
#include "ui/Button.h"
#include "ui/TableView.h"
#include "ui/TextField.h"
#include "ui/Window.h"

#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <gtest/gtest.h>

// The bar cannot know this class, so it can reach the name and the company only by way of the base
// class and the property names mName and coId.
class SearchBarsContact : public QVRJsonModel {
    Q_GADGET
    QVR_MODEL(SearchBarsContact)
    Q_PROPERTY(QString mName MEMBER mName)
    Q_PROPERTY(QString coId MEMBER coId)
public:
    QString mName;
    QString coId;
};

namespace {

// Name and coId together identify a contact in these tests; the same name under another coId would
// not be found.
std::shared_ptr<SearchBarsContact> person(const QString &name, const QString &coId)
{
    auto contact = std::make_shared<SearchBarsContact>();
    contact->mName = name;
    contact->coId = coId;
    return contact;
}

// Only 375 has a picture of its own; the narrower 320 and the wider 414 share the general one. The
// function takes no width, so each window is sized before it becomes the key window.
TEST(CustomSearchBar, BackgroundFollowsTheScreenWidth)
{
    for (const auto &[width, name] : {std::pair{375, "searchBar_background_375"}, std::pair{320, "searchBar_background"},
                                      std::pair{414, "searchBar_background"}}) {
        Window window;
        window.resize(width, 667);
        window.makeKeyAndVisible();
        EXPECT_EQ(CustomSearchBar::backgroundImageName(), QString::fromLatin1(name)) << width;
    }
}

TEST(CustomSearchBar, CancelButtonIsBlueAndTakesTheReplacementTitle)
{
    CustomSearchBar bar;
    bar.setShowsCancelButton(true);
    bar.show();
    EXPECT_EQ(bar.cancelButton()->text(), QStringLiteral("取消"));
    EXPECT_TRUE(bar.cancelButton()->styleSheet().contains(QStringLiteral("#1685FE")));
    bar.setCancelText(QStringLiteral("确定"));
    bar.resize(320, bar.height());
    bar.layoutSubviews();
    EXPECT_EQ(bar.cancelButton()->text(), QStringLiteral("确定"));
    // The text from setCancelText outranks a title set later: after the next layout the button
    // shows the replacement again.
    bar.setCancelButtonTitle(QStringLiteral("取消"));
    bar.layoutSubviews();
    EXPECT_EQ(bar.cancelButton()->text(), QStringLiteral("确定"));
}

TEST(CustomSearchDisplayController, StatusBarEndsLightAndResultsCoverTheList)
{
    QWidget screen;
    screen.resize(375, 667);
    auto *bar = new CustomSearchBar(&screen);
    bar->setGeometry(0, 0, 375, CustomSearchBar::kHeight);
    screen.show();
    auto *controller = new CustomSearchDisplayController(bar, &screen);
    bar->setDisplayController(controller);
    // The bar is the parent although the screen was passed as well, so the controller is freed
    // together with the bar.
    EXPECT_EQ(controller->parent(), bar);
    // The second round shows that closing leaves the controller able to open again.
    for (int i = 0; i < 2; ++i) {
        controller->setActive(true, true);
        EXPECT_EQ(CustomSearchDisplayController::applicationStatusBarStyle(),
                  CustomSearchDisplayController::StatusBarStyle::Default);
        EXPECT_TRUE(bar->showsCancelButton());
        EXPECT_TRUE(controller->searchResultsTableView()->isVisible());
        // The bar sits at y 0, so its height is where the results begin.
        EXPECT_EQ(controller->searchResultsTableView()->geometry().top(), CustomSearchBar::kHeight);
        controller->setActive(false, true);
    }
    EXPECT_EQ(CustomSearchDisplayController::applicationStatusBarStyle(),
              CustomSearchDisplayController::StatusBarStyle::LightContent);
    EXPECT_FALSE(controller->searchResultsTableView()->isVisible());
}

// A delegate whose answers are plain fields that a test can set, and whose notifications end up in
// lists and counters. An empty allowEditing gives no answer at all, which is different from false,
// a refusal.
class Owner : public KDSearchBarDelegate {
public:
    std::optional<bool> allowEditing;
    // The number 3 is not text and must not become an entry: a menu built from this list has two
    // actions.
    QVariantList dropTitles{QStringLiteral("任务名称"), QStringLiteral("负责人"), 3};
    QStringList conditions;
    int searches = 0;
    int ended = 0;
    std::optional<QVariantList> searchBarDropTitles(KDSearchBar *) override { return dropTitles; }
    std::optional<QVariantList> searchBarShouldSelectManTitles(KDSearchBar *) override
    {
        return QVariantList{QStringLiteral("负责人"), 7};
    }
    std::optional<bool> searchBarShouldBeginEditing(KDSearchBar *) override { return allowEditing; }
    void searchBarConditionChange(KDSearchBar *, const QString &condition) override { conditions << condition; }
    void searchBarSearchButtonClicked(KDSearchBar *) override { ++searches; }
    void searchBarTextDidEndEditing(KDSearchBar *) override { ++ended; }
};

// Finds colleagues in a table of its own, as the store would.
class TestBar : public KDSearchBar {
public:
    QList<std::shared_ptr<SearchBarsContact>> colleagues;
    QStringList lookups;

protected:
    Contact colleagueNamed(const QString &name, const QString &coId) const override
    {
        // The overridden method is const, so the log is written through a const_cast. That is
        // allowed because the bars in these tests are not created as const objects.
        const_cast<TestBar *>(this)->lookups << name + QLatin1Char('@') + coId;
        for (const auto &c : colleagues) {
            // Both parts have to match, and null tells the bar that there is no such colleague.
            if (c->mName == name && c->coId == coId)
                return c;
        }
        return nullptr;
    }
};

TEST(KDSearchBar, DefaultConditionAndWideField)
{
    // A null and an empty condition count the same: the button shows a default caption, but
    // searchCondition() stays null, so the caption is not mistaken for a condition.
    for (const QString &condition : {QString(), QStringLiteral("")}) {
        std::unique_ptr<KDSearchBar> bar(KDSearchBar::newSearchBar(condition));
        EXPECT_EQ(bar->btnDownDrop()->titleForState(Button::Normal), QStringLiteral("默认条件"));
        EXPECT_TRUE(bar->searchCondition().isNull());
        EXPECT_TRUE(bar->btnMan()->isHidden());
        EXPECT_EQ(bar->textField()->width(), 190);
    }
    std::unique_ptr<KDSearchBar> bar(KDSearchBar::newSearchBar(QStringLiteral("项目名称")));
    EXPECT_EQ(bar->searchCondition(), QStringLiteral("项目名称"));
}

TEST(KDSearchBar, TheKeysShowTheirWholeTitlesBesideTheFieldAtEverySize)
{
    for (const FontSizeCase &c : kFontSizes) {
        for (const QString &condition : {QStringLiteral("项目名称"), QStringLiteral("负责人")}) {
            SCOPED_TRACE(std::string(c.name) + " " + condition.toStdString());
            ChosenFontSize chosen(c.size);
            // Declared before the bar, so the delegate outlives the bar that points to it.
            Owner owner;
            owner.dropTitles = QVariantList{QStringLiteral("项目名称"), QStringLiteral("负责人")};
            std::unique_ptr<KDSearchBar> bar(KDSearchBar::newSearchBar(condition));
            bar->setDelegate(&owner);
            bar->initBar(condition);
            bar->resize(375, KDSearchBar::kHeight);
            const bool person = condition == QStringLiteral("负责人");
            ASSERT_EQ(bar->btnMan()->isHidden(), !person);
            // The exact layout holds at 16 only: the field starts 5 after the 80 wide key, and the
            // person button costs it 30 of its width, from 190 down to 160. The cancel key fills
            // 315 to 375.
            if (c.size == 16) {
                EXPECT_EQ(bar->btnDownDrop()->geometry(), QRect(0, 0, 80, KDSearchBar::kHeight));
                EXPECT_EQ(bar->textField()->geometry().left(), 85);
                EXPECT_EQ(bar->textField()->width(), person ? 160 : 190);
                EXPECT_EQ(bar->btnCancel()->geometry(), QRect(315, 0, 60, KDSearchBar::kHeight));
            }
            // shownTitle() equals the full title only if nothing was cut. Comparing std::string
            // values lets gtest print them readably on failure.
            for (const Button *key : {bar->btnDownDrop(), bar->btnCancel()})
                EXPECT_EQ(key->shownTitle().toStdString(), key->titleForState(Button::Normal).toStdString());
            const QRect field = bar->textField()->geometry();
            EXPECT_GT(field.left(), bar->btnDownDrop()->geometry().right());
            // Whichever part stands last before the cancel key, the person button or the field
            // itself, must not run into it.
            const QRect end = person ? bar->btnMan()->geometry() : field;
            EXPECT_LT(end.right(), bar->btnCancel()->geometry().left());
            EXPECT_GE(field.width(), 100);
        }
    }
}

// The condition menu's entries take the chosen size and show whole in
// their rows; at the standard size the menu is a plain one.
TEST(KDSearchBar, TheConditionMenuTakesTheChosenSize)
{
    Window window;
    window.makeKeyAndVisible();
    // Taken before a size is chosen, so that every round compares with the plain menu's font.
    const QFont standard = QMenu(&window).font();
    for (const FontSizeCase &c : kFontSizes) {
        SCOPED_TRACE(c.name);
        ChosenFontSize chosen(c.size);
        Owner owner;
        owner.dropTitles = QVariantList{QStringLiteral("任务名称"), QStringLiteral("负责人")};
        auto *bar = new TestBar;
        bar->setParent(&window);
        bar->initBar(QStringLiteral("任务名称"));
        bar->setDelegate(&owner);
        bar->show();
        bar->btnDropDownClick();
        QMenu *menu = bar->conditionMenu();
        ASSERT_NE(menu, nullptr);
        ASSERT_EQ(menu->actions().size(), 2);
        // The tolerance takes up the rounding to whole pixels: a 13 pixel font at size 20 would
        // come to 16.25.
        EXPECT_NEAR(QFontInfo(menu->font()).pixelSize(), QFontInfo(standard).pixelSize() * c.size / 16.0, 1.0);
        const QFontMetrics metrics(menu->font());
        for (QAction *action : menu->actions()) {
            const QRect row = menu->actionGeometry(action);
            EXPECT_GE(row.height(), metrics.height());
            EXPECT_GE(row.width(), metrics.horizontalAdvance(action->text()));
        }
        if (c.size == 16) {
            // A plain menu with the same entries is the measure: at 16 nothing may add to the
            // size.
            QMenu plain(&window);
            for (QAction *action : menu->actions())
                plain.addAction(action->text());
            EXPECT_EQ(menu->sizeHint(), plain.sizeHint());
        }
        menu->close();
        // Deleted while owner is still in scope; left to the window, which lives through all
        // rounds, the bar would outlast its delegate.
        delete bar;
    }
}

TEST(KDSearchBar, PersonConditionShowsThePersonButtonAndKeepsTheContact)
{
    Window window;
    window.makeKeyAndVisible();
    Owner owner;
    auto *bar = new TestBar;
    bar->setParent(&window);
    bar->initBar(QStringLiteral("任务名称"));
    bar->setDelegate(&owner);
    bar->show();
    bar->textField()->setText(QStringLiteral("周报"));

    bar->btnDropDownClick();
    ASSERT_NE(bar->conditionMenu(), nullptr);
    ASSERT_EQ(bar->conditionMenu()->actions().size(), 2);
    // The second action is the person condition. Choosing it reports the change once, clears the
    // text typed for the old condition and narrows the field to make room for the person button.
    bar->conditionMenu()->actions().at(1)->trigger();
    EXPECT_EQ(bar->searchCondition(), QStringLiteral("负责人"));
    EXPECT_EQ(owner.conditions, QStringList{QStringLiteral("负责人")});
    EXPECT_TRUE(bar->textField()->text().isEmpty());
    EXPECT_FALSE(bar->btnMan()->isHidden());
    EXPECT_EQ(bar->textField()->width(), 160);

    // Choosing a person fills in the name and starts a search by itself, which is why the count is
    // already 1.
    bar->selectMan(person(QStringLiteral("张三"), QStringLiteral("c1")));
    EXPECT_EQ(bar->textField()->text(), QStringLiteral("张三"));
    EXPECT_EQ(owner.searches, 1);

    // The chosen person's own name: no look-up.
    bar->textFieldDidSearch();
    EXPECT_TRUE(bar->lookups.isEmpty());
    EXPECT_EQ(owner.searches, 2);

    // A typed colleague of the same company is found; an unknown one clears it.
    bar->colleagues = {person(QStringLiteral("李四"), QStringLiteral("c1"))};
    bar->textField()->setText(QStringLiteral("李四"));
    bar->textFieldDidSearch();
    EXPECT_EQ(KDSearchBar::displayNameOf(bar->contact()), QStringLiteral("李四"));
    EXPECT_EQ(bar->lookups, QStringList{QStringLiteral("李四@c1")});
    // Nobody has this name, so the contact becomes null, and the company to search in is lost with
    // it.
    bar->textField()->setText(QStringLiteral("王五"));
    bar->textFieldDidSearch();
    EXPECT_EQ(bar->contact(), nullptr);
    // Without a chosen person there is no company to match.
    bar->textField()->setText(QStringLiteral("李四"));
    bar->textFieldDidSearch();
    EXPECT_EQ(bar->contact(), nullptr);
    // Still two: without a contact the last search made no query, although the name is in the
    // list.
    EXPECT_EQ(bar->lookups.size(), 2);

    bar->selectMan(person(QStringLiteral("张三"), QStringLiteral("c1")));
    // Leaving the person condition hides the button but keeps the contact.
    bar->menuItemClick(QStringLiteral("任务名称"));
    EXPECT_TRUE(bar->btnMan()->isHidden());
    EXPECT_EQ(bar->textField()->width(), 190);
    EXPECT_EQ(KDSearchBar::displayNameOf(bar->contact()), QStringLiteral("张三"));
    // Outside the person condition selectMan changes nothing: no search is started and the earlier
    // contact stays. The count is taken first to show that.
    const int searches = owner.searches;
    bar->selectMan(person(QStringLiteral("赵六"), QStringLiteral("c1")));
    EXPECT_EQ(owner.searches, searches);
    EXPECT_EQ(KDSearchBar::displayNameOf(bar->contact()), QStringLiteral("张三"));
}

TEST(KDSearchBar, FewerThanTwoTextTitlesShowNoMenuAndRefusedEditingShowsTheImage)
{
    Owner owner;
    // Only text counts as a title, so one choice is left here, and a single choice opens no menu.
    owner.dropTitles = {QStringLiteral("任务名称"), 5};
    KDSearchBar bar;
    bar.setDelegate(&owner);
    bar.btnDropDownClick();
    EXPECT_EQ(bar.conditionMenu(), nullptr);

    // With editing refused, the person condition shows the image, and the field will not take the
    // focus either.
    owner.allowEditing = false;
    bar.menuItemClick(QStringLiteral("负责人"));
    EXPECT_FALSE(bar.manImage()->isHidden());
    EXPECT_FALSE(bar.becomeFirstResponder());
}

// Uses KDSearchBar itself, so its own look-up runs instead of the list in TestBar. With no store
// it finds nobody, and the contact is cleared just as for an unknown name.
TEST(KDSearchBar, TypedNameWithoutAStoreClearsTheContact)
{
    Owner owner;
    KDSearchBar bar;
    bar.initBar(QStringLiteral("负责人"));
    bar.setDelegate(&owner);
    bar.selectMan(person(QStringLiteral("张三"), QStringLiteral("c1")));
    ASSERT_NE(bar.contact(), nullptr);
    bar.textField()->setText(QStringLiteral("李四"));
    bar.textFieldDidSearch();
    EXPECT_EQ(bar.contact(), nullptr);
}

} // namespace

#include "SearchBarsTest.moc"

// Stands at file scope because the class is declared outside the unnamed namespace.
QVR_MODEL_DEFINE(SearchBarsContact)
