// The project detail against the gateway: opened by id or with a record,
// the tabs get the id at once and the record after each load, the add
// button follows the tab, a reload keeps the tab, refusals show their
// message and mark the project's notices read, and the message button
// lists the notices. The information tab: rows by rights, one-field edits
// written to the store and shown on another open detail, the mute switch and the linked client put back
// after a refusal, complete and delete; the target and visibility editors.

#include "../../../ChosenFontSizeFixture.h"
#include "ProjectScreensFixture.h"

#include "Profession/Message/MessageCentre/PelmoMessageViewController.h"
#include "Profession/Project/Detail/ProjectDetailEditTargetViewController.h"
#include "Profession/Project/Detail/ProjectDetailEditTitleViewController.h"
#include "ui/TextField.h"
#include "Profession/Project/Detail/ProjectDetailInfoViewController.h"
#include "Profession/Project/Detail/ProjectDetailTab.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Utils/QVRTimeUtil.h"
#include "Profession/Project/Detail/ProjectDetailViewController.h"
#include "Profession/Project/Detail/ProjectVisibilitySelectViewController.h"
#include "component/control/SelectTimeViewController.h"

#include "ui/Label.h"
#include "ui/NavigationBar.h"
#include "ui/Switch.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"
#include "ui/TextView.h"

// A files tab that records what the container hands it.
class UploadTab : public BaseViewController, public ProjectDetailPjIdTab, public ProjectDetailUploadTab {
    Q_OBJECT
public:
    void setPjId(const QString &id) override { pjId = id; }
    // The container arrives as its delegate interface; casting it back lets a test compare it with
    // the detail itself. Any other kind of delegate would be kept as null.
    void setUploadDelegate(FileUpLoadViewControllerDelegate *d) override { delegate = dynamic_cast<ProjectDetailViewController *>(d); }
    void uploadFileAction() override { ++uploads; }
    QString pjId;
    ProjectDetailViewController *delegate = nullptr;
    int uploads = 0;
};

class ProjectDetailScreenTest : public ProjectScreensTest {
protected:
    static void SetUpTestSuite()
    {
        // The base class registers its screens first, so the files tab registered below is the one
        // that stands.
        ProjectScreensTest::SetUpTestSuite();
        // In place of the real files tab, whatever registered it.
        ControllerManager::registerScreen<UploadTab>(QStringLiteral("ProjectDetailFileViewController"));
        // Registered just when nothing has taken the name yet, unlike the files tab above, which
        // is replaced in either case.
        if (!ControllerManager::contains(QStringLiteral("PelmoMessageViewController")))
            ControllerManager::registerScreen<PelmoMessageViewController>(QStringLiteral("PelmoMessageViewController"));
    }
    ProjectDetailViewController *openById(const QString &pjId, int loads = 1)
    {
        auto *detail = push<ProjectDetailViewController>(ProjectDetailViewController::kIdentifier,
                                                        [&](ProjectDetailViewController *s) { s->setPjId(pjId); });
        // `loads` is the total of 807 requests since the test began, not those of this opening. A
        // test that opens a second detail passes 2; one that loops passes a running counter.
        waitForRequests(807, loads);
        return detail;
    }
    static ProjectDetailInfoViewController *infoOf(ProjectDetailViewController *detail)
    {
        // Looked up afresh from the container on each call; null if the tab is of another type.
        return qobject_cast<ProjectDetailInfoViewController *>(detail->tab(ProjectDetailViewController::Info));
    }
    static QStringList section3(ProjectDetailInfoViewController *info)
    {
        // Collects the row identifiers of the section with the complete and delete rows, in
        // display order. A member with neither right gives an empty list.
        QStringList out;
        for (int row = 0; row < info->numberOfRowsInSection(info->tableView(), 3); ++row)
            out << info->identifierAt(IndexPath{3, row});
        return out;
    }
    // A stored alerting notice of the project, unread.
    void notice(const QString &pjId, int category)
    {
        // Kept straight in the store without passing the handler, so the notice exists without a
        // project row being made for it.
        const auto m = projectMessage(806, projectJson(pjId, QStringLiteral("x")), category);
        // `unread()` finds notices by this field, so it has to hold the project's id before the
        // message is kept.
        m->belongId = pjId;
        keep(m);
    }
    int unread(const QString &pjId)
    {
        // Counts across categories, so a test that stores categories 7 and 8 sees both here.
        return db()->rowCount<PelmoMsgReceivedModel>(QVRDBWhere(QStringLiteral("belongId=? and readed=0"), {pjId}));
    }
};

