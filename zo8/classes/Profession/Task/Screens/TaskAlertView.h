#pragma once

// The in-app task reminder: a panel 200 points high that slides up from the
// bottom of the window over a dimmed backdrop, shows the task's title and
// offers to open the task, change the reminder or close. Reminders arriving
// while one is shown wait, one per task (a newer one for the same task
// replaces the waiting one), and come up one after the other, the earliest
// first. Every way of closing a panel (its buttons, the backdrop, leaving or
// saving the screen it opened) brings up the next.
//
// Main thread only.

#include "ui/OverlayView.h"

#include <QElapsedTimer>

#include <functional>

class Label;
class QPropertyAnimation;

class TaskAlertView : public OverlayView {
    Q_OBJECT
public:
    static constexpr int kHeight = 200;
    // kHeight at the standard size, grown by what its texts grow at the
    // chosen size.
    static int panelHeight();
    static inline const QString kDetailNavIdentifier = QStringLiteral("TaskDetailNavViewController");
    static inline const QString kSettingNavIdentifier = QStringLiteral("AlertSettingNavViewController");

    static TaskAlertView *newAlertView();

    Label *title() const { return m_title; }
    void setTitleText(const QString &text);
    QString tkId() const { return m_tkId; }
    void setTkId(const QString &tkId) { m_tkId = tkId; }
    int rmType() const { return m_rmType; }
    void setRmType(int rmType) { m_rmType = rmType; }

    // Shows now, or waits behind the panel on screen; a pop-up of another
    // kind on screen is waited for too.
    void show();
    void showImmediately();
    // Slides out, goes, then runs the callback.
    void hide(std::function<void()> callback = {});
    // Leaves the queue and brings up the next waiting panel.
    void showNext();

    // The button actions: open the task, change the reminder, close.
    void finishClickAcion();
    void laterClickAction();
    void cancelClickAction();

    // Takes every panel away, the one on screen and those waiting (the
    // member signed out: his task titles go with him).
    static void dismissAll();
    // The panel on screen (null when none) and how many wait behind it.
    static TaskAlertView *showing();
    static int waitingCount();
    // The panel's buttons answer only once it has been at rest a moment.
    bool acceptsTaps() const;
    // The panel part of the view (for layout and tests).
    QWidget *panel() const { return m_panel; }

protected:
    void layoutContent() override;
    void backgroundTapped() override;

private:
    TaskAlertView();
    void slideUp();
    // Opens the screen of `identifier` with the task; its leaving brings up
    // the next panel.
    void openTask(const QString &identifier, bool withCycle);
    static void advance(quint64 closing);

    QWidget *m_panel = nullptr;
    Label *m_title = nullptr;
    QElapsedTimer m_resting;
    QString m_tkId;
    int m_rmType = 0;
    bool m_hiding = false;
};
