#pragma once

// The default delegate of rich-text labels in the program: a web address
// opens the in-app browser ("BrowseViewController" with its "url"), a
// fixed-line number offers a call, a mobile number a call or a text
// message, an @name opens the person's profile. It acts from the screen
// the tapped label lies on; hosts also set `controller` to the screen
// showing the label as they configure it, for a label on no screen. Topics
// do nothing.
//
// Only http and https addresses open in the browser; mailto, tel and sms
// addresses go to the desktop's handler; other schemes are not opened.
// Calls and texts go to the desktop's handler ("tel:", "sms:") and only for
// a well-formed number.

#include "UIKit/RichText/QVRCoreLabelDelegate.h"
#include "ui/ActionSheet.h"
#include "ui/ViewController.h"

#include <QObject>
#include <QPointer>
#include <QString>

class CoreLabelLinkHandle : public QObject, public QVRCoreLabelDelegate {
    Q_OBJECT
public:
    static constexpr int PhoneSheetTag = 102;
    static constexpr int MobileSheetTag = 103;

    static CoreLabelLinkHandle *shareHandle();

    ViewController *controller() const { return m_controller; }
    void setController(ViewController *controller) { m_controller = controller; }
    QString phoneNumber() const { return m_phoneNumber; }
    void setPhoneNumber(const QString &number) { m_phoneNumber = number; }

    void linkClick(QVRCoreLabel *label, const QString &text) override;
    void phoneClick(QVRCoreLabel *label, const QString &text) override;
    void mobieClick(QVRCoreLabel *label, const QString &text) override;
    void nameClick(QVRCoreLabel *label, const QString &text) override;

    // The answer of the phone (tag 102) or mobile (tag 103) sheet.
    void actionSheetClickedButtonAtIndex(int tag, int buttonIndex);
    // The sheet on screen, while one is.
    ActionSheet *actionSheet() const { return m_sheet; }

    // The number as a dialable text (full-width digits made ASCII); null
    // when it is not a phone number.
    static QString dialableNumber(const QString &number);

private:
    CoreLabelLinkHandle() = default;
    // The screen of the tapped label, when it lies on one, becomes the
    // handle's screen.
    void takeScreenOf(QVRCoreLabel *label);
    void showSheet(int tag, const QStringList &actions);
    void push(ViewController *screen);

    QPointer<ViewController> m_controller;
    QString m_phoneNumber;
    QPointer<ActionSheet> m_sheet;
};
