/*
 * Turns a -19 answer or a refused session into one forced logout: overlays are hidden, the stored
 * and the in-memory session are cleared, reminders are dropped and an alert is shown. The alert's
 * button handler then resets the remaining hooks and replaces the window root with the login flow.
 * The open alert and the hub's session record together decide whether a further failure does more
 * than hide overlays.
 */
#include "LogoutFailedHandle.h"

#include "Core/Network/PelmoResponseModel.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Hub/AccountHooks.h"
#include "Core/Model/Account/LoginUserData.h"
#include "Network/QVRNetErrorModel.h"
#include "foundation/Dispatch.h"
#include "ui/AlertView.h"
#include "ui/ProgressHUD.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

namespace {

void hideOverlays()
{
    if (Window *window = Window::keyWindow())
        ProgressHUD::hideAllHUDsForView(window, true);
}

}  // namespace

LogoutFailedHandle::LogoutFailedHandle() = default;

LogoutFailedHandle::~LogoutFailedHandle()
{
    // The button handler captures this, so an alert still open is dismissed before the object
    // goes.
    if (m_alert)
        m_alert->dismiss();
}

AlertView *LogoutFailedHandle::alert() const
{
    return m_alert;
}

bool LogoutFailedHandle::handle(const QVRResponsePtr &response, const QVRJsonModelPtr &)
{
    const auto answer = std::dynamic_pointer_cast<PelmoResponseModel>(response);
    const auto failure = std::dynamic_pointer_cast<QVRNetErrorModel>(response);
    const bool elsewhere = answer && answer->ret.trimmed().toLongLong() == kLoggedInElsewhere;
    const bool refused = failure && failure->errorCode == QVRNetErrorModel::SessionRefused;
    if (!elsewhere && !refused)
        return false;
    const QString message = elsewhere ? kMessage : kRefusedMessage;
    auto run = [this, message] {
        hideOverlays();
        AccountHooks &hooks = AccountHooks::shared();
        // This local pointer keeps the record alive after the hub's own is set to null, so
        // user->mid can still be read for the task reminders.
        const auto user = hooks.loginUser ? hooks.loginUser() : nullptr;
        if (m_alert || !user)
            return;
        // The alert and the cleared session are what keep a second -19
        // from raising a second alert.
        LoginUserData::clearStored(user->mid);
        if (hooks.setLoginUser)
            hooks.setLoginUser(nullptr);
        if (hooks.deleteAttendanceReminders)
            hooks.deleteAttendanceReminders();
        if (hooks.cancelTaskReminders)
            hooks.cancelTaskReminders(user->mid);
        showAlert(message);
    };
    // Widgets may only be touched on the main thread, so a failure reported on another thread is
    // passed over to it.
    if (isMainThread())
        run();
    else
        dispatchMainSync(run);
    return true;
}

void LogoutFailedHandle::showAlert(const QString &message)
{
    auto *alert = new AlertView(kTitle, message, QString(), {QStringLiteral("确定")});
    QPointer<AlertView> self(alert);
    alert->setHandler([this](int, const QString &) {
        // Cleared first, so that a failure in a later session can raise an alert again.
        m_alert = nullptr;
        AccountHooks &hooks = AccountHooks::shared();
        if (hooks.setBOtherLogin)
            hooks.setBOtherLogin(false);
        if (hooks.resetBadge)
            hooks.resetBadge();
        if (hooks.closeLocation)
            hooks.closeLocation();
        ViewController *flow =
            ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("LoginRegNavViewController"));
        if (!flow)
            return;
        // With neither a hook nor a key window nobody takes the new controller over, so it is
        // deleted here.
        if (hooks.setWindowRoot)
            hooks.setWindowRoot(flow);
        else if (Window *window = Window::keyWindow())
            window->setRootViewController(flow);
        else
            delete flow;
    });
    m_alert = alert;
    alert->show();
}
