/*
 * Builds the shortcut menu of a screen, shows or hides it as a popup, and runs the chosen action.
 * showOrHide rebuilds the items at each opening, so the entries that need a company follow the
 * current company id. Group chat runs through two registered hooks: the picker hands member ids to
 * handlePickerResult, which opens a chat for one person or passes several on to createDiscuss.
 * Clock-in, new task, approval and scanning create a screen by identifier and present or push it.
 */
#include "MainShortcutTool.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Screens/BaseNavViewController.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/PelmoImage.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Core/Screens/QVRViewControllerCommProtocol.h"
#include "Core/Controls/QVRShortcutsPupopViewController.h"

#include "UIKit/DialogUtil.h"
#include "foundation/Log.h"
#include "foundation/NotificationCenter.h"
#include "ui/AlertView.h"
#include "ui/NavigationController.h"

#include <QMutex>

namespace {
// Guards both hooks. Users copy a hook under the lock and call the copy after releasing it; QMutex
// is not recursive by default, so a hook that registered another one while the lock was held would
// deadlock.
QMutex g_hookLock;
MainShortcutTool::PeoplePicker g_picker;
MainShortcutTool::DiscussCreator g_creator;

QString currentCoId()
{
    return PelmoMainModuleProtocol::currentCoId();
}

QString currentMid()
{
    return PelmoMainModuleProtocol::currentMid();
}

// A screen of a feature that is not part of this build.
ViewController *makeScreen(const QString &identifier, ViewController *owner)
{
    ViewController *screen = ControllerManager::instantiateViewControllerWithIdentifier(identifier);
    // A failed look-up is reported to the user here, so the callers only test for null and return.
    if (!screen && owner)
        DialogUtil::sharedInstance()->showDlgTextOnly(owner->window(), QStringLiteral("暂不支持该功能"));
    return screen;
}
}

void MainShortcutTool::setPeoplePicker(PeoplePicker picker)
{
    QMutexLocker guard(&g_hookLock);
    g_picker = std::move(picker);
}

void MainShortcutTool::setDiscussCreator(DiscussCreator creator)
{
    QMutexLocker guard(&g_hookLock);
    g_creator = std::move(creator);
}

MainShortcutTool::DiscussCreator MainShortcutTool::discussCreator()
{
    QMutexLocker guard(&g_hookLock);
    return g_creator;
}

MainShortcutTool::MainShortcutTool(ViewController *viewController, SelectCallback selectAction)
    : m_viewController(viewController), m_selectCallback(std::move(selectAction))
{
}

MainShortcutTool::~MainShortcutTool()
{
    // The menu items call back through a raw pointer to this object, so a menu still open is
    // hidden here.
    if (m_pupopView && m_pupopView->show())
        m_pupopView->hide();
}

QList<QVRBasePupopItemPtr> MainShortcutTool::menuItems(bool hasCompany)
{
    // Binds a title and an image to a member function of this object, which runs when the item is
    // chosen.
    auto item = [this](const char *title, const char *image, void (MainShortcutTool::*action)()) {
        MainShortcutTool *self = this;
        return std::make_shared<QVRBasePupopItem>(QString::fromUtf8(title),
                                                  PelmoImage::imageNamed(QString::fromLatin1(image)),
                                                  [self, action] { (self->*action)(); }, 0);
    };
    // The order of the appends is the order of the list. With a company it has six entries;
    // without one, clock-in and approval drop out and four remain.
    QList<QVRBasePupopItemPtr> items;
    items.append(item("发起群聊", "top_shortcut_3", &MainShortcutTool::startGroupChat));
    if (hasCompany)
        items.append(item("考勤打卡", "icon_newkaoqing", &MainShortcutTool::openClockIn));
    items.append(item("新建任务", "top_shortcut_5", &MainShortcutTool::openNewTask));
    if (hasCompany)
        items.append(item("发起审批", "icon_newshenpi", &MainShortcutTool::openApproval));
    items.append(item("扫一扫", "icon_sys", &MainShortcutTool::openScanner));
    // Built without the helper because it only posts a notification and needs no member function.
    items.append(std::make_shared<QVRBasePupopItem>(
        QStringLiteral("全部已读"), PelmoImage::imageNamed(QStringLiteral("icon_qbyd")),
        [] { NotificationCenter::defaultCenter().post(kMarkMessagesReadedNotification); }, 0));
    return items;
}

