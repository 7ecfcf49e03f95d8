#include "LocolFileSelectTool.h"

#include "Core/Screens/BaseNavViewController.h"
#include "Core/Screens/ControllerManager.h"
#include "component/control/media/SelectSourceTools.h"

#include <QPointer>
#include <QVariantMap>

void LocolFileSelectTool::operate(QObject *viewController, InitCallback initCallback, CompleteCallback completeCallback)
{
    QVRBaseTool::operate(viewController, initCallback, completeCallback);
    auto *host = qobject_cast<ViewController *>(viewController);
    if (!host)
        return;
    QVariantMap options;
    if (initCallback)
        initCallback(options);
    ViewController *chooser =
        ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("LocolFileSelectViewController"));
    if (!chooser)
        return;
    chooser->setProperty("maxSelectCount", options.value(QStringLiteral("QVRMutiSelectMaxCount")).toLongLong());
    auto *stack = new BaseNavViewController(chooser);
    QPointer<BaseNavViewController> guard(stack);
    stack->setFinishActionCallback([guard, completeCallback](const QVariant &chosen) {
        if (guard)
            guard->dismissViewController(true);
        if (completeCallback)
            completeCallback(chosen);
    });
    host->presentViewController(stack, true);
}

void LocolFileSelectTool::install()
{
    SelectGroupFileTool::setFileToolFactory([] { return std::make_shared<LocolFileSelectTool>(); });
}
