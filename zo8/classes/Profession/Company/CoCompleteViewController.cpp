/*
 * Shows the closing screen of four flows, chosen by m_type, which has to be set before the view
 * loads. Type 4 waits for a company's approval: it observes company changes, and leaveOnceEntered
 * closes the screens once the member is in. The button either makes the main screen the window
 * root or logs in again with the remembered name and password. A successful login ends in
 * loginSuccess, which hands the user to the hub and stores it.
 */
#include "CoCompleteViewController.h"

#include "CompanySupport.h"

#include "Core/App/PelmoAppDelegate.h"
#include "Core/Hub/PelmoMainModule.h"
#include "Core/Model/Account/LoginUserData.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Profession/Account/Screens/AccountScreenSupport.h"
#include "Profession/Account/UserModule.h"

#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/TabBarController.h"
#include "ui/UIStyle.h"

#include <QPointer>
#include <QVBoxLayout>

CoCompleteViewController::CoCompleteViewController(QWidget *parent) : BaseViewController(parent)
{
    setObjectName(kIdentifier);
}

CoCompleteViewController::~CoCompleteViewController()
{
    // Only type 4 registers an observer, so for the other types there is no token to remove.
    if (m_companyToken)
        NotificationCenter::defaultCenter().removeObserver(m_companyToken);
}

void CoCompleteViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    AccountScreenSupport::setBackground(this);
    navigationItem()->setHidesBackButton(true);
    m_tvSuccess = AccountScreenSupport::makeLabel(this, QString(), 17, QColor(0x33, 0x33, 0x33));
    m_tvSuccess->setObjectName(QStringLiteral("tvSuccess"));
    m_tvSuccess->setTextAlignment(Qt::AlignCenter);
    m_tvSuccess->setNumberOfLines(0);
    m_waitAudit = AccountScreenSupport::makeLabel(this, QString(), 14);
    m_waitAudit->setObjectName(QStringLiteral("waitAudit"));
    m_waitAudit->setTextAlignment(Qt::AlignCenter);
    // A long company name, or a grown size, takes further lines: the name shows whole.
    m_waitAudit->setNumberOfLines(0);
    m_waitAudit->hide();
    m_btSuccess = AccountScreenSupport::makeBigButton(this, QStringLiteral("进入佩莫"), QStringLiteral("btSuccess"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(15, 60, 15, 0);
    layout->setSpacing(15);
    layout->addWidget(m_tvSuccess);
    layout->addWidget(m_waitAudit);
    layout->addSpacing(30);
    layout->addWidget(m_btSuccess);
    layout->addStretch();
    // Both the button action and the observer below capture this guarded pointer, so a call after
    // the screen has gone does nothing.
    QPointer<CoCompleteViewController> self(this);
    m_btSuccess->setAction([self] {
        if (self)
            self->btCompleteClick();
    });

    PelmoMainModule *hub = CompanySupport::hub();
    const auto user = hub ? hub->loginUser() : nullptr;
    // With no hub or no user the name is empty, and the texts of types 2 and 3 show empty quotes.
    const QString sessionName = user ? user->coName : QString();
    switch (m_type) {
    case 1:
        m_tvSuccess->setText(AccountScreenSupport::localText(QStringLiteral("str_setting_pw_success")));
        setTitle(AccountScreenSupport::localText(QStringLiteral("str_setting_pw_success")));
        break;
    case 2:
        m_tvSuccess->setText(QStringLiteral("恭喜你，加入了\"%1\"企业！").arg(sessionName));
        setTitle(AccountScreenSupport::localText(QStringLiteral("str_joinco_success")));
        break;
    case 3:
        m_tvSuccess->setText(QStringLiteral("恭喜你，成功创建了\"%1\"企业!").arg(sessionName));
        setTitle(AccountScreenSupport::localText(QStringLiteral("str_newco_success")));
        break;
    case 4:
        m_tvSuccess->setText(QStringLiteral("申请成功"));
        setTitle(AccountScreenSupport::localText(QStringLiteral("str_joinco_success")));
        // The name comes from m_coName, because the login user's company need not be the one
        // applied to.
        m_waitAudit->setText(QStringLiteral("等待“%1”企业审核").arg(m_coName));
        m_waitAudit->show();
        break;
    default:
        break;
    }
    // Type 4 gets no back button; it is left through the big button or by the observer.
    if (m_type != 4)
        UIViewControllerPelmo::setBackButton(this);
    else
        m_companyToken = NotificationCenter::defaultCenter().addObserver(
            PelmoMainModule::kCurrentCompanyChangeNotification, [self](const Notification &) {
                // Posted on the main thread.
                if (self)
                    self->leaveOnceEntered();
            });
}

// Runs on each company change and acts only when the login user is now a member of the awaited
// company. While waiting for company 12, a switch to company 7 leaves the screen open, as does
// entering 12 with another join status.
void CoCompleteViewController::leaveOnceEntered()
{
    PelmoMainModule *hub = CompanySupport::hub();
    const auto user = hub ? hub->loginUser() : nullptr;
    const QString waited = UIViewControllerPelmo::coId(this);
    // "等待…审核" would stay on a company the member is in by now.
    if (!user || waited.isEmpty() || user->coId() != waited || user->joinStatus != LoginUserData::kJoinMember)
        return;
    NavigationController *navigation = navigationController();
    if (!navigation)
        return;
    // The join screens (and the company list they were opened over) close
    // down to the screen the member started from, as a switch on the list
    // does.
    ViewController *base = navigation;
    // Climbs to the controller that was presented by nobody. If a tab bar presented the company
    // list and the list presented these screens, two steps end at the tab bar.
    while (ViewController *presenter = base->presentingViewController())
        base = presenter;
    ViewController *shown = base;
    if (auto *tabs = qobject_cast<TabBarController *>(base))
        shown = tabs->selectedViewController();
    auto *shownNavigation = qobject_cast<NavigationController *>(shown);
    // Found before the dismissal and held weakly, so the pop below is skipped if that controller
    // goes meanwhile. A shown screen that is not a navigation controller itself lends the one it
    // sits in; with neither, nothing is popped.
    QPointer<NavigationController> under(shownNavigation ? shownNavigation
                                                         : shown ? shown->navigationController() : nullptr);
    // When nothing was presented, base is this screen's own navigation controller: there is
    // nothing to dismiss, and the pop alone leaves the screen.
    if (base != navigation)
        base->dismissViewController(true);
    if (under)
        under->popToRootViewController(true);
}

// Type 1 logs in again without looking at the session; the other types need a login user and do
// nothing without one.
void CoCompleteViewController::btCompleteClick()
{
    if (m_type == 1) {
        commonLogin();
        return;
    }
    PelmoMainModule *hub = CompanySupport::hub();
    const auto user = hub ? hub->loginUser() : nullptr;
    if (!user)
        return;
    PelmoAppDelegate *app = PelmoAppDelegate::App();
    // These sessions did not start from a typed password, so they skip commonLogin, which relies
    // on the remembered one, and go straight to the main screen.
    if ((app && app->bOtherLogin()) || user->loginType > LoginUserData::kLoginByPassword) {
        AccountScreenSupport::setWindowRoot(
            ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("MainViewController")));
        return;
    }
    commonLogin();
}

