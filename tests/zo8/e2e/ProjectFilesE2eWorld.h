#pragma once

// What the whole-program tests of project files start with: the seeded
// gateway with projects and cost projects, an upload of lina's that she may
// attach to either, and zhangwei logged in on the 工作 tab.

#include "E2eLaunch.h"

#include "Core/App/PelmoWindow.h"
#include "Core/MainTab/MainViewController.h"
#include "Core/Screens/ControllerManager.h"
#include "Profession/Project/Detail/ProjectDetailViewController.h"

#include "FakeGateway.h"
#include "GatewayContacts.h"
#include "GatewayCostProject.h"
#include "GatewayMessages.h"
#include "GatewayProjects.h"

#include "ui/NavigationController.h"

namespace E2eLaunch {

struct ProjectFilesWorld {
    static inline const QString kFileName = QStringLiteral("预算说明.txt");
    static inline const QString kUpload = QStringLiteral("uploads/10002/") + kFileName;

    explicit ProjectFilesWorld(Run &run) : m_run(run) {}

    ::testing::AssertionResult start()
    {
        ::testing::AssertionResult started = m_run.startGateway();
        if (!started)
            return started;
        messages = &m_run.install<GatewayMessages>();
        m_run.install<GatewayContacts>();
        GatewayProjects &projects = m_run.install<GatewayProjects>(*messages);
        m_run.install<GatewayCostProject>(*messages);
        usePushWakeUp(m_run.gateway);
        m_run.gateway.addFile(kUpload, QByteArray("budget notes\n"), QStringLiteral("text/plain"));
        projects.setSharedFiles(
            [](const QString &mid, const QString &file) { return mid == QLatin1String("10002") && file == kUpload; });
        return started;
    }

    // zhangwei logged in; the 工作 tab's stack, null when it did not open.
    NavigationController *logInToWork()
    {
        if (!m_run.logIn(QStringLiteral("zhangwei"), QStringLiteral("zhang123")))
            return nullptr;
        auto *main = qobject_cast<MainViewController *>(m_run.window()->rootViewController());
        if (!main)
            return nullptr;
        main->setSelectedIndex(0);
        auto *nav = qobject_cast<NavigationController *>(main->selectedViewController());
        waitForQuiet(m_run.gateway);
        return nav;
    }

    // The project's detail (of the screen `identifier`) pushed on `nav`,
    // once its first load is done; null when the screen is unknown.
    ProjectDetailViewController *openDetail(NavigationController *nav, const QString &identifier, const QString &pjId)
    {
        auto *detail = qobject_cast<ProjectDetailViewController *>(
            ControllerManager::instantiateViewControllerWithIdentifier(identifier));
        if (!detail)
            return nullptr;
        detail->setPjId(pjId);
        nav->pushViewController(detail, false);
        waitForQuiet(m_run.gateway);
        return detail;
    }

    GatewayMessages *messages = nullptr;

private:
    Run &m_run;
};

}  // namespace E2eLaunch
