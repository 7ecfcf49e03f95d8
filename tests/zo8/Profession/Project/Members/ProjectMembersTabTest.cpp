// A project's members tab against the gateway: the rows by the viewer's
// rights, members the contact store does not know left out, a change of
// principal shown at once and undone on refusal, adding undone on refusal
// and the member list written into the record.

#include "../../../ChosenFontSizeFixture.h"
#include "../Screens/ProjectScreensFixture.h"
#include "../../../ChosenFontSizeFixture.h"

#include "Core/Network/ServiceParam.h"
#include "Profession/Contact/ContactModule.h"
#include "Profession/Contact/Picker/ContactCollectionViewDataSource.h"
#include "Profession/Discuss/Screens/DiscussMembersEditTableViewCell.h"
#include "Profession/Project/Members/ProjectDetailMainViewController.h"
#include "Profession/Project/Members/ProjectMembersListViewController.h"
#include "Profession/Project/Detail/ProjectDetailViewController.h"
#include "Core/Hub/PelmoMainModule.h"
#include "Core/Network/PelmoNetModule.h"
#include "component/control/CustomSearchBar.h"
#include "component/control/CustomSearchDisplayController.h"
#include "Core/Controls/CustomTypeButton.h"

#include "GatewayContacts.h"
#include "GatewayWorld.h"

#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"
#include "ui/UIStyle.h"

#include <QFontMetrics>

// Opens a project's members screens on a simulated gateway, acts as the user would, and compares
// four places: the list the tab holds, the project record, local storage and the gateway's own
// copy. Edits appear in the held list before the answer arrives, so tests check once right after
// the call and again after waiting for the request and its outcome. The editor tests build on the
// same fixture and work on the tab's list, so a change made in the editor is read back through the
// tab.
class ProjectMembersTabTest : public ProjectScreensTest {
protected:
    void SetUp() override
    {
        // The base fixture comes first because the steps below write contact records to storage
        // and the tests rely on the gateway it prepares.
        ProjectScreensTest::SetUp();
        // The contact store the tab looks its members up in.
        contactStore = std::make_unique<ContactModule>([](const std::shared_ptr<ServiceParam> &) { return QVRResponsePtr(); });
        for (const auto &[mid, name] : {std::pair{QStringLiteral("10002"), QStringLiteral("李娜")},
                                        std::pair{QStringLiteral("10003"), QStringLiteral("王强")}})
            person(mid, name)->inserToStorage();
    }
    void TearDown() override
    {
        // The base teardown runs while the contact store still exists; resetting the store first
        // would take it away from whatever that teardown still has to close.
        ProjectScreensTest::TearDown();
        contactStore.reset();
    }
    // Builds a contact in memory and stores nothing. SetUp inserts what it gets, while tests pass
    // the result straight in as a picked person, which is how 19999 can be chosen without being a
    // known contact. Mail and mobile stay unset.
    static std::shared_ptr<CompanyContactData> person(const QString &mid, const QString &name)
    {
        auto p = std::make_shared<CompanyContactData>();
        p->setUserMid(kMid);
        p->mid = mid;
        p->setCoId(kCoId);
        p->mName = name;
        return p;
    }
    // Each call builds a new record from the gateway's present state, so a second call gives a
    // different object for the same project. The memberIds key is dropped before conversion, so
    // the record comes without it.
    ProjectDataPtr serverProject(const QString &pjId) const
    {
        QJsonObject o = projectsGateway->project(pjId);
        o.remove("memberIds");
        return projectOf(o);
    }
    // Returns once the tab holds a member list. The wait's result is not checked here, so if no
    // list arrives the tab still comes back and mids() reads as empty.
    ProjectDetailMainViewController *open(const QString &pjId)
    {
        auto *tab = push<ProjectDetailMainViewController>(ProjectDetailMainViewController::kIdentifier);
        tab->setProject(serverProject(pjId));
        waitFor([tab] { return bool(tab->manDatas()); });
        return tab;
    }
    // Gives the ids in list order, so comparisons also cover the order. A list not yet loaded and
    // a loaded but empty one both give an empty result.
    static QStringList mids(ProjectDetailMainViewController *tab)
    {
        QStringList out;
        if (tab->manDatas())
            for (const auto &p : *tab->manDatas())
                out << p->mid;
        return out;
    }
    // The principal's row is row 0 and the member grid row 1. Returns null when the row or the
    // button is absent, so callers assert on it before use.
    static Button *chargeButton(ProjectDetailMainViewController *tab)
    {
        TableViewCell *cell = tab->tableView()->cellForRow(IndexPath{0, 0});
        return cell ? cell->findChild<Button *>(QStringLiteral("btnChargeMan")) : nullptr;
    }
    // Finds someone the gateway counts as company staff but who is not among the named people: ids
    // such as 10001 or 10003 begin with 1000 and are skipped. Gives an empty string if nobody else
    // exists.
    QString generatedColleague() const
    {
        const auto people = GatewayWorld::companyPeople(gateway.world());
        for (auto it = people.cbegin(); it != people.cend(); ++it)
            if (!it.key().startsWith(QLatin1String("1000")))
                return it.key();
        return QString();
    }

