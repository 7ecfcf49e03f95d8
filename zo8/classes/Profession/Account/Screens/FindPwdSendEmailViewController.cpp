/*
 * Asks for the e-mail address bound to the account and sends it with request 206. Nothing has to
 * be set before the view loads, as this screen starts the chain. After a successful reply the
 * address is passed by property to the code screen, which passes it on to the new-password screen.
 */
#include "FindPwdSendEmailViewController.h"

#include "AccountScreenSupport.h"

#include "Core/Network/ServiceParam.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/UIViewControllerPelmo.h"

#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/TextField.h"

#include <QVBoxLayout>

FindPwdSendEmailViewController::FindPwdSendEmailViewController(QWidget *parent) : BaseViewController(parent)
{
    setScreenIdentifier(QStringLiteral("FindPwdSendEmailViewController"));
}

FindPwdSendEmailViewController::~FindPwdSendEmailViewController() = default;

void FindPwdSendEmailViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setTitle(QStringLiteral("找回密码"));

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(15, 25, 15, 20);
    root->setSpacing(0);
    root->addWidget(AccountScreenSupport::makeLabel(this, QStringLiteral("请输入帐号绑定的邮箱地址"), 14));
    root->addSpacing(12);
    m_email = AccountScreenSupport::makeField(this, QStringLiteral("邮箱地址"), QStringLiteral("email"));
    m_email->setKeyboardType(TextField::KeyboardType::EmailAddress);
    // The return handler and the button run the same action, so both ways of submitting behave
    // alike.
    m_email->setReturnHandler([this] { btnNextAction(); });
    root->addWidget(m_email);
    root->addSpacing(20);
    m_btnNext = AccountScreenSupport::makeBigButton(this, QStringLiteral("下一步"), QStringLiteral("btnNext"));
    m_btnNext->setAction([this] { btnNextAction(); });
    root->addWidget(m_btnNext);
    root->addStretch(1);

    UIViewControllerPelmo::setBackButton(this);
    AccountScreenSupport::setBackground(this);
    AccountScreenSupport::endEditingOnBackgroundTap(this, [this] { m_email->resignFirstResponder(); });
}

void FindPwdSendEmailViewController::btnNextAction()
{
    // This copy goes both into the request and to the next screen, so the code is checked against
    // the address it was mailed to, even if the field has been edited since.
    const QString address = m_email->text();
    auto param = ServiceParam::param(206);
    param->put(QStringLiteral("email"), address);
    // If the user leaves before the reply, self is null and no further screen is pushed.
    QPointer<FindPwdSendEmailViewController> self(this);
    AccountScreenSupport::send(param, this, [self, address](const QVRResponsePtr &) {
        if (!self)
            return;
        ViewController *next = ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("FindPwdVcodeViewController"));
        if (!next)
            return;
        // Must match the name in the next screen's Q_PROPERTY; Qt would turn any other name into a
        // dynamic property and setEmail would not run.
        next->setProperty("email", address);
        AccountScreenSupport::push(self, next);
    });
}
