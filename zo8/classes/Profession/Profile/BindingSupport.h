#pragma once

// What the phone and e-mail binding screens share: the one-second ticker of
// the voice-code countdown (replaceable by a fake clock in tests), the
// return to the status screen after a confirmed code, and the status
// screens' check that their state still holds.

#include <QList>
#include <functional>
#include <memory>

class QMetaObject;
class QObject;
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
