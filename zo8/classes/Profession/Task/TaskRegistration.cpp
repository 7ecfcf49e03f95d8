/*
 * Connects the task classes to the hub, the database and the screen manager, so that those can
 * create them without including them. registerWithHub hands over record classes and makers; the
 * makers are lambdas that run when the hub wants its module or handler. registerScreens ties
 * identifiers to controller classes and loads the pictures they use. taskModule then reads back
 * what the maker has put into the hub.
 */
#include "TaskRegistration.h"

#include "TaskMessageHandle.h"
#include "TaskModule.h"
#include "Model/TaskAlertData.h"
#include "Model/TaskData.h"
#include "Model/TaskMsgGroupData.h"
#include "Model/TaskProgressData.h"
#include "Lists/TaskCollaborationViewController.h"
#include "Lists/TaskDeletedViewController.h"
#include "Lists/TaskListViewController.h"
#include "Lists/TaskSearchViewController.h"
#include "Lists/TaskSelectViewController.h"
#include "Lists/SonTaskViewController.h"
#include "Detail/TaskMembersListViewController.h"
#include "Progress/ReplyProgressViewController.h"
#include "Screens/AlertSettingViewController.h"
#include "Screens/TaskAlertView.h"
#include "Screens/TaskDetailViewController.h"
#include "Screens/TaskNewMsgGroupViewController.h"
#include "TaskLocalAlertHandle.h"
#include "Form/TaskFieldScreens.h"
#include "Form/TaskNewOrEditViewController.h"
#include "Form/TaskSentLookup.h"

#include "Core/Database/DatabaseConfiguration.h"
#include "Core/Hub/PelmoMainModule.h"
#include "Core/Screens/BaseNavViewController.h"
#include "Core/Screens/ControllerManager.h"

void TaskRegistration::registerWithHub()
{
    // The record classes behind the task tables: tasks, progress entries, reminders and the rows
    // of the notification list. TaskModule stores and queries three of them, so a record type
    // added to the module needs its line here as well.
    DatabaseConfiguration::registerRecordClass<TaskData>();
    DatabaseConfiguration::registerRecordClass<TaskProgressData>();
    DatabaseConfiguration::registerRecordClass<TaskAlertData>();
    DatabaseConfiguration::registerRecordClass<TaskMsgGroupData>();
    // The hub passes itself in, so the maker fills the hub that is being built and need not ask
    // for the main one.
    PelmoMainModule::registerModuleMaker(PelmoMainModule::ModuleSlot::Task, [](PelmoMainModule &hub) {
        auto module = std::make_shared<TaskModule>();
        // Links module and reminder handler without either including the other. Without it
        // cancelAlertForTask just writes a log line and a deleted task's reminders stay. The
        // handler is looked up when a task is cancelled, not when the module is made.
        module->setCancelAlert(
            [](const std::shared_ptr<TaskData> &task) { TaskLocalAlertHandle::shareIntances()->cancelAlertForTask(task); });
        // Without this handler restoredTaskArrived returns at once and the reminders of a restored
        // task are not loaded again.
        module->setReloadAlerts([] { TaskLocalAlertHandle::shareIntances()->loadAllTaskAlertFromServer(); });
        // Comes last, so that whoever gets the module from the hub finds both handlers in place.
        hub.setTaskModule(module);
    });
    TaskLocalAlertHandle::install();
    TaskSentLookup::install();
    // A factory rather than an object: each call makes a fresh handler, owned by whoever asked for
    // it.
    PelmoMainModule::registerMessageHandleFactory(PelmoMainModule::MessageHandleSlot::Task,
                                                  [] { return std::make_shared<TaskMessageHandle>(); });
}

void TaskRegistration::registerScreens()
{
    // The library is static: its pictures join the program here.
    Q_INIT_RESOURCE(TaskListImages);
    // The name must match the resource file's base name. The macro declares a global function, so
    // this method has to stay outside any namespace.
    Q_INIT_RESOURCE(TaskImages);
    ControllerManager::registerScreen<TaskNewMsgGroupViewController>(TaskNewMsgGroupViewController::kIdentifier);
    ControllerManager::registerScreen<AlertSettingViewController>(AlertSettingViewController::kIdentifier);
    ControllerManager::registerScreen<TaskListViewController>(TaskListViewController::kIdentifier);
    ControllerManager::registerScreen<TaskDeletedViewController>(TaskDeletedViewController::kIdentifier);
    ControllerManager::registerScreen<TaskSearchViewController>(TaskSearchViewController::kIdentifier);
    ControllerManager::registerScreen<TaskCollaborationViewController>(TaskCollaborationViewController::kIdentifier);
    ControllerManager::registerScreen<TaskSelectViewController>(TaskSelectViewController::kIdentifier);
    ControllerManager::registerScreen<SonTaskViewController>(SonTaskViewController::kIdentifier);
    // A navigation identifier names a pair: the container class and the identifier of the screen
    // it starts with. The list screen is thus reachable both bare and inside a navigation
    // container, under two identifiers.
    ControllerManager::registerNavigationScreen<BaseNavViewController>(TaskListViewController::kNavIdentifier,
                                                                       TaskListViewController::kIdentifier);
    ControllerManager::registerScreen<AlertCycleViewController>(AlertCycleViewController::kIdentifier);
    // The identifiers of this pair and of the detail pair below belong to TaskAlertView, while the
    // root screens are the ones registered under their own identifiers.
    ControllerManager::registerNavigationScreen<BaseNavViewController>(TaskAlertView::kSettingNavIdentifier,
                                                                       AlertSettingViewController::kIdentifier);
    ControllerManager::registerScreen<TaskDetailViewController>(TaskDetailViewController::kIdentifier);
    ControllerManager::registerScreen<TaskMembersListViewController>(TaskMembersListViewController::kIdentifier);
    ControllerManager::registerScreen<ReplyProgressViewController>(ReplyProgressViewController::kIdentifier);
    ControllerManager::registerNavigationScreen<BaseNavViewController>(TaskAlertView::kDetailNavIdentifier,
                                                                       TaskDetailViewController::kIdentifier);
    // The form screens keep their own list; a new form screen is added there.
    TaskForm::registerScreens();
}

std::shared_ptr<TaskModule> TaskRegistration::taskModule()
{
    return PelmoMainModule::mainModule()->taskModule();
}
