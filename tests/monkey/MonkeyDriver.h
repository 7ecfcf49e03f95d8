#pragma once

// Plays the seeded events into the running client's window through Qt's
// window-system input path, as a touch screen and a keyboard would: the
// event goes to the open popup or modal dialog when there is one, else to
// the client's window, wherever the point lands.
//
// Each event is a few steps (press, moves, release) run from timers, and the
// next step is scheduled before a step runs: a step that opens a nested
// event loop (a modal dialog) keeps receiving the run's events.
//
// Each stretch starts from a place of the map (MonkeyMap) that has widgets
// not yet tapped, reached along its route, and goes depth-first from
// there; after kLeaveEvery events, a stretch that finds nothing new, and at
// the end, it walks back to the main tabs with back buttons, cancels and
// Escape; a screen that does not change under them fails the run. A tap on "退出登录" is skipped, and a login
// screen that shows anyway is answered with the member's login.

#include "MonkeyEventSource.h"
#include "MonkeyMap.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QObject>
#include <QMap>
#include <QPointer>
#include <QSet>

#include <deque>
#include <map>
#include <set>
#include <memory>
#include <functional>

class QTimer;
class QWidget;
class ActionSheet;
class AlertView;
class MonkeyJudge;
class Window;

class MonkeyDriver : public QObject {
    Q_OBJECT
public:
    static constexpr int kLeaveEvery = 60;

    struct Login {
        QString account;
        QString password;
        // Bound to the account: where a lost password is asked for by it.
        QString email;
    };

    MonkeyDriver(Window *window, std::uint64_t seed, int events, Login login, bool verbose,
                 QObject *parent = nullptr);

    // The requests the gateway answered so far: a tap that sent one did
    // something.
    void setRequestCount(std::function<int()> count) { m_requestCount = std::move(count); }
    // How many screens opened so far: a stretch that opens none for a while
    // ends early.
    void setScreensOpened(std::function<int()> count) { m_screensOpened = std::move(count); }
    // The login stretch's length in events, in place of a twelfth of the
    // run's (a replay of a shorter run plays the same stretch).
    void setLoginStretch(int events) { m_loginStretchGiven = events; }
    // Runs before each login.
    void setBeforeLogin(std::function<void()> prepare) { m_beforeLogin = std::move(prepare); }
    // Ends a session the login stretch opened (a registration, a code
    // login): the run logs in as its own member.
    void setLogOut(std::function<void()> logOut) { m_logOut = std::move(logOut); }
    // How much a place is worth going to: more where its feature still has
    // screens not opened.
    void setPlaceWeight(std::function<double(const QString &)> weight) { m_placeWeight = std::move(weight); }
    // The company the session is in now (its id and short name).
    struct Company {
        QString id;
        QString name;
    };
    void setCompany(std::function<Company()> current) { m_company = std::move(current); }
    // Judges what the run sees at the moments it draws (MonkeyJudge).
    void setJudge(MonkeyJudge *judge) { m_judge = judge; }
    void start();
    int skipped() const { return m_skipped; }
    int logins() const { return m_logins; }
    // Taps on a button, cell or bar item after which nothing followed within
    // a second, by screen and widget, with how often.
    QMap<QString, int> deadTaps() const { return m_deadTaps; }
    int aimedTaps() const { return m_aimed; }
    // Where the run's wall time went, by kind of step, and the presses the
    // window dropped while it changed screens.
    QString timeReport() const;
    // The screen on top, its stack and its layers.
    QString topScreenName() const;

signals:
    void finished();
    // The main tabs showed after a login.
    void loggedIn();

private:
    // What a step is for, to tell where the time goes.
    enum Spend { SpendEvent, SpendWatch, SpendRoute, SpendLeave, SpendEntry, SpendLogin, SpendJudge, SpendKinds };
    struct Step {
        int delayAfterMs;
        std::function<void()> run;
        Spend spend = SpendEvent;
    };

