/*
 * Sets up the feed of followed colleagues: it titles the screen and hangs a small menu on the
 * header's right button. A tap on the button builds the menu at its first use and shows it, and a
 * tap while it is up hides it. Each menu entry names a screen, which is created and pushed when
 * the entry is chosen.
 */
#include "WeiboMyAttentionViewController.h"

#include "ContactAttentionsViewController.h"
#include "WeiboAlertSettingViewController.h"

#include "Core/Controls/QVRBasePupopItem.h"
#include "Core/Controls/QVRShortcutsPupopViewController.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/PelmoImage.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "ui/NavigationController.h"

void WeiboMyAttentionViewController::viewDidLoad()
{
    WeiboServerFeed::viewDidLoad();
    setTitle(QStringLiteral("我关注的"));
}

void WeiboMyAttentionViewController::setRightButton()
{
    QPointer<WeiboMyAttentionViewController> self(this);
    UIViewControllerPelmo::setRightBtnImage(this, PelmoImage::imageNamed(QStringLiteral("title_btn_menu_normal")), [self] {
        if (self)
            self->btRightClick();
    });
}

void WeiboMyAttentionViewController::btRightClick()
{
    if (m_pupopView && m_pupopView->show()) {
        m_pupopView->hide();
        return;
    }
    if (!m_pupopView) {
        // Built once and kept, so later taps show the same menu. The member is a QPointer that
        // turns null if the menu is destroyed, and the next tap then builds a new one.
        m_pupopView = new QVRShortcutsPupopViewController(this);
        QPointer<WeiboMyAttentionViewController> self(this);
        const auto push = [self](const QString &identifier) {
            if (!self || !self->navigationController())
                return;
            if (ViewController *next = ControllerManager::instantiateViewControllerWithIdentifier(identifier))
                self->navigationController()->pushViewController(next, true);
        };
        QList<QVRBasePupopItemPtr> items;
        items.append(std::make_shared<QVRBasePupopItem>(QStringLiteral("同事圈提醒"), QImage(),
                                                        [push] { push(WeiboAlertSettingViewController::kIdentifier); }, 0));
        items.append(std::make_shared<QVRBasePupopItem>(QStringLiteral("关注的人"), QImage(),
                                                        [push] { push(ContactAttentionsViewController::kIdentifier); }, 1));
        m_pupopView->setItems(items);
    }
    // Inside a navigation controller the menu is shown in that controller; without one it falls
    // back to the parent, and without a parent to this view.
    QWidget *host = navigationController() ? static_cast<QWidget *>(navigationController()) : parentWidget();
    m_pupopView->showInView(host ? host : this);
}
