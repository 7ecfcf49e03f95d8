#pragma once

// What the input bar reports to its chat screen. Every call is optional:
// the defaults do nothing, so a screen overrides only what it handles.

#include <QString>

class FaceToolBar;
class QObject;

class FaceToolBarDelegate {
public:
    virtual ~FaceToolBarDelegate() = default;
    // The typed text to send; the answer is not used by the bar.
    virtual bool sendTextAction(const QString &text)
    {
        (void)text;
        return false;
    }
    // The bar's top edge in its parent after it moved or grew.
    virtual void viewHeight(int y) { (void)y; }
    virtual void btOtherClick(QObject *sender) { (void)sender; }
    virtual void toolBarTextChange(FaceToolBar *bar, const QString &text)
    {
        (void)bar;
        (void)text;
    }
    virtual void toolBartakePlace(FaceToolBar *bar) { (void)bar; }
    virtual void toolBartakeVedio(FaceToolBar *bar) { (void)bar; }
    virtual void toolBartakeFile(FaceToolBar *bar) { (void)bar; }
    virtual void toolBartakeImage() {}
    virtual void toolbartakeRead(FaceToolBar *bar) { (void)bar; }
    virtual void toolbartakeLink(FaceToolBar *bar) { (void)bar; }
    virtual void toolbarSendEnvelope(FaceToolBar *bar) { (void)bar; }
};