    void pump();
    void schedule(int delayMs);
    void push(int delayAfterMs, std::function<void()> run);
    void planNext();
    void planEvent(const MonkeyEvent &event);
    // A tap on a button, cell or bar item, and what the window looked like
    // before it.
    struct Watch;
    void planAim(double pick, QPointF within, int holdMs);
    // Types what a hand would into a field that has the focus.
    // Types `text` into the focused widget at once.
    void typeNow(const QString &text);
    // Keeps a focused password field the member's own; true when it was one.
    bool keepPassword();
    void typeInto(QWidget *field, double pick);
    void aimOnce(double pick, QPointF within, const std::shared_ptr<Watch> &watch,
                 const std::shared_ptr<QPointer<QWidget>> &field, bool held, int holdMs, int tries);
    QWidget *choose(const QList<QWidget *> &all, double pick, double fresh);
    // A row of a kind no finger was held on yet.
    QWidget *rowToHold(const QList<QWidget *> &all);
    // Every widget in sight had a finger on it (but the way out and the
    // list's scroll bar, when `besidesWayOut`: a back, 取消 or 关闭 goes last).
    bool allTried(const QList<QWidget *> &all, bool besidesWayOut = false);
    // A form whose list was never run to its end: what sends it waits until
    // its rows below the fold were seen.
    bool sendsLater(const QString &place, const QList<QWidget *> &all, const QStringList &ids) const;
    // A button shown in place of a tried one of its kind and text, which
    // hid on the same screen, takes its name: it is open again.
    void reopenTwins(const QString &place, const QList<QWidget *> &all, const QStringList &ids);
    // A button that led to a sheet, alert or menu over its screen is open
    // again where the screen shows other buttons (another approval's state).
    void reopenForForm(const QString &place, const QList<QWidget *> &all, const QStringList &ids);
    static QString formOf(const QList<QWidget *> &all, const QStringList &ids);
    // A detail's row known by its title whose value changed on the same
    // screen since it was tapped is open again, once: 个人信息's 邮箱 leads
    // to the binding once the address was unbound. So is one that did
    // nothing, once, on another screen of its class.
    void reopenChanged(const QString &place, const QList<QWidget *> &all, const QStringList &ids);
    // What sends a form, tried while its ticks or its empty fields stood
    // otherwise, is open again once they changed: the registration's 下一步
    // asks for the agreement's tick first, and tried before it, the flow
    // stopped there.
    void reopenForTicks(const QString &place, const QList<QWidget *> &all, const QStringList &ids);
    static QString ticksOf(const QList<QWidget *> &all, const QStringList &ids);
    // A button whose tap showed other widgets on its own screen (a detail's
    // tab of rows) is open again where those are out of sight and some of
    // them still open: tried once, the 信息 tab's rows were out of reach
    // on every later visit, which comes back on the first tab.
    void noteRevealed(const QString &place, const QStringList &ids);
    void reopenForPage(const QString &place, const QStringList &ids);
    // A bar's menu laid over the screen, and what a hand aims at on top.
    QWidget *menuShown() const;
    // One fading out after a choice, still over the screen.
    QWidget *menuFading() const;
    QList<QWidget *> touchablesOn(QWidget *top) const;
    // Where the finger is: the screen's class, with the sheet, alert,
    // pop-up or overlay over it.
    QString placeKey() const;
    // The widgets' identities on the map, in the list's order, and the keys
    // by which a text tried on another place is known.
    QStringList identities(const QList<QWidget *> &all, QStringList *keys = nullptr) const;
    // Every tab's first screen is a root of the map.
    void noteRoots();
    bool atRoot() const;
    // How deep the finger is: the screens of the stack, a presented one,
    // and what lies over the screen.
    int layerDepth() const;
    // A busy overlay (not a toast) is shown.
    bool busyShown() const;
    // The place one back leads to, where it is known without trying: the
    // screen under a sheet or alert, the one under the top of its stack.
    QString placeUnder() const;
    void tapTab(int index);
    // A press and release at the widget's centre, on the window `top`.
    void tapCentre(QWidget *top, QWidget *widget);
    // The stretch's frontier along its route.
    void planRoute(const QString &target);
    Step routeStep(const QString &target, int index, int tries);
    void tapAimed(QWidget *top, QWidget *widget, QPointF at, const std::shared_ptr<Watch> &watch);
    void planEntry(const MonkeyEvent &event);
    // Back to the company the run logged into, through the work bench's
    // switch and the list of companies.
    bool awayFromHome() const;
    void planHomeCompany();
    Step homeStep(int stage, int tries);
    void planEntryPick(int root, double pick, int tries);
    void planWatch(const std::shared_ptr<Watch> &watch);
    Step watchStep(const std::shared_ptr<Watch> &watch, int check);

    // Input on the window the user would be touching.
    QWidget *targetTop() const;
    QPointF toLocal(QWidget *top, QPointF fraction) const;
    void pressOn(const std::function<QPointF(QWidget *)> &where);
    void planRelease();
    void planPress(QPointF fraction, int holdMs);
    void planStroke(QPointF from, QPointF to, int durationMs);
    // A sideways stroke aimed at a row that hides an action not yet seen.
    bool aimSwipe(QPointF *from, QPointF *to);
    // The stroke, right to left across `row` on the window `top`, that
    // shows its actions.
    static void swipeAcross(QWidget *top, QWidget *row, QPointF *from, QPointF *to);
    void planTapAt(std::function<QPointF(QWidget *)> where);
    void mouse(QWidget *top, QEvent::Type type, QPointF local, Qt::MouseButtons buttons);
    void key(int key, const QString &text);
    bool isLogout(QWidget *top, QPointF local) const;

    // The way back to the main tabs.
    QString stateSignature() const;
    void planLeave(int attempt, const QString &before, int unchanged);
    // heldChecks: checks so far that found the window not taking presses.
    void planLeaveStep(int delayMs, int attempt, const QString &before, int unchanged, int heldChecks);
    // The window drops presses now, or a layer on it still moves.
    bool settling() const;
    // A layer rising or a sheet coming in (the screen-change hold aside).
    bool layerMoving() const;
    // The alert or sheet a hand can reach now (none under a later screen).
    AlertView *alertOnTop() const;
    ActionSheet *sheetOnTop() const;
    // unchanged: how many tries before changed nothing.
    void leaveOnce(int unchanged);
    bool atMainTabs() const;
    // A tab's stack whose bar stays hidden draws every later screen over it.
    void noteHiddenBars();

