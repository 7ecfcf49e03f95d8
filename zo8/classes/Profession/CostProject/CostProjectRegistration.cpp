/*
 * Fills the app's static registries for cost-consulting projects: outbox lookups by message kind,
 * record classes for the database, a module maker and a message handler factory for the hub, and
 * screens by identifier. Apart from building the lookup descriptions, it hands over types and
 * lambdas, which their owners run later. The keys come from constants on the screens themselves,
 * so the kind a composer uses and the kind looked up here stay the same value.
 */
#include "CostProjectRegistration.h"

#include "CostProjectMessageHandle.h"
#include "CostProjectModule.h"
#include "Detail/CostConsultDetailTabs.h"
#include "Detail/CostConsultProjectDetailInfoViewController.h"
#include "Detail/CostConsultProjectDetailViewController.h"
#include "Form/CostConsultNewOrEditViewController.h"
#include "Form/CostConsultPickers.h"
#include "Lists/CostConsultProjectDeletedViewController.h"
#include "Lists/CostConsultProjectsViewController.h"
#include "Model/CostConsultProjectData.h"
#include "Model/CostProjectMsgGroupData.h"
#include "Screens/CostProjectNewMsgGroupViewController.h"

#include "Core/Database/DatabaseConfiguration.h"
#include "Core/Network/ServiceParam.h"
#include "Profession/Message/Sender/OutboxSentLookup.h"
#include "Core/Hub/PelmoMainModule.h"
#include "Core/Screens/ControllerManager.h"

void CostProjectRegistration::registerWithHub()
{
    // A project cut off before its answer: the member's projects show
    // whether the server made it; an edit shows in the project itself.
    OutboxSentLookup::Match made;
    // The answer to request 1002 is what an unanswered new project is compared with. The lambda
    // below sets its parameters and ignores the JSON argument, since the same first page of 20 is
    // asked for whatever was being sent.
    made.listCode = 1002;
    made.list = [](ServiceParam &param, const QJsonObject &) {
        param.put(QStringLiteral("btype"), QStringLiteral("1"));
        param.put(QStringLiteral("page"), QStringLiteral("1"));
        param.setSize(20);
    };
    // Both pairs have to agree. Title alone would also match a colleague's project of the same
    // name, so the sender's mid is paired with cId, the field the information tab reads for the
    // creator.
    made.same = {{QStringLiteral("title"), QStringLiteral("title")}, {QStringLiteral("mid"), QStringLiteral("cId")}};
    made.madeAt = QStringLiteral("cDate");
    OutboxSentLookup::install(CostConsultNewOrEditViewController::kNewMsgType, made);
    // A progress note is looked for with 1003, the list request of the progress tabs, narrowed to
    // its project by pjId.
    OutboxSentLookup::install(CostConsultProjectReplyViewController::kNoteMsgType,
                              OutboxSentLookup::noteAmong(1003, QStringLiteral("pjId")));
    // Files use 1005, the file tab's own list code. The time key is cdate here but cDate for
    // projects; JSON keys are case-sensitive, so the two spellings are not interchangeable.
    OutboxSentLookup::install(CostConsultDetailFileViewController::kFileMsgType,
                              OutboxSentLookup::fileAmong(1005, QStringLiteral("pjId"), QStringLiteral("cdate")));
    // An edit has a message kind of its own and so a lookup of its own: 1001 is asked with the
    // pjId, and the title is the field compared.
    OutboxSentLookup::install(
        CostConsultNewOrEditViewController::kEditMsgType,
        OutboxSentLookup::shownIn(1001, QStringLiteral("pjId"), {{QStringLiteral("title"), QStringLiteral("title")}}));
    DatabaseConfiguration::registerRecordClass<CostConsultProjectData>();
    DatabaseConfiguration::registerRecordClass<CostProjectMsgGroupData>();
    // The module is built when the maker runs and goes to the hub passed in, not to a global one.
    // Code such as the reply composer later reaches it through the hub's costprojectModule().
    PelmoMainModule::registerModuleMaker(PelmoMainModule::ModuleSlot::CostProject, [](PelmoMainModule &hub) {
        hub.setCostprojectModule(std::make_shared<CostProjectModule>());
    });
    // Builds a new handler on each call; nothing is captured, so no handler state is shared
    // through the factory.
    PelmoMainModule::registerMessageHandleFactory(PelmoMainModule::MessageHandleSlot::CostProject,
                                                  [] { return std::make_shared<CostProjectMessageHandle>(); });

    ControllerManager::registerScreen<CostProjectNewMsgGroupViewController>(CostProjectNewMsgGroupViewController::kIdentifier);
    ControllerManager::registerScreen<CostConsultProjectsViewController>(CostConsultProjectsViewController::kIdentifier);
    ControllerManager::registerScreen<CostConsultAllProjectsViewController>(CostConsultAllProjectsViewController::kIdentifier);
    ControllerManager::registerScreen<CostConsultProjectDeletedViewController>(
        CostConsultProjectDeletedViewController::kIdentifier);
    ControllerManager::registerScreen<CostConsultProjectDetailViewController>(CostConsultProjectDetailViewController::kIdentifier);
    ControllerManager::registerScreen<CostConsultProjectDetailInfoViewController>(
        CostConsultProjectDetailInfoViewController::kIdentifier);
    ControllerManager::registerScreen<CostConsultDetailFileViewController>(CostConsultDetailFileViewController::kIdentifier);
    ControllerManager::registerScreen<CostConsultProjectDetailManViewController>(
        CostConsultProjectDetailManViewController::kIdentifier);
    ControllerManager::registerScreen<CostConsultProjectDetailProgressViewController>(
        CostConsultProjectDetailProgressViewController::kIdentifier);
    ControllerManager::registerScreen<CostConsultSingleDetailProgressViewController>(
        CostConsultSingleDetailProgressViewController::kIdentifier);
    // The progress tabs name this composer by a string literal, so the identifier registered here
    // must stay equal to that text.
    ControllerManager::registerScreen<CostConsultProjectReplyViewController>(CostConsultProjectReplyViewController::kIdentifier);
    ControllerManager::registerScreen<CostConsultNewOrEditViewController>(CostConsultNewOrEditViewController::kIdentifier);
    ControllerManager::registerScreen<CostConsultServiceTypeViewController>(CostConsultServiceTypeViewController::kIdentifier);
    ControllerManager::registerScreen<CostConsultSelectProfessionalViewController>(
        CostConsultSelectProfessionalViewController::kIdentifier);
    ControllerManager::registerScreen<CostConsultInputDeparmentInfoViewController>(
        CostConsultInputDeparmentInfoViewController::kIdentifier);
}