void MainShortcutTool::setupPupopView(ViewController *viewController, SelectCallback selectAction)
{
    m_viewController = viewController;
    m_selectCallback = std::move(selectAction);
    // The company id is also empty when no hub is registered, so the menu then has the entries of
    // a member without a company.
    const QList<QVRBasePupopItemPtr> items = menuItems(!currentCoId().isEmpty());
    // The popup is created once, at the first call that has a screen; later calls replace only its
    // items.
    if (!m_pupopView && viewController)
        m_pupopView = new QVRShortcutsPupopViewController(viewController);
    if (m_pupopView)
        m_pupopView->setItems(items);
}

void MainShortcutTool::showOrHide()
{
    if (m_pupopView && m_pupopView->show()) {
        m_pupopView->hide();
        return;
    }
    // Passing the members back to their own setter works because the callback parameter is taken
    // by value: it is copied first and then moved into the same member.
    setupPupopView(m_viewController, m_selectCallback);
    if (!m_pupopView || !m_viewController)
        return;
    // Over the screen and its navigation bar.
    QWidget *host = m_viewController->parentWidget() ? m_viewController->parentWidget() : m_viewController.data();
    // The navigation controller takes precedence over the parent widget, and the screen itself is
    // the last resort.
    if (NavigationController *nav = m_viewController->navigationController())
        host = nav;
    m_pupopView->showInView(host);
}

void MainShortcutTool::hide()
{
    if (m_pupopView && m_pupopView->show())
        m_pupopView->hide();
}

void MainShortcutTool::startGroupChat()
{
    PeoplePicker picker;
    {
        QMutexLocker guard(&g_hookLock);
        // Copied so that the picker can be called after the lock is released.
        picker = g_picker;
    }
    if (!m_viewController)
        return;
    if (!picker) {
        DialogUtil::sharedInstance()->showDlgTextOnly(m_viewController->window(), QStringLiteral("暂不支持发起群聊"));
        return;
    }
    MainShortcutTool *self = this;
    QPointer<ViewController> owner = m_viewController;
    picker(m_viewController, QStringLiteral("发起会议"), currentMid(), 4,
           [self, owner](const std::optional<QStringList> &mids, ViewController *pickerScreen) {
               if (owner)
                   self->handlePickerResult(mids, pickerScreen);
           });
}

