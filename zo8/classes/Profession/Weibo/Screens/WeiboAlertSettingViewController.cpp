#include "WeiboAlertSettingViewController.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "ui/Label.h"
#include "ui/ProgressHUD.h"
#include "ui/Switch.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>

namespace {

constexpr qint64 kReadSetting = 517;
constexpr qint64 kWriteSetting = 518;

QString settingFailure(const QVRResponsePtr &error)
{
    const auto answer = std::dynamic_pointer_cast<PelmoResponseModel>(error);
    return answer ? answer->msg : QString();
}

int settingOf(const QVRResponsePtr &response)
{
    const auto answer = std::dynamic_pointer_cast<PelmoResponseModel>(response);
    const QVariant object = answer ? answer->object : QVariant();
    QVariantMap fields = object.toMap();
    if (fields.isEmpty() && object.typeId() == QMetaType::QString)
        fields = QJsonDocument::fromJson(object.toString().toUtf8()).object().toVariantMap();
    return fields.value(QStringLiteral("wType")).toInt();
}

}  // namespace

WeiboAlertSettingViewController::WeiboAlertSettingViewController(QWidget *parent) : BaseViewController(parent) {}

QString WeiboAlertSettingViewController::company() const
{
    const QString own = UIViewControllerPelmo::coId(this);
    if (!own.isEmpty())
        return own;
    PelmoMainModule *hub = PelmoMainModule::mainModule();
    return hub ? hub->coId() : QString();
}

void WeiboAlertSettingViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    UIViewControllerPelmo::setBackButton(this);
    setTitle(QStringLiteral("同事圈提醒"));
    setStyleSheet(QStringLiteral("WeiboAlertSettingViewController { background: #F2F2F2; }"));
    m_row = new QWidget(this);
    m_row->setObjectName(QStringLiteral("alertRow"));
    m_row->setStyleSheet(QStringLiteral("#alertRow { background: white; }"));
    m_row->setAttribute(Qt::WA_StyledBackground, true);
    m_label = new Label(m_row);
    m_label->setText(QStringLiteral("同事圈提醒"));
    m_alert = new Switch(m_row);
    m_alert->setObjectName(QStringLiteral("alert"));
    // Not before the server said what it holds.
    m_alert->setEnabled(false);
    m_alert->setValueChangedHandler([this](bool on) {
        if (!m_placing)
            alertChange(on);
    });
    loadSetting();
}

void WeiboAlertSettingViewController::resizeEvent(QResizeEvent *event)
{
    BaseViewController::resizeEvent(event);
    if (!m_row)
        return;
    m_row->setGeometry(0, 20, width(), 44);
    m_label->setGeometry(15, 0, width() - 90, 44);
    m_alert->setGeometry(width() - 66, 6, 51, 31);
}

void WeiboAlertSettingViewController::place(bool on)
{
    m_placing = true;
    m_alert->setOn(on);
    m_placing = false;
}

void WeiboAlertSettingViewController::loadSetting()
{
    PelmoMainModule *hub = PelmoMainModule::mainModule();
    const auto net = hub ? hub->networkModule() : nullptr;
    if (!net)
        return;
    QPointer<WeiboAlertSettingViewController> self(this);
    const auto request = net->baseNetworkTask(
        ServiceParam::param(kReadSetting, company()),
        [self](const QVRResponsePtr &response) {
            if (!self)
                return;
            self->m_wType = settingOf(response);
            self->place(self->m_wType != kOff);
            self->m_alert->setEnabled(true);
        },
        [self](const QVRResponsePtr &error) {
            if (!self)
                return;
            if (const QString message = settingFailure(error); !message.isEmpty())
                ProgressHUD::showToast(self, message);
            self->m_alert->setEnabled(true);
        });
    UIViewControllerPelmo::setRequest(this, request);
}

void WeiboAlertSettingViewController::alertChange(bool on)
{
    PelmoMainModule *hub = PelmoMainModule::mainModule();
    const auto net = hub ? hub->networkModule() : nullptr;
    if (!net)
        return;
    // Each flip sends what the switch now shows.
    const int old = on ? kOff : kOn;
    const int value = on ? kOn : kOff;
    m_wType = value;
    const quint64 flip = ++m_flips;
    auto param = ServiceParam::param(kWriteSetting, company());
    param->put(QStringLiteral("wType"), QString::number(value));
    QPointer<WeiboAlertSettingViewController> self(this);
    net->baseNetworkTask(param, nullptr, [self, old, flip](const QVRResponsePtr &error) {
        if (!self)
            return;
        if (const QString message = settingFailure(error); !message.isEmpty())
            ProgressHUD::showToast(self, message);
        if (flip != self->m_flips)
            return;
        self->m_wType = old;
        self->place(old != kOff);
    });
}
