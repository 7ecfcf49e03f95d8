/*
 * Builds the new-password form for an account found by its mobile number and submits it with
 * request 109. The number comes in through the phone property and is needed before viewDidLoad,
 * which shows it once; btnNextAction later sends the same member. A successful reply updates the
 * remembered login and then moves on to the completion screen, if this screen still exists.
 */
#include "FindPwdByMsgChangeViewController.h"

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

FindPwdByMsgChangeViewController::FindPwdByMsgChangeViewController(QWidget *parent) : BaseViewController(parent)
{
    setScreenIdentifier(QStringLiteral("FindPwdByMsgChangeViewController"));
}

FindPwdByMsgChangeViewController::~FindPwdByMsgChangeViewController() = default;

void FindPwdByMsgChangeViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setTitle(QStringLiteral("重置密码"));

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(15, 25, 15, 20);
    root->setSpacing(0);
    root->addWidget(AccountScreenSupport::makeLabel(this, QStringLiteral("为以下手机号码的帐号设置新密码"), 14));
    root->addSpacing(6);
    m_labelPhone = AccountScreenSupport::makeLabel(this, QString(), 18, QColor(0x33, 0x33, 0x33));
    m_labelPhone->setObjectName(QStringLiteral("labelPhone"));
    root->addWidget(m_labelPhone);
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
    // The callback reads m_password when the tap happens, so the field has to be created before a
    // tap can arrive, as it is above.
    AccountScreenSupport::endEditingOnBackgroundTap(this, [this] { m_password->resignFirstResponder(); });
    m_labelPhone->setText(m_phone);
}

void FindPwdByMsgChangeViewController::btnNextAction()
{
    // Captured by value in the reply handler, so the login digest belongs to the password that was
    // sent and not to whatever the field holds later.
    const QString typed = m_password->text();
    auto param = ServiceParam::param(109);
    param->put(QStringLiteral("phoneNo"), m_phone);
    param->put(QStringLiteral("pwd"), AccountScreenSupport::passwordDigest(typed));
    param->put(QStringLiteral("pushType"), AccountScreenSupport::pushType());
    // Guards only the navigation below; the phone number and password are copied into the handler
    // and outlive the screen.
    QPointer<FindPwdByMsgChangeViewController> self(this);
    const QString phone = m_phone;
    AccountScreenSupport::send(param, this, [self, phone, typed](const QVRResponsePtr &) {
        // The stored login must follow the changed password whether or not the user waited for the
        // reply, hence no test of self before it.
        UserModule::rememberLogin(phone, UserModule::loginDigest(typed));
        if (!self)
            return;
        ViewController *done = ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("CoCompleteViewController"));
        if (!done)
            return;
        // The property is set by name because done is known only as a ViewController, and before
        // the push so that the value is in place when the screen is shown.
        done->setProperty("type", 1);
        AccountScreenSupport::push(self, done);
    });
}
