/*
 * Offers password login and the ways to every other login, registration and recovery screen.
 * buildLayout wires the controls to the click methods; these call the user module, show an action
 * sheet, or have a screen made by ControllerManager and pushed or presented. Each login way first
 * sets the shared other-login flag, false for a password and true for the rest. The flow's bBack
 * flag is read when the screen appears and before a segue, and can send the user straight on to
 * the main screen.
 */
#include "LoginViewController.h"

#include "utils/ChosenFontScale.h"

#include "AccountScreenSupport.h"
#include "LoginRegNavViewController.h"
#include "RegSuccessViewController.h"

#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/PelmoImage.h"
#include "Profession/Account/UserModule.h"
#include "ui/AlertView.h"
#include "ui/NavigationController.h"

#include "Foundation/NSStrUtil.h"
#include "UIKit/QVREventBlockActionSheet.h"
#include "UIKit/SettingColor.h"

#include "services/SocialLogin.h"
#include "ui/ActionSheet.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationController.h"
#include "ui/TextField.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// These texts are both what the sheets show and what their callbacks compare, so an entry and its
// action must use the same constant.
const QString kSmsLogin = QStringLiteral("短信验证码登录");
const QString kWeixinLogin = QStringLiteral("微信登录");
const QString kQQLogin = QStringLiteral("QQ登录");
const QString kServerConfig = QStringLiteral("服务器配置");
const QString kLoginIssue = QStringLiteral("登录遇到问题");
const QString kByMobile = QStringLiteral("通过手机找回密码");
const QString kByEmail = QStringLiteral("通过邮箱找回密码");

QFrame *separator(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFixedHeight(1);  // one physical pixel at the desktop's scale
    // A plain widget does not paint its palette's window colour unless this is on; the line would
    // not show its grey.
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, QColor(0xE1, 0xE1, 0xE1));
    line->setPalette(palette);
    return line;
}

// A field inside the white card: no frame of its own, a 5 by 20 blank on
// the left as its margin.
TextField *cardField(QWidget *parent, const QString &placeholder, const QString &name)
{
    auto *field = new TextField(parent);
    field->setObjectName(name);
    field->setPlaceholder(placeholder);
    field->setFixedHeight(48);
    QFont font;
    font.setPixelSize(ChosenFontScale::rounded(16));
    field->setTextFont(font);
    // The card draws the border around both fields, so each field gives up its own frame and
    // background.
    field->setFrame(false);
    field->setStyleSheet(QStringLiteral("TextField { background: transparent; border: none; }"));
    auto *pad = new QWidget();
    pad->setFixedSize(5, 20);
    field->setLeftView(pad, TextField::ViewMode::Always);
    return field;
}

}  // namespace

LoginViewController::LoginViewController(QWidget *parent) : ViewController(parent)
{
    setScreenIdentifier(QStringLiteral("LoginViewController"));
}

LoginViewController::~LoginViewController() = default;

// The position of an entry depends on the argument: QQ login is at index 2 with the Weixin entry
// and at index 1 without it. Callers must therefore go by title, not by index.
QStringList LoginViewController::moreItems(bool weixinInstalled)
{
    if (weixinInstalled)
        return {kSmsLogin, kWeixinLogin, kQQLogin, kServerConfig, kLoginIssue};
    return {kSmsLogin, kQQLogin, kServerConfig, kLoginIssue};
}

void LoginViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    setTitle(QStringLiteral("佩莫"));
    // Has to come before the lines below, which use widgets created there.
    buildLayout();
    AccountScreenSupport::setBackground(this);
    // The screen can also be loaded outside a navigation stack; it then has no bar to dress.
    if (NavigationController *navigation = navigationController())
        navigation->navigationBar()->setBackgroundImage(QPixmap::fromImage(PelmoImage::imageNamed(QStringLiteral("top_bg.png"))));
    m_qqLoginbackView->hide();
    const QString remembered = UserModule::rememberedName();
    // Only the name is filled in; the password must be typed each time the screen is loaded.
    if (NSStrUtil::notEmptyOrNull(remembered))
        m_etName->setText(remembered);
}

