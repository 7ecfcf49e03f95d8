#include "CostConsultProjectsViewController.h"

#include "Profession/CostProject/CostProjectModule.h"
#include "Profession/CostProject/Model/CostConsultProjectData.h"

#include "Core/Hub/PelmoMainModule.h"
#include "ui/NavigationItem.h"

CostConsultProjectsViewController::CostConsultProjectsViewController(QWidget *parent) : ProjectListViewController(parent)
{
    setObjectName(kIdentifier);
}

const QMetaObject *CostConsultProjectsViewController::entityClass() const
{
    return &CostConsultProjectData::staticMetaObject;
}

std::shared_ptr<ProjectModule> CostConsultProjectsViewController::deleteProject() const
{
    PelmoMainModule *hub = PelmoMainModule::mainModule();
    return hub ? hub->costprojectModule() : nullptr;
}

void CostConsultProjectsViewController::viewDidLoad()
{
    ProjectListViewController::viewDidLoad();
    // Whatever the opener named it.
    navigationItem()->setTitle(QStringLiteral("咨询项目"));
}

CostConsultAllProjectsViewController::CostConsultAllProjectsViewController(QWidget *parent)
    : CostConsultProjectsViewController(parent)
{
    setObjectName(kIdentifier);
}

void CostConsultAllProjectsViewController::loadDataFromServiceWithPage(int page, PageLoaded complete)
{
    sendPage(page, {{QStringLiteral("btype"), QStringLiteral("3")}}, datas().isEmpty(), std::move(complete));
}
