// The chosen text size over every screen the program registers: after a
// password login against the seeded world each screen is opened, with the
// input its openers give it (a discussion, a notice, …), at the standard
// size, then at 超大 and 特大 in a window 375 wide, and at 特大 in windows
// 320 and 414 wide, and every label, button and text view it shows is
// read. A text drawn below its standard size times the chosen factor, cut
// without its ellipsis, a key whose title showed whole at the standard size
// and shows shortened (to "…") at the chosen one, two texts drawn over
// each other, or a text that the window, a bar or the edge of its list
// hides wherever the list scrolls, is a finding; the test lists the
// findings and fails while there is any.
// ZO_FONT_CENSUS_ONLY=<identifier,...> narrows the run to some screens
// while mending them; ZO_FONT_CENSUS_DEBUG lists what each screen shows
// and the inputs it takes by name.

#include "../E2eLaunch.h"
#include "../../ChosenFontSizeFixture.h"
#include "FontCensus.h"

#include "Core/App/PelmoAppDelegate.h"
#include "Core/App/PelmoWindow.h"
#include "Core/Hub/PelmoMainModule.h"
#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Core/MainTab/MainViewController.h"
#include "Core/Model/Project/ProjectData.h"
#include "Database/datastorage/db/QVRDBHelper.h"
#include "Profession/CostProject/Model/CostConsultProjectData.h"
#include "Profession/Project/Lists/ProjectListViewController.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Profession/Discuss/Model/DiscussData.h"
#include "Profession/Discuss/Screens/DiscussScreenSupport.h"
#include "Profession/Notice/Model/NoticeData.h"
#include "Profession/Task/Model/TaskData.h"

#include "FakeGateway.h"
#include "GatewayAccount.h"
#include "GatewayApprovals.h"
#include "GatewayAttendRules.h"
#include "GatewayAttendance.h"
#include "GatewayAttendanceAdmin.h"
#include "GatewayChat.h"
#include "GatewayContacts.h"
#include "GatewayCostProject.h"
#include "GatewayCrm.h"
#include "GatewayCrmPeriphery.h"
#include "GatewayCrmVisits.h"
#include "GatewayDiscussion.h"
#include "GatewayDiscussionInfo.h"
#include "GatewayFileSystem.h"
#include "GatewayMessages.h"
#include "GatewayNotice.h"
#include "GatewayOutbox.h"
#include "GatewayProjects.h"
#include "GatewayTasks.h"
#include "GatewayWorkBench.h"
#include "TestSupport.h"

#include "ui/ActionSheet.h"
#include "ui/AlertView.h"
#include "ui/NavigationController.h"
#include "ui/ScreenRegistry.h"
#include "ui/ScreenTestHelpers.h"
#include "ui/TabBar.h"

#include <QMetaProperty>
#include <QScrollArea>
#include <QSet>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Left out by name (a part of "<size> <width> <screen>: <path>"), each
// where a Part fixes the text's size in pixels, or with the reason it is
// left.
struct Exclusion {
    const char *pathPart;
    const char *reason;
};
const Exclusion kExclusions[] = {
    {"NavigationBar", "the navigation bar's title (bold 19) and bar buttons (15) are fixed sizes"},
    {"BadgeView", "a badge is a 22 × 22 picture with its count in bold 12"},
    {"TabBar", "the tab titles follow 11 × size / 16 in the tab bar's own font, checked by the main tab's tests"},
    {"QVRShowFileCell/QLabel", "an attachment grid's file count is a badge: a 20 × 18 mark with its count in 11"},
};

// Keys whose title is a name that may give way, with its ellipsis, to the
// other texts of its row.
const Exclusion kNamesThatGiveWay[] = {
    {"Button#companyBut", "a visit record's client name gives way to the record's status"},
};

bool givesWay(const QString &path)
{
    for (const Exclusion &e : kNamesThatGiveWay)
        if (path.contains(QString::fromLatin1(e.pathPart)))
            return true;
    return false;
}

QString excluded(const QString &path)
{
    for (const Exclusion &e : kExclusions)
        if (path.contains(QString::fromLatin1(e.pathPart)))
            return QString::fromUtf8(e.reason);
    return QString();
}

// Screens that only stand for the program's frame, not a page of texts.
bool skipped(const QString &identifier)
{
    return identifier == QStringLiteral("MainViewController") || identifier.contains(QStringLiteral("Launch"));
}

class FontCensusTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(run.startGateway());
        GatewayMessages &messages = run.install<GatewayMessages>();
        run.install<GatewayContacts>();
        run.install<GatewayChat>(messages);
        run.install<GatewayWorkBench>();
        GatewayCrm &crm = run.install<GatewayCrm>();
        m_crm = &crm;
        run.install<GatewayCrmVisits>(crm, messages);
        run.install<GatewayCrmPeriphery>(crm, run.install<GatewayOutbox>());
        run.add<GatewayTasks>(messages).install(GatewayTasks::Reminders::Seeded);
        run.install<GatewayProjects>(messages);
        run.install<GatewayCostProject>(messages);
        run.install<GatewayApprovals>(messages);
        GatewayAttendance &attendance = run.install<GatewayAttendance>();
        GatewayAttendanceAdmin &admin = run.install<GatewayAttendanceAdmin>(attendance);
        run.install<GatewayAttendRules>(attendance, admin);
        run.install<GatewayFileSystem>();
        GatewayDiscussion &discussions = run.install<GatewayDiscussion>(messages);
        run.install<GatewayDiscussionInfo>(discussions);
        run.install<GatewayNotice>(messages);
        E2eLaunch::useSeededPosition();
        ASSERT_TRUE(run.logIn(QStringLiteral("zhangwei"), QStringLiteral("zhang123")));
        E2eLaunch::waitForQuiet(run.gateway);
        main = qobject_cast<MainViewController *>(run.window()->rootViewController());
        ASSERT_NE(main, nullptr);
        fetchInputRecords();
    }

    void TearDown() override { E2eLaunch::waitForQuiet(run.gateway); }

    // Opens the screen over the first tab with its input, reads it and
    // takes it away: its texts, and in `placed` (when asked for) where they
    // are drawn over each other or hidden.
    // `shown` is handed the screen once it is read.
    QList<FontCensus::Text> census(const QString &identifier, QStringList *placed = nullptr,
                                   const std::function<void(ViewController *)> &shown = nullptr)
    {
        NavigationController *nav = main->navPelmo();
        ViewController *made = ScreenRegistry::shared().instantiateViewControllerWithIdentifier(identifier);
        if (!made)
            return {};
        QPointer<ViewController> screen(made);
        giveInput(identifier, made);
        if (qobject_cast<NavigationController *>(made))
            main->presentViewController(made, false);
        else
            nav->pushViewController(made, false);
        QTest::qWait(120);
        ScreenTestHelpers::settle();
        QList<FontCensus::Text> texts;
        if (screen) {
            texts = FontCensus::read(screen);
            if (placed)
                *placed = FontCensus::placementOf(texts, run.window());
            if (shown)
                shown(screen);
            if (qEnvironmentVariableIsSet("ZO_FONT_CENSUS_DEBUG"))
                qInfo("census %s: %d texts, inputs %s", qPrintable(identifier), int(texts.size()),
                      qPrintable(inputsOf(screen)));
        }
        // Whatever the screen opened over itself goes with it.
        for (QWidget *top : run.window()->findChildren<QWidget *>())
            if (qobject_cast<AlertView *>(top) || qobject_cast<ActionSheet *>(top))
                top->deleteLater();
        if (main->presentedViewController())
            main->dismissViewController(false);  // with every layer above it
        nav->popToRootViewController(false);
        main->setSelectedIndex(0);
        ScreenTestHelpers::settle();
        return texts;
    }

    // The values a screen takes by name, as its openers set them.
    static QString inputsOf(const QObject *screen)
    {
        QStringList names;
        const QMetaObject *meta = screen->metaObject();
        for (int i = ViewController::staticMetaObject.propertyCount(); i < meta->propertyCount(); ++i) {
            const QMetaProperty p = meta->property(i);
            if (p.isWritable())
                names.append(QString::fromLatin1(p.name()) + QLatin1Char('=') + p.read(screen).toString().left(12));
        }
        return names.join(QLatin1Char(' '));
    }

    // What the screen's openers hand it, by name, from the seeded world
    // and what the client keeps of it: a screen that shows one discussion,
    // notice, colleague, client or project opens on one. Screens whose
    // input is not here open as they do without it.
    void giveInput(const QString &identifier, ViewController *screen)
    {
        const QString discussion = QStringLiteral("30001");  // 周例会
        const QString colleague = QStringLiteral("10003");   // 王强
        QVRDBHelper *db = PelmoMainModule::mainModule()->dbModule();
        const QString me = PelmoMainModuleProtocol::currentMid();
        static const QSet<QString> byDId = {
            QStringLiteral("DiscussFilesViewController"), QStringLiteral("DiscussLabelViewController"),
            QStringLiteral("DiscussReadListViewController"), QStringLiteral("DiscussSearchViewController"),
            QStringLiteral("DiscussEditViewController")};
        static const QSet<QString> byDiscussion = {QStringLiteral("DiscussCodeViewController"),
                                                   QStringLiteral("DiscussMembersViewController"),
                                                   QStringLiteral("DiscussProgressSearchViewController")};
        static const QHash<QString, const char *> byColleague = {
            {QStringLiteral("TalkViewController"), "mid"},
            {QStringLiteral("TalkSearchViewController"), "friendMid"},
            {QStringLiteral("TalkBackgroundViewController"), "friendMid"},
            {QStringLiteral("TalkBackgroundModeViewController"), "friendMid"},
            {QStringLiteral("WorkCycleAlbumViewController"), "mid"},
            {QStringLiteral("TrailDetailViewController"), "mid"},
            {QStringLiteral("SignInSomeOneHistoryViewController"), "mid"}};
        static const QSet<QString> byNotice = {QStringLiteral("NoticeReadedStatisticsViewController"),
                                               QStringLiteral("NoticeReadedMansViewController"),
                                               QStringLiteral("NoticeUnreadedMansViewController")};
        static const QSet<QString> byTask = {
            QStringLiteral("TaskDetailViewController"), QStringLiteral("SonTaskViewController"),
            QStringLiteral("TaskMembersListViewController"), QStringLiteral("TaskTimeListViewController"),
            QStringLiteral("TaskPersonnelListViewController"), QStringLiteral("TaskMoreListViewController")};
        static const QSet<QString> byClient = {QStringLiteral("CRMHistoryAmendLogViewController"),
                                               QStringLiteral("CRMFileViewController")};
        if (byDId.contains(identifier)) {
            screen->setProperty("dId", discussion);
        } else if (byDiscussion.contains(identifier)) {
            if (auto record = db->searchSingle<DiscussData>(QVRDBWhere(QStringLiteral("userMid=? and dId=?"), {me, discussion})))
                screen->setProperty("discuss", DiscussScreenSupport::wrap(record));
        } else if (byColleague.contains(identifier)) {
            screen->setProperty(byColleague.value(identifier), colleague);
        } else if (identifier == QStringLiteral("NoticeDetailViewController")) {
            if (auto notice = db->searchSingle<NoticeData>(QVRDBWhere(), QStringLiteral("id+0 desc")))
                screen->setProperty("id", QVariant::fromValue(notice->id));
        } else if (byNotice.contains(identifier)) {
            if (auto notice = db->searchSingle<NoticeData>(QVRDBWhere(), QStringLiteral("id+0 desc")))
                screen->setProperty("noId", QString::number(notice->id));
        } else if (byTask.contains(identifier)) {
            if (auto task = db->searchSingle<TaskData>(QVRDBWhere(QStringLiteral("userMid=? and temp=0"), {me}),
                                                       QStringLiteral("tkId+0")))
                screen->setProperty("task", QVariant::fromValue(QVRJsonModelPtr(task)));
        } else if (byClient.contains(identifier)) {
            for (const QJsonObject &client : m_crm->clients()) {
                const QString id = client.value(QStringLiteral("customerId")).toVariant().toString();
                if (m_crm->maySee(me, id)) {
                    screen->setProperty("customerId", id);
                    break;
                }
            }
        } else if (identifier == QStringLiteral("ProjectDetailViewController")) {
            if (auto project = db->searchSingle<ProjectData>(QVRDBWhere(QStringLiteral("userMid=?"), {me}), QStringLiteral("pjId+0")))
                screen->setProperty("pjId", project->pjId);
        } else if (identifier == QStringLiteral("CostConsultProjectDetailViewController")) {
            // As its list opens it: on the row's record, in its company.
            if (m_costProject) {
                screen->setProperty("project", QVariant::fromValue(QVRJsonModelPtr(m_costProject)));
                UIViewControllerPelmo::setCoId(screen, m_costCoId);
            }
        }
    }

    // The records the inputs are taken from, as their lists keep them.
    void fetchInputRecords()
    {
        for (const char *list : {"NoticeViewController", "DiscussEditViewController", "CRMMyLientListcViewController",
                                 "ProjectListViewController", "TaskListViewController"})
            census(QString::fromLatin1(list));
        // Cost projects are kept by their list only.
        census(QStringLiteral("CostConsultProjectsViewController"), nullptr, [this](ViewController *list) {
            if (auto *projects = qobject_cast<ProjectListViewController *>(list)) {
                waitUntil([projects] { return !projects->datas().isEmpty(); });
                m_costProject = projects->datas().value(0);
                m_costCoId = UIViewControllerPelmo::coId(projects);
            }
        });
        EXPECT_TRUE(m_costProject);
    }

    E2eLaunch::Run run;
    MainViewController *main = nullptr;
    GatewayCrm *m_crm = nullptr;
    ProjectDataPtr m_costProject;
    QString m_costCoId;
};

