/*
 * Turns one choice on an action sheet into a publish screen shown over the calling screen. Control
 * passes through callbacks: createWorkCycle shows the sheet, its answer goes to chose, and chose
 * either opens the text screen directly or starts a picker tool whose result builds the publish
 * screen. Both branches end in present. The calling screen may close while the sheet or picker is
 * open, so it is held weakly and checked again in each callback.
 */
#include "WorkCycleModule.h"

#include "Core/Screens/BaseNavViewController.h"
#include "Core/Screens/ControllerManager.h"
#include "component/control/media/QVRMutiImageSelectTool.h"
#include "component/control/media/QVRSingleImageSelectTools.h"
#include "component/control/media/QVRVedioSelectTools.h"
#include "foundation/Log.h"
#include "ui/ActionSheet.h"
#include "ui/NavigationController.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

#include <QPointer>

void WorkCycleModule::createWorkCycle(ViewController *screen, InitController initController)
{
    if (!screen)
        return;
    QPointer<ViewController> owner(screen);
    // The titles listed here are the keys that chose compares against, so a changed label must be
    // changed in both places.
    auto *sheet = new ActionSheet(QString(), QStringLiteral("取消"), QString(),
                                  {QStringLiteral("拍照"), QStringLiteral("视频"), QStringLiteral("相册中选取图片"),
                                   QStringLiteral("相册中选取视频"), QStringLiteral("文字")},
                                  [this, owner, initController](int, const QString &title) {
                                      if (owner)
                                          chose(owner, title, initController);
                                  });
    sheet->show(Window::keyWindow());
}

void WorkCycleModule::chose(ViewController *screen, const QString &title, InitController initController)
{
    // Text needs no picker, so this branch returns early; initController is not run for the text
    // screen.
    if (title == QStringLiteral("文字")) {
        if (ViewController *next =
                ControllerManager::instantiateViewControllerWithIdentifier(QString::fromLatin1(kCreateTextScreen)))
            present(screen, next);
        return;
    }
    std::shared_ptr<QVRViewControllerToolProtocol> tool;
    bool video = false;
    if (title == QStringLiteral("拍照")) {
        tool = std::make_shared<QVRSingleImageSelectFromCameraTool>();
    } else if (title == QStringLiteral("视频")) {
        tool = std::make_shared<QVRVedioSelectFromCameraTool>();
        video = true;
    } else if (title == QStringLiteral("相册中选取图片")) {
        tool = std::make_shared<QVRMutiImageSelectTool>();
    } else if (title == QStringLiteral("相册中选取视频")) {
        tool = std::make_shared<QVRVedioSelectFromLibraryTool>();
        video = true;
    }
    // A title that matches no branch, such as the cancel title, leaves the tool empty and ends
    // here.
    if (!tool)
        return;
    const bool many = title == QStringLiteral("相册中选取图片");
    QPointer<ViewController> owner(screen);
    tool->operate(
        screen,
        [many](QVariantMap &options) {
            // Album pictures are the one choice that allows several files, at most 9.
            if (many)
                QVRMutiImageSelectTool::setMutiSelectMaxCount(options, 9);
        },
        [owner, video, initController](const QVariant &picked) {
            if (!owner || !picked.isValid() || picked.isNull())
                return;
            ViewController *next =
                ControllerManager::instantiateViewControllerWithIdentifier(QString::fromLatin1(kCreateScreen));
            if (!next)
                return;
            // The order matters: the file is set first so that initController can already read or
            // replace it, while the video type is set last and so overrides a type that
            // initController gave.
            next->setProperty("file", picked);
            if (initController)
                initController(next);
            if (video)
                next->setProperty("type", QStringLiteral("1"));
            present(owner, next);
        });
}

void WorkCycleModule::present(ViewController *screen, ViewController *next)
{
    // Presents from the navigation controller when the screen is inside one, and from the screen
    // itself otherwise.
    ViewController *from = screen->navigationController() ? screen->navigationController() : screen;
    from->presentViewController(new BaseNavViewController(next), true);
}
