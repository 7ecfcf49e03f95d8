/*
 * A password form with two shapes, chosen once on load: the usual one asks for the current
 * password, the independent one hides that field for a session that has no password yet. Return
 * moves through the fields and ends in saveAction(), which checks the new text, puts the digests
 * into request 309 and hands it to submitNewPassword(). That method takes any BaseViewController
 * and, on success, updates the session and the remembered password before it calls the screen's
 * finish callback.
 */
#include "ChangePasswordViewController.h"

#include "AccountScreenSupport.h"

#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Core/Model/Account/LoginUserData.h"
#include "Profession/Account/UserModule.h"
#include "ui/AlertView.h"
#include "ui/NavigationController.h"

#include "Database/datastorage/db/QVRDBHelper.h"
#include "UIKit/DialogUtil.h"

#include "ui/Label.h"
#include "ui/ProgressHUD.h"
#include "ui/TextField.h"
#include "ui/Window.h"

#include <QVBoxLayout>

ChangePasswordViewController::ChangePasswordViewController(QWidget *parent) : BaseViewController(parent)
{
    setScreenIdentifier(QStringLiteral("ChangePasswordViewController"));
}

ChangePasswordViewController::~ChangePasswordViewController() = default;

// Needs both a login type above kLoginByPassword and a pwdStatus of 2. A successful save sets the
// status to 1, so the answer turns false from then on. Without a session it is false too, which
// gives the usual form.
bool ChangePasswordViewController::sessionLacksPassword()
{
    const LoginUserDataPtr user = AccountScreenSupport::loginUser();
    return user && user->loginType > LoginUserData::kLoginByPassword && user->pwdStatus == 2;
}

void ChangePasswordViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setTitle(QStringLiteral("修改密码"));

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(15, 20, 15, 20);
    root->setSpacing(10);
    m_tvPw = AccountScreenSupport::makeLabel(
        this, QStringLiteral("你的帐号是通过第三方帐号或短信验证码登录的，设置独立密码后，也可以用手机号和密码登录。"), 14);
    m_tvPw->setObjectName(QStringLiteral("tvPw"));
    m_tvPw->setNumberOfLines(0);
    root->addWidget(m_tvPw);
    m_fieldpassword1 = AccountScreenSupport::makeField(this, QStringLiteral("当前密码"), QStringLiteral("fieldpassword1"));
    m_fieldpassword2 = AccountScreenSupport::makeField(this, QStringLiteral("新密码（6-50位）"), QStringLiteral("fieldpassword2"));
    m_fieldpassword3 = AccountScreenSupport::makeField(this, QStringLiteral("再次输入新密码"), QStringLiteral("fieldpassword3"));
    for (TextField *field : {m_fieldpassword1, m_fieldpassword2, m_fieldpassword3}) {
        field->setSecureTextEntry(true);
        root->addWidget(field);
        // The field is captured by value, so each handler keeps its own one and textDidFinishEdit
        // can tell where to go next.
        field->setReturnHandler([this, field] { textDidFinishEdit(field); });
    }
    root->addStretch(1);
    m_tvPw->hide();

    AccountScreenSupport::setBackground(this);
    UIViewControllerPelmo::setBackButton(this, QStringLiteral("取消"));
    UIViewControllerPelmo::setRightBtn(this, QStringLiteral("保存"), [this] { saveAction(); });
    AccountScreenSupport::endEditingOnBackgroundTap(this, [this] { endEditing(); });

    m_independent = sessionLacksPassword();
    if (m_independent) {
        setTitle(QStringLiteral("独立密码"));
        // The two new-password fields move up into the first two places.
        m_fieldpassword3->setPlaceholder(QStringLiteral("再输一次"));
        m_fieldpassword2->setPlaceholder(QStringLiteral("输入独立密码"));
        // The field is hidden but not deleted, because saveAction() and endEditing() still use it
        // in this form.
        m_fieldpassword1->hide();
        m_tvPw->show();
    }
}

void ChangePasswordViewController::endEditing()
{
    m_fieldpassword1->resignFirstResponder();
    m_fieldpassword2->resignFirstResponder();
    m_fieldpassword3->resignFirstResponder();
}

void ChangePasswordViewController::textDidFinishEdit(TextField *field)
{
    field->resignFirstResponder();
    if (field == m_fieldpassword1)
        m_fieldpassword2->becomeFirstResponder();
    else if (field == m_fieldpassword2)
        m_fieldpassword3->becomeFirstResponder();
    else
        saveAction();
}

// A null result means accepted. Length is tested before equality, so a text that is both too short
// and mistyped gets the length alert. size() counts UTF-16 units, so an emoji can count as two or
// more.
QString ChangePasswordViewController::checkNewPassword(const QString &newText, const QString &repeatText)
{
    if (newText.size() < kMinLength || newText.size() > kMaxLength)
        return kLengthAlert;
    if (newText != repeatText)
        return kMismatchAlert;
    return QString();
}

void ChangePasswordViewController::saveAction()
{
    // Only the new password and its repetition are checked here; the current password is sent as
    // typed.
    const QString alert = checkNewPassword(m_fieldpassword2->text(), m_fieldpassword3->text());
    if (!alert.isNull()) {
        DialogUtil::showDlgAlert(alert);
        return;
    }
    auto param = ServiceParam::param(309);
    // The hidden old-password field of the independent form sends the digest of nothing.
    param->put(QStringLiteral("oldPwd"), AccountScreenSupport::passwordDigest(m_fieldpassword1->text()));
    param->put(QStringLiteral("pwd"), AccountScreenSupport::passwordDigest(m_fieldpassword2->text()));
    submitNewPassword(this, param, m_fieldpassword3->text());
}

void ChangePasswordViewController::submitNewPassword(BaseViewController *screen, const std::shared_ptr<ServiceParam> &param,
                                                     const QString &repeatText)
{
    // The overlay is handled here and send() gets a null view, so both functions below have to
    // hide it themselves.
    ProgressHUD::showHUDAddedTo(screen, true);
    QPointer<BaseViewController> self(screen);
    AccountScreenSupport::send(
        param, nullptr,
        [self, repeatText](const QVRResponsePtr &) {
            if (self)
                ProgressHUD::hideAllHUDsForView(self, true);
            // From here the work goes on even when the screen was closed: the password has been
            // changed, so the session, its database row and the remembered digest have to follow.
            if (sessionLacksPassword()) {
                const LoginUserDataPtr user = AccountScreenSupport::loginUser();
                // Set before the update, so that the row written for the current user already
                // holds the new status.
                user->pwdStatus = 1;
                QVRDBHelper::shareDBHelper()->updateToDB(
                    user, QVRDBWhere(QStringLiteral("userMid=?"), {PelmoMainModuleProtocol::currentMid()}));
            }
            // repeatText was copied when the request was sent, so typing in the field meanwhile
            // does not change what is remembered.
            UserModule::rememberPassword(UserModule::loginDigest(repeatText));
            if (self && self->finishActionCallback())
                self->finishActionCallback()(QVariant::fromValue<QObject *>(self.data()));
            // Shown on the key window, since the finish callback may have closed the screen.
            // toast() does nothing when there is no such window.
            AccountScreenSupport::toast(Window::keyWindow(), kSavedToast);
        },
        [self](const QVRResponsePtr &result) {
            if (!self)
                return;
            // Without a network module this runs at once with a null result: the overlay goes away
            // and no toast appears.
            ProgressHUD::hideAllHUDsForView(self, true);
            AccountScreenSupport::toast(self, AccountScreenSupport::failureMessage(result));
        });
}
