#pragma once

// The base of the program's screens. It runs the shared screen behaviour
// (UIViewControllerPelmo) at fixed points of the life cycle:
//   load:        shared set-up, then the screen's own
//   will appear: a pending refresh runs, then the screen's own
//   did appear:  the screen's own, then the swipe-back switch
//   destruction: the notification observations end first
// and keeps the refresh flags, the callbacks an opened screen reports back
// through, the screen hosting it as a page, and the picker tool it runs.
// Screens call the base's viewDidLoad first in their own.

#include "QVRViewControllerCommProtocol.h"

#include "Foundation/QVRViewControllerToolOwnerDelegate.h"

#include "ui/ViewController.h"

#include <memory>

class BaseViewController : public ViewController,
                           public QVRViewControllerCommProtocol,
                           public QVRViewControllerToolOwnerDelegate {
    Q_OBJECT
public:
    explicit BaseViewController(QWidget *parent = nullptr);
    ~BaseViewController() override;

    // Gives the presented screen this screen's company id first and, when it
    // is a navigation stack holding screens, its root screen too.
    void presentViewController(ViewController *screen, bool animated = true, Completion completion = {}) override;
    // Cancels the running request, then pops or dismisses.
    void backAction() override;

    // The picker tool the screen runs; the screen keeps it alive.
    std::shared_ptr<QVRViewControllerToolProtocol> controlTool() const override { return m_controlTool; }
    void setControlTool(std::shared_ptr<QVRViewControllerToolProtocol> tool) override { m_controlTool = std::move(tool); }

    // Shakes reach the screen (motionBegan).
    bool canBecomeFirstResponder() const { return true; }
    // Ends editing of the field (the keyboard closes); always true.
    bool textFieldShouldReturn(QWidget *field);
    // Setting "nil" by key: a number, flag or unknown key keeps its value;
    // another property is reset to its empty value.
    void setNilValueForKey(const QString &key);

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;

private:
    std::shared_ptr<QVRViewControllerToolProtocol> m_controlTool;
};
