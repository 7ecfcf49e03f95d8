#pragma once

// The behaviour every screen of the program shares, on top of the platform's
// screen: the pending-refresh flag and the reaction to the screen-refresh
// notification, the empty-data picture, the standard back button and right
// navigation button, the running request the back action cancels, the
// company id of the screen's data, and shake-to-share.
//
// The values live with the screen object (a hidden helper object attached to
// it) and go with it; a value never set reads as its default. The screen
// bases switch the behaviour on by calling the four hooks from their own
// life cycle; screens outside the bases still answer the values.
//
// Screens that mix in QVRViewControllerCommProtocol keep their own refresh
// flags and may replace update, shouldUpdateForPushData and receivePushMsg;
// for other screens the defaults below apply.

#include "Network/QVRHttpRequest.h"

#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>

class Button;
class CustomTypeButton;
class ImageView;
class QWidget;
class ViewController;
struct Notification;

class UIViewControllerPelmo {
public:
    static constexpr int kBackItemTag = 200;     // the standard back bar item
    static constexpr int kBackButtonTag = 111;   // the button inside it
    static constexpr int kShakeMotion = 1;       // motion kind of a shake
    // List rows came from the local store (1) or the server (2).
    static constexpr quint64 kDataSourceLocal = 1;
    static constexpr quint64 kDataSourceServer = 2;

    // --- hooks the screen bases call
    // Before the platform's view-load step: empty-data picture, flags,
    // background, observers, table separator colour.
    static void viewDidLoad_extend(ViewController *screen);
    // Before the platform's will-appear step: becomes the hub's current
    // screen and runs a pending refresh once.
    static void viewWillAppear_extend(ViewController *screen);
    // After the platform's did-appear step: the swipe back is on only when
    // the left item is the standard back item.
    static void viewDidAppear_extend(ViewController *screen);
    // Before the screen goes: ends its notification observations.
    static void dealloc_extend(ViewController *screen);
    // The screen that last began to appear (the hub's current screen).
    static ViewController *currentController();

    // --- refresh
    // Ignores a notification whose object is not a number.
    static void receiveNotify(ViewController *screen, const Notification &notification);
    // The screen's own receivePushMsg when it has one, else the rule.
    static void receivePushMsg(ViewController *screen, qint64 kinds);
    // The shared rule: a screen in a live navigation stack (its own, its
    // host's or its parent's) refreshes at once, a free-standing screen in a
    // window too; any other screen refreshes when it next appears.
    static void applyRefreshRule(ViewController *screen, qint64 kinds);
    static bool shouldUpdateForPushData(ViewController *screen, qint64 kinds);
    static void update(ViewController *screen);
    static void reload(ViewController *screen);
    static void clear(ViewController *screen);
    static ViewController *fatherController(const ViewController *screen);

    // --- attached values
    static bool shouldUpdate(const ViewController *screen);
    static void setShouldUpdate(ViewController *screen, bool value);
    static bool updated(const ViewController *screen);
    static void setUpdated(ViewController *screen, bool value);
    static ImageView *noDataView(const ViewController *screen);
    // The request the back action cancels. Held weakly: a request that has
    // ended and is held by nobody reads as none.
    static QVRHttpRequestPtr request(const ViewController *screen);
    static void setRequest(ViewController *screen, const QVRHttpRequestPtr &request);
    static Button *backBtn(const ViewController *screen);
    static CustomTypeButton *rightBtn(const ViewController *screen);
    // Null when never set. A stored value that is empty or not a positive
    // number reads as the parent screen's company id (null without a parent).
    static QString coId(const ViewController *screen);
    // A null text forgets the stored value.
    static void setCoId(ViewController *screen, const QString &coId);
    // 1 (local store) when never set.
    static quint64 dataSource(const ViewController *screen);
    static void setDataSource(ViewController *screen, quint64 source);

    // --- navigation buttons
    static void setBackButton(ViewController *screen);
    static void setBackButton(ViewController *screen, const QString &title);
    // The back picture, then the title; wider than the frame when needed.
    static void setBackButton(ViewController *screen, const QString &title, const QRect &frame);
    // Cancels the running request, then pops the screen when its stack holds
    // more than one screen; a stack's only screen hands the back to its
    // navigation (which a picker tells its listener through), and a screen
    // outside any stack is dismissed.
    static void backAction(ViewController *screen);
    static void setRightBtn(ViewController *screen, const QString &title, const QColor &textColor,
                            const QColor &highlightColor, std::function<void()> action);
    static void setRightBtn(ViewController *screen, const QString &title, std::function<void()> action);
    static void setRightBtnImage(ViewController *screen, const QImage &image, std::function<void()> action);
    // 1: the right button adds an entry; the empty-data picture says so.
    static void setRightBtnType(ViewController *screen, qint64 type);

    // --- shake to share
    // Shares a screenshot when the member switched it on ("开启") and the
    // motion is a shake.
    static void motionBegan(ViewController *screen, int motion);
    // The share service the shake hands over to; registered by the share
    // feature. Without one a shake only logs.
    using ShakeShareHandler =
        std::function<void(const QStringList &platforms, const QString &text, ViewController *screen)>;
    static void setShakeShareHandler(ShakeShareHandler handler);
    static QStringList shakeSharePlatforms();
    static QString shakeShareText();

    // Ends editing of the field; always true.
    static bool textFieldShouldReturn(QWidget *field);
};
