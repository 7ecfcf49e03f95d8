/*
 * Takes a mobile number and requests an SMS code for it, either for password recovery or for
 * login. The mode comes from isMobileLogin, which must be set before the view loads because the
 * title and prompt depend on it. After a successful reply the code screen receives the number and,
 * for a login, the forLogin mark that keeps it in the same mode.
 */
#include "FindPwdSendMsgViewController.h"

#include "AccountScreenSupport.h"

#include "Core/Network/ServiceParam.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/UIViewControllerPelmo.h"

#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/TextField.h"

#include <QVBoxLayout>

FindPwdSendMsgViewController::FindPwdSendMsgViewController(QWidget *parent) : BaseViewController(parent)
{
    setScreenIdentifier(QStringLiteral("FindPwdSendMsgViewController"));
}

FindPwdSendMsgViewController::~FindPwdSendMsgViewController() = default;

void FindPwdSendMsgViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setTitle(loginMode() ? QStringLiteral("填写手机号") : QStringLiteral("找回密码"));

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(15, 25, 15, 20);
    root->setSpacing(0);
    root->addWidget(AccountScreenSupport::makeLabel(
        this, loginMode() ? QStringLiteral("请输入手机号码，我们将发送登录验证码") : QStringLiteral("请输入帐号绑定的手机号码"), 14));
    root->addSpacing(12);
    m_phone = AccountScreenSupport::makeField(this, QStringLiteral("手机号码"), QStringLiteral("phone"));
    m_phone->setKeyboardType(TextField::KeyboardType::NumberPad);
    m_phone->setReturnHandler([this] { btnNextAction(); });
    root->addWidget(m_phone);
    root->addSpacing(20);
    m_btnNext = AccountScreenSupport::makeBigButton(this, QStringLiteral("下一步"), QStringLiteral("btnNext"));
    m_btnNext->setAction([this] { btnNextAction(); });
    root->addWidget(m_btnNext);
    root->addStretch(1);

    UIViewControllerPelmo::setBackButton(this);
    AccountScreenSupport::setBackground(this);
    AccountScreenSupport::endEditingOnBackgroundTap(this, [this] { m_phone->resignFirstResponder(); });
}

void FindPwdSendMsgViewController::btnNextAction()
{
    const QString number = m_phone->text();
    // Read once, so the request and the screen opened by its reply agree on the mode. With
    // isMobileLogin set to "1", 221 is sent and forLogin is set; with a null string, 107 is sent
    // and forLogin stays null.
    const bool login = loginMode();
    auto param = ServiceParam::param(login ? 221 : 107);
    // Only request 221 carries codeType in this step.
    if (login)
        param->put(QStringLiteral("codeType"), QStringLiteral("1"));
    param->put(QStringLiteral("phoneNo"), number);
    param->put(QStringLiteral("pushType"), AccountScreenSupport::pushType());
    // The handler may outlive the screen, so it holds a QPointer and copies of the number and the
    // mode.
    QPointer<FindPwdSendMsgViewController> self(this);
    AccountScreenSupport::send(param, this, [self, number, login](const QVRResponsePtr &) {
        if (!self)
            return;
        ViewController *next = ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("FindPwdMsgVodeViewController"));
        if (!next)
            return;
        next->setProperty("phone", number);
        // Left unset for recovery, because the next screen takes any non-null string, even an
        // empty one, as login mode.
        if (login)
            next->setProperty("forLogin", QStringLiteral("1"));
        AccountScreenSupport::push(self, next);
    });
}