void CoCompleteViewController::commonLogin()
{
    UserModule *users = AccountScreenSupport::userModule();
    if (!users)
        return;
    QPointer<CoCompleteViewController> self(this);
    users->login(
        UserModule::rememberedName(), UserModule::rememberedPassword(),
        [self](bool success, const QVRResponsePtr &response) {
            // The answer can arrive after the screen has gone; neither the user nor a toast is
            // handled then.
            if (!self)
                return;
            if (success)
                self->loginSuccess(response, 202);
            else
                CompanySupport::toast(self, CompanySupport::failureMessage(response));
        },
        this);
}

// A missing response, or one that holds no LoginUserData, returns before the hub or the storage is
// touched.
void CoCompleteViewController::loginSuccess(const QVRResponsePtr &response, qint64)
{
    auto user = response ? std::dynamic_pointer_cast<LoginUserData>(response->getSingleObject(&LoginUserData::staticMetaObject))
                         : nullptr;
    if (!user)
        return;
    if (PelmoMainModule *hub = CompanySupport::hub())
        hub->setLoginUser(user);
    // Set before the storage calls, so that the stored user carries the status.
    if (m_type == 3)
        user->joinStatus = 1;
    // Type 1 updates the stored user; the other types insert one.
    if (m_type == 1)
        user->updateToStorage();
    else
        user->inserToStorage();
}
