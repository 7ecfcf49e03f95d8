#include "IntroduceViewController.h"

#include "AccountScreenSupport.h"
#include "LoginRegNavViewController.h"

#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Storage/UserDefaultsKeyManager.h"
#include "Profession/Account/AccountHooks.h"
#include "Profession/Account/Model/LoginUserData.h"

#include "Foundation/NSStrUtil.h"
#include "UIKit/PagePhotosView.h"
#include "UIKit/QVRScreen.h"

#include "foundation/UserDefaults.h"
#include "ui/Button.h"
#include "ui/ImageView.h"

#include <QCoreApplication>

IntroduceViewController::IntroduceViewController(QWidget *parent) : BaseViewController(parent)
{
    setScreenIdentifier(QStringLiteral("IntroduceViewController"));
}

IntroduceViewController::~IntroduceViewController()
{
    // The pager asks its data source while it goes; it goes first.
    delete m_pages;
}

QPair<QString, QString> IntroduceViewController::imageNamesForScreen(const QSize &points)
{
    if (points.width() == 414)
        return {QStringLiteral("ios12422208-1@3x.png"), QStringLiteral("ios12422208-3@3x.png")};
    if (points.height() == 480)
        return {QStringLiteral("ios640960-1@2x.png"), QStringLiteral("ios640960-3@2x.png")};
    return {QStringLiteral("ios6401136-1@2x.png"), QStringLiteral("ios6401136-3@2x.png")};
}

QString IntroduceViewController::seenVersionValue()
{
    return QStringLiteral("V") + QCoreApplication::applicationVersion();
}

void IntroduceViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setAutoFillBackground(true);
}

void IntroduceViewController::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    // The pager lays its pages out once, for the frame it is made with: it
    // is made when the screen has its final size.
    if (m_pages)
        return;
    m_pages = new PagePhotosView(rect(), this);
    m_pages->setParent(this);
    m_pages->show();
}

QWidget *IntroduceViewController::imageAtIndex(int index)
{
    if (index != 0 && index != 1)
        return nullptr;
    const QSize screen(QVRScreen::width(), QVRScreen::height());
    const auto names = imageNamesForScreen(screen);
    const QString name = index == 0 ? names.first : names.second;
    auto *page = new ImageView();
    page->setObjectName(name);
    page->setPixmap(AccountScreenSupport::resourceImage(name, screen));
    if (index == 1) {
        // A transparent button over the whole last page enters the app.
        auto *enter = new Button(page);
        enter->setObjectName(QStringLiteral("enterButton"));
        enter->setGeometry(0, 0, screen.width(), screen.height());
        QPointer<IntroduceViewController> self(this);
        enter->setAction([self] {
            if (self)
                self->enterAction();
        });
    }
    return page;
}

void IntroduceViewController::endScroll()
{
    enterAction();
}

void IntroduceViewController::enterAction()
{
    if (m_bFromAbout) {
        dismissViewController(true);
        return;
    }
    UserDefaults &defaults = UserDefaults::standardUserDefaults();
    defaults.setString(UserDefaultsKeyManager::getCurrentVersion(), seenVersionValue());
    defaults.synchronize();
    pushToMain();
}

void IntroduceViewController::pushToMain()
{
    const LoginUserDataPtr user = AccountScreenSupport::loginUser();
    if (user && NSStrUtil::notEmptyOrNull(user->coId())) {
        if (user->loginType > LoginUserData::kLoginByPassword)
            AccountScreenSupport::setOtherLogin(true);
        AccountScreenSupport::setWindowRoot(ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("MainViewController")));
        const QString switchKey = UserDefaultsKeyManager::getShowRedevnKey(PelmoMainModuleProtocol::currentMid(), QString());
        if (!UserDefaults::standardUserDefaults().contains(switchKey) && AccountHooks::shared().plugManage)
            AccountHooks::shared().plugManage(QString());
        return;
    }
    auto *flow = qobject_cast<LoginRegNavViewController *>(
        ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("LoginRegNavViewController")));
    if (!flow)
        flow = new LoginRegNavViewController();
    flow->setBBack(false);
    AccountScreenSupport::setWindowRoot(flow);
}
