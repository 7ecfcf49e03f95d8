/*
 * Runs one choice of files from the source sheet to the answer. operate works out the limit and
 * shows the sheet; sourceChosen builds the matching chooser, wraps it in a navigation stack and
 * presents it. The stack's finish callback closes the chooser and passes the result on, so the
 * limit must be settled before a source is picked.
 */
#include "SelectSingleFileTool.h"

#include "RemoteFileSelectViewController.h"

#include "Core/Screens/BaseNavViewController.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "component/control/media/QVRMutiImageSelectTool.h"
#include "component/control/media/SelectSourceTools.h"

#include "ui/ActionSheet.h"
#include "ui/NavigationController.h"

#include <QPointer>
#include <QVariantMap>

QStringList SelectSingleFileTool::sources()
{
    return FileSelectRootViewController::sources();
}

void SelectSingleFileTool::operate(QObject *viewController, InitCallback initCallback, CompleteCallback completeCallback)
{
    m_limit = 9;
    if (initCallback) {
        QVariantMap options;
        initCallback(options);
        m_limit = options.contains(QVRMutiImageSelectTool::mutiSelectMaxCountKey())
                      ? QVRMutiImageSelectTool::mutiSelectMaxCount(options)
                      : 5;
    }
    QVRBaseTool::operate(viewController, initCallback, completeCallback);
    auto *host = qobject_cast<ViewController *>(viewController);
    // Without a view controller to show it on, the sheet is never made and the caller gets no
    // answer.
    if (!host)
        return;
    // The sheet keeps the tool alive until a source is chosen.
    auto self = std::static_pointer_cast<SelectSingleFileTool>(shared_from_this());
    // shared_from_this requires that the tool is owned by a shared_ptr, as the factory in install
    // provides; a tool on the stack cannot be used here.
    auto *sheet = new ActionSheet(QString(), QStringLiteral("取消"), QString(), sources(),
                                  [self](int, const QString &title) { self->sourceChosen(title); });
    sheet->show(host);
}

void SelectSingleFileTool::sourceChosen(const QString &title)
{
    auto *host = qobject_cast<ViewController *>(viewController());
    if (!host)
        return;
    ViewController *chooser = nullptr;
    // Sources are told apart by their text, so these strings have to stay equal to those in
    // sources().
    if (title == QStringLiteral("企业文件") || title == QStringLiteral("我的文件")) {
        auto *remote = new RemoteFileSelectViewController();
        remote->ownType = title == QStringLiteral("企业文件") ? QStringLiteral("2") : QStringLiteral("1");
        remote->maxSelectCount = m_limit;
        remote->setTitle(title);
        chooser = remote;
    } else if (title == QStringLiteral("本地文件")) {
        chooser = ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("LocolFileSelectViewController"));
        if (!chooser)
            return;
        chooser->setProperty("maxSelectCount", m_limit);
    } else {
        return;
    }
    UIViewControllerPelmo::setCoId(chooser, UIViewControllerPelmo::coId(host));
    auto *stack = new BaseNavViewController(chooser);
    QPointer<BaseNavViewController> guard(stack);
    // The callback is copied out of the tool, so the answer can still be delivered after the tool
    // itself is gone.
    const CompleteCallback complete = completeCallback();
    stack->setFinishActionCallback([guard, complete](const QVariant &chosen) {
        // The stack is dismissed before the caller is told, so the caller may present a screen of
        // its own. The guard covers a stack that has already been destroyed.
        if (guard)
            guard->dismissViewController(true);
        if (complete)
            complete(chosen);
    });
    host->presentViewController(stack, true);
}

void SelectSingleFileTool::install()
{
    // The factory makes a new tool for each use, so one use's limit does not carry over to the
    // next.
    SelectGroupFileTool::setFileToolFactory([] { return std::make_shared<SelectSingleFileTool>(); });
}
