#pragma once

// The owner of a refresh control: it loads when asked and ends each load
// with the control's loadFinish().

class QVRRefreshControlProtocol;
class QWidget;

class QVRRefreshControlDelegate {
public:
    virtual ~QVRRefreshControlDelegate() = default;
    // Start loading; call control->loadFinish() when the load has ended.
    virtual void refreshControlBeginLoad(QVRRefreshControlProtocol *control) = 0;
    // The view shown when there is nothing earlier (head control only);
    // null for none. The control takes the view over.
    virtual QWidget *refreshControlNothingnessView(QVRRefreshControlProtocol *control)
    {
        (void)control;
        return nullptr;
    }
};
