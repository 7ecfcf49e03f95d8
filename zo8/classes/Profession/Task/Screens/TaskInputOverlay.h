#pragma once

// The ground of the task's small input dialogs: a 30% black layer over the
// whole window with a white box in the middle. Closing fades it out in
// 0.2 s. The first time the keyboard comes up, a box that would sit under
// it moves up; it returns whenever the keyboard goes.

#include "ui/OverlayView.h"

class QPropertyAnimation;

class TaskInputOverlay : public OverlayView {
    Q_OBJECT
public:
    // Points kept free for the keyboard at the bottom of the screen.
    static constexpr int kKeyboardSpace = 252;

    // Shows over the key window (or the given host).
    void show(QWidget *host = nullptr);
    // Drops the keyboard, fades out, goes. Safe to call twice.
    void dissmiss();
    QWidget *box() const { return m_box; }
    bool dismissing() const { return m_dismissing; }

    // How far the box rises for a keyboard, given the box's bottom edge and
    // the screen height: 0 when it stays clear of the keyboard.
    static int keyboardLift(int boxBottom, int screenHeight);

    // The keyboard came up or went (the input method's visibility).
    void keyboardShow();
    void keyboardHide();

protected:
    explicit TaskInputOverlay(const QSize &boxSize, QWidget *parent = nullptr);
    void layoutContent() override;
    void backgroundTapped() override { dissmiss(); }
    // A press on the box beside its controls (default: nothing).
    virtual void boxTapped() {}
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void moveBox(int lift);

    QWidget *m_box = nullptr;
    QSize m_boxSize;
    int m_lift = 0;
    bool m_showKeyboard = true;
    bool m_dismissing = false;
};
