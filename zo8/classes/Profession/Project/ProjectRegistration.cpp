/*
 * Makes the project features known to the rest of the application. registerWithHub installs the
 * lookups for interrupted sends, the stored record classes and the makers of the module and its
 * message handler; registerScreens ties each screen class to the identifier it is opened by. The
 * module and the handler are not built here but by the registered lambdas.
 */
#include "ProjectRegistration.h"

#include "ProjectMessageHandle.h"
#include "ProjectModule.h"
#include "Core/Model/Project/ProjectData.h"
#include "Model/ProjectMsgGroupData.h"
#include "Model/ProjectProgressData.h"
#include "Screens/ProjectNewMsgGroupViewController.h"
#include "Progress/ProjectDetailProgressViewController.h"
#include "Progress/ProjectReplyProgressViewController.h"
#include "Progress/ProjectSingleDetailProgressViewController.h"
#include "Detail/ProjectDetailEditTargetViewController.h"
#include "Detail/ProjectDetailEditTitleViewController.h"
#include "Detail/ProjectDetailFileViewController.h"
#include "Detail/ProjectDetailInfoViewController.h"
#include "Detail/ProjectDetailViewController.h"
#include "Detail/ProjectVisibilitySelectViewController.h"
#include "Form/ProjectNewOrEditViewController.h"
#include "Lists/ProjectAllListViewController.h"
#include "Lists/ProjectCollaborationViewController.h"
#include "Lists/ProjectDeletedViewController.h"
#include "Lists/ProjectsSearchViewController.h"
#include "Lists/ProjectListViewController.h"
#include "Members/ProjectDetailMainViewController.h"
#include "Members/ProjectMembersListViewController.h"
#include "Picker/ProjectSelectViewController.h"
#include "Tasks/ProjectTaskListViewController.h"

#include "Core/Database/DatabaseConfiguration.h"
#include "Core/Hub/PelmoMainModule.h"
#include "Core/Screens/BaseNavViewController.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/ControllerManager.h"
#include "Profession/Message/Sender/OutboxSentLookup.h"

// Each lookup is installed under the message type constant of the screen it belongs to. The four
// kinds are a new project, a progress note, a project file and a project edit, and each one is
// found again through a different request.
void ProjectRegistration::registerWithHub()
{
    // A project cut off before its answer: the member's own projects show
    // whether the server made it; an edit shows in the project itself.
    OutboxSentLookup::Match made;
    made.listCode = 805;
    // Asks for the first page with a size of 20, so the comparison covers the projects on that
    // page and no later ones.
    made.list = [](ServiceParam &param, const QJsonObject &) {
        param.put(QStringLiteral("btype"), QStringLiteral("12"));
        param.put(QStringLiteral("page"), QStringLiteral("1"));
        param.setSize(20);
    };
    // Each pair joins a field on one side with its counterpart on the other. Title and target have
    // the same name on both; the member is "mid" on one side and "cId" on the other. All three are
    // listed because a title alone would also fit somebody else's project.
    made.same = {{QStringLiteral("title"), QStringLiteral("title")},
                 {QStringLiteral("target"), QStringLiteral("target")},
                 {QStringLiteral("mid"), QStringLiteral("cId")}};
    // Names the field that holds the creation time.
    made.madeAt = QStringLiteral("cDate");
    // Comes after the last assignment, so the match is complete when it is handed over.
    OutboxSentLookup::install(ProjectNewOrEditViewController::kNewMsgType, made);
    // A progress note is looked for among the project's entries, with request 808, the one the
    // single entry screen loads from.
    OutboxSentLookup::install(ProjectReplyProgressViewController::kNoteMsgType,
                              OutboxSentLookup::noteAmong(808, QStringLiteral("pjId")));
    // The time key is "cdate" here, while projects use "cDate". JSON keys are case-sensitive, so
    // the two spellings must not be unified.
    OutboxSentLookup::install(ProjectDetailFileViewController::kFileMsgType,
                              OutboxSentLookup::fileAmong(822, QStringLiteral("pjId"), QStringLiteral("cdate")));
    // An edit makes no new record to look for, so the project itself is asked for with 807 and its
    // title and target are compared.
    OutboxSentLookup::install(ProjectNewOrEditViewController::kEditMsgType,
                              OutboxSentLookup::shownIn(807, QStringLiteral("pjId"),
                                                        {{QStringLiteral("title"), QStringLiteral("title")},
                                                         {QStringLiteral("target"), QStringLiteral("target")}}));

    // The three kinds of record that project storage works with: the project, its progress entries
    // and its row in the notices list. ProjectMessageHandle and ProjectModule both work with these
    // classes.
    DatabaseConfiguration::registerRecordClass<ProjectData>();
    DatabaseConfiguration::registerRecordClass<ProjectProgressData>();
    DatabaseConfiguration::registerRecordClass<ProjectMsgGroupData>();
    // The maker captures nothing and is given the hub, so it can run at any time after this
    // function has returned. It stores the module in the hub, where ProjectMessageHandle fetches
    // it anew for each use.
    PelmoMainModule::registerModuleMaker(PelmoMainModule::ModuleSlot::Project, [](PelmoMainModule &hub) {
        hub.setProjectModule(std::make_shared<ProjectModule>());
    });
    // Each call makes a new handler. That loses nothing, as the handler has no data members of its
    // own and reaches the module and the database through the hub.
    PelmoMainModule::registerMessageHandleFactory(PelmoMainModule::MessageHandleSlot::Project,
                                                  [] { return std::make_shared<ProjectMessageHandle>(); });
}

