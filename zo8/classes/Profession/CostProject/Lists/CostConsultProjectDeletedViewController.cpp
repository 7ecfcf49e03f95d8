/*
 * Adapts the inherited deleted-project list to cost-consulting records by naming their class and
 * setting its own title.
 */
#include "CostConsultProjectDeletedViewController.h"

#include "Profession/CostProject/Model/CostConsultProjectData.h"

#include "ui/NavigationItem.h"

CostConsultProjectDeletedViewController::CostConsultProjectDeletedViewController(QWidget *parent)
    : ProjectDeletedViewController(parent)
{
    setObjectName(kIdentifier);
}

const QMetaObject *CostConsultProjectDeletedViewController::entityClass() const
{
    return &CostConsultProjectData::staticMetaObject;
}

// The base runs first, so the title set here replaces one it may have set.
void CostConsultProjectDeletedViewController::viewDidLoad()
{
    ProjectDeletedViewController::viewDidLoad();
    navigationItem()->setTitle(QStringLiteral("已删除咨询项目"));
}
