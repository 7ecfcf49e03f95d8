// The detail's embedded tabs: each is made once when the task first loads,
// sits in its area and gets the task again after every reload.

#include "TaskDetailViewController.h"

#include "Profession/Task/Detail/TaskDetailFileViewController.h"
#include "Profession/Task/Detail/TaskDetailManViewController.h"
#include "Profession/Task/Detail/TaskDetailPorgressViewController.h"
#include "Profession/Task/Lists/SonTaskViewController.h"
#include "Profession/Task/Lists/TaskRowOperations.h"
#include "Profession/Task/Model/TaskData.h"

#include "Core/Network/ServiceParam.h"
#include "Foundation/QVRJsonModel.h"

#include "foundation/Log.h"

#include <QPropertyAnimation>
#include <QStackedWidget>
#include <QVBoxLayout>

// Null before the tabs are made, for a tab without an embedded screen, and after a screen was
// destroyed. Callers therefore test the result.
ViewController *TaskDetailViewController::tabScreen(Tab tab) const
{
    return tab < m_tabScreens.size() ? m_tabScreens.at(tab).data() : nullptr;
}

// The filled list marks the work as done, so later calls return at once. Without a task nothing is
// made, and a later call can still do it.
void TaskDetailViewController::setupTabs()
{
    if (!m_tabScreens.isEmpty() || !m_task)
        return;
    // Sized up front with null entries, because place() assigns by tab index. Tabs that are not
    // placed stay null.
    m_tabScreens = QList<QPointer<ViewController>>(Detail + 1);
    // The father and the task are set before the view loads, so the screen finds both while
    // building itself.
    const auto place = [this](Tab tab, BaseViewController *screen) {
        screen->setFatherController(this);
        screen->setProperty("task", taskValue());
        addChildViewController(screen);
        QWidget *area = m_areas->widget(tab);
        auto *layout = new QVBoxLayout(area);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(screen);
        screen->loadViewIfNeeded();
        m_tabScreens[tab] = screen;
    };
    place(Progress, new TaskDetailPorgressViewController);
    // Needs the progress screen to be in place already, since it looks it up through tabScreen.
    updatePorgrssView();

    // Loaded by the opening choice of the tab (root tasks only).
    place(SonTask, new SonTaskViewController);

    auto *files = new TaskDetailFileViewController;
    // Uploads carry the task's company; each file, once up, is attached.
    QPointer<TaskDetailViewController> self(this);
    // Evaluated when the file screen asks, not now, so a reloaded task's company is used. If this
    // screen is gone, the company is empty.
    files->fileUploadParam = [self] {
        return ServiceParam::param(kUploadParamRequest, self && self->m_task ? self->m_task->coId() : QString());
    };
    files->fession = [self] {
        auto param = ServiceParam::param(kAttachRequest, self && self->m_task ? self->m_task->coId() : QString());
        param->put(QStringLiteral("tkId"), self && self->m_task ? self->m_task->tkId : QString());
        return param;
    };
    // Placed after both handlers are set, as placing loads the view.
    place(File, files);
    files->loadDataFromService(QVariant(), {});

    auto *members = new TaskDetailManViewController;
    place(Man, members);
    members->loadDataFromServer();
}

// Reads the stored entries first and asks the server once that is done. The weak pointer covers a
// tab destroyed in between.
void TaskDetailViewController::updatePorgrssView()
{
    auto *progress = qobject_cast<TaskDetailPorgressViewController *>(tabScreen(Progress));
    if (!progress)
        return;
    progress->loadDataFromDB(QVariant(), [progress = QPointer<TaskDetailPorgressViewController>(progress)](const QVariant &) {
        if (progress)
            progress->loadDataFromService(QVariant(), {});
    });
}

// One add button serves the tabs: it uploads a file, opens the form for a child task or starts a
// progress entry, depending on the current tab.
void TaskDetailViewController::addAction()
{
    if (m_tab == File) {
        if (auto *files = qobject_cast<TaskDetailFileViewController *>(tabScreen(File)))
            files->uploadFileAction();
        return;
    }
    if (m_tab == SonTask && m_task) {
        // A child task of this one, in its company.
        const QVariant parent = taskValue();
        const QString coId = m_task->coId();
        TaskRowOperations::openScreen(
            this, QStringLiteral("TaskNewOrEditViewController"),
            [parent, coId](ViewController *form) {
                form->setProperty("taskPid", parent);
                form->setProperty("coId", coId);
            },
            true);
        return;
    }
    if (m_tab == Progress) {
        if (auto *progress = qobject_cast<TaskDetailPorgressViewController *>(tabScreen(Progress)))
            progress->compose();
        return;
    }
    // Reached by the remaining tabs, and by the sub-task tab while no task is loaded.
    Log::info(QStringLiteral("tab %1 has nothing to add").arg(int(m_tab)));
}

// Hands the current record to the embedded screens, which would otherwise keep working on the one
// from before the reload.
void TaskDetailViewController::updateTabs()
{
    for (const QPointer<ViewController> &screen : std::as_const(m_tabScreens)) {
        if (screen)
            screen->setProperty("task", taskValue());
    }
}

// Hides the head above an offset of 20 and shows it at 0 or less; in between it stays as it is, so
// small movements don't make it flicker. Going 25, 10, 0 hides it, keeps it hidden, then shows it.
void TaskDetailViewController::slideHead(int contentOffsetY)
{
    // The lists never scroll above their top: the top stands for a pull.
    const bool hide = contentOffsetY > 20 ? true : contentOffsetY <= 0 ? false : m_headHidden;
    // Leaves when nothing changes, so continued scrolling doesn't start a new animation with each
    // offset.
    if (hide == m_headHidden || !m_headView || !m_stateView)
        return;
    m_headHidden = hide;
    for (QWidget *part : {m_headView, m_stateView}) {
        const int full = part == m_stateView ? 64 : part->sizeHint().height();
        // A minimum height would win over the shrinking maximum and keep the part from closing
        // fully.
        part->setMinimumHeight(0);
        auto *animation = new QPropertyAnimation(part, "maximumHeight", part);
        animation->setDuration(300);
        // Starts from the present height, so a reversal halfway continues from there instead of
        // jumping.
        animation->setStartValue(part->height());
        animation->setEndValue(hide ? 0 : full);
        animation->start(QAbstractAnimation::DeleteWhenStopped);
    }
}
