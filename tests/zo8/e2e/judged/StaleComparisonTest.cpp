// The stale-screen comparison on a small card screen: what it names stale,
// and the screens it leaves alone because the fresh copy cannot show the
// same (another tab chosen by hand, edits kept until the screen is left, a
// change whose coalesced refresh has not run yet).

#include "ScreenJudge.h"

#include "Profession/Message/PelmoNotificaitonModule.h"
#include "foundation/NotificationCenter.h"

#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/ScreenRegistry.h"
#include "ui/ScreenTestHelpers.h"
#include "ui/ViewController.h"

#include <QPointer>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// What the server holds now: a fresh card reads it when it loads.
QString g_serverName;
const QString kCard = QStringLiteral("StaleComparisonCard");
const QString kCardRefresh = QStringLiteral("StaleComparisonCardRefresh");

// A detail with two tabs: a header both share, and one page each.
// It reads the server's name again at its refresh notification.
class Card : public ViewController {
public:
    QStackedWidget *pages = nullptr;

    ~Card() override { NotificationCenter::defaultCenter().removeObserver(m_refresh); }

    void viewDidLoad() override
    {
        navigationItem()->setTitle(QStringLiteral("项目详情"));
        auto *layout = new QVBoxLayout(this);
        m_name = new Label(g_serverName, this);
        layout->addWidget(m_name);
        for (const QString &text : {QStringLiteral("负责人 张伟"), QStringLiteral("任务"), QStringLiteral("成员")})
            layout->addWidget(new Label(text, this));
        pages = new QStackedWidget(this);
        pages->addWidget(new Label(QStringLiteral("任务一 进行中")));
        pages->addWidget(new Label(QStringLiteral("李娜 管理员")));
        layout->addWidget(pages);
        QPointer<Label> name(m_name);
        m_refresh = NotificationCenter::defaultCenter().addObserver(kCardRefresh, [name](const Notification &) {
            if (name)
                name->setText(g_serverName);
        });
    }

private:
    Label *m_name = nullptr;
    NotificationCenter::Token m_refresh{};
};

}  // namespace

TEST(StaleComparison, NamesAScreenLeftBehindItsObjectAndLeavesAloneOneAFreshCopyCannotMatch)
{
    ScreenRegistry::shared().registerScreen<Card>(kCard);
    struct Row {
        const char *name;
        bool renamed;       // the server's name changed after the card opened
        int page;           // the tab chosen by hand
        bool unsaved;       // edits the card keeps until it is left
        bool told;          // the rename's refresh asked of the coalescer
        StaleComparison::Outcome expected;
    };
    const Row rows[] = {
        {"unchanged", false, 0, false, false, StaleComparison::Same},
        {"renamed on the server", true, 0, false, false, StaleComparison::Stale},
        {"renamed, its coalesced refresh pending", true, 0, false, true, StaleComparison::Same},
        {"another tab chosen", false, 1, false, false, StaleComparison::Skipped},
        {"a name typed, not saved yet", true, 0, true, false, StaleComparison::Skipped},
    };
    PelmoNotificaitonModule coalescer;
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        g_serverName = QStringLiteral("项目甲");
        auto *shown = static_cast<Card *>(ScreenRegistry::shared().instantiateViewControllerWithIdentifier(kCard));
        NavigationController host(shown);
        host.setAttribute(Qt::WA_DontShowOnScreen);
        host.resize(375, 667);
        host.show();
        ScreenTestHelpers::settle();
        shown->pages->setCurrentIndex(row.page);
        if (row.unsaved)
            shown->setProperty("unsavedInput", true);
        if (row.renamed)
            g_serverName = QStringLiteral("项目乙");
        if (row.told)
            coalescer.willPostNotification(kCardRefresh, 1);
        QString finding;
        EXPECT_EQ(ScreenJudge::compareWithFresh(shown, kCard, host.size(), &finding), row.expected) << finding.toStdString();
        if (row.expected == StaleComparison::Stale) {
            EXPECT_NE(finding.indexOf(QStringLiteral("\u00ab项目甲\u00bb where the same screen opened afresh shows \u00ab项目乙\u00bb")), -1)
                << finding.toStdString();
        }
    }
    ScreenRegistry::shared().unregisterScreen(kCard);
}
