#include "ProjectRowActions.h"

#include "Profession/Project/ProjectModule.h"
#include "Profession/Task/Lists/TaskListRequests.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/BaseNavViewController.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/UIViewControllerPelmo.h"

#include "foundation/Log.h"
#include "ui/ActionSheet.h"
#include "ui/AlertView.h"
#include "ui/NavigationController.h"
#include "ui/ViewController.h"

ProjectRowActions::ProjectRowActions(Host host) : m_host(std::move(host)) {}

ProjectDataPtr ProjectRowActions::projectOf(const QVariant &value)
{
    if (value.canConvert<ProjectDataPtr>())
        if (ProjectDataPtr project = value.value<ProjectDataPtr>())
            return project;
    return std::dynamic_pointer_cast<ProjectData>(QVRJsonModel::modelFromValue(value));
}

ViewController *ProjectRowActions::openScreen(ViewController *from, const QString &identifier,
                                              const std::function<void(ViewController *)> &prepare, bool modal)
{
    if (!from)
        return nullptr;
    ViewController *screen = ControllerManager::instantiateViewControllerWithIdentifier(identifier);
    if (!screen) {
        Log::info(QStringLiteral("projects: %1 is not available yet").arg(identifier));
        return nullptr;
    }
    if (prepare)
        prepare(screen);
    if (modal) {
        from->presentViewController(new BaseNavViewController(screen), true);
        return screen;
    }
    if (NavigationController *nav = from->navigationController()) {
        nav->pushViewController(screen, true);
        return screen;
    }
    screen->deleteLater();
    return nullptr;
}

void ProjectRowActions::completeAction(const ProjectDataPtr &project, bool restart)
{
    if (!project)
        return;
    const qint64 tag = restart ? m_host.restartTag : m_host.completeTag;
    auto param = m_host.statusInProjectCompany ? ServiceParam::param(tag, project->coId()) : ServiceParam::param(tag);
    param->put(QStringLiteral("pjId"), project->pjId);
    const Host host = m_host;
    TaskListRequests::send(
        param, nullptr,
        [host, project, restart](const QVRResponsePtr &) {
            project->status = restart ? ProjectData::kOngoing : ProjectData::kCompleted;
            TaskListRequests::toast(host.screen, restart ? QStringLiteral("重启了项目") : QStringLiteral("完成了项目"));
            if (host.reload)
                host.reload();
        },
        [host](const QVRResponsePtr &error) {
            TaskListRequests::toast(host.screen, TaskListRequests::failureMessage(error));
            // The check button follows the unchanged status again.
            if (host.reload)
                host.reload();
        });
}

void ProjectRowActions::copyAction(const ProjectDataPtr &project, bool askPrincipal)
{
    if (!project || !m_host.screen)
        return;
    if (!askPrincipal) {
        sendCopy(project, QString());
        return;
    }
    ProjectRowActions self(*this);
    auto *sheet = new ActionSheet(QStringLiteral("复制项目时，负责人是否保留？"), QStringLiteral("取消"),
                                  QStringLiteral("改为我负责"), {QStringLiteral("保留")},
                                  [self, project](int, const QString &title) mutable {
                                      if (title == QStringLiteral("改为我负责"))
                                          self.sendCopy(project, QStringLiteral("2"));
                                      else if (title == QStringLiteral("保留"))
                                          self.sendCopy(project, QStringLiteral("1"));
                                  });
    sheet->show(m_host.screen);
}

void ProjectRowActions::sendCopy(const ProjectDataPtr &project, const QString &pcType)
{
    auto param = ServiceParam::param(m_host.copyTag, project->coId());
    param->put(QStringLiteral("pjId"), project->pjId);
    param->put(QStringLiteral("s"), QStringLiteral("2"));
    param->put(QStringLiteral("pcType"), pcType);
    const Host host = m_host;
    TaskListRequests::send(
        param, host.screen,
        [host](const QVRResponsePtr &) {
            if (host.copied)
                host.copied();
        },
        [host](const QVRResponsePtr &error) { TaskListRequests::toast(host.screen, TaskListRequests::failureMessage(error)); });
}

void ProjectRowActions::deleteAction(const ProjectDataPtr &project, bool ask)
{
    if (!project)
        return;
    if (!ask) {
        sendDelete(project);
        return;
    }
    ProjectRowActions self(*this);
    auto *alert = new AlertView(QStringLiteral("是否删除此项目\n (删除后管理员可恢复)"), QString(), QStringLiteral("取消"),
                                {QStringLiteral("删除")}, [self, project](int, const QString &title) mutable {
                                    if (title == QStringLiteral("删除"))
                                        self.sendDelete(project);
                                });
    alert->show();
}

void ProjectRowActions::sendDelete(const ProjectDataPtr &project)
{
    PelmoMainModule *hub = PelmoMainModule::mainModule();
    const auto module = m_host.module ? m_host.module : hub ? hub->projectModule() : nullptr;
    if (!module) {
        Log::warning(QStringLiteral("projects: no project module to delete with"));
        return;
    }
    const Host host = m_host;
    module->deleteProject(project, [host, project](bool ok, const QVRResponsePtr &answer) {
        if (!ok) {
            TaskListRequests::toast(host.screen, TaskListRequests::failureMessage(answer));
            return;
        }
        if (host.removed)
            host.removed(project);
    });
}

void ProjectRowActions::editAction(const ProjectDataPtr &project, const QString &coId)
{
    if (!project)
        return;
    openScreen(m_host.screen, m_host.formIdentifier,
               [project, coId](ViewController *form) {
                   form->setProperty("project", QVariant::fromValue(QVRJsonModelPtr(project)));
                   UIViewControllerPelmo::setCoId(form, coId);
               },
               true);
}
