/*
 * Fits the general project detail to cost-consulting projects by supplying its record class, tab
 * screens and file requests. The company id is read from the screen itself each time, for the file
 * requests and for the edit form. Editing hands the held project to the form, after a check that
 * there is a project and that the form can be opened.
 */
#include "CostConsultProjectDetailViewController.h"

#include "Profession/CostProject/Model/CostConsultProjectData.h"
#include "Profession/Project/Lists/ProjectRowActions.h"

#include "Core/Network/ServiceParam.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/UIViewControllerPelmo.h"

CostConsultProjectDetailViewController::CostConsultProjectDetailViewController(QWidget *parent)
    : ProjectDetailViewController(parent)
{
    setObjectName(kIdentifier);
}

const QMetaObject *CostConsultProjectDetailViewController::entityClass() const
{
    return &CostConsultProjectData::staticMetaObject;
}

QStringList CostConsultProjectDetailViewController::tabScreenIdentifiers() const
{
    return {QStringLiteral("ProjectTaskListViewController"), QStringLiteral("CostConsultProjectDetailProgressViewController"),
            QStringLiteral("CostConsultDetailFileViewController"), QStringLiteral("CostConsultProjectDetailManViewController"),
            QStringLiteral("CostConsultProjectDetailInfoViewController")};
}

void CostConsultProjectDetailViewController::firstEnter()
{
    // A property that was never set reads as an invalid QVariant, whose toBool() is false, so a
    // plain opening lands on the tasks.
    selectTab(property("firstToProgress").toBool() ? Progress : Tasks);
}

std::shared_ptr<ServiceParam> CostConsultProjectDetailViewController::fileUploadParamForUploadFileController(
    FileUpLoadViewController *)
{
    return ServiceParam::param(1019, UIViewControllerPelmo::coId(this));
}

std::shared_ptr<ServiceParam> CostConsultProjectDetailViewController::fessionForUploadFileController(
    FileUpLoadViewController *)
{
    auto param = ServiceParam::param(1007, UIViewControllerPelmo::coId(this));
    // This request names the project as well as the company, while the upload request above
    // carries the company alone.
    param->put(QStringLiteral("pjId"), pjId());
    return param;
}

bool CostConsultProjectDetailViewController::canEdit()
{
    return ControllerManager::contains(kFormIdentifier);
}

bool CostConsultProjectDetailViewController::editdAction()
{
    const ProjectDataPtr held = project();
    if (!held || !canEdit())
        return false;
    // Read before the form exists and captured by value with the project, so the setup callback
    // does not depend on this screen.
    const QString coId = UIViewControllerPelmo::coId(this);
    return ProjectRowActions::openScreen(
               this, kFormIdentifier,
               [held, coId](ViewController *form) {
                   form->setProperty("bModify", true);
                   form->setProperty("project", QVariant::fromValue(QVRJsonModelPtr(held)));
                   UIViewControllerPelmo::setCoId(form, coId);
               },
               true)
        != nullptr;
}