TEST_F(ProjectDetailScreenTest, OpenedByIdTheTabsFollowTheLoadAndAReloadKeepsTheTab)
{
    ProjectDetailViewController *detail = openById(kMeeting);
    EXPECT_EQ(gateway.requests(807).last().value("pjId"), kMeeting);
    EXPECT_EQ(gateway.requests(807).last().value("mCoId"), kCoId);
    ASSERT_TRUE(detail->project());
    EXPECT_EQ(detail->nameLabel()->text(), QStringLiteral("年度客户大会"));
    EXPECT_EQ(infoOf(detail)->project()->pjId, kMeeting);
    EXPECT_EQ(detail->currentTab(), ProjectDetailViewController::Progress) << "the first load picks progress";
    EXPECT_EQ(detail->rightButtons(), QStringList{"btnMsg"});

    // The files tab here is a stand-in that records the container's calls;
    // the tasks tab is not part of this build, so its add button stays away.
    auto *files = qobject_cast<UploadTab *>(detail->tab(ProjectDetailViewController::Files));
    ASSERT_TRUE(files);
    EXPECT_EQ(files->pjId, kMeeting) << "the id arrives before the load";
    EXPECT_EQ(files->delegate, detail);
    // The add button appears on the files tab alone; the message button stays on each of them.
    const struct {
        ProjectDetailViewController::Tab tab;
        QStringList buttons;
    } tabs[] = {{ProjectDetailViewController::Tasks, {"btnMsg"}},
                {ProjectDetailViewController::Files, {"btnAdd", "btnMsg"}},
                {ProjectDetailViewController::Members, {"btnMsg"}},
                {ProjectDetailViewController::Info, {"btnMsg"}}};
    for (const auto &c : tabs) {
        detail->selectTab(c.tab);
        EXPECT_EQ(detail->rightButtons(), c.buttons) << int(c.tab);
    }
    detail->selectTab(ProjectDetailViewController::Files);
    // The container's add button does no work itself: it is passed on to the tab on show, which
    // counts the call.
    detail->btnAddClick();
    EXPECT_EQ(files->uploads, 1);
    const auto business = detail->fessionForUploadFileController(nullptr);
    // The two service numbers differ: 823 is the request that files the upload with the project,
    // 825 the parameter of the upload itself.
    EXPECT_EQ(business->itype(), 823);
    EXPECT_EQ(detail->fileUploadParamForUploadFileController(nullptr)->itype(), 825);
    detail->selectTab(ProjectDetailViewController::Info);

    // A reload (after an edit, say) keeps the information tab and hands the
    // tabs the new record while the held one takes its values.
    const ProjectDataPtr held = detail->project();
    // Changes the project on the gateway alone. The screen knows nothing of it until it loads
    // again.
    projectsGateway->apply(QJsonObject{{"action", "change"}, {"btype", 813}, {"from", kMid}, {"pjId", kMeeting}});
    detail->update();
    waitForRequests(807, 2);
    EXPECT_EQ(detail->currentTab(), ProjectDetailViewController::Info);
    EXPECT_EQ(detail->project(), held);
    EXPECT_EQ(held->status, ProjectData::kCompleted);
    // The tab was handed the newly loaded record, so a reference taken from it before a reload is
    // out of date afterwards.
    EXPECT_NE(infoOf(detail)->project(), held);
    EXPECT_EQ(detail->timeLabel()->text(), QStringLiteral("已完成"));
}