    std::unique_ptr<ContactModule> contactStore;
};

TEST_F(ProjectMembersTabTest, RowsFollowTheViewersRightsAndUnknownPeopleAreLeftOut)
{
    // zhangwei leads the office project.
    ProjectDetailMainViewController *tab = open(kOffice);
    EXPECT_EQ(gateway.lastRequest(817)->value(QStringLiteral("pjId")), kOffice);
    // The publisher 10002 comes first and the leader 10001 second, so this comparison fails on a
    // wrong order as well as on a missing person.
    EXPECT_EQ(mids(tab), (QStringList{QStringLiteral("10002"), QStringLiteral("10001"), QStringLiteral("10003")}));
    ASSERT_TRUE(chargeButton(tab));
    EXPECT_FALSE(chargeButton(tab)->isHidden());
    EXPECT_TRUE(tab->collectionViewDataSource()->couldEdit);
    auto *grid = qobject_cast<DiscussMembersEditTableViewCell *>(tab->tableView()->cellForRow(IndexPath{0, 1}));
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->count()->text(), QStringLiteral("3人"));
    EXPECT_EQ(grid->customHeadTitle()->text(), QStringLiteral("项目成员"));
    EXPECT_TRUE(tab->companylab()->text().contains(QStringLiteral(",由李娜发布")));

    // A second record with the list held asks nothing.
    tab->setProject(serverProject(kOffice));
    // A request that must not happen cannot be waited for, so the test gives it 50 ms and then
    // expects the count to be still the one from opening.
    QTest::qWait(50);
    EXPECT_EQ(gateway.requests(817).size(), 1);

    // wangqiang's own project: zhangwei (a plain member here) may not staff
    // it, and someone this device's store does not know is left out.
    projectsGateway->apply({{"action", "change"}, {"btype", 815}, {"from", "10003"}, {"pjId", kMobile}, {"members", QJsonArray{"19998"}}});
    ProjectDetailMainViewController *viewer = open(kMobile);
    EXPECT_EQ(mids(viewer), (QStringList{QStringLiteral("10003"), QStringLiteral("10001"), QStringLiteral("10002")}));
    EXPECT_TRUE(chargeButton(viewer)->isHidden());
    EXPECT_FALSE(viewer->collectionViewDataSource()->couldEdit);
    // An administrator of the company may.
    contacts->role = 3;
    EXPECT_TRUE(viewer->couldEdit());
}

