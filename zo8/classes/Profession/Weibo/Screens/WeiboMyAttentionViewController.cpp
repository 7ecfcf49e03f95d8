#include "WeiboMyAttentionViewController.h"

#include "WeiboAlertSettingViewController.h"

#include "Core/Controls/QVRBasePupopItem.h"
#include "Core/Controls/QVRShortcutsPupopViewController.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/PelmoImage.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "ui/NavigationController.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcWeiboAttention, "zo.weibo.attention")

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
        m_pupopView = new QVRShortcutsPupopViewController(this);
        QPointer<WeiboMyAttentionViewController> self(this);
        // The followed people's list is not part of the client yet: its
        // entry stays out of the menu.
        if (!ControllerManager::contains(QStringLiteral("ContactAttentionsViewController")))
            qCInfo(lcWeiboAttention) << "followed people list is not available";
        QList<QVRBasePupopItemPtr> items;
        items.append(std::make_shared<QVRBasePupopItem>(QStringLiteral("同事圈提醒"), QImage(),
                                                        [self] {
                                                            if (!self || !self->navigationController())
                                                                return;
                                                            ViewController *next = ControllerManager::
                                                                instantiateViewControllerWithIdentifier(
                                                                    WeiboAlertSettingViewController::kIdentifier);
                                                            if (next)
                                                                self->navigationController()->pushViewController(next, true);
                                                        },
                                                        0));
        m_pupopView->setItems(items);
    }
    QWidget *host = navigationController() ? static_cast<QWidget *>(navigationController()) : parentWidget();
    m_pupopView->showInView(host ? host : this);
}
