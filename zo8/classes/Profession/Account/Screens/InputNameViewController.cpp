/*
 * Collects a name and a password for the phone number already held in m_mobile and turns them into
 * an account. viewDidLoad builds the form; the button and Return in the password field both lead
 * to btNextClick, which stops at the first failed check. When the checks pass, m_forLogin picks
 * the path: null leads to registerUser, which registers and then logs in with a second call, while
 * any other value leaves the whole job to one module call.
 */
#include "InputNameViewController.h"

#include "AccountScreenSupport.h"

#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Core/Utils/RegexUtil.h"
#include "Profession/Account/UserModule.h"
#include "ui/AlertView.h"
#include "ui/NavigationController.h"

#include "Foundation/NSStrUtil.h"
#include "UIKit/DialogUtil.h"

#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/ProgressHUD.h"
#include "ui/TextField.h"

#include <QVBoxLayout>

InputNameViewController::InputNameViewController(QWidget *parent) : BaseViewController(parent)
{
    setScreenIdentifier(QStringLiteral("InputNameViewController"));
}

InputNameViewController::~InputNameViewController() = default;

// The pattern is anchored at both ends, so one character outside the set fails the whole name:
// "li_2" fits, "a" is too short and "li 2" fails on its space.
bool InputNameViewController::isValidName(const QString &name)
{
    return RegexUtil::regex(QStringLiteral("^[\\u4e00-\\u9fa5a-zA-Z_0-9._-]{2,20}$"), name);
}

void InputNameViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setTitle(QStringLiteral("完善资料"));

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(15, 25, 15, 20);
    root->setSpacing(0);
    root->addWidget(AccountScreenSupport::makeLabel(this, QStringLiteral("手机号码"), 14));
    root->addSpacing(6);
    m_tvPhone = AccountScreenSupport::makeLabel(this, QString(), 18, QColor(0x33, 0x33, 0x33));
    m_tvPhone->setObjectName(QStringLiteral("tvPhone"));
    root->addWidget(m_tvPhone);
    root->addSpacing(14);
    m_etName = AccountScreenSupport::makeField(this, QStringLiteral("你的姓名"), QStringLiteral("etName"));
    root->addWidget(m_etName);
    root->addSpacing(10);
    m_etPw = AccountScreenSupport::makeField(this, QStringLiteral("设置密码（不少于6位）"), QStringLiteral("etPw"));
    m_etPw->setSecureTextEntry(true);
    root->addWidget(m_etPw);
    root->addSpacing(20);
    m_btNext = AccountScreenSupport::makeBigButton(this, QStringLiteral("完成"), QStringLiteral("btNext"));
    m_btNext->setAction([this] { btNextClick(); });
    root->addWidget(m_btNext);
    root->addStretch(1);
    m_etName->setReturnHandler([this] { m_etPw->becomeFirstResponder(); });
    m_etPw->setReturnHandler([this] { btNextClick(); });
    AccountScreenSupport::endEditingOnBackgroundTap(this, [this] { btBgClick(); });

    navigationItem()->setHidesBackButton(true);
    UIViewControllerPelmo::setBackButton(this);
    // The number is copied into the label once. A later setMobile changes what is sent but not
    // what is shown, so the number must be set before the view loads.
    m_tvPhone->setText(m_mobile);
    AccountScreenSupport::setBackground(this);
    m_etName->becomeFirstResponder();
}

void InputNameViewController::btBgClick()
{
    m_etName->resignFirstResponder();
    m_etPw->resignFirstResponder();
}

void InputNameViewController::btNextClick()
{
    btBgClick();
    const QString name = NSStrUtil::trimString(m_etName->text());
    // The trimmed name goes back into the field because the module calls below and in registerUser
    // read the field again, not this local.
    m_etName->setText(name);
    if (!NSStrUtil::notEmptyOrNull(name)) {
        DialogUtil::showDlgAlert(AccountScreenSupport::localText(QStringLiteral("name_null")));
        return;
    }
    if (!isValidName(name)) {
        DialogUtil::showDlgAlert(AccountScreenSupport::localText(QStringLiteral("name_error")));
        return;
    }
    const QString password = m_etPw->text();
    if (!NSStrUtil::notEmptyOrNull(password)) {
        DialogUtil::showDlgAlert(AccountScreenSupport::localText(QStringLiteral("pwd_null")));
        return;
    }
    // Only the length check uses the trimmed text; the password is sent as typed. Three letters
    // with two spaces on each side make 7 characters but count as 3 and are refused.
    if (NSStrUtil::trimString(password).size() < 6) {
        DialogUtil::showDlgAlert(AccountScreenSupport::localText(QStringLiteral("pwd_too_short")));
        return;
    }
    // The test is for null, not for empty: any non-null string selects this mode, whatever its
    // text.
    if (!m_forLogin.isNull()) {
        if (UserModule *module = AccountScreenSupport::userModule())
            module->mobileLoginPhone(m_mobile, m_etName->text(), password, [](bool, const QVRResponsePtr &) {},
                                     navigationController());
        return;
    }
    registerUser();
}

// Reads the fields as they stand and checks nothing itself, so btNextClick's checks must have
// passed first.
void InputNameViewController::registerUser()
{
    UserModule *module = AccountScreenSupport::userModule();
    if (!module)
        return;
    // Shown only once a module is known to exist; the early return above would otherwise leave the
    // indicator with nothing to remove it.
    ProgressHUD::showHUDAddedTo(this, true);
    const QString mobile = m_mobile;
    const QString password = m_etPw->text();
    // Both replies may arrive after the screen or the module is gone, so the callbacks hold
    // guarded pointers, and copies of the number and password that later typing cannot change.
    QPointer<InputNameViewController> self(this);
    QPointer<UserModule> users(module);
    module->registerMobile(m_etName->text(), mobile, password, [self, users, mobile, password](bool registered) {
        if (!registered || !users) {
            if (self)
                ProgressHUD::hideAllHUDsForView(self, true);
            return;
        }
        users->login(
            mobile, UserModule::loginDigest(password),
            [self](bool loggedIn, const QVRResponsePtr &) {
                if (loggedIn) {
                    // Does not depend on self: a login that succeeds after this screen has gone
                    // still brings up the main screen. Only a failure needs the screen, to take
                    // its indicator away.
                    AccountScreenSupport::setWindowRoot(
                        ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("MainViewController")));
                } else if (self) {
                    ProgressHUD::hideAllHUDsForView(self, true);
                }
            },
            nullptr);
    });
}
