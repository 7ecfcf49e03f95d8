#pragma once

// What a text input alert tells its owner. Both operations are optional:
// the defaults do nothing, so the alert stays until the owner removes it.

#include <QString>

class CustomAlertViewController;

class CustomAlertDelegate {
public:
    virtual ~CustomAlertDelegate() = default;

    // "确定" was tapped; the field's text at that moment, possibly empty.
    virtual void AlertViewConfirmWithMsssage(CustomAlertViewController *controller, const QString &text)
    {
        Q_UNUSED(controller) Q_UNUSED(text)
    }
    // "取消" was tapped.
    virtual void AlertViewcancelSend(CustomAlertViewController *controller) { Q_UNUSED(controller) }
};
