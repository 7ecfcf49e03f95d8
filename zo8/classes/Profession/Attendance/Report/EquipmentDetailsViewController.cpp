#include "EquipmentDetailsViewController.h"

#include "EquipmentDetailsData.h"

#include "Profession/Attendance/Admin/AttendAdminRequests.h"
#include "component/control/attach/QVRShowImageControl.h"

#include "Core/Network/PelmoResponseModel.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Foundation/NSStrUtil.h"

#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationItem.h"
#include "ui/ProgressHUD.h"
#include "ui/UIStyle.h"

#include <QPointer>

namespace {

Label *caption(const QString &text, QWidget *parent)
{
    auto *label = new Label(text, parent);
    label->setTextFont(UIStyle::font(13));
    label->setTextColor(QColor(0x99, 0x99, 0x99));
    return label;
}

Label *value(QWidget *parent)
{
    auto *label = new Label(parent);
    label->setTextFont(UIStyle::font(15));
    return label;
}

}  // namespace

EquipmentDetailsViewController::EquipmentDetailsViewController(QWidget *parent)
    : BaseViewController(parent),
      m_content(new QWidget(this)),
      m_newCaption(caption(QStringLiteral("本次打卡设备"), m_content)),
      m_modelNew(value(m_content)),
      m_IDNew(value(m_content)),
      m_oldCaption(caption(QStringLiteral("原设备"), m_content)),
      m_oidModel(value(m_content)),
      m_oidID(value(m_content)),
      m_photoCaption(caption(QStringLiteral("打卡照片"), m_content)),
      m_image(new QVRShowImageControl(m_content))
{
    setObjectName(kIdentifier);
    m_IDNew->setNumberOfLines(0);
    m_oidID->setNumberOfLines(0);
}

EquipmentDetailsViewController::~EquipmentDetailsViewController() = default;

void EquipmentDetailsViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    // Opened without a company, the screen reads the current one.
    AttendAdminRequests::adoptCompany(this);
    UIViewControllerPelmo::setBackButton(this);
    navigationItem()->setTitle(QStringLiteral("设备详情"));
    // Nothing of the layout shows before the answer.
    m_content->hide();
    m_image->controller = this;
    if (!NSStrUtil::notEmptyOrNull(m_mrId))
        return;
    ProgressHUD::showHUDAddedTo(this);
    auto param = ServiceParam::param(kDevice, UIViewControllerPelmo::coId(this));
    param->put(QStringLiteral("mrId"), m_mrId);
    QPointer<EquipmentDetailsViewController> self(this);
    const bool sent = AttendAdminRequests::send(
        param,
        [self](const QVRResponsePtr &response) {
            if (!self)
                return;
            ProgressHUD::hideAllHUDsForView(self);
            const auto answer = std::dynamic_pointer_cast<PelmoResponseModel>(response);
            if (answer && answer->object.typeId() == QMetaType::QVariantMap)
                self->initView(QVRJsonModel::objectFromDictionary<EquipmentDetailsData>(answer->object.toMap()));
            else
                self->initView(nullptr);
        },
        [self](const QVRResponsePtr &response) {
            if (!self)
                return;
            ProgressHUD::hideAllHUDsForView(self);
            AttendAdminRequests::toast(self, AttendAdminRequests::errorText(response));
        });
    if (!sent)
        ProgressHUD::hideAllHUDsForView(this);
}

void EquipmentDetailsViewController::initView(const std::shared_ptr<EquipmentDetailsData> &data)
{
    ImageView *empty = UIViewControllerPelmo::noDataView(this);
    if (!data) {
        if (empty) {
            empty->setParent(this);
            empty->setGeometry(rect());
            empty->show();
            empty->raise();
        }
        return;
    }
    if (empty)
        empty->hide();
    m_content->show();
    m_modelNew->setText(QStringLiteral("型号:%1").arg(data->model));
    m_IDNew->setText(QStringLiteral("ID:%1").arg(data->mac));
    m_oidModel->setText(QStringLiteral("型号:%1").arg(data->oModel));
    m_oidID->setText(QStringLiteral("ID:%1").arg(data->oMac));
    m_image->smallTag = 4;
    m_image->bigTag = 1;
    m_image->setImagesFileStr(data->files);
    resizeEvent(nullptr);
}

void EquipmentDetailsViewController::resizeEvent(QResizeEvent *event)
{
    if (event)
        BaseViewController::resizeEvent(event);
    const int w = width();
    m_content->setGeometry(rect());
    int y = 15;
    for (const auto &[label, height] : std::initializer_list<std::pair<Label *, int>>{{m_newCaption, 20}, {m_modelNew, 22}, {m_IDNew, 40}}) {
        label->setGeometry(15, y, w - 30, height);
        y += height + 4;
    }
    y += 12;
    for (const auto &[label, height] : std::initializer_list<std::pair<Label *, int>>{{m_oldCaption, 20}, {m_oidModel, 22}, {m_oidID, 40}}) {
        label->setGeometry(15, y, w - 30, height);
        y += height + 4;
    }
    y += 12;
    m_photoCaption->setGeometry(15, y, w - 30, 20);
    y += 26;
    const int photos = int(QVRShowImageControl::heightForFileStr(m_image->fileStr()));
    m_image->setGeometry(15, y, w - 30, std::max(photos, 0));
}