// The identifier is the key for ControllerManager::contains and
// instantiateViewControllerWithIdentifier. A screen left out here is reported as missing rather
// than failing to build: the single entry screen, for one, then stops offering replies.
void ProjectRegistration::registerScreens()
{
    ControllerManager::registerScreen<ProjectNewMsgGroupViewController>(ProjectNewMsgGroupViewController::kIdentifier);
    // ProjectSingleDetailProgressViewController writes this identifier out as text in
    // getReplyViewControllerIdentifier, so the constant must keep that same value.
    ControllerManager::registerScreen<ProjectReplyProgressViewController>(ProjectReplyProgressViewController::kIdentifier);
    ControllerManager::registerScreen<ProjectDetailProgressViewController>(ProjectDetailProgressViewController::kIdentifier);
    // The opener must set "pjId" and "rpId" before control returns to the event loop, because the
    // screen's first load runs from a zero-length timer.
    ControllerManager::registerScreen<ProjectSingleDetailProgressViewController>(ProjectSingleDetailProgressViewController::kIdentifier);
    // Registered bare here; further down kNavIdentifier gives the same screen inside a
    // BaseNavViewController.
    ControllerManager::registerScreen<ProjectListViewController>(ProjectListViewController::kIdentifier);
    ControllerManager::registerScreen<ProjectAllListViewController>(ProjectAllListViewController::kIdentifier);
    ControllerManager::registerScreen<ProjectDeletedViewController>(ProjectDeletedViewController::kIdentifier);
    ControllerManager::registerScreen<ProjectsSearchViewController>(ProjectsSearchViewController::kIdentifier);
    ControllerManager::registerScreen<ProjectCollaborationViewController>(ProjectCollaborationViewController::kIdentifier);
    // The statistics page presents the list in a navigation stack of its own.
    ControllerManager::registerNavigationScreen<BaseNavViewController>(ProjectListViewController::kNavIdentifier,
                                                                       ProjectListViewController::kIdentifier);
    ControllerManager::registerScreen<ProjectDetailViewController>(ProjectDetailViewController::kIdentifier);
    ControllerManager::registerScreen<ProjectDetailInfoViewController>(ProjectDetailInfoViewController::kIdentifier);
    ControllerManager::registerScreen<ProjectDetailFileViewController>(ProjectDetailFileViewController::kIdentifier);
    ControllerManager::registerScreen<ProjectDetailEditTargetViewController>(ProjectDetailEditTargetViewController::kIdentifier);
    ControllerManager::registerScreen<ProjectDetailEditTitleViewController>(ProjectDetailEditTitleViewController::kIdentifier);
    ControllerManager::registerScreen<ProjectNewOrEditViewController>(ProjectNewOrEditViewController::kIdentifier);
    ControllerManager::registerScreen<ProjectVisibilitySelectViewController>(ProjectVisibilitySelectViewController::kIdentifier);
    ControllerManager::registerScreen<ProjectTaskListViewController>(ProjectTaskListViewController::kIdentifier);
    ControllerManager::registerScreen<ProjectDetailMainViewController>(ProjectDetailMainViewController::kIdentifier);
    ControllerManager::registerScreen<ProjectMembersListViewController>(ProjectMembersListViewController::kIdentifier);
    ControllerManager::registerScreen<ProjectSelectViewController>(ProjectSelectViewController::kIdentifier);
}

// Shortcut to the module the hub holds. The main hub must exist by then, since it is used without
// a test.
std::shared_ptr<ProjectModule> ProjectRegistration::projectModule()
{
    return PelmoMainModule::mainModule()->projectModule();
}
