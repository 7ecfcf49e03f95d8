#pragma once

// What the phone and e-mail binding screens share: the one-second ticker of
// the voice-code countdown (replaceable by a fake clock in tests), the
// return to the status screen after a confirmed code, and the status
// screens' check that their state still holds.

#include "Network/QVRNetworkProtocol.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

class Button;
class Label;
class QMetaObject;
class QObject;
class QVBoxLayout;
class QWidget;
class TextField;
class UserInfoData;
class ViewController;

// A repeating one-second tick; stops when stopped or destroyed.
class SecondTicker {
public:
    using Factory = std::function<std::unique_ptr<SecondTicker>(std::function<void()> tick)>;

    virtual ~SecondTicker();
    virtual void stop() = 0;
    virtual bool isActive() const = 0;

    // A running ticker; the first tick one second from now.
    static std::unique_ptr<SecondTicker> start(std::function<void()> tick);
    // Null: the main loop's timer.
    static void setFactory(Factory factory);
};

class BindingSupport {
public:
    // --- pages (the standard back button, background, a column of views)
    // A status page: the note, the value label when a name is given (null
    // otherwise), the big button and, when `unbind` is set, the unbind button.
    struct StatusPage {
        Label *value = nullptr;
        Button *primary = nullptr;
    };
    static StatusPage buildStatus(ViewController *screen, const QString &note, const QString &valueName,
                                  const QString &primaryTitle, std::function<void()> primary,
                                  const QString &unbindName = QString(), std::function<void()> unbind = {});
    // An entry page: an optional intro with the value it went to, one field
    // whose return key and background tap end editing, and the Next button.
    struct EntryPage {
        QVBoxLayout *root = nullptr;
        Label *shown = nullptr;
        TextField *field = nullptr;
    };
    static EntryPage buildEntry(ViewController *screen, const QString &intro, const QString &shownName,
                                const QString &shownText, const QString &placeholder, const QString &fieldName,
                                const QString &nextTitle, std::function<void()> next);
    // A failure handler showing the server's message as a toast on the view.
    static std::function<void(const QVRResponsePtr &)> toastOn(QWidget *view);
    // Creates the screen, sets the values by key and pushes it above `from`.
    static void pushScreen(ViewController *from, const QString &identifier, const QList<std::pair<const char *, QVariant>> &values);

    // The screen a confirmed code returns to: the nearest screen below
    // `codeScreen` of one of the status classes, else the profile screen,
    // else null.
    static ViewController *returnTarget(ViewController *codeScreen, const QList<const QMetaObject *> &statusClasses);
    // Pops to the target (one screen back without one), then changes the
    // member's profile record in memory and asks the target to refresh.
    static void finishConfirmed(ViewController *codeScreen, const QList<const QMetaObject *> &statusClasses,
                                std::function<void(UserInfoData &record)> change);
    // A status screen's refresh: hands it the profile record when its state
    // still holds; otherwise goes back to the profile screen, which shows
    // the new state.
    static void refreshStatus(ViewController *statusScreen, std::function<bool(const UserInfoData &record)> holds,
                              std::function<void(const UserInfoData &record)> show);
};
