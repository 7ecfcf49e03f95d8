/*
 * Fetches project pages through the inherited sendPage with a fixed btype of 3 and status of 0,
 * telling it on each call whether the list is still empty.
 */
#include "ProjectAllListViewController.h"

#include "ui/NavigationItem.h"

ProjectAllListViewController::ProjectAllListViewController(QWidget *parent) : ProjectListViewController(parent)
{
    setObjectName(kIdentifier);
}

void ProjectAllListViewController::viewDidLoad()
{
    ProjectListViewController::viewDidLoad();
    navigationItem()->setTitle(QStringLiteral("所有项目"));
}

void ProjectAllListViewController::loadDataFromServiceWithPage(int page, PageLoaded complete)
{
    sendPage(page, {{QStringLiteral("btype"), QStringLiteral("3")}, {QStringLiteral("status"), QStringLiteral("0")}},
             datas().isEmpty(), std::move(complete));
}