// Follows one principal through an accepted choice, a refused one and a cancelled one. The refusal
// must return to 10003, the last accepted principal, and not to 10001, who led when the tab
// opened.
TEST_F(ProjectMembersTabTest, APrincipalChangeShowsAtOnceAndIsUndoneOnRefusal)
{
    ProjectDetailMainViewController *tab = open(kOffice);
    const ProjectDataPtr project = tab->project();
    // The record is put into storage up front, since the checks below read it back with
    // stored(kOffice).first(), which needs at least one result.
    ASSERT_TRUE(project->inserToStorage());

    // A member already: not added twice; the record is stored.
    tab->principalChosen(person(QStringLiteral("10003"), QStringLiteral("王强")));
    // Read before any waiting, so this proves the record changes ahead of the gateway's answer.
    EXPECT_EQ(project->prinId, QStringLiteral("10003"));
    waitForRequests(818, 1);
    EXPECT_EQ(gateway.lastRequest(818)->value(QStringLiteral("prin")), QStringLiteral("10003"));
    EXPECT_EQ(mids(tab).size(), 3);
    EXPECT_EQ(projectsGateway->project(kOffice).value("prinId").toString(), QStringLiteral("10003"));
    EXPECT_EQ(stored(kOffice).first()->prinId, QStringLiteral("10003"));

    // Someone of no company of the project: shown at once, then put back.
    tab->principalChosen(person(QStringLiteral("19999"), QStringLiteral("路人")));
    EXPECT_EQ(project->prinId, QStringLiteral("19999"));
    // 19999 was not a member, so the choice also adds a row: 3 becomes 4, and the refusal has to
    // undo both the principal and the extra row.
    EXPECT_EQ(mids(tab).size(), 4);
    waitForRequests(818, 2);
    // The request count only shows that the request went out. The undo comes with the answer, so
    // it needs a wait of its own.
    waitFor([&] { return project->prinId == QStringLiteral("10003"); });
    EXPECT_EQ(project->prinId, QStringLiteral("10003"));
    EXPECT_EQ(mids(tab).size(), 3);
    EXPECT_EQ(stored(kOffice).first()->prinId, QStringLiteral("10003"));

    // Backing out of the picker sends nothing.
    tab->principalChosen(nullptr);
    QTest::qWait(50);
    EXPECT_EQ(gateway.requests(818).size(), 2);
}

TEST_F(ProjectMembersTabTest, AddingWritesTheMemberListAndARefusalPutsItBack)
{
    const QString colleague = generatedColleague();
    ASSERT_FALSE(colleague.isEmpty());
    ProjectDetailMainViewController *tab = open(kOffice);
    const ProjectDataPtr project = tab->project();

    tab->_addContacts({person(colleague, QStringLiteral("新同事"))}, nullptr);
    EXPECT_EQ(mids(tab).size(), 4);
    waitForRequests(815, 1);
    EXPECT_EQ(gateway.lastRequest(815)->value(QStringLiteral("pjmans")), colleague);
    // The list grows at once, but the record's mans text is waited for separately. It is JSON text
    // holding an array of objects, and the three members plus the new one make 4, with the
    // newcomer last.
    waitFor([&] { return project->mans.contains(colleague); });
    const QJsonArray mans = QJsonDocument::fromJson(project->mans.toUtf8()).array();
    ASSERT_EQ(mans.size(), 4);
    EXPECT_EQ(mans.last().toObject().value("mid").toString(), colleague);
    EXPECT_TRUE(projectsGateway->project(kOffice).value("mans").toString().contains(colleague));

    // Refused (not of the company): the person leaves the list again.
    tab->_addContacts({person(QStringLiteral("19999"), QStringLiteral("路人"))}, nullptr);
    // The accepted colleague stays, so the stranger briefly makes 5; the refusal then has to take
    // the stranger out.
    EXPECT_EQ(mids(tab).size(), 5);
    waitForRequests(815, 2);
    EXPECT_FALSE(ScreenTestHelpers::visibleToastText(window.get()).isEmpty());
    waitFor([&] { return !mids(tab).contains(QStringLiteral("19999")); });
    EXPECT_FALSE(mids(tab).contains(QStringLiteral("19999")));
}

