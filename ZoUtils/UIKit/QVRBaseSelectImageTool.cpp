/*
 * Stores the filled options before the base set-up runs, so object() already returns them during
 * that call.
 */
#include "QVRBaseSelectImageTool.h"

void QVRBaseSelectImageTool::operate(QObject *viewController, InitCallback initCallback,
                                     CompleteCallback completeCallback)
{
    QVariantMap options;
    if (initCallback)
        initCallback(options);
    m_object = options;
    QVRBaseTool::operate(viewController, std::move(initCallback), std::move(completeCallback));
}
