#include "ProjectDetailFileViewController.h"

#include "Core/Network/ServiceParam.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Profession/FileTransfer/Screens/FileUpLoadViewControllerDelegate.h"

#include <QPointer>

ProjectDetailFileViewController::ProjectDetailFileViewController(QWidget *parent)
    : TaskDetailFileViewController(parent)
{
    setObjectName(kIdentifier);
}

ProjectDetailFileViewController::~ProjectDetailFileViewController() = default;

void ProjectDetailFileViewController::setPjId(const QString &pjId)
{
    m_pjId = pjId;
    // A delete is sent in the tab's own company: the container's.
    const QString company = containerCoId();
    if (!company.isEmpty())
        UIViewControllerPelmo::setCoId(this, company);
    // The id may come before the tab is shown; the answer needs the table.
    loadViewIfNeeded();
    loadDataFromService(QVariant(), {});
}

QString ProjectDetailFileViewController::containerCoId() const
{
    const ViewController *parent = parentViewController();
    const QString company = parent ? UIViewControllerPelmo::coId(parent) : QString();
    return company.trimmed().toLongLong() > 0 ? company : QString();
}

void ProjectDetailFileViewController::setupParam(ServiceParam &param) const
{
    // The detail container knows the project's company; the tab has none.
    const QString company = containerCoId();
    if (!company.isEmpty())
        param.setMCoId(company);
    param.put(QStringLiteral("pjId"), m_pjId);
}

void ProjectDetailFileViewController::setUploadDelegate(FileUpLoadViewControllerDelegate *delegate)
{
    // The container owns this tab, but a delegate that is a screen is
    // watched all the same so a late upload never reaches a gone one.
    QPointer<QObject> watched(dynamic_cast<QObject *>(delegate));
    const bool isObject = watched;
    const auto alive = [delegate, watched, isObject]() -> FileUpLoadViewControllerDelegate * {
        return (!isObject || watched) ? delegate : nullptr;
    };
    if (!delegate) {
        fileUploadParam = nullptr;
        fession = nullptr;
        return;
    }
    fileUploadParam = [alive]() -> std::shared_ptr<ServiceParam> {
        auto *d = alive();
        return d ? d->fileUploadParamForUploadFileController(nullptr) : nullptr;
    };
    fession = [alive]() -> std::shared_ptr<ServiceParam> {
        auto *d = alive();
        return d ? d->fessionForUploadFileController(nullptr) : nullptr;
    };
}