void MainShortcutTool::handlePickerResult(const std::optional<QStringList> &mids, ViewController *picker)
{
    if (!picker)
        return;
    // No list at all closes the picker. A list that is present is judged by its size below: one id
    // opens a chat, and other sizes go towards createDiscuss.
    if (!mids) {
        picker->dismissViewController(true);
        return;
    }
    NavigationController *pickerNav = picker->navigationController();
    if (mids->size() == 1) {
        ViewController *talk = ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("TalkViewController"));
        // Deleting null does nothing, so one branch covers both a missing chat screen and a picker
        // without a navigation controller, where the new chat has no owner yet.
        if (!talk || !pickerNav) {
            Log::warning(QStringLiteral("chat screen missing from this build"));
            delete talk;
            return;
        }
        talk->setProperty("mid", mids->first());
        QPointer<NavigationController> nav(pickerNav);
        // Going back from the chat dismisses the picker's whole navigation controller instead of
        // returning to the list of people. The weak pointer covers a controller that is already
        // gone by then.
        if (auto *comm = dynamic_cast<QVRViewControllerCommProtocol *>(talk))
            comm->setBackActionCallback([nav](const QVariant &) {
                if (nav)
                    nav->dismissViewController(true);
            });
        // The chat opens inside the picker; the picker's bar of chosen
        // people goes, its 完成 would choose again under the chat.
        if (auto *bar = qobject_cast<BaseNavViewController *>(pickerNav))
            bar->setToolbarHidden(true);
        pickerNav->pushViewController(talk, true);
        return;
    }
    // Only a count above the limit asks first; exactly kLargeMeeting people go straight to
    // createDiscuss.
    if (mids->size() > kLargeMeeting) {
        MainShortcutTool *self = this;
        QPointer<ViewController> screen(picker);
        // The alert answers after this method has returned, so the ids are copied and the picker
        // is held weakly.
        const QStringList chosen = *mids;
        auto *alert = new AlertView(QStringLiteral("提示"), QStringLiteral("是否创建该会议?"), QStringLiteral("取消"),
                                    {QStringLiteral("确定")}, [self, screen, chosen](int, const QString &title) {
                                        // Compared by button title, so cancelling creates nothing
                                        // and leaves the picker open for another choice.
                                        if (title == QStringLiteral("确定") && screen)
                                            self->createDiscuss(chosen, screen);
                                    });
        alert->show();
        return;
    }
    createDiscuss(*mids, picker);
}

void MainShortcutTool::createDiscuss(const QStringList &mids, ViewController *picker)
{
    DiscussCreator creator;
    {
        QMutexLocker guard(&g_hookLock);
        creator = g_creator;
    }
    // Without a creator the notice appears over the picker, which stays open.
    if (!creator) {
        DialogUtil::sharedInstance()->showDlgTextOnly(picker->window(), QStringLiteral("暂不支持发起群聊"));
        return;
    }
    // The creator may call back later, when either screen may be gone, so both are held weakly and
    // tested separately.
    QPointer<NavigationController> nav(picker->navigationController());
    QPointer<ViewController> screen = m_viewController;
    creator(mids, currentCoId(), nav, [nav, screen] {
        if (nav)
            nav->dismissViewController(true);
        if (screen)
            UIViewControllerPelmo::update(screen);
    });
}

void MainShortcutTool::openClockIn()
{
    if (!m_viewController)
        return;
    ViewController *screen = makeScreen(QStringLiteral("AttendanceIndexViewController"), m_viewController);
    if (!screen)
        return;
    screen->setProperty("fromAdd", QStringLiteral("1"));
    UIViewControllerPelmo::setCoId(screen, currentCoId());
    // The screen gets a navigation controller of its own, so this action works even when the owner
    // has none.
    m_viewController->presentViewController(new BaseNavViewController(screen), true);
}

void MainShortcutTool::openNewTask()
{
    if (!m_viewController)
        return;
    ViewController *screen = makeScreen(QStringLiteral("TaskNewOrEditViewController"), m_viewController);
    if (!screen)
        return;
    UIViewControllerPelmo::setCoId(screen, currentCoId());
    m_viewController->presentViewController(new BaseNavViewController(screen), true);
}

void MainShortcutTool::openApproval()
{
    // Tested before the screen is created, because this one is pushed: without a navigation
    // controller there is nowhere to put it and nothing is built.
    NavigationController *nav = m_viewController ? m_viewController->navigationController() : nullptr;
    if (!nav)
        return;
    ViewController *screen = makeScreen(QStringLiteral("HairApprovalViewController"), m_viewController);
    if (!screen)
        return;
    UIViewControllerPelmo::setCoId(screen, currentCoId());
    nav->pushViewController(screen, true);
}

void MainShortcutTool::openScanner()
{
    NavigationController *nav = m_viewController ? m_viewController->navigationController() : nullptr;
    if (!nav)
        return;
    // Pushed like the approval screen, but no company id is set on it.
    ViewController *screen = makeScreen(QStringLiteral("ZTAvScanViewController"), m_viewController);
    if (!screen)
        return;
    nav->pushViewController(screen, true);
}
