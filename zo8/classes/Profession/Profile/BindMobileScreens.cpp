#include "BindMobileScreens.h"

#include "BindingSupport.h"

#include "Core/Network/ServiceParam.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/PelmoViewController.h"
#include "Profession/Account/Model/UserInfoData.h"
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

QVBoxLayout *pageLayout(QWidget *screen)
{
    auto *root = new QVBoxLayout(screen);
    root->setContentsMargins(15, 30, 15, 20);
    root->setSpacing(0);
    AccountScreenSupport::setBackground(screen);
    return root;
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
    QVBoxLayout *root = pageLayout(this);
    auto *note = AccountScreenSupport::makeLabel(this, QStringLiteral("你还没有绑定手机号，绑定后可以用手机号登录和找回密码。"), 15);
    note->setNumberOfLines(0);
    root->addWidget(note);
    root->addSpacing(24);
    m_btnNext = AccountScreenSupport::makeBigButton(this, QStringLiteral("绑定手机号"), QStringLiteral("btnNext"));
    m_btnNext->setAction([this] { btnNextAction(); });
    root->addWidget(m_btnNext);
    root->addStretch(1);
    PelmoViewController::setBackButton(this);
    PelmoViewController::setRightBtn(this, QStringLiteral("绑定"), [this] { btnNextAction(); });
}

void BindMobileHaveNoViewController::btnNextAction()
{
    AccountScreenSupport::push(this, ControllerManager::instantiateViewControllerWithIdentifier(
                                         QStringLiteral("BindMobieInputPhoneViewController")));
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
    QVBoxLayout *root = pageLayout(this);
    root->addWidget(AccountScreenSupport::makeLabel(this, QStringLiteral("你已绑定手机号"), 14));
    root->addSpacing(8);
    m_mobie = AccountScreenSupport::makeLabel(this, phoneNumber, 20, QColor(0x33, 0x33, 0x33));
    m_mobie->setObjectName(QStringLiteral("mobie"));
    root->addWidget(m_mobie);
    root->addSpacing(24);
    auto *change = AccountScreenSupport::makeBigButton(this, QStringLiteral("更换手机号"), QStringLiteral("btnNext"));
    change->setAction([this] { btnNextAction(); });
    root->addWidget(change);
    root->addSpacing(12);
    auto *unbind = new Button(QStringLiteral("解除绑定"), this);
    unbind->setObjectName(QStringLiteral("Unbind"));
    unbind->setFixedHeight(44);
    unbind->setCornerRadius(2);
    unbind->setTitleColor(QColor(0xE0, 0x4B, 0x4B));
    unbind->setBackgroundColor(Qt::white);
    unbind->setAction([this] { btnUnbindAction(); });
    root->addWidget(unbind);
    root->addStretch(1);
    PelmoViewController::setBackButton(this);
}

void BindMobieHaveAlreadyViewController::btnNextAction()
{
    ViewController *next =
        ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("BindMobieInputPhoneViewController"));
    if (next)
        next->setProperty("phoneNumber", phoneNumber);
    AccountScreenSupport::push(this, next);
}

void BindMobieHaveAlreadyViewController::btnUnbindAction()
{
    // The screen's company, when one was set on it; the profile path sets none.
    auto param = ServiceParam::param(316, PelmoViewController::coId(this));
    QPointer<BindMobieHaveAlreadyViewController> self(this);
    AccountScreenSupport::send(
        param, nullptr,
        [self](const QVRResponsePtr &) {
            if (!self)
                return;
            ViewController *next =
                ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("BindMobieVcodeViewController"));
            if (next) {
                next->setProperty("type", qint64(1));
                next->setProperty("phoneNumber", self->phoneNumber);
            }
            AccountScreenSupport::push(self, next);
        },
        [self](const QVRResponsePtr &result) {
            if (self)
                AccountScreenSupport::toast(self, AccountScreenSupport::failureMessage(result));
        });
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
    QVBoxLayout *root = pageLayout(this);
    m_phoneField = AccountScreenSupport::makeField(this, QStringLiteral("请输入手机号"), QStringLiteral("phoneField"));
    m_phoneField->setKeyboardType(TextField::KeyboardType::PhonePad);
    m_phoneField->setReturnHandler([this] { m_phoneField->resignFirstResponder(); });
    root->addWidget(m_phoneField);
    root->addSpacing(20);
    auto *next = AccountScreenSupport::makeBigButton(this, QStringLiteral("下一步"), QStringLiteral("btnNext"));
    next->setAction([this] { btnNextActon(); });
    root->addWidget(next);
    root->addStretch(1);
    PelmoViewController::setBackButton(this);
    AccountScreenSupport::endEditingOnBackgroundTap(this, [this] { m_phoneField->resignFirstResponder(); });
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
            if (!self)
                return;
            ViewController *next =
                ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("BindMobieVcodeViewController"));
            if (next)
                next->setProperty("phoneNumber", number);
            AccountScreenSupport::push(self, next);
        },
        [self](const QVRResponsePtr &result) {
            if (self)
                AccountScreenSupport::toast(self, AccountScreenSupport::failureMessage(result));
        });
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
    QVBoxLayout *root = pageLayout(this);
    root->addWidget(AccountScreenSupport::makeLabel(this, QStringLiteral("验证码已发送到"), 14));
    root->addSpacing(6);
    m_mobie = AccountScreenSupport::makeLabel(this, phoneNumber, 18, QColor(0x33, 0x33, 0x33));
    m_mobie->setObjectName(QStringLiteral("mobie"));
    root->addWidget(m_mobie);
    root->addSpacing(14);
    m_vcodeField = AccountScreenSupport::makeField(this, QStringLiteral("短信验证码"), QStringLiteral("vcodeField"));
    m_vcodeField->setKeyboardType(TextField::KeyboardType::NumberPad);
    m_vcodeField->setReturnHandler([this] { m_vcodeField->resignFirstResponder(); });
    root->addWidget(m_vcodeField);
    root->addSpacing(20);
    auto *next = AccountScreenSupport::makeBigButton(this, QStringLiteral("提交"), QStringLiteral("btnNext"));
    next->setAction([this] { btnNextAction(); });
    root->addWidget(next);
    root->addSpacing(14);
    m_btnNotReceiveSms = new VoiceCodeButton(this);
    m_btnNotReceiveSms->setAction([this] { btnNotReceiveAction(); });
    root->addWidget(m_btnNotReceiveSms, 0, Qt::AlignHCenter);
    root->addStretch(1);
    PelmoViewController::setBackButton(this);
    AccountScreenSupport::endEditingOnBackgroundTap(this, [this] { m_vcodeField->resignFirstResponder(); });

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
    if (m_timeSurplus >= 1) {
        --m_timeSurplus;
        m_btnNotReceiveSms->showSecondsLeft(m_timeSurplus);
        return;
    }
    m_btnNotReceiveSms->showExpired();
    m_btnNotReceiveSms->setEnabled(true);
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
    auto param = ServiceParam::param(unbind ? 317 : 315, unbind ? PelmoViewController::coId(this) : QString());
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