// 项目详情 open on its 成员 tab while the creator (lina) and the principal
// (zhangwei) rename themselves: the contacts' pull stores them and the tab
// names them anew with no input, also when it was behind 信息 meanwhile.
TEST_F(ProjectMembersTabTest, TheOpenDetailsMembersTabNamesPeopleRenamedAfterItDrew)
{
    GatewayContacts directory(gateway);
    directory.install();
    // SetUp built the store with a sender that returns a null response. The pulls below need
    // answers, so the store is given the network module after the directory is installed on the
    // gateway.
    contactStore->setSyncNetwork(PelmoMainModule::mainModule()->networkModule());
    // Returns true once the callback has run, whatever flag it carries, and false if it never
    // comes in time. Asserting on it keeps a missing answer from looking like a tab that failed to
    // redraw.
    const auto pull = [&] {
        bool done = false;
        contactStore->updateCompanyContactsFromServer(ContactModule::SuccessCallback([&](bool) { done = true; }), kCoId);
        return waitFor([&] { return done; });
    };
    ASSERT_TRUE(pull());
    auto *detail = push<ProjectDetailViewController>(ProjectDetailViewController::kIdentifier,
                                                    [](ProjectDetailViewController *s) { s->setPjId(kOffice); });
    waitForRequests(807, 1);
    // A failed assertion in here leaves only this lambda, not the test, so a missing button also
    // shows up in the checks that follow.
    const auto tap = [&](const char *name) {
        auto *button = detail->findChild<Button *>(QLatin1String(name));
        ASSERT_TRUE(button && button->isVisible()) << name;
        QTest::mouseClick(button, Qt::LeftButton);
        ScreenTestHelpers::settle();
    };
    // What the user reads on the tab: the line on top, the principal's row
    // and the names under the members' avatars.
    const auto shown = [&] {
        QStringList texts;
        if (QWidget *tab = detail->tab(ProjectDetailViewController::Members))
            for (const Label *label : tab->findChildren<Label *>())
                if (label->isVisible() && !label->text().isEmpty())
                    texts << label->text();
        return texts.join(QLatin1Char('|'));
    };
    // With 李娜 and 张伟 the text must contain ",由李娜发布", "|张伟|" and "|李娜". The bars on both sides keep
    // 张伟 from matching 张伟五. The last pattern has no closing bar because that name may be the final
    // label, and the line on top cannot satisfy it.
    const auto reads = [&](const QString &creator, const QString &principal) {
        const QString texts = shown();
        return texts.contains(QStringLiteral(",由%1发布").arg(creator)) && texts.contains(QStringLiteral("|%1|").arg(principal))
               && texts.contains(QStringLiteral("|%1").arg(creator));
    };
    tap("btnMan");
    ASSERT_TRUE(waitFor([&] { return reads(QStringLiteral("李娜"), QStringLiteral("张伟")); })) << qPrintable(shown());

    directory.changeProfile(QStringLiteral("10002"), QJsonObject{{QStringLiteral("mName"), QStringLiteral("李娜五")}});
    ASSERT_TRUE(pull());
    EXPECT_TRUE(waitFor([&] { return reads(QStringLiteral("李娜五"), QStringLiteral("张伟")); })) << qPrintable(shown());
    // The old name followed by a bar would be a label still ending in it; 李娜五 does not match.
    EXPECT_FALSE(shown().contains(QStringLiteral("李娜|"))) << qPrintable(shown());

    // Brings the other tab to the front so that the second rename arrives while the members tab is
    // hidden.
    tap("btnDetail");
    directory.changeProfile(QStringLiteral("10001"), QJsonObject{{QStringLiteral("mName"), QStringLiteral("张伟五")}});
    ASSERT_TRUE(pull());
    tap("btnMan");
    EXPECT_TRUE(waitFor([&] { return reads(QStringLiteral("李娜五"), QStringLiteral("张伟五")); })) << qPrintable(shown());
}

// The member list editor, opened from the tab's grid row on its list.
class ProjectMembersListTest : public ProjectMembersTabTest {
protected:
    // Selects the grid row through the tab's own handler instead of a mouse click. If another
    // screen is on top this records a failure and returns null, so callers assert before going on.
    ProjectMembersListViewController *openEditor(ProjectDetailMainViewController *tab)
    {
        tab->didSelectRow(tab->tableView(), IndexPath{0, 1});
        ScreenTestHelpers::settle();
        auto *editor = qobject_cast<ProjectMembersListViewController *>(home->topViewController());
        EXPECT_TRUE(editor);
        return editor;
    }
    static QStringList names(const QList<ProjectMembersListViewController::Person> &people)
    {
        QStringList out;
        for (const auto &p : people)
            out << p->displayName();
        return out;
    }
};