    // A judgement due before the next event: true when it plans steps.
    bool planJudgement();
    Step judgeStep();

    bool onLoginScreen() const;
    void planLogin();
    void planLoginTyping(qint64 deadline);
    void planLoginWait(qint64 deadline);
    QString loginScreenState() const;

    QPointer<Window> m_window;
    MonkeyEventSource m_source;
    std::uint64_t m_seed;
    int m_events;
    int m_played = 0;
    Login m_login;
    bool m_verbose;
    std::deque<Step> m_steps;
    QTimer *m_timer;
    QElapsedTimer m_clock;
    QPointer<QWidget> m_pressTop;
    QPointF m_pressLocal;
    int m_leaveAt = -1;
    bool m_finalLeave = false;
    mutable int m_skipped = 0;
    int m_logins = 0;
    bool m_done = false;
    // The next stretch starts from a seeded entry.
    bool m_enterNext = true;
    // A "leave?" question whose cancel kept the screen: confirm it next time.
    QString m_cancelledOn;
    int m_loginStretchGiven = -1;
    std::function<int()> m_requestCount;
    std::function<int()> m_screensOpened;
    std::function<void()> m_beforeLogin;
    std::function<void()> m_logOut;
    // Numbers typed where a new account is made, each one free.
    int m_newNumbers = 0;
    // Screens opened when the login stretch last found one, and its event.
    int m_loginOpened = -1;
    int m_loginNewAt = 0;
    int m_loginStretchEnd = -1;
    int m_lastNewAt = 0;
    int m_stretchStart = 0;
    QMap<QString, int> m_deadTaps;
    int m_aimed = 0;
    MonkeyMap m_map;
    std::function<double(const QString &)> m_placeWeight;
    std::function<Company()> m_company;
    Company m_home;
    int m_homeFailures = 0;
    int m_homeReturns = 0;
    bool m_routeBroken = false;
    // The last aimed tap, to learn a screen that came a little later.
    QString m_lastPlace;
    QString m_lastWidget;
    // The widget each tap went to, by place and identity.
    QMap<QString, QPointer<QWidget>> m_tappedWidgets;
    // The forms of its screen each widget was tapped on, by place and
    // identity, and those opened again for a form not tapped on yet.
    std::map<QString, std::set<QString>> m_tappedForms;
    std::set<QString> m_reopenedForForm;
    // What a detail's row showed as it was tapped, on which screen; and
    // the rows opened again for a changed value.
    struct TappedRow {
        QPointer<QWidget> screen;
        QString shown;
    };
    std::map<QString, TappedRow> m_tappedRows;
    std::set<QString> m_reopenedForChange;
    // The ticks each sending button was tapped under, by place and identity.
    std::map<QString, std::set<QString>> m_sentUnderTicks;
    // The widgets in sight as a button of the screen was tapped, the
    // widgets its taps showed there, and how often each was opened again.
    struct Reveal {
        QString place;
        QString widget;
        QSet<QString> before;
        int event = -1;
    };
    Reveal m_reveal;
    std::map<QString, std::set<QString>> m_revealedBy;
    std::map<QString, int> m_reopenedForPage;
    int m_lastTapEvent = -1;
    int m_lastDepth = 0;
    bool m_lastPressable = false;
    int m_spotTaps = 0;
    // The last aimed event that found nothing to touch, and where.
    int m_emptyAimEvent = -2;
    QString m_emptyAimPlace;
    // A wait before the next event is drawn.
    int m_settleMs = 0;
    int m_backtracks = 0;
    // The empty fields filled since the place was last shown.
    QString m_visitPlace;
    QSet<QString> m_visitFilled;
    int m_pagedOn = 0;
    // Visits of each place whose pages found nothing open in a row.
    std::map<QString, int> m_vainPagings;
    bool m_vainNoted = false;
    // A new place since the last aimed tap: its fields and pages anew.
    void noteVisit(const QString &place);
    qint64 m_routeStarted = 0;
    int m_progressSeen = 0;
    int m_loginStretch = 0;
    QSet<QString> m_hiddenBars;
    // The titles of the row actions a swipe revealed, by place, with how
    // often; those tapped since are done.
    QHash<QString, int> m_swipedActions;
    QSet<QString> m_tappedActions;
    // A row shows its swipe actions on the window: the next aimed tap takes one.
    bool rowActionsShown();
    // The place and title of a row action a swipe revealed here; empty for
    // any other widget.
    QString swipedFor(const QString &place, QWidget *widget) const;
    // Places whose list was seen to its end.
    QSet<QString> m_listEnds;
    // What the steps being planned are for.
    Spend m_planning = SpendEvent;
    Spend m_running = SpendLogin;
    qint64 m_lastPumpAt = 0;
    qint64 m_spent[SpendKinds] = {};
    int m_dropped = 0;
    int m_leaveHeld = 0;
    int m_routes = 0;
    int m_routesBroken = 0;
    int m_verdicts = 0;
    MonkeyJudge *m_judge = nullptr;
};