// Builds the page from top to bottom and stores the widgets the click methods need. The fields and
// m_registerBtn are null until it has run, so those methods must not be called earlier.
void LoginViewController::buildLayout()
{
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(15, 30, 15, 20);
    root->setSpacing(0);

    auto *logo = new ImageView(this);
    logo->setObjectName(QStringLiteral("logo"));
    logo->setFixedSize(88, 88);
    logo->setImage(AccountScreenSupport::resourceImage(QStringLiteral("login_logo.svg"), QSize(88, 88)).toImage());
    root->addWidget(logo, 0, Qt::AlignHCenter);
    root->addSpacing(30);

    auto *card = new QFrame(this);
    card->setObjectName(QStringLiteral("loginCard"));
    card->setStyleSheet(QStringLiteral("#loginCard { background: white; border: 1px solid #E1E1E1; border-radius: 6px; }"));
    auto *cardLayout = new QVBoxLayout(card);
    cardLayout->setContentsMargins(8, 0, 8, 0);
    cardLayout->setSpacing(0);
    m_etName = cardField(card, QStringLiteral("手机号 / 邮箱 / 账号"), QStringLiteral("etName"));
    m_etPassword = cardField(card, QStringLiteral("密码"), QStringLiteral("etPassword"));
    m_etPassword->setSecureTextEntry(true);
    m_lineLabel = separator(card);
    cardLayout->addWidget(m_etName);
    cardLayout->addWidget(m_lineLabel);
    cardLayout->addWidget(m_etPassword);
    root->addWidget(card);
    // Return leads from the name to the password, and from there does the same as the login
    // button.
    m_etName->setReturnHandler([this] { m_etPassword->becomeFirstResponder(); });
    m_etPassword->setReturnHandler([this] { btLoginClick(); });

    root->addSpacing(25);
    m_btLogin = AccountScreenSupport::makeBigButton(this, QStringLiteral("登录"), QStringLiteral("btLogin"));
    m_btLogin->setAction([this] { btLoginClick(); });
    root->addWidget(m_btLogin);

    root->addSpacing(12);
    auto *links = new QHBoxLayout();
    links->setContentsMargins(0, 0, 0, 0);
    m_btForgetPw = AccountScreenSupport::makeTextButton(this, QStringLiteral("忘记密码？"), QStringLiteral("btForgetPw"));
    m_btForgetPw->setAction([this] { btForgetPwClick(); });
    m_registerBtn = AccountScreenSupport::makeTextButton(this, QStringLiteral("注册新账号"), QStringLiteral("registerBtn"));
    m_registerBtn->setAction([this] { btRegisterClick(); });
    links->addWidget(m_btForgetPw);
    links->addStretch(1);
    links->addWidget(m_registerBtn);
    root->addLayout(links);

    // The QQ area of the design; kept and always hidden.
    m_qqLoginbackView = new QWidget(this);
    m_qqLoginbackView->setObjectName(QStringLiteral("qqLoginbackView"));
    auto *qqLayout = new QHBoxLayout(m_qqLoginbackView);
    m_btQQLogin = AccountScreenSupport::makeTextButton(m_qqLoginbackView, QStringLiteral("QQ登录"), QStringLiteral("btQQLogin"));
    m_btQQLogin->setAction([this] { btQQLoginClick(); });
    qqLayout->addWidget(m_btQQLogin);
    root->addWidget(m_qqLoginbackView);

    // Takes up the spare height, which keeps the row with the other login ways at the bottom edge.
    root->addStretch(1);
    auto *bottom = new QHBoxLayout();
    m_lineLabel1 = separator(this);
    auto *rightLine = separator(this);
    m_btnMore = AccountScreenSupport::makeTextButton(this, QStringLiteral("更多登录方式"), QStringLiteral("btn_More"),
                                                     QColor(0x66, 0x66, 0x66));
    m_btnMore->setContentEdgeInsets(QMargins(12, 8, 12, 8));
    m_btnMore->setAction([this] { moreBtnClick(); });
    // Both lines have stretch 1 and the button none, so they share the remaining width equally and
    // the button stays centred.
    bottom->addWidget(m_lineLabel1, 1, Qt::AlignVCenter);
    bottom->addWidget(m_btnMore);
    bottom->addWidget(rightLine, 1, Qt::AlignVCenter);
    root->addLayout(bottom);

    AccountScreenSupport::endEditingOnBackgroundTap(this, [this] { bgClick(); });
}

// Clears the flag first because an earlier choice may have left it true, for example when the user
// opened the SMS login and then came back to type a password.
void LoginViewController::btLoginClick()
{
    AccountScreenSupport::setOtherLogin(false);
    bgClick();
    const QString password = m_etPassword->text();
    // An empty password stays empty so that the module refuses it unsent.
    const QString digest = password.isEmpty() ? QString() : UserModule::loginDigest(password);
    // The empty callback means this screen does not react to the result itself. The navigation
    // controller goes along as the login's controller, since the flow may carry the callback that
    // takes over after success.
    if (UserModule *module = AccountScreenSupport::userModule())
        module->login(m_etName->text(), digest, [](bool, const QVRResponsePtr &) {}, navigationController());
}

void LoginViewController::moreBtnClick()
{
    SocialLogin *social = SocialLogin::shared();
    // Without a shared SocialLogin object the Weixin entry is simply left out.
    const bool weixin = social && social->isInstalled(SocialLogin::Platform::WechatSession);
    auto *sheet = new ActionSheet(QString(), QStringLiteral("取消"), QString(), moreItems(weixin));
    // The sheet answers later, when this screen may be gone; the guarded pointer then reads null
    // and the choice is dropped.
    QPointer<LoginViewController> self(this);
    QVREventBlockActionSheet::showInView(sheet, this, [self](int, const QString &title) {
        if (!self)
            return;
        if (title == kSmsLogin)
            self->mobileLogin();
        else if (title == kWeixinLogin)
            self->weixinLogin();
        else if (title == kQQLogin)
            self->btQQLoginClick();
        else if (title == kServerConfig)
            self->btnServerSelectAction();
        else if (title == kLoginIssue)
            self->loginIssueAction();
    });
}