// The text sizes and window widths the screens are read at after the
// standard size at 375: both large sizes at 375, and the largest at the
// narrowest and the widest phone (超大 lies between the standard size and
// 特大, and its texts are cut or pushed into each other at those widths
// only where 特大's are too).
struct Pass {
    FontSizeCase size;
    int width;
};
constexpr int kWidth = 375;
const Pass kPasses[] = {
    {kLargeFontSizes[0], kWidth}, {kLargeFontSizes[1], kWidth}, {kLargeFontSizes[1], 320}, {kLargeFontSizes[1], 414}};

TEST_F(FontCensusTest, EveryScreenShowsItsTextsAtTheChosenSizeWholeAndApart)
{
    QStringList identifiers = ScreenRegistry::shared().identifiers();
    const QString only = qEnvironmentVariable("ZO_FONT_CENSUS_ONLY");
    if (!only.isEmpty())
        identifiers = only.split(QLatin1Char(','), Qt::SkipEmptyParts);
    identifiers.removeIf(skipped);
    QWidget *window = run.window();
    const int height = window->height();
    ChosenFontSize chosen(16);
    QHash<QString, QHash<QString, int>> standard;
    QHash<QString, QSet<QString>> wholeKeys;  // keys whose title shows whole at the standard size
    for (const QString &identifier : std::as_const(identifiers)) {
        const auto texts = census(identifier);
        for (const FontCensus::Text &t : texts) {
            standard[identifier].insert(t.path, t.pixels);
            if (t.key && !t.shortened)
                wholeKeys[identifier].insert(t.path);
        }
    }
    QStringList findings;
    int read = 0;
    for (const Pass &pass : kPasses) {
        chosen.set(pass.size.size);
        window->resize(pass.width, height);
        ScreenTestHelpers::settle();
        const double factor = pass.size.size / 16.0;
        for (const QString &identifier : std::as_const(identifiers)) {
            const QHash<QString, int> before = standard.value(identifier);
            const QString at = QStringLiteral("%1 %2 %3").arg(QString::fromUtf8(pass.size.name)).arg(pass.width).arg(identifier);
            QStringList placed;
            const QList<FontCensus::Text> texts = census(identifier, &placed);
            for (const FontCensus::Text &t : std::as_const(texts)) {
                ++read;
                const QString where = at + QStringLiteral(": ") + t.path;
                if (!excluded(where).isEmpty())
                    continue;
                if (before.contains(t.path) && t.pixels < before.value(t.path) * factor - 1.0)
                    findings.append(where + QStringLiteral(" drawn at %1, standard %2").arg(t.pixels).arg(before.value(t.path)));
                if (!t.cut.isEmpty())
                    findings.append(where + QStringLiteral(" cut: ") + t.cut);
                if (t.key && t.shortened && wholeKeys.value(identifier).contains(t.path) && !givesWay(t.path))
                    findings.append(where + QStringLiteral(" key shortened, whole at the standard size"));
            }
            for (const QString &p : placed)
                if (excluded(at + QStringLiteral(": ") + p).isEmpty())
                    findings.append(at + QStringLiteral(": ") + p);
        }
    }
    window->resize(kWidth, height);
    EXPECT_GT(read, 0);
    findings.removeDuplicates();
    EXPECT_TRUE(findings.isEmpty()) << findings.size() << " findings:\n" << qPrintable(findings.join(QLatin1Char('\n')));
}

}  // namespace

