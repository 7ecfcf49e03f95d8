#include "BindMobileScreens.h"

#include "BindingSupport.h"

#include "Core/Network/ServiceParam.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Core/Model/Account/UserInfoData.h"
#include "Profession/Account/Screens/AccountScreenSupport.h"
#include "Profession/Account/Screens/VoiceCodeButton.h"

#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/TextField.h"
#include "ui/Window.h"

#include <QPointer>
#include <QVBoxLayout>

namespace {

const QList<const QMetaObject *> &statusClasses()
{
    static const QList<const QMetaObject *> classes = {&BindMobileHaveNoViewController::staticMetaObject,
                                                       &BindMobieHaveAlreadyViewController::staticMetaObject};
    return classes;
}

}  // namespace

// ------------------------------------------------------------------ not bound

BindMobileHaveNoViewController::BindMobileHaveNoViewController(QWidget *parent) : BaseViewController(parent)
{
    setScreenIdentifier(QStringLiteral("BindMobileHaveNoViewController"));
}

void BindMobileHaveNoViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setTitle(QStringLiteral("手机号绑定"));
    m_btnNext = BindingSupport::buildStatus(this, QStringLiteral("你还没有绑定手机号，绑定后可以用手机号登录和找回密码。"),
                                            QString(), QStringLiteral("绑定手机号"), [this] { btnNextAction(); })
                    .primary;
    UIViewControllerPelmo::setRightBtn(this, QStringLiteral("绑定"), [this] { btnNextAction(); });
}

void BindMobileHaveNoViewController::btnNextAction()
{
    BindingSupport::pushScreen(this, QStringLiteral("BindMobieInputPhoneViewController"), {});
}

void BindMobileHaveNoViewController::update()
{
    BindingSupport::refreshStatus(
        this, [](const UserInfoData &record) { return record.mobileStatus == 2; }, [](const UserInfoData &) {});
}

// ------------------------------------------------------------------ bound

BindMobieHaveAlreadyViewController::BindMobieHaveAlreadyViewController(QWidget *parent) : BaseViewController(parent)
{
    setScreenIdentifier(QStringLiteral("BindMobieHaveAlreadyViewController"));
}

void BindMobieHaveAlreadyViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setTitle(QStringLiteral("手机号绑定"));
    m_mobie = BindingSupport::buildStatus(this, QStringLiteral("你已绑定手机号"), QStringLiteral("mobie"),
                                          QStringLiteral("更换手机号"), [this] { btnNextAction(); },
                                          QStringLiteral("Unbind"), [this] { btnUnbindAction(); })
                  .value;
    m_mobie->setText(phoneNumber);
}

void BindMobieHaveAlreadyViewController::btnNextAction()
{
    BindingSupport::pushScreen(this, QStringLiteral("BindMobieInputPhoneViewController"), {{"phoneNumber", phoneNumber}});
}

void BindMobieHaveAlreadyViewController::btnUnbindAction()
{
    // The screen's company, when one was set on it; the profile path sets none.
    auto param = ServiceParam::param(316, UIViewControllerPelmo::coId(this));
    QPointer<BindMobieHaveAlreadyViewController> self(this);
    AccountScreenSupport::send(
        param, nullptr,
        [self](const QVRResponsePtr &) {
            if (self)
                BindingSupport::pushScreen(self, QStringLiteral("BindMobieVcodeViewController"),
                                           {{"type", qint64(1)}, {"phoneNumber", self->phoneNumber}});
        },
        BindingSupport::toastOn(this));
}

void BindMobieHaveAlreadyViewController::update()
{
    QPointer<BindMobieHaveAlreadyViewController> self(this);
    BindingSupport::refreshStatus(
        this, [](const UserInfoData &record) { return record.mobileStatus != 2; },
        [self](const UserInfoData &record) {
            if (!self)
                return;
            self->phoneNumber = record.mobile;
            if (self->m_mobie)
                self->m_mobie->setText(record.mobile);
        });
}

// ------------------------------------------------------------------ number entry

BindMobieInputPhoneViewController::BindMobieInputPhoneViewController(QWidget *parent) : BaseViewController(parent)
{
    setScreenIdentifier(QStringLiteral("BindMobieInputPhoneViewController"));
}

void BindMobieInputPhoneViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setTitle(QStringLiteral("填写手机号"));
    BindingSupport::EntryPage page =
        BindingSupport::buildEntry(this, QString(), QString(), QString(), QStringLiteral("请输入手机号"),
                                   QStringLiteral("phoneField"), QStringLiteral("下一步"), [this] { btnNextActon(); });
    m_phoneField = page.field;
    m_phoneField->setKeyboardType(TextField::KeyboardType::PhonePad);
    page.root->addStretch(1);
}

void BindMobieInputPhoneViewController::btnNextActon()
{
    m_phoneField->resignFirstResponder();
    const QString number = m_phoneField->text();
    auto param = ServiceParam::param(314);
    param->put(QStringLiteral("phoneNo"), number);
    QPointer<BindMobieInputPhoneViewController> self(this);
    AccountScreenSupport::send(
        param, nullptr,
        [self, number](const QVRResponsePtr &) {
            if (self)
                BindingSupport::pushScreen(self, QStringLiteral("BindMobieVcodeViewController"), {{"phoneNumber", number}});
        },
        BindingSupport::toastOn(this));
}

// ------------------------------------------------------------------ code entry

BindMobieVcodeViewController::BindMobieVcodeViewController(QWidget *parent) : BaseViewController(parent)
{
    setScreenIdentifier(QStringLiteral("BindMobieVcodeViewController"));
}

BindMobieVcodeViewController::~BindMobieVcodeViewController() = default;

void BindMobieVcodeViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setTitle(QStringLiteral("填写验证码"));
    BindingSupport::EntryPage page = BindingSupport::buildEntry(
        this, QStringLiteral("验证码已发送到"), QStringLiteral("mobie"), phoneNumber, QStringLiteral("短信验证码"),
        QStringLiteral("vcodeField"), QStringLiteral("提交"), [this] { btnNextAction(); });
    m_mobie = page.shown;
    m_vcodeField = page.field;
    m_vcodeField->setKeyboardType(TextField::KeyboardType::NumberPad);
    page.root->addSpacing(14);
    m_btnNotReceiveSms = new VoiceCodeButton(this);
    m_btnNotReceiveSms->setAction([this] { btnNotReceiveAction(); });
    page.root->addWidget(m_btnNotReceiveSms, 0, Qt::AlignHCenter);
    page.root->addStretch(1);

    m_btnNotReceiveSms->setEnabled(false);
    m_timeSurplus = kCountdownSeconds;
    m_btnNotReceiveSms->showSecondsLeft(m_timeSurplus);
    QPointer<BindMobieVcodeViewController> self(this);
    m_ticker = SecondTicker::start([self] {
        if (self)
            self->_timeUpdate();
    });
}

bool BindMobieVcodeViewController::isCounting() const
{
    return m_ticker && m_ticker->isActive();
}

void BindMobieVcodeViewController::clear()
{
    if (m_ticker)
        m_ticker->stop();
}

void BindMobieVcodeViewController::_timeUpdate()
{
    m_btnNotReceiveSms->tick(m_timeSurplus);
}

void BindMobieVcodeViewController::btnNotReceiveAction()
{
    auto param = ServiceParam::param(314);
    param->put(QStringLiteral("phoneNo"), phoneNumber);
    param->put(QStringLiteral("codeType"), QStringLiteral("2"));
    AccountScreenSupport::send(param, this, {});
}

void BindMobieVcodeViewController::btnNextAction()
{
    m_vcodeField->resignFirstResponder();
    const bool unbind = type == 1;
    auto param = ServiceParam::param(unbind ? 317 : 315, unbind ? UIViewControllerPelmo::coId(this) : QString());
    if (!unbind)
        param->put(QStringLiteral("phoneNo"), phoneNumber);
    param->put(QStringLiteral("checkCode"), m_vcodeField->text());
    QPointer<BindMobieVcodeViewController> self(this);
    const QString number = phoneNumber;
    AccountScreenSupport::send(
        param, this,
        [self, unbind, number](const QVRResponsePtr &) {
            AccountScreenSupport::toast(Window::keyWindow(), unbind ? kUnboundToast : kBoundToast);
            if (!self)
                return;
            self->clear();
            BindingSupport::finishConfirmed(self, statusClasses(), [unbind, number](UserInfoData &record) {
                record.mobileStatus = unbind ? 2 : 1;
                record.mobile = unbind ? QString() : number;
            });
        },
        [self](const QVRResponsePtr &) {
            if (self)
                AccountScreenSupport::showWrongCodeAlert(self);
        });
}
