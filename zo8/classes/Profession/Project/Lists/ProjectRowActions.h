#pragma once

// The row operations the project list and the project search share:
// complete, restart, copy, edit and delete a row's project. The owning
// screen hears what changed through its host callbacks.

#include "Core/Model/Project/ProjectData.h"

#include <QPointer>
#include <functional>

class ProjectModule;
class ViewController;

class ProjectRowActions {
public:
    struct Host {
        // Where overlays, toasts and sheets show and screens open from.
        QPointer<ViewController> screen;
        qint64 completeTag = 813;
        qint64 restartTag = 814;
        qint64 copyTag = 826;
        QString formIdentifier = QStringLiteral("ProjectNewOrEditViewController");
        // The module that deletes; null for the hub's project module.
        std::shared_ptr<ProjectModule> module;
        // Complete and restart name the project's company.
        bool statusInProjectCompany = false;
        // The table shows the rows again (a status changed, or a refused
        // change puts the check button back).
        std::function<void()> reload;
        // The server deleted the project: its row goes, found by id.
        std::function<void(const ProjectDataPtr &project)> removed;
        // A copy was made: the list loads its first page again.
        std::function<void()> copied;
    };

    explicit ProjectRowActions(Host host);

    // 813 or 814; a success sets the status in memory and shows the toast,
    // either answer reloads the rows.
    void completeAction(const ProjectDataPtr &project, bool restart);
    // 826 with "s" 2; the list asks whether the principal stays ("pcType").
    void copyAction(const ProjectDataPtr &project, bool askPrincipal);
    // The project module deletes; the list asks first.
    void deleteAction(const ProjectDataPtr &project, bool ask);
    // The form in a navigation stack over the screen.
    void editAction(const ProjectDataPtr &project, const QString &coId);

    // Opens a screen by identifier, modally in a navigation stack or pushed;
    // an identifier nobody registered logs a line and opens nothing.
    static ViewController *openScreen(ViewController *from, const QString &identifier,
                                      const std::function<void(ViewController *)> &prepare, bool modal);
    // The project a row or an opener handed over as a record value.
    static ProjectDataPtr projectOf(const QVariant &value);

private:
    void sendCopy(const ProjectDataPtr &project, const QString &pcType);
    void sendDelete(const ProjectDataPtr &project);

    Host m_host;
};
