/*
 * Helpers shared by the picking tools: finding the screen to present from, dismissing an answered
 * picker, and deciding whether the camera may open. They keep no state of their own.
 */
#include "MediaToolSupport.h"

#include "foundation/Log.h"
#include "services/MediaPicker.h"
#include "ui/AlertView.h"
#include "ui/ViewController.h"

void MediaToolSupport::logUnsharedTool()
{
    Log::warning(QStringLiteral("A picking tool must be made with std::make_shared"));
}

ViewController *MediaToolSupport::presenterOf(const QVRBaseTool &tool)
{
    return qobject_cast<ViewController *>(tool.viewController());
}

// The presenter is asked when there is one, otherwise the picker itself. With no picker at all
// `then` runs at once, so the caller's next step is not lost.
void MediaToolSupport::closePicker(ViewController *picker, bool animated, const std::function<void()> &then)
{
    if (ViewController *under = picker ? picker->presentingViewController() : nullptr)
        under->dismissViewController(animated, then);
    else if (picker)
        picker->dismissViewController(animated, then);
    else if (then)
        then();
}

bool MediaToolSupport::cameraMayOpen(const QString &noCameraTitle)
{
    const auto picker = MediaPicker::shared();
    const bool available = picker->isSourceTypeAvailable(MediaPicker::SourceType::Camera);
    const auto status = picker->cameraAuthorizationStatus();
    // NotDetermined passes as well as Authorized, so a first use is not turned away here. With a
    // camera present, any other status gets the permission alert; with none, noCameraTitle is
    // shown whatever the status.
    if (available
        && (status == MediaPicker::Authorization::Authorized || status == MediaPicker::Authorization::NotDetermined))
        return true;
    AlertView *alert = available
                           ? new AlertView(QStringLiteral("相册权限未开启"), QStringLiteral("请在手机设置－隐私－相机开启相册权限"),
                                           QStringLiteral("确定"))
                           : new AlertView(noCameraTitle, QString(), QStringLiteral("确定"));
    alert->show();
    return false;
}