// Each choice names a whole navigation flow, so it is presented over the current one and not
// pushed into it. Cancelling, or a flow that cannot be made, leaves the login screen as it is.
void LoginViewController::btForgetPwClick()
{
    auto *sheet = new ActionSheet(QString(), QStringLiteral("取消"), QString(), {kByMobile, kByEmail});
    QPointer<LoginViewController> self(this);
    QVREventBlockActionSheet::showInView(sheet, this, [self](int, const QString &title) {
        if (!self)
            return;
        QString identifier;
        if (title == kByMobile)
            identifier = QStringLiteral("FindPwdByMobileNavController");
        else if (title == kByEmail)
            identifier = QStringLiteral("FindPwdByEmailNavController");
        else
            return;
        ViewController *flow = ControllerManager::instantiateViewControllerWithIdentifier(identifier);
        if (!flow)
            return;
        // The surrounding stack presents the flow where there is one; a login screen standing
        // alone presents it itself.
        ViewController *presenter = self->navigationController();
        (presenter ? presenter : self.data())->presentViewController(flow, true);
    });
}

void LoginViewController::btRegisterClick()
{
    performSegue(QStringLiteral("NewAccount"), m_registerBtn);
}

void LoginViewController::bgClick()
{
    m_etName->resignFirstResponder();
    m_etPassword->resignFirstResponder();
}

// A call has no effect; the login screen stays where it is.
void LoginViewController::backAction() {}

// Borrows the message-sending screen of password recovery and marks it for login through a dynamic
// property, set before the push so that it is there when the view loads. The other-login flag
// stays true if the user turns back; btLoginClick clears it.
void LoginViewController::mobileLogin()
{
    AccountScreenSupport::setOtherLogin(true);
    ViewController *screen = ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("FindPwdSendMsgViewController"));
    if (!screen)
        return;
    screen->setProperty("isMobileLogin", QStringLiteral("1"));
    if (NavigationController *navigation = navigationController())
        navigation->pushViewController(screen, true);
    else
        screen->deleteLater();
}

// Passes this screen as the login's controller, where the password login passes the navigation
// controller.
void LoginViewController::weixinLogin()
{
    AccountScreenSupport::setOtherLogin(true);
    if (UserModule *module = AccountScreenSupport::userModule())
        module->weixinLogin(QString(), {}, this);
}

// Reached from the action sheet and from the button in the hidden QQ area, so the flag is set here
// and not by the callers.
void LoginViewController::btQQLoginClick()
{
    AccountScreenSupport::setOtherLogin(true);
    if (UserModule *module = AccountScreenSupport::userModule())
        module->qqLogin(QString(), {}, this);
}

// Does not touch the other-login flag, as choosing a server is not a login.
void LoginViewController::btnServerSelectAction()
{
    ViewController *screen = ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("ServerSelectViewController"));
    if (!screen)
        return;
    if (NavigationController *navigation = navigationController())
        navigation->pushViewController(screen, true);
    else
        screen->deleteLater();
}

void LoginViewController::loginIssueAction()
{
    ViewController *screen = ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("LoginIssueViewController"));
    if (!screen)
        return;
    if (NavigationController *navigation = navigationController())
        navigation->pushViewController(screen, true);
    else
        screen->deleteLater();
}

// False also when there is no flow or it is of another type, because qobject_cast then gives null.
// The const_cast is needed only to pass this screen to loginFlow from a const method.
bool LoginViewController::flowWantsBack() const
{
    auto *flow = qobject_cast<LoginRegNavViewController *>(AccountScreenSupport::loginFlow(const_cast<LoginViewController *>(this)));
    return flow && flow->bBack();
}

// Runs at every appearance, not just the first: while the flag is set, coming back to this screen
// presents the main screen again. With the flag false, as pushToMain in the introduction sets it,
// the user stays here to log in.
void LoginViewController::viewDidAppear(bool animated)
{
    ViewController::viewDidAppear(animated);
    if (!flowWantsBack())
        return;
    if (ViewController *main = ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("MainViewController")))
        presentViewController(main, true);
}

// Hands the flow's flag on to the after-registration screen before it is shown. Other destinations
// are left alone, and the flag is only ever switched on here, never off.
void LoginViewController::prepareForSegue(const Segue &segue, QObject *sender)
{
    ViewController::prepareForSegue(segue, sender);
    if (auto *after = qobject_cast<RegSuccessViewController *>(segue.destination.data()); after && flowWantsBack())
        after->setBBack(true);
}
