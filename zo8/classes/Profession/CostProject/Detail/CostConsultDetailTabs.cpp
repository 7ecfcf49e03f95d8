/*
 * Holds the parts of the cost-consulting tabs that need more than a changed constant. Each
 * constructor sets the object name to the screen's identifier. Beyond that, the member tab narrows
 * its picker to the project's company, the progress tab selects its unread reminders, and the
 * reply composer keeps separate drafts and reports a sent note to the cost-project module.
 */
#include "CostConsultDetailTabs.h"

#include "Profession/CostProject/CostProjectModule.h"
#include "Profession/Contact/Picker/ContactCollectionViewDataSource.h"
#include "Profession/Project/Model/ProjectProgressData.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Database/datastorage/db/QVRDBWhere.h"

CostConsultDetailFileViewController::CostConsultDetailFileViewController(QWidget *parent)
    : ProjectDetailFileViewController(parent)
{
    setObjectName(kIdentifier);
}

CostConsultProjectDetailManViewController::CostConsultProjectDetailManViewController(QWidget *parent)
    : ProjectDetailMainViewController(parent)
{
    setObjectName(kIdentifier);
}

void CostConsultProjectDetailManViewController::setProject(const ProjectDataPtr &project)
{
    ProjectDetailMainViewController::setProject(project);
    // Without a grid or a project the picker keeps the scope and company it had.
    if (const auto grid = collectionViewDataSource(); grid && project) {
        grid->scope = 3;
        grid->coId = project->coId();
    }
}

CostConsultProjectDetailProgressViewController::CostConsultProjectDetailProgressViewController(QWidget *parent)
    : ProjectDetailProgressViewController(parent)
{
    setObjectName(kIdentifier);
}

QVRDBWhere CostConsultProjectDetailProgressViewController::where() const
{
    // The two placeholders are bound in order: the signed-in member first, then this tab's
    // project. Swapping them would compare the member with belongId.
    return QVRDBWhere(QStringLiteral("userMid=? and msgType in (9,10) and readed=0 and warn_type=1 and belongId=?"),
                      {PelmoMainModuleProtocol::currentMid(), pjId()});
}

CostConsultSingleDetailProgressViewController::CostConsultSingleDetailProgressViewController(QWidget *parent)
    : ProjectSingleDetailProgressViewController(parent)
{
    setObjectName(kIdentifier);
}

CostConsultProjectReplyViewController::CostConsultProjectReplyViewController(QWidget *parent)
    : ProjectReplyProgressViewController(parent)
{
    setObjectName(kIdentifier);
}

std::shared_ptr<PelmoBaseStorageKeyModel> CostConsultProjectReplyViewController::storageKey() const
{
    // The base builds the key and only its content type is changed here, so the other parts stay
    // as for a project draft. A null key is passed on as null.
    const auto key = ProjectReplyProgressViewController::storageKey();
    if (key)
        key->contentType = kDraftContentType;
    return key;
}

CostConsultProjectReplyViewController::Published CostConsultProjectReplyViewController::publishedHandler() const
{
    // Captures nothing, so it does not depend on the composer still being open. Hub and module are
    // looked up when the note has been sent; if either is null, nothing is reported.
    // CostProjectModule re-exposes the two-argument overload with a using-declaration, because its
    // three-argument override would otherwise hide it.
    return [](const std::shared_ptr<ProjectProgressData> &sent) {
        PelmoMainModule *hub = PelmoMainModule::mainModule();
        if (const auto module = hub ? hub->costprojectModule() : nullptr)
            module->projectProgressPublish(sent, QString());
    };
}