namespace {

// The placement check on a page of known texts: texts drawn over each
// other and a text under the tab bar are found; a text below a list's
// viewport, which the list scrolls to, and texts side by side are not.
TEST(FontCensusPlacement, FindsTextsOverEachOtherAndHiddenForGoodOnly)
{
    QWidget window;
    window.resize(375, 667);
    const auto label = [](const QString &text, QWidget *parent, const QRect &box) {
        auto *l = new Label(parent);
        l->setText(text);
        l->setGeometry(box);
        return l;
    };
    label(QStringLiteral("左边"), &window, QRect(10, 10, 100, 30));
    label(QStringLiteral("右边"), &window, QRect(120, 10, 100, 30));
    label(QStringLiteral("上面的字"), &window, QRect(10, 60, 200, 30));
    label(QStringLiteral("压在上面"), &window, QRect(20, 70, 200, 30));
    label(QStringLiteral("栏下的字"), &window, QRect(10, 630, 200, 30));
    auto *bar = new TabBar(&window);
    bar->setGeometry(0, 667 - TabBar::kHeight, 375, TabBar::kHeight);
    auto *list = new QScrollArea(&window);
    list->setGeometry(0, 120, 375, 300);
    auto *content = new QWidget;
    content->resize(375, 1000);
    // Half below the viewport, shown once the list scrolls.
    label(QStringLiteral("列表下面"), content, QRect(10, 285, 200, 30));
    list->setWidget(content);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    const QList<FontCensus::Text> texts = FontCensus::read(&window);
    ASSERT_EQ(texts.size(), 6);
    const QString found = FontCensus::placementOf(texts, &window).join(QLatin1Char('\n'));
    EXPECT_TRUE(found.contains(QStringLiteral("\"上面的字\" drawn over")) || found.contains(QStringLiteral("\"压在上面\" drawn over")))
        << qPrintable(found);
    EXPECT_TRUE(found.contains(QStringLiteral("\"栏下的字\" hidden"))) << qPrintable(found);
    EXPECT_FALSE(found.contains(QStringLiteral("列表下面"))) << qPrintable(found);
    EXPECT_FALSE(found.contains(QStringLiteral("左边"))) << qPrintable(found);
    EXPECT_EQ(FontCensus::placementOf(texts, &window).size(), 2) << qPrintable(found);
}

}  // namespace