TEST_F(ProjectDetailScreenTest, RefusalsShowTheirMessageAndMarkTheNoticesRead)
{
    // Made by another member and visible to its members only (vb 2), so the signed-in member is
    // refused.
    const QString secret = projectsGateway->apply(QJsonObject{{"action", "create"}, {"from", "10002"}, {"title", "秘密"}, {"vb", 2}})
                               .value("pjId")
                               .toString();
    // One id that doesn't exist and one project that does but is closed to this member: both end
    // on the error view, each with its own text.
    const struct {
        QString pjId;
        QString message;
    } cases[] = {{QStringLiteral("8999999999"), QStringLiteral("项目不存在或已被删除")},
                 {secret, QStringLiteral("该项目仅项目成员可见")}};
    int loads = 0;
    for (const auto &c : cases) {
        // Two categories, so that marking just one of them as read would leave a count of 1.
        notice(c.pjId, 7);
        notice(c.pjId, 8);
        // Proves the notices are unread beforehand; without it the 0 below could come from notices
        // that were not stored.
        ASSERT_EQ(unread(c.pjId), 2);
        ProjectDetailViewController *detail = openById(c.pjId, ++loads);
        ASSERT_TRUE(detail->errorView()) << c.pjId.toStdString();
        QStringList shown;
        // Searches the labels inside the error view, so the check doesn't depend on which of them
        // carries the text.
        for (const QLabel *label : detail->errorView()->findChildren<QLabel *>())
            shown << label->text();
        EXPECT_TRUE(shown.contains(c.message)) << shown.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(unread(c.pjId), 0) << c.pjId.toStdString();
        // Leaves the refused detail, so the next case opens on the same stack as this one.
        home->popViewController(false);
        ScreenTestHelpers::settle();
    }
}

TEST_F(ProjectDetailScreenTest, AnotherCompanysProjectAndAWordlessRefusal)
{
    // A refusal with a text brings up the error view and marks the notices read. One without a
    // text does neither, so the notice stays unread.
    const struct {
        int ret;
        QString message;
        bool marked;
    } cases[] = {{-625, QStringLiteral("你不在该项目所属的企业"), true}, {-604, QString(), false}};
    int loads = 0;
    for (const auto &c : cases) {
        // The answer is captured by value, because the gateway keeps the function after this step
        // of the loop. Each case replaces the answer of the one before.
        gateway.on(807, [c](const GatewayRequest &) { return QJsonObject{{"ret", c.ret}, {"msg", c.message}}; });
        notice(kDesign, 7);
        ProjectDetailViewController *detail = openById(kDesign, ++loads);
        EXPECT_EQ(bool(detail->errorView()), c.marked) << c.ret;
        // Compares two truths: in the second case the count must not be 0.
        EXPECT_EQ(unread(kDesign) == 0, c.marked) << c.ret;
        home->popViewController(false);
        ScreenTestHelpers::settle();
        // Empties the message table, so the next case starts with just the notice it stores.
        db()->deleteWithClass(QVRRecordClass::of<PelmoMsgReceivedModel>(), QVRDBWhere());
    }
}

TEST_F(ProjectDetailScreenTest, MessageButtonListsTheProjectNoticesAndMarksThemRead)
{
    notice(kMeeting, 7);
    notice(kMeeting, 8);
    // A notice of another project as a control: it must be neither listed nor marked read.
    notice(kOffice, 7);
    ProjectDetailViewController *detail = openById(kMeeting);
    detail->btnMsgClick();
    ScreenTestHelpers::settle();
    auto *list = qobject_cast<PelmoMessageViewController *>(home->topViewController());
    ASSERT_TRUE(list);
    // The list holds two notices, one of each category, and not the third, which belongs to the
    // other project.
    EXPECT_EQ(list->property("datas").toList().size(), 2);
    EXPECT_EQ(unread(kMeeting), 0);
    EXPECT_EQ(unread(kOffice), 1);
}

