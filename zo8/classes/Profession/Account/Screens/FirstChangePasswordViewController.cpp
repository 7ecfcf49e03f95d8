/*
 * Asks for a new password twice and sends it with request 318. The return handlers, the bottom
 * button and the right bar button all lead to saveAction. It shares the text check and the
 * submission with ChangePasswordViewController, so the length limits, messages and steps after
 * success are the same on both screens.
 */
#include "FirstChangePasswordViewController.h"

#include "AccountScreenSupport.h"
#include "ChangePasswordViewController.h"

#include "Core/Network/ServiceParam.h"
#include "Core/Screens/UIViewControllerPelmo.h"

#include "UIKit/DialogUtil.h"

#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/TextField.h"

#include <QVBoxLayout>

FirstChangePasswordViewController::FirstChangePasswordViewController(QWidget *parent) : BaseViewController(parent)
{
    setScreenIdentifier(QStringLiteral("FirstChangePasswordViewController"));
}

FirstChangePasswordViewController::~FirstChangePasswordViewController() = default;

void FirstChangePasswordViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setTitle(QStringLiteral("设置新密码"));

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(15, 20, 15, 20);
    root->setSpacing(10);
    auto *notice = AccountScreenSupport::makeLabel(this, QStringLiteral("为了帐号安全，请先设置一个新密码。"), 14);
    notice->setNumberOfLines(0);
    root->addWidget(notice);
    m_fieldpassword1 = AccountScreenSupport::makeField(this, QStringLiteral("新密码（6-50位）"), QStringLiteral("fieldpassword1"));
    m_fieldpassword2 = AccountScreenSupport::makeField(this, QStringLiteral("再次输入新密码"), QStringLiteral("fieldpassword2"));
    for (TextField *field : {m_fieldpassword1, m_fieldpassword2}) {
        field->setSecureTextEntry(true);
        root->addWidget(field);
        // field is captured by value because the loop variable no longer exists when the handler
        // runs.
        field->setReturnHandler([this, field] { textDidFinishEdit(field); });
    }
    root->addSpacing(10);
    m_btnSend = AccountScreenSupport::makeBigButton(this, QStringLiteral("确定"), QStringLiteral("btnSend"));
    m_btnSend->setAction([this] { saveAction(); });
    root->addWidget(m_btnSend);
    root->addStretch(1);

    AccountScreenSupport::setBackground(this);
    UIViewControllerPelmo::setBackButton(this, QStringLiteral("取消"));
    UIViewControllerPelmo::setRightBtn(this, QStringLiteral("保存"), [this] { saveAction(); });
    AccountScreenSupport::endEditingOnBackgroundTap(this, [this] { endEditing(); });
}

// Resigns both fields, so it need not know which one has the focus.
void FirstChangePasswordViewController::endEditing()
{
    m_fieldpassword1->resignFirstResponder();
    m_fieldpassword2->resignFirstResponder();
}

void FirstChangePasswordViewController::textDidFinishEdit(TextField *field)
{
    field->resignFirstResponder();
    // Return in the first field moves on to the second; return in the second submits the form.
    if (field == m_fieldpassword1)
        m_fieldpassword2->becomeFirstResponder();
    else
        saveAction();
}

void FirstChangePasswordViewController::saveAction()
{
    const QString alert = ChangePasswordViewController::checkNewPassword(m_fieldpassword1->text(), m_fieldpassword2->text());
    // Null, not merely empty, means the texts may be sent. Two different five-character texts give
    // the length alert, as length is tested first; six-character texts that differ give the
    // mismatch alert.
    if (!alert.isNull()) {
        DialogUtil::showDlgAlert(alert);
        return;
    }
    auto param = ServiceParam::param(318);
    // The check has shown both fields to be equal, so either could supply the digest; the plain
    // text goes separately to submitNewPassword, which needs it for the login digest.
    param->put(QStringLiteral("pwd"), AccountScreenSupport::passwordDigest(m_fieldpassword2->text()));
    ChangePasswordViewController::submitNewPassword(this, param, m_fieldpassword2->text());
}