namespace {

// A text that lays out and paints itself with faces as pictures is measured
// by its own layout: whole in a bubble of its one line, cut in a lower one,
// never by the letters of its face codes.
TEST(FontCensusPlacement, ATextWithFacesIsMeasuredAsItIsDrawn)
{
    QWidget window;
    window.resize(375, 667);
    const QString text = QStringLiteral("周报的图表我补好了[微笑][强]");
    // The label takes the height its layout needs; a bubble around it may
    // be lower.
    const auto faces = [&](int y, bool lowBubble) {
        auto *bubble = new QWidget(&window);
        auto *label = new QVRCoreLabel(bubble);
        label->setTextFont(UIStyle::font(22));
        label->setNumberOfLines(0);  // as a chat bubble's text
        label->setPreferredMaxLayoutWidth(300);
        label->setText(text);
        const QSize fits = label->sizeThatFits();
        label->move(0, 0);
        bubble->setGeometry(10, y, fits.width(), lowBubble ? fits.height() / 2 : fits.height());
        return label;
    };
    QVRCoreLabel *whole = faces(10, false);
    faces(200, true);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(whole->isAttributed());
    // The codes' letters would not stand on one line of that width.
    ASSERT_GT(UIStyle::textWidth(whole->font(), text), whole->width());

    const QList<FontCensus::Text> texts = FontCensus::read(&window);
    ASSERT_EQ(texts.size(), 2);
    for (const FontCensus::Text &t : texts) {
        SCOPED_TRACE(qPrintable(t.path));
        EXPECT_EQ(t.cut.isEmpty(), t.widget == whole) << qPrintable(t.cut);
    }
}

}  // namespace
