#include "CRMFileViewController.h"

#include "Profession/CRM/Screens/CRMClientRequests.h"
#include "Profession/FileTransfer/Screens/FileUpLoadViewController.h"
#include "Profession/FileTransfer/Screens/FileUpLoadViewControllerDelegate.h"

#include "UIKit/DialogUtil.h"
#include "UIKit/QVRBaseSelectImageToolMutableDictionary.h"
#include "component/control/media/SelectSourceTools.h"

#include "Core/Network/ServiceParam.h"
#include "Core/Screens/PelmoImage.h"
#include "Core/Screens/UIViewControllerPelmo.h"

#include <QPointer>

CRMFileViewController::CRMFileViewController(QWidget *parent) : TaskDetailFileViewController(parent)
{
    setObjectName(kIdentifier);
    setHidesBottomBarWhenPushed(true);
    useOwnRequests();
}

CRMFileViewController::~CRMFileViewController() = default;

void CRMFileViewController::setCustomerId(const QString &customerId)
{
    m_customerId = customerId;
    // A deletion is sent in the screen's own company.
    if (UIViewControllerPelmo::coId(this).isEmpty())
        UIViewControllerPelmo::setCoId(this, CRMClientRequests::companyOf(this));
    // The id comes before the screen is shown; the answer needs the table.
    loadViewIfNeeded();
    loadDataFromService(QVariant(), {});
}

void CRMFileViewController::setupParam(ServiceParam &param) const
{
    param.setMCoId(CRMClientRequests::companyOf(this));
    param.put(QStringLiteral("customerId"), m_customerId);
}

void CRMFileViewController::viewDidLoad()
{
    TaskDetailFileViewController::viewDidLoad();
    UIViewControllerPelmo::setBackButton(this);
    QPointer<CRMFileViewController> self(this);
    UIViewControllerPelmo::setRightBtnImage(this, PelmoImage::imageNamed(QStringLiteral("addicon_type1")), [self] {
        if (self)
            self->btnRightClick();
    });
}

void CRMFileViewController::btnRightClick()
{
    // This screen holds the tool while its pickers are open.
    auto tool = std::make_shared<SelectGroupFileTool>();
    QPointer<CRMFileViewController> self(this);
    tool->operate(
        this, [](QVariantMap &options) { QVRBaseSelectImageToolMutableDictionary::setSelectImageOption(options, 1); },
        [self](const QVariant &result) {
            if (!self)
                return;
            bool videoFailed = false;
            const QVariantList items = FileUpLoadViewController::pickedItems(result, &videoFailed);
            if (videoFailed) {
                DialogUtil::sharedInstance()->showDlgTextOnly(self, QStringLiteral("视频保存失败"));
                return;
            }
            if (!items.isEmpty())
                self->uploadFiles(items);
        });
}

void CRMFileViewController::useOwnRequests()
{
    QPointer<CRMFileViewController> self(this);
    fileUploadParam = [self]() -> std::shared_ptr<ServiceParam> {
        return self ? ServiceParam::param(kUploadParamRequest, CRMClientRequests::companyOf(self)) : nullptr;
    };
    fession = [self]() -> std::shared_ptr<ServiceParam> {
        if (!self)
            return nullptr;
        auto param = ServiceParam::param(kAttachRequest, CRMClientRequests::companyOf(self));
        param->put(QStringLiteral("customerId"), self->m_customerId);
        return param;
    };
}

void CRMFileViewController::setUploadDelegate(FileUpLoadViewControllerDelegate *delegate)
{
    if (!delegate) {
        useOwnRequests();
        return;
    }
    // A delegate that is a screen is watched so a late upload never reaches a gone one.
    QPointer<QObject> watched(dynamic_cast<QObject *>(delegate));
    const bool isObject = watched;
    const auto alive = [delegate, watched, isObject]() -> FileUpLoadViewControllerDelegate * {
        return (!isObject || watched) ? delegate : nullptr;
    };
    fileUploadParam = [alive]() -> std::shared_ptr<ServiceParam> {
        auto *d = alive();
        return d ? d->fileUploadParamForUploadFileController(nullptr) : nullptr;
    };
    fession = [alive]() -> std::shared_ptr<ServiceParam> {
        auto *d = alive();
        return d ? d->fessionForUploadFileController(nullptr) : nullptr;
    };
}
