/*
 * Builds the new-password form for an account found by its e-mail address and submits it with
 * request 211. The email property has to be set before the view loads, because viewDidLoad copies
 * it into the label once. The field's return handler and the button share btnNextAction, whose
 * reply handler first stores the login and then pushes the completion screen.
 */
#include "FindPwdByEmailChangeViewController.h"

#include "AccountScreenSupport.h"

#include "Core/Network/ServiceParam.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Profession/Account/UserModule.h"
#include "ui/AlertView.h"
#include "ui/NavigationController.h"

#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/TextField.h"

#include <QVBoxLayout>

FindPwdByEmailChangeViewController::FindPwdByEmailChangeViewController(QWidget *parent) : BaseViewController(parent)
{
    setScreenIdentifier(QStringLiteral("FindPwdByEmailChangeViewController"));
}

FindPwdByEmailChangeViewController::~FindPwdByEmailChangeViewController() = default;

void FindPwdByEmailChangeViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setTitle(QStringLiteral("重置密码"));

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(15, 25, 15, 20);
    root->setSpacing(0);
    root->addWidget(AccountScreenSupport::makeLabel(this, QStringLiteral("为以下邮箱的帐号设置新密码"), 14));
    root->addSpacing(6);
    m_labelEmail = AccountScreenSupport::makeLabel(this, QString(), 18, QColor(0x33, 0x33, 0x33));
    m_labelEmail->setObjectName(QStringLiteral("labelEmail"));
    root->addWidget(m_labelEmail);
    root->addSpacing(14);
    m_password = AccountScreenSupport::makeField(this, QStringLiteral("新密码"), QStringLiteral("password"));
    m_password->setSecureTextEntry(true);
    m_password->setReturnHandler([this] { btnNextAction(); });
    root->addWidget(m_password);
    root->addSpacing(20);
    m_btnNext = AccountScreenSupport::makeBigButton(this, QStringLiteral("完成"), QStringLiteral("btnNext"));
    m_btnNext->setAction([this] { btnNextAction(); });
    root->addWidget(m_btnNext);
    root->addStretch(1);

    UIViewControllerPelmo::setBackButton(this);
    AccountScreenSupport::setBackground(this);
    AccountScreenSupport::endEditingOnBackgroundTap(this, [this] { m_password->resignFirstResponder(); });
    // setEmail only stores the string and does not touch the label, so an address set after this
    // point would be sent but not shown.
    m_labelEmail->setText(m_email);
}

void FindPwdByEmailChangeViewController::btnNextAction()
{
    // One copy of the text serves both the request and the remembered login, so editing the field
    // while the request runs cannot make them differ.
    const QString typed = m_password->text();
    auto param = ServiceParam::param(211);
    param->put(QStringLiteral("pwd"), AccountScreenSupport::passwordDigest(typed));
    param->put(QStringLiteral("email"), m_email);
    // The screen may be destroyed before the reply comes; the QPointer then reads null, and the
    // handler relies on its own copy of the address instead of m_email.
    QPointer<FindPwdByEmailChangeViewController> self(this);
    const QString address = m_email;
    AccountScreenSupport::send(param, this, [self, address, typed](const QVRResponsePtr &) {
        // Stands before the screen test on purpose: the server has accepted the new password, so
        // the login is stored even if the screen is gone.
        UserModule::rememberLogin(address, UserModule::loginDigest(typed));
        if (!self)
            return;
        ViewController *done = ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("CoCompleteViewController"));
        if (!done)
            return;
        done->setProperty("type", 1);
        AccountScreenSupport::push(self, done);
    });
}