TEST_F(ProjectMembersListTest, SearchesNamesInitialsMailAndMobile)
{
    ProjectDetailMainViewController *tab = open(kOffice);
    ProjectMembersListViewController *editor = openEditor(tab);
    ASSERT_TRUE(editor);
    ASSERT_EQ(editor->contacts(), tab->manDatas());  // the tab's own list
    // The people are shared with the tab, so these values are set in memory and not stored. Each
    // query below aims at one field: "ln" is not part of "lina", and the @ in "lina@" rules out
    // the pinyin, leaving the mail.
    for (const auto &p : *editor->contacts())
        if (p->mid == QStringLiteral("10002")) {
            p->name_acronym = QStringLiteral("ln");
            p->setpinyinValue(QStringLiteral("lina"));
            p->setemailValue(QStringLiteral("lina@example.com"));
            p->setmobileValue(QStringLiteral("13800000002"));
        }
    for (const QString &text : {QStringLiteral("李娜"), QStringLiteral("ln"), QStringLiteral("lina@"), QStringLiteral("13800000002")}) {
        editor->searchBar()->setText(text);
        editor->searchBarTextDidChange(text);
        EXPECT_EQ(names(editor->shown()), QStringList{QStringLiteral("李娜")}) << text.toStdString();
    }
    editor->searchBarTextDidChange(QStringLiteral("nobody"));
    EXPECT_TRUE(editor->searchContacts().isEmpty());
}

TEST_F(ProjectMembersListTest, RemovingFromTheResultsAndAddingChangeTheTabsList)
{
    const QString colleague = generatedColleague();
    ProjectDetailMainViewController *tab = open(kOffice);
    ProjectMembersListViewController *editor = openEditor(tab);
    ASSERT_TRUE(editor);
    TableView *table = editor->tableView();

    // The principal (zhangwei) cannot be swiped away; wangqiang can.
    editor->searchBar()->setText(QStringLiteral("张伟"));
    editor->searchBarTextDidChange(QStringLiteral("张伟"));
    EXPECT_TRUE(editor->trailingSwipeActions(table, IndexPath{0, 0}).isEmpty());
    editor->searchBar()->setText(QStringLiteral("王强"));
    editor->searchBarTextDidChange(QStringLiteral("王强"));
    const QList<TableViewRowAction> actions = editor->trailingSwipeActions(table, IndexPath{0, 0});
    ASSERT_EQ(actions.size(), 1);
    EXPECT_EQ(actions.first().title, QStringLiteral("移除"));
    // Runs the action as a swipe would. The index counts within the results, so row 0 has to be
    // resolved to 10003 there and not to the first person of the whole list.
    actions.first().handler(IndexPath{0, 0});
    waitForRequests(816, 1);
    waitFor([&] { return mids(tab).size() == 2; });
    EXPECT_EQ(gateway.lastRequest(816)->value(QStringLiteral("pjmans")), QStringLiteral("10003"));
    EXPECT_FALSE(mids(tab).contains(QStringLiteral("10003")));
    EXPECT_TRUE(editor->searchContacts().isEmpty());  // worked out again from the text

    editor->_addContacts({person(colleague, QStringLiteral("新同事"))}, nullptr);
    waitForRequests(815, 1);
    EXPECT_TRUE(mids(tab).contains(colleague));
    // Refused: the added person leaves the list again.
    editor->_addContacts({person(QStringLiteral("19999"), QStringLiteral("路人"))}, nullptr);
    // Request counts add up over the test, so 2 here means the accepted addition and this one.
    waitForRequests(815, 2);
    waitFor([&] { return !mids(tab).contains(QStringLiteral("19999")); });
    EXPECT_FALSE(mids(tab).contains(QStringLiteral("19999")));
    EXPECT_EQ(gateway.lastRequest(815)->value(QStringLiteral("mCoId")), kCoId);

    // Leaving reloads the tab.
    editor->backAction();
    ScreenTestHelpers::settle();
    EXPECT_EQ(home->topViewController(), tab);
}