TEST_F(ProjectDetailScreenTest, InformationRowsFollowTheMemberRights)
{
    // Completing needs the project to be his own or in his charge; deleting needs it to be his own
    // or an administrator's role. The last two cases use the same project, so the role alone makes
    // the difference.
    const struct {
        QString pjId;
        int role;
        QStringList buttons;
    } cases[] = {{kMeeting, 1, {"completeRow", "deleteRow"}},  // his own
                 {kOffice, 1, {"completeRow"}},                // in his charge
                 {kMobile, 1, {}},                             // a member only
                 {kMobile, 3, {"deleteRow"}}};                 // an administrator
    int loads = 0;
    for (const auto &c : cases) {
        // Set before the detail opens, so the rows are worked out with this role from the start.
        contacts->role = c.role;
        ProjectDetailViewController *detail = openById(c.pjId, ++loads);
        ProjectDetailInfoViewController *info = infoOf(detail);
        EXPECT_EQ(section3(info), c.buttons) << c.pjId.toStdString() << " role " << c.role;
        home->popViewController(false);
        ScreenTestHelpers::settle();
    }
    // The last case left the administrator's role in place; the checks below need an ordinary
    // member.
    contacts->role = 1;

    // A member who may not edit: the title does nothing, the target opens read-only.
    ProjectDetailViewController *detail = openById(kMobile, ++loads);
    ProjectDetailInfoViewController *info = infoOf(detail);
    detail->selectTab(ProjectDetailViewController::Info);
    ScreenTestHelpers::settle();
    info->didSelectRow(info->tableView(), IndexPath{0, 0});
    // The tap on the title must push nothing, so the detail is still on top.
    EXPECT_EQ(home->topViewController(), detail);
    info->didSelectRow(info->tableView(), IndexPath{0, 1});
    ScreenTestHelpers::settle();
    auto *target = qobject_cast<ProjectDetailEditTargetViewController *>(home->topViewController());
    ASSERT_TRUE(target);
    EXPECT_TRUE(target->textView()->isReadOnly());
    EXPECT_EQ(target->textView()->text(), QStringLiteral("上线审批与考勤模块"));
    // With nothing to save, the read-only editor offers no button on the right.
    EXPECT_TRUE(target->navigationItem()->rightBarButtonItems().isEmpty());
    home->popViewController(false);
    ScreenTestHelpers::settle();

    // Without a company the company row replaces the linked client.
    info->project()->setCoId(QString());
    // The information tab reads its record when asked for the rows, so the change above shows
    // without a reload: three rows, the last being the company's.
    EXPECT_EQ(info->numberOfRowsInSection(info->tableView(), 2), 3);
    EXPECT_EQ(info->identifierAt(IndexPath{2, 2}), QStringLiteral("fifthRow"));
}

TEST_F(ProjectDetailScreenTest, FieldEditsAreSentStoredAndKeepTheTab)
{
    ProjectDetailViewController *detail = openById(kMeeting);
    ProjectDetailInfoViewController *info = infoOf(detail);
    detail->selectTab(ProjectDetailViewController::Info);
    // Puts the ordinary record in the store first, so the edit has a row whose end date can be
    // checked later.
    ASSERT_TRUE(info->project()->inserToStorage());

    info->didSelectRow(info->tableView(), IndexPath{1, 1});
    ScreenTestHelpers::settle();
    auto *picker = qobject_cast<SelectTimeViewController *>(home->topViewController());
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->navigationItem()->title(), QStringLiteral("结束时间"));
    EXPECT_TRUE(picker->currentTime().isEmpty()) << "the calendar opens on today";
    // Calls what the picker would call on finishing, with the time in milliseconds as text, then
    // leaves the picker by hand.
    picker->finishActionCallback()(QVariantMap{{"timestamp", "1798675200000"}});
    home->popViewController(false);
    waitForRequests(829, 1);
    // `edName` names the edited field, and the value travels under that same name, here `eDate`.
    const GatewayRequest edit = gateway.requests(829).last();
    EXPECT_EQ(edit.value("edName"), QStringLiteral("eDate"));
    EXPECT_EQ(edit.value("eDate"), QStringLiteral("1798675200000"));
    EXPECT_EQ(edit.value("pjId"), kMeeting);
    EXPECT_EQ(edit.value("mCoId"), kCoId);
    EXPECT_EQ(info->project()->eDate, QStringLiteral("1798675200000"));
    // `temp=0` picks the ordinary record; a side copy of the project could otherwise be the one
    // found.
    const auto stored = db()->searchSingle<ProjectData>(QVRDBWhere(QStringLiteral("pjId=? and temp=0"), {kMeeting}));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->eDate, QStringLiteral("1798675200000")) << "date edits reach the store";
    // The second load is started by the edit itself, not by the test.
    waitForRequests(807, 2);
    EXPECT_EQ(detail->currentTab(), ProjectDetailViewController::Info) << "the edit keeps the tab";
    // Taken after the reload; the wait is a little longer than the one-second delay, and the count
    // must rise by exactly one.
    const int updates = below->updates;
    QTest::qWait(1100);
    EXPECT_EQ(below->updates, updates + 1) << "the screen under the detail refreshes a second later";

    // The visibility goes as its number.
    info = infoOf(detail);
    info->didSelectRow(info->tableView(), IndexPath{2, 0});
    ScreenTestHelpers::settle();
    auto *visibility = qobject_cast<ProjectVisibilitySelectViewController *>(home->topViewController());
    ASSERT_TRUE(visibility);
    EXPECT_EQ(visibility->rowTexts(), (QStringList{"所有同事可见", "项目成员可见"}));
    // Row 0 stands for visibility 1: the request carries the option's number, not the row's index.
    ASSERT_TRUE(ScreenTestHelpers::tapRow(visibility->tableView(), IndexPath{0, 0}));
    waitForRequests(829, 2);
    EXPECT_EQ(gateway.requests(829).last().value("vb"), QStringLiteral("1"));
    EXPECT_EQ(info->project()->vb, 1);
    // The gateway's own record has changed too, so the edit was accepted and not just shown.
    EXPECT_EQ(projectsGateway->project(kMeeting).value("vb").toInt(), 1);
}

