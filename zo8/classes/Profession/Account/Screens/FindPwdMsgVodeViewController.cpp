/*
 * Takes the SMS code and uses it in one of two ways, chosen by loginMode(). In recovery the code
 * is checked with request 102 and the phone number is handed to the new-password screen; in login
 * mode it goes to the user module, and a failed login leads to the name entry. Both phone and
 * forLogin have to be set before the view loads, since the label and the button caption are filled
 * only once. Meanwhile a one-second timer counts m_timeSurplus down for the button that requests
 * another code.
 */
#include "FindPwdMsgVodeViewController.h"

#include "AccountScreenSupport.h"
#include "VoiceCodeButton.h"

#include "Core/Network/ServiceParam.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Profession/Account/UserModule.h"
#include "ui/AlertView.h"
#include "ui/NavigationController.h"

#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/TextField.h"

#include <QTimer>
#include <QVBoxLayout>

FindPwdMsgVodeViewController::FindPwdMsgVodeViewController(QWidget *parent) : BaseViewController(parent)
{
    setScreenIdentifier(QStringLiteral("FindPwdMsgVodeViewController"));
}

FindPwdMsgVodeViewController::~FindPwdMsgVodeViewController() = default;

void FindPwdMsgVodeViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setTitle(QStringLiteral("验证码"));

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(15, 25, 15, 20);
    root->setSpacing(0);
    root->addWidget(AccountScreenSupport::makeLabel(this, QStringLiteral("验证码已通过短信发送到"), 14));
    root->addSpacing(6);
    m_labelPhone = AccountScreenSupport::makeLabel(this, QString(), 18, QColor(0x33, 0x33, 0x33));
    m_labelPhone->setObjectName(QStringLiteral("labelPhone"));
    root->addWidget(m_labelPhone);
    root->addSpacing(14);
    m_vcode = AccountScreenSupport::makeField(this, QStringLiteral("短信验证码"), QStringLiteral("vcode"));
    m_vcode->setKeyboardType(TextField::KeyboardType::NumberPad);
    m_vcode->setReturnHandler([this] { btnNextAction(); });
    root->addWidget(m_vcode);
    root->addSpacing(20);
    // The caption is fixed here, while btnNextAction tests the mode again at each press; forLogin
    // should therefore not change once the view has loaded.
    m_btnNext = AccountScreenSupport::makeBigButton(this, loginMode() ? QStringLiteral("登录") : QStringLiteral("下一步"),
                                                    QStringLiteral("btnNext"));
    m_btnNext->setAction([this] { btnNextAction(); });
    root->addWidget(m_btnNext);
    root->addSpacing(14);
    m_btnNotReceiveSms = new VoiceCodeButton(this);
    m_btnNotReceiveSms->setAction([this] { btNotReceiveSms(); });
    root->addWidget(m_btnNotReceiveSms, 0, Qt::AlignHCenter);
    root->addStretch(1);

    UIViewControllerPelmo::setBackButton(this);
    AccountScreenSupport::setBackground(this);
    AccountScreenSupport::endEditingOnBackgroundTap(this, [this] { m_vcode->resignFirstResponder(); });
    m_labelPhone->setText(m_phone);

    // The previous screen has just requested a code, so the button starts disabled and shows the
    // full 60 seconds at once; the first timeout comes a second later.
    m_btnNotReceiveSms->setEnabled(false);
    m_timeSurplus = kCountdownSeconds;
    m_btnNotReceiveSms->showSecondsLeft(m_timeSurplus);
    // The screen is the timer's parent and also the connection's context, so the ticks end with
    // the screen at the latest.
    m_timer = new QTimer(this);
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, [this] { _timeUpdate(); });
    m_timer->start();
}

// Runs once a second. The remaining time is kept in this class, and the button works on it in
// tick.
void FindPwdMsgVodeViewController::_timeUpdate()
{
    m_btnNotReceiveSms->tick(m_timeSurplus);
}

void FindPwdMsgVodeViewController::btnNextAction()
{
    const QString code = m_vcode->text();
    // Login mode returns from this branch, so request 102 is sent only during recovery.
    if (loginMode()) {
        UserModule *module = AccountScreenSupport::userModule();
        if (!module)
            return;
        // The module's callback may run after the screen has closed, so the number is copied and
        // the screen is tested before use.
        QPointer<FindPwdMsgVodeViewController> self(this);
        const QString phone = m_phone;
        module->mobileLoginPhone(
            phone, code,
            [self, phone](bool success, const QVRResponsePtr &) {
                // NO: the number has no account yet; a name and a password make one.
                if (success || !self)
                    return;
                ViewController *next = ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("InputNameViewController"));
                if (!next)
                    return;
                // The value itself does not matter to a test like loginMode() here, which asks
                // only whether the string is null.
                next->setProperty("forLogin", QStringLiteral("1"));
                next->setProperty("mobile", phone);
                AccountScreenSupport::push(self, next);
            },
            navigationController());
        return;
    }
    auto param = ServiceParam::param(102);
    param->put(QStringLiteral("phoneNo"), m_phone);
    param->put(QStringLiteral("checkCode"), code);
    QPointer<FindPwdMsgVodeViewController> self(this);
    const QString phone = m_phone;
    AccountScreenSupport::send(param, this, [self, phone](const QVRResponsePtr &) {
        if (!self)
            return;
        // Reached once the code has been accepted; only the number travels on, not the code.
        ViewController *next = ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("FindPwdByMsgChangeViewController"));
        if (!next)
            return;
        next->setProperty("phone", phone);
        AccountScreenSupport::push(self, next);
    });
}

void FindPwdMsgVodeViewController::btNotReceiveSms()
{
    // Uses the same request numbers as the first step: 221 for a login code, 107 for a recovery
    // code.
    auto param = ServiceParam::param(loginMode() ? 221 : 107);
    param->put(QStringLiteral("phoneNo"), m_phone);
    param->put(QStringLiteral("pushType"), AccountScreenSupport::pushType());
    // Sent in both modes with the value 2, whereas the first step sends 1, and only for a login
    // code.
    param->put(QStringLiteral("codeType"), QStringLiteral("2"));
    // The empty handler means a successful reply changes nothing on this screen; the user simply
    // enters the new code in the same field.
    AccountScreenSupport::send(param, this, {});
}
