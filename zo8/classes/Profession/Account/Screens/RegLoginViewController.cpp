/*
 * Stacks a logo, a name and two big buttons in one column and hides the navigation bar while the
 * screen is showing. One button pops the screen off its navigation stack and the other starts the
 * "NewAccount" segue, so the screen sends no request and hands over no data itself.
 */
#include "RegLoginViewController.h"

#include "AccountScreenSupport.h"

#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"

#include <QVBoxLayout>

RegLoginViewController::RegLoginViewController(QWidget *parent) : BaseViewController(parent)
{
    setScreenIdentifier(QStringLiteral("RegLoginViewController"));
}

RegLoginViewController::~RegLoginViewController() = default;

void RegLoginViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(30, 120, 30, 60);
    root->setSpacing(0);
    auto *logo = new ImageView(this);
    logo->setFixedSize(100, 100);
    logo->setPixmap(AccountScreenSupport::resourceImage(QStringLiteral("login_logo.svg"), QSize(100, 100)));
    root->addWidget(logo, 0, Qt::AlignHCenter);
    root->addSpacing(20);
    m_name = AccountScreenSupport::makeLabel(this, QString(), 28, QColor(0x33, 0x33, 0x33));
    m_name->setObjectName(QStringLiteral("name"));
    m_name->setTextAlignment(Qt::AlignCenter);
    root->addWidget(m_name);
    // The stretch takes all spare height, which keeps the two buttons at the bottom margin on any
    // window size.
    root->addStretch(1);
    m_btLogin = AccountScreenSupport::makeBigButton(this, QStringLiteral("登录"), QStringLiteral("btLogin"));
    m_btLogin->setAction([this] { btLoginClick(); });
    root->addWidget(m_btLogin);
    root->addSpacing(15);
    m_btReg = AccountScreenSupport::makeBigButton(this, QStringLiteral("注册"), QStringLiteral("btReg"));
    m_btReg->setAction([this] { btRegClick(); });
    root->addWidget(m_btReg);
    AccountScreenSupport::setBackground(this);
    m_name->setText(QStringLiteral("佩莫"));
}

void RegLoginViewController::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    // The bar belongs to the whole stack, so hiding it here must stay paired with showing it again
    // in viewWillDisappear.
    if (NavigationController *navigation = navigationController())
        navigation->setNavigationBarHidden(true, animated);
}

void RegLoginViewController::viewWillDisappear(bool animated)
{
    if (NavigationController *navigation = navigationController())
        navigation->setNavigationBarHidden(false, animated);
    BaseViewController::viewWillDisappear(animated);
}

void RegLoginViewController::btLoginClick()
{
    // Shows whichever screen lies below this one; without a navigation controller the tap does
    // nothing.
    if (NavigationController *navigation = navigationController())
        navigation->popViewController(true);
}

void RegLoginViewController::btRegClick()
{
    performSegue(QStringLiteral("NewAccount"), m_btReg);
}
