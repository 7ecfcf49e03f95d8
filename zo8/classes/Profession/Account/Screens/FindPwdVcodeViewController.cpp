/*
 * Checks the code mailed to the address and, once request 207 succeeds, opens the new-password
 * screen. The address is set through the email property before the view loads; it is shown in the
 * label, sent along with the code and then handed on unchanged. The code itself goes no further
 * than this request.
 */
#include "FindPwdVcodeViewController.h"

#include "AccountScreenSupport.h"

#include "Core/Network/ServiceParam.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/UIViewControllerPelmo.h"

#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/TextField.h"

#include <QVBoxLayout>

FindPwdVcodeViewController::FindPwdVcodeViewController(QWidget *parent) : BaseViewController(parent)
{
    setScreenIdentifier(QStringLiteral("FindPwdVcodeViewController"));
}

FindPwdVcodeViewController::~FindPwdVcodeViewController() = default;

void FindPwdVcodeViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setTitle(QStringLiteral("验证码"));

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(15, 25, 15, 20);
    root->setSpacing(0);
    root->addWidget(AccountScreenSupport::makeLabel(this, QStringLiteral("验证码已发送到邮箱"), 14));
    root->addSpacing(6);
    m_labelEmail = AccountScreenSupport::makeLabel(this, QString(), 18, QColor(0x33, 0x33, 0x33));
    m_labelEmail->setObjectName(QStringLiteral("labelEmail"));
    root->addWidget(m_labelEmail);
    root->addSpacing(14);
    // No number pad is set here, unlike on the SMS code screen, so the field keeps its default
    // keyboard.
    m_vcode = AccountScreenSupport::makeField(this, QStringLiteral("邮件中的验证码"), QStringLiteral("vcode"));
    m_vcode->setReturnHandler([this] { btnNextAction(); });
    root->addWidget(m_vcode);
    root->addSpacing(20);
    m_btnNext = AccountScreenSupport::makeBigButton(this, QStringLiteral("下一步"), QStringLiteral("btnNext"));
    m_btnNext->setAction([this] { btnNextAction(); });
    root->addWidget(m_btnNext);
    root->addStretch(1);

    UIViewControllerPelmo::setBackButton(this);
    AccountScreenSupport::setBackground(this);
    AccountScreenSupport::endEditingOnBackgroundTap(this, [this] { m_vcode->resignFirstResponder(); });
    // Filled last from the stored address, as the label was created with an empty text.
    m_labelEmail->setText(m_email);
}

void FindPwdVcodeViewController::btnNextAction()
{
    auto param = ServiceParam::param(207);
    // The address accompanies the code so that the server can tell which request the code belongs
    // to.
    param->put(QStringLiteral("email"), m_email);
    param->put(QStringLiteral("checkCode"), m_vcode->text());
    QPointer<FindPwdVcodeViewController> self(this);
    // Copied for the handler, which then needs the screen only for the push.
    const QString address = m_email;
    AccountScreenSupport::send(param, this, [self, address](const QVRResponsePtr &) {
        if (!self)
            return;
        ViewController *next = ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("FindPwdByEmailChangeViewController"));
        if (!next)
            return;
        // Has to precede the push, since the next screen copies the address into its label while
        // loading.
        next->setProperty("email", address);
        AccountScreenSupport::push(self, next);
    });
}