// The same project open twice in the stack (a notice opened it again): the
// end date set on the top one shows on the one below once it is back on top.
TEST_F(ProjectDetailScreenTest, AnEndDateSetOnOneDetailShowsOnTheOtherOpenOne)
{
    // A screen under each detail keeps the two from being neighbours in the stack, so the lower
    // one is not simply the screen under the one being edited.
    home->pushViewController(new CountingScreen(), false);
    ProjectDetailViewController *first = openById(kMeeting);
    // The remaining time is shown in days once the load is in; reading the label earlier could
    // catch it still empty.
    ASSERT_TRUE(waitFor([&] { return first->timeLabel()->text().contains(QStringLiteral("天")); }));
    const QString before = first->timeLabel()->text();
    home->pushViewController(new CountingScreen(), false);
    ProjectDetailViewController *second = openById(kMeeting, 2);
    ProjectDetailInfoViewController *info = infoOf(second);
    ASSERT_TRUE(ScreenTestHelpers::pressButton(second, QStringLiteral("btnDetail")));
    ASSERT_EQ(second->currentTab(), ProjectDetailViewController::Info);

    // 55 days are 4,752,000,000 milliseconds, more than 32 bits hold, hence the `LL` on the first
    // factor.
    const qint64 later = QDateTime::currentMSecsSinceEpoch() + 55LL * 24 * 3600 * 1000;
    // The text depends on the current date, so the expected one is built with the time formatter
    // instead of being written out.
    const QString shows = QVRTimeUtil::attributedTextToHtml(QVRTimeUtil::getTimeStrStyle3WithColor(later, false));
    // If both texts were equal, the checks below would pass without the label ever changing.
    ASSERT_NE(before, shows);
    ASSERT_TRUE(ScreenTestHelpers::tapRow(info->tableView(), IndexPath{1, 1}));
    auto *picker = qobject_cast<SelectTimeViewController *>(home->topViewController());
    ASSERT_TRUE(picker);
    picker->finishActionCallback()(QVariantMap{{"timestamp", QString::number(later)}});
    home->popViewController(false);
    waitForRequests(829, 1);
    EXPECT_TRUE(waitFor([&] { return second->timeLabel()->text() == shows; }));

    // Two steps back: from the second detail to the counting screen, and from there to the first
    // detail.
    for (int back = 0; back < 2; ++back) {
        // Goes by the bar's back button where there is one, and otherwise by the general way back.
        ASSERT_TRUE(ScreenTestHelpers::pressButton(home->navigationBar(), QStringLiteral("backBtn"))
                    || ScreenTestHelpers::pressBack(home));
        ScreenTestHelpers::settle();
    }
    ASSERT_EQ(home->topViewController(), first);
    // Waits, since the lower detail may take the new date only after it is on top again.
    EXPECT_TRUE(waitFor([&] { return first->timeLabel()->text() == shows; }))
        << first->timeLabel()->text().toStdString();
}

