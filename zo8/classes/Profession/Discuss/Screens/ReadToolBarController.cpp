/*
 * Lets the base class build the input toolbar first, then widens it to the screen and installs a
 * text handler that re-applies the 125 limit.
 */
#include "ReadToolBarController.h"

#include "UIKit/QVRScreen.h"
#include "UIKit/QVRTextView.h"

#include <QPointer>

ReadToolBarController::ReadToolBarController(QWidget *parent)
    : ShareToolBarController(QStringLiteral("ReadToolBarController"), parent)
{
}

void ReadToolBarController::viewDidLoad()
{
    ShareToolBarController::viewDidLoad();
    setGeometry(x(), y(), QVRScreen::width(), QWidget::height());
    // No topic, mention or send-button work on typing: only the height cap.
    if (QVRTextView *content = textView()) {
        // The handler may outlive the view, so it holds it weakly.
        QPointer<QVRTextView> view(content);
        content->setDidChangeHandler([view] {
            if (view)
                view->setMaxHeight(kContentMaxHeight);
        });
    }
}
