// The chosen text size over every screen the program registers: after a
// password login against the seeded world each screen is opened at the
// standard size, then at 超大 and 特大, and every label and button it shows
// is read. A text drawn below its standard size times the chosen factor,
// cut without its ellipsis, or a key whose title showed whole at the
// standard size and shows shortened (to "…") at the chosen one, is a
// finding; the test lists the findings and fails while there is any.
// ZO_FONT_CENSUS_ONLY=<identifier,...> narrows the run to some screens
// while mending them.

#include "../E2eLaunch.h"
#include "../../ChosenFontSizeFixture.h"
#include "FontCensus.h"

#include "Core/App/PelmoAppDelegate.h"
#include "Core/App/PelmoWindow.h"
#include "Core/MainTab/MainViewController.h"

#include "FakeGateway.h"
#include "GatewayAccount.h"
#include "GatewayApprovals.h"
#include "GatewayAttendance.h"
#include "GatewayChat.h"
#include "GatewayContacts.h"
#include "GatewayCrm.h"
#include "GatewayCrmVisits.h"
#include "GatewayFileSystem.h"
#include "GatewayMessages.h"
#include "GatewayProjects.h"
#include "GatewayTasks.h"
#include "GatewayWorkBench.h"
#include "TestSupport.h"

#include "ui/ActionSheet.h"
#include "ui/AlertView.h"
#include "ui/NavigationController.h"
#include "ui/ScreenRegistry.h"
#include "ui/ScreenTestHelpers.h"

#include <QSet>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Left out by name, each where a Part fixes the text's size in pixels.
struct Exclusion {
    const char *pathPart;
    const char *reason;
};
const Exclusion kExclusions[] = {
    {"NavigationBar", "the navigation bar's title (bold 19) and bar buttons (15) are fixed sizes"},
    {"BadgeView", "a badge is a 22 × 22 picture with its count in bold 12"},
    {"TabBar", "the tab titles follow 11 × size / 16 in the tab bar's own font, checked by the main tab's tests"},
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
        run.install<GatewayCrmVisits>(crm, messages);
        run.add<GatewayTasks>(messages).install(GatewayTasks::Reminders::Seeded);
        run.install<GatewayProjects>(messages);
        run.install<GatewayApprovals>(messages);
        run.install<GatewayAttendance>();
        run.install<GatewayFileSystem>();
        E2eLaunch::useSeededPosition();
        ASSERT_TRUE(run.logIn(QStringLiteral("zhangwei"), QStringLiteral("zhang123")));
        E2eLaunch::waitForQuiet(run.gateway);
        main = qobject_cast<MainViewController *>(run.window()->rootViewController());
        ASSERT_NE(main, nullptr);
    }

    void TearDown() override { E2eLaunch::waitForQuiet(run.gateway); }

    // Opens the screen over the first tab, reads it and takes it away.
    QList<FontCensus::Text> census(const QString &identifier)
    {
        NavigationController *nav = main->navPelmo();
        ViewController *made = ScreenRegistry::shared().instantiateViewControllerWithIdentifier(identifier);
        if (!made)
            return {};
        QPointer<ViewController> screen(made);
        if (qobject_cast<NavigationController *>(made))
            main->presentViewController(made, false);
        else
            nav->pushViewController(made, false);
        QTest::qWait(120);
        ScreenTestHelpers::settle();
        QList<FontCensus::Text> texts;
        if (screen)
            texts = FontCensus::read(screen);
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

    E2eLaunch::Run run;
    MainViewController *main = nullptr;
};

TEST_F(FontCensusTest, EveryScreenShowsItsTextsAtTheChosenSizeAndWhole)
{
    QStringList identifiers = ScreenRegistry::shared().identifiers();
    const QString only = qEnvironmentVariable("ZO_FONT_CENSUS_ONLY");
    if (!only.isEmpty())
        identifiers = only.split(QLatin1Char(','), Qt::SkipEmptyParts);
    ChosenFontSize chosen(16);
    QHash<QString, QHash<QString, int>> standard;
    QHash<QString, QSet<QString>> wholeKeys;  // keys whose title shows whole at the standard size
    for (const QString &identifier : std::as_const(identifiers)) {
        if (skipped(identifier))
            continue;
        const auto texts = census(identifier);
        if (qEnvironmentVariableIsSet("ZO_FONT_CENSUS_DEBUG"))
            qInfo("census %s: %d texts", qPrintable(identifier), int(texts.size()));
        for (const FontCensus::Text &t : texts) {
            standard[identifier].insert(t.path, t.pixels);
            if (t.key && !t.shortened)
                wholeKeys[identifier].insert(t.path);
        }
    }
    QStringList findings;
    int read = 0;
    for (const FontSizeCase &c : kLargeFontSizes) {
        chosen.set(c.size);
        const double factor = c.size / 16.0;
        for (const QString &identifier : std::as_const(identifiers)) {
            if (skipped(identifier))
                continue;
            const QHash<QString, int> before = standard.value(identifier);
            for (const FontCensus::Text &t : census(identifier)) {
                ++read;
                if (!excluded(t.path).isEmpty())
                    continue;
                const QString where = QStringLiteral("%1 %2: %3").arg(QString::fromUtf8(c.name), identifier, t.path);
                QStringList &list = findings;
                if (before.contains(t.path) && t.pixels < before.value(t.path) * factor - 1.0)
                    list.append(where + QStringLiteral(" drawn at %1, standard %2").arg(t.pixels).arg(before.value(t.path)));
                if (!t.cut.isEmpty())
                    list.append(where + QStringLiteral(" cut: ") + t.cut);
                if (t.key && t.shortened && wholeKeys.value(identifier).contains(t.path) && !givesWay(t.path))
                    list.append(where + QStringLiteral(" key shortened, whole at the standard size"));
            }
        }
    }
    EXPECT_GT(read, 0);
    findings.removeDuplicates();
    EXPECT_TRUE(findings.isEmpty()) << findings.size() << " findings:\n" << qPrintable(findings.join(QLatin1Char('\n')));
}

}  // namespace