TEST_F(ProjectDetailScreenTest, MuteAndLinkedClientGoBackAfterARefusal)
{
    ProjectDetailViewController *detail = openById(kMeeting);
    ProjectDetailInfoViewController *info = infoOf(detail);
    detail->selectTab(ProjectDetailViewController::Info);
    ScreenTestHelpers::settle();
    ASSERT_TRUE(info->muteSwitch());
    // On means muted, and muted is stored as "2"; "1" is the value for off, as the end of this
    // test shows.
    info->muteSwitch()->setOn(true);  // as a tap: the switch reports the change
    waitForRequests(854, 1);
    EXPECT_EQ(gateway.requests(854).last().value("pjRemind"), QStringLiteral("2"));
    EXPECT_EQ(info->project()->pjRemind, QStringLiteral("2"));

    // This accepted link is the state the refused one has to return to, so it must come first.
    info->linkClient(QStringLiteral("9300002"), QStringLiteral("星河物流"));
    waitForRequests(855, 1);
    EXPECT_EQ(projectsGateway->project(kMeeting).value("customerName").toString(), QStringLiteral("星河物流"));
    info->linkClient(QStringLiteral("404"), QStringLiteral("不存在"));
    waitForRequests(855, 2);
    // The new client is put in before the answer arrives, so the old one is back only some time
    // after the request was counted.
    EXPECT_TRUE(waitFor([&] { return info->project()->customerId == QLatin1String("9300002"); })) << "a refused client goes back";
    // The name has to return together with the id, or the row would name one client and point to
    // another.
    EXPECT_EQ(info->project()->customerName, QStringLiteral("星河物流"));

    // Not a member of a project all colleagues see: the switch goes back.
    const QString open = projectsGateway->apply(QJsonObject{{"action", "create"}, {"from", "10002"}, {"title", "公开"}, {"vb", 1}})
                             .value("pjId")
                             .toString();
    home->popViewController(false);
    // One 807 load was made by the first detail, so this opening is the second.
    detail = openById(open, 2);
    info = infoOf(detail);
    detail->selectTab(ProjectDetailViewController::Info);
    ScreenTestHelpers::settle();
    info->muteSwitch()->setOn(true);
    waitForRequests(854, 2);
    EXPECT_TRUE(waitFor([&] { return info->project()->pjRemind == QLatin1String("1"); }));
    // The switch itself has to turn back along with the record, or it would show a mute the server
    // refused.
    EXPECT_FALSE(info->muteSwitch()->isOn());
}

TEST_F(ProjectDetailScreenTest, CompleteAndDeleteFromTheInformationTab)
{
    ProjectDetailViewController *detail = openById(kMeeting);
    ProjectDetailInfoViewController *info = infoOf(detail);
    info->completeAction();
    // Nothing is sent until the question is confirmed; the button is found by its text in the
    // window's alert.
    ASSERT_TRUE(ScreenTestHelpers::chooseAlertButton(QStringLiteral("确定"), window.get()));
    waitForRequests(813, 1);
    EXPECT_EQ(info->project()->status, ProjectData::kCompleted);
    // Completing makes the detail load again. Waiting for it here keeps that load from mixing with
    // the deletion below.
    waitForRequests(807, 2);

    notice(kMeeting, 8);
    const int updates = below->updates;
    // The tab is asked for again, because the reload has given it a new record.
    infoOf(detail)->deleteAction();
    ASSERT_TRUE(ScreenTestHelpers::chooseAlertButton(QStringLiteral("确定"), window.get()));
    waitForRequests(811, 1);
    ScreenTestHelpers::settle();
    // After a deletion the detail closes itself, and the screen beneath is refreshed once.
    EXPECT_EQ(home->topViewController(), below);
    EXPECT_EQ(below->updates, updates + 1);
    EXPECT_EQ(unread(kMeeting), 0);
}

