#pragma once

// The board behind the toolbar's keyboard button: the attachment and place
// buttons, 216 points high at the bottom of the host's view. It slides up
// from zero height and slides down again; `showing` turns on when a show
// starts and off when a hide starts.

#include "Core/Screens/PelmoViewProtocol.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class QPushButton;
class ShareToolBarController;
class ViewController;

class ShareToolContainerView : public QWidget, public PelmoViewProtocol {
    Q_OBJECT
public:
    static constexpr int kHeight = 216;

    // Buttons report to the toolbar; `withFiles` false leaves out the image,
    // video and file buttons.
    ShareToolContainerView(ShareToolBarController *owner, bool withFiles);

    // Slides in from the bottom edge of the view to the frame; the
    // animation callback is not used.
    void showInView(QWidget *view, const QRect &frame, Animation animation) override;
    // Slides 216 points down; only a finished slide takes the board out of
    // the view and runs the callback.
    void hide(Animation completion) override;
    bool showing() const { return m_showing; }

    QPointer<ViewController> controller;

    QList<QPushButton *> buttons() const { return m_buttons; }

private:
    QList<QPushButton *> m_buttons;
    bool m_showing = false;
};