// Here zhangwei is a plain member of wangqiang's project. The administrator role is set before
// opening, so the editor is seen refusing changes even though the tab would allow them.
TEST_F(ProjectMembersListTest, AViewerWhoDoesNotRunTheProjectOnlyReads)
{
    contacts->role = 3;  // may add in the tab, not here
    ProjectDetailMainViewController *tab = open(kMobile);
    ProjectMembersListViewController *editor = openEditor(tab);
    ASSERT_TRUE(editor);
    // A right button that was never made and one that is hidden both pass.
    EXPECT_FALSE(UIViewControllerPelmo::rightBtn(editor) && UIViewControllerPelmo::rightBtn(editor)->isVisible());
    EXPECT_TRUE(editor->trailingSwipeActions(editor->tableView(), IndexPath{0, 1}).isEmpty());
}

// The principal's row and the line above it take the chosen size and show
// whole; at the standard size they keep their designed boxes.
TEST_F(ProjectMembersTabTest, ThePrincipalsRowShowsWholeAtEverySize)
{
    for (const FontSizeCase &c : kFontSizes) {
        SCOPED_TRACE(c.name);
        // The size is chosen before the tab opens, so the row is built with it, and the object
        // lives until the end of this pass.
        ChosenFontSize chosen(c.size);
        ProjectDetailMainViewController *tab = open(kOffice);
        ScreenTestHelpers::settle();
        TableViewCell *cell = tab->tableView()->cellForRow(IndexPath{0, 0});
        ASSERT_NE(cell, nullptr);
        const Label *caption = nullptr;
        for (const Label *label : cell->findChildren<Label *>())
            if (label->text() == QStringLiteral("负责人"))
                caption = label;
        const auto *name = cell->findChild<Label *>(QStringLiteral("principalName"));
        const Button *hand = chargeButton(tab);
        ASSERT_TRUE(caption && name && hand);
        EXPECT_EQ(name->font().pixelSize(), ChosenFontScale::rounded(15));
        // The qualified call reads the text the base label holds. It must equal the text Label
        // reports, so a caption held in shortened form would fail here.
        EXPECT_EQ(caption->QLabel::text(), caption->text());
        EXPECT_GE(caption->width(), UIStyle::textWidth(caption->font(), caption->text()));
        EXPECT_GE(name->width(), UIStyle::textWidth(name->font(), name->text()));
        // QRect's right() is x + width - 1, so the standard caption at 15 with width 60 ends at
        // 74, before the name at 80.
        EXPECT_LE(caption->geometry().right(), name->x());
        EXPECT_LE(name->geometry().right(), hand->x());
        EXPECT_EQ(hand->shownTitle(), QStringLiteral("转交"));
        // The button must be about as tall as its font's ascent plus descent, with 3 pixels of
        // tolerance.
        EXPECT_GE(hand->height(), QFontMetrics(hand->font()).ascent() + QFontMetrics(hand->font()).descent() - 3);
        const Label *line = tab->companylab();
        EXPECT_GE(line->contentsRect().height(), QFontMetrics(line->font()).ascent() + QFontMetrics(line->font()).descent() - 3);
        // The exact boxes hold at size 16 only. With a content width of 375 and a height of 50,
        // the button would sit at x 305 and y 10, leaving 10 pixels to the right edge.
        if (c.size == 16) {
            const int w = cell->contentView()->width();
            const int h = cell->contentView()->height();
            EXPECT_EQ(caption->geometry(), QRect(15, 0, 60, h));
            EXPECT_EQ(name->x(), 80);
            EXPECT_EQ(hand->geometry(), QRect(w - 70, (h - 30) / 2, 60, 30));
            EXPECT_EQ(line->height(), 30);
        }
        // Returns to the root so the next size opens a new tab there instead of stacking it on
        // this one.
        home->popToRootViewController(false);
        ScreenTestHelpers::settle();
    }
}