// The name and goal editors' inputs take the chosen size (15 at the
// standard one).
TEST_F(ProjectDetailScreenTest, TheEditorsInputsTakeTheChosenSize)
{
    for (const FontSizeCase &c : kFontSizes) {
        // Adds the size's name to the messages of checks that fail inside this pass.
        SCOPED_TRACE(c.name);
        // In force before the editors are made, so their inputs are built with this size; it lasts
        // to the end of the pass.
        ChosenFontSize chosen(c.size);
        auto *title = push<ProjectDetailEditTitleViewController>(ProjectDetailEditTitleViewController::kIdentifier);
        EXPECT_EQ(title->textField()->font().pixelSize(), ChosenFontScale::rounded(15));
        auto *target = push<ProjectDetailEditTargetViewController>(ProjectDetailEditTargetViewController::kIdentifier);
        EXPECT_EQ(target->textView()->font().pixelSize(), ChosenFontScale::rounded(15));
        // Two editors were pushed, so the stack is emptied down to its root before the next size.
        home->popToRootViewController(false);
        ScreenTestHelpers::settle();
    }
}

TEST_F(ProjectDetailScreenTest, TargetEditorAndVisibilityPicker)
{
    // A marker that no editor would send: with an empty start, a callback that never ran would
    // look just like an empty target.
    QString sent = QStringLiteral("unset");
    auto *target = push<ProjectDetailEditTargetViewController>(ProjectDetailEditTargetViewController::kIdentifier,
                                                               [&](ProjectDetailEditTargetViewController *s) {
                                                                   s->setProperty("target", QString());
                                                                   s->setFinishActionCallback([&](const QVariant &v) { sent = v.toString(); });
                                                               });
    EXPECT_FALSE(target->textView()->isReadOnly());
    target->finishAction();
    EXPECT_EQ(sent, QString()) << "an empty target is handed on";
    ScreenTestHelpers::settle();

    // Without a company the first option is missing, so a visibility of 1 has no row to tick. A
    // value of 5 matches neither row, and nothing is ticked there either.
    const struct {
        QString coId;
        QVariant vb;
        QStringList rows;
        QString checked;
    } cases[] = {{kCoId, 2, {"所有同事可见", "项目成员可见"}, "项目成员可见"},
                 {QString(), 1, {"项目成员可见"}, QString()},
                 {kCoId, 5, {"所有同事可见", "项目成员可见"}, QString()}};
    for (const auto &c : cases) {
        QVariant chosen;
        auto *picker = push<ProjectVisibilitySelectViewController>(ProjectVisibilitySelectViewController::kIdentifier,
                                                                   [&](ProjectVisibilitySelectViewController *s) {
                                                                       s->setProperty("vb", c.vb);
                                                                       s->setFinishActionCallback([&](const QVariant &v) { chosen = v; });
                                                                   });
        // The company is set once the picker is already showing, so the table has to be told to
        // build its rows again.
        UIViewControllerPelmo::setCoId(picker, c.coId);
        picker->tableView()->reloadData();
        ScreenTestHelpers::settle();
        EXPECT_EQ(ScreenTestHelpers::tableRowTexts(picker->tableView()), c.rows);
        QString checked;
        for (int row = 0; row < c.rows.size(); ++row)
            if (picker->tableView()->cellForRow(IndexPath{0, row})->accessoryType() == TableViewCell::AccessoryType::Checkmark)
                checked = c.rows.at(row);
        EXPECT_EQ(checked, c.checked);
        // The last row is the members' option in each case. With a single row its index is 0 and
        // still gives 2, so the value comes from the option and not from its position.
        ASSERT_TRUE(ScreenTestHelpers::tapRow(picker->tableView(), IndexPath{0, int(c.rows.size()) - 1}));
        EXPECT_EQ(chosen.toLongLong(), 2);
        ScreenTestHelpers::settle();
        // Choosing a row is enough: the picker leaves the stack by itself.
        EXPECT_NE(home->topViewController(), picker);
    }
}

#include "ProjectDetailScreenTest.moc"
