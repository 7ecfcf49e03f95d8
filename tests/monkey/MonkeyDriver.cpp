#include "MonkeyDriver.h"

#include "MonkeyAim.h"
#include "MonkeyJournal.h"

#include "Core/Controls/QVRShortcutsPupopViewController.h"
#include "Profession/Account/Screens/LoginViewController.h"

#include "ui/ActionSheet.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationController.h"
#include "ui/ProgressHUD.h"
#include "ui/ScreenTestHelpers.h"
#include "ui/SearchBar.h"
#include "ui/UIStyle.h"
#include "ui/TabBar.h"
#include "ui/TabBarController.h"
#include "ui/TabBarItem.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"
#include "ui/TableViewDelegate.h"
#include "ui/TableViewRowAction.h"
#include "ui/CollectionViewCell.h"
#include "ui/Label.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

#include <QAbstractAnimation>
#include <QPropertyAnimation>
#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <optional>

namespace {

const QString kMonkeyLogout = QStringLiteral("退出登录");
// Presses skipped: the log-out, and leaving or dissolving the member's
// company, after which the rest of the run would see no features.
bool monkeySkips(const QString &text)
{
    return text.contains(kMonkeyLogout) || text.contains(QStringLiteral("解散企业"))
           || text.contains(QStringLiteral("退出当前企业"));
}

// The key a character is typed with: its own for a-z, none else.
int monkeyKeyCode(char32_t codePoint)
{
    return (codePoint >= U'a' && codePoint <= U'z') ? int(Qt::Key_A + (codePoint - U'a')) : 0;
}

// A field's name and placeholder, lower-cased, that ask for a password.
bool monkeyAsksPassword(const QString &hint)
{
    for (const char *secret : {"密码", "password", "pwd"})
        if (hint.contains(QString::fromUtf8(secret)))
            return true;
    return false;
}

// A field that holds the member's password: a random word or key there
// (a recovered password's new one) changed the password the run logs in
// with, and the next login failed.
bool monkeyPasswordField(QWidget *widget)
{
    auto *line = qobject_cast<QLineEdit *>(widget);
    if (!line || line->isReadOnly())
        return false;
    if (line->echoMode() != QLineEdit::Normal)
        return true;
    return monkeyAsksPassword((line->objectName() + line->placeholderText()).toLower());
}
// Under a failing back, tries before the screen counts as stuck, and tries
// of the whole way back to the main tabs.
// A step of the walk checks again soon after its tap: the screens change at
// once but for the stretches that keep the screen-change hold.
constexpr int kMonkeyStuckTries = 48;
constexpr int kMonkeyLeaveTries = 150;
constexpr int kMonkeyLeaveStepMs = 50;
// While the window drops presses (a screen change's hold, a layer still
// moving), the walk back checks often and presses nothing; this long at most.
constexpr int kMonkeyHeldCheckMs = 25;
constexpr int kMonkeyHeldChecks = 400;
// How long after a tap something must have followed, in checks of 100 ms;
// a widget whose outcome the map knows is checked for less (led nowhere:
// once; led somewhere: the first few checks catch it).
constexpr int kMonkeyWatchChecks = 10;
constexpr int kMonkeyWatchKnownChecks = 3;
// Checks, 100 ms apart, while a busy overlay shows after a tap.
constexpr int kMonkeyBusyChecks = 30;
// And while only the gateway's count of requests changed.
constexpr int kMonkeyAnswerChecks = 5;
// A share of the stretches keeps the window's hold after a screen change
// (presses dropped for its duration), as the phone has it; the rest change
// at once, so that a run's time goes to new screens.
constexpr double kMonkeyHeldShare = 1.0 / 6;
constexpr int kMonkeyHeldMs = 300;
// The tabs a stretch starts from, by entry root: the work bench, the "+"
// menu of the messages tab, "me", the contacts, the rows of the messages tab.
const QString kMonkeyEntryTabs[MonkeyEvent::kEntryRoots] = {QStringLiteral("工作"), QStringLiteral("消息"),
                                                            QStringLiteral("我"), QStringLiteral("通讯录"),
                                                            QStringLiteral("消息")};
// A stretch in which nothing new came for this many events (no screen
// opened, no place seen) ends early: the next frontier is elsewhere.
constexpr int kMonkeyStaleEvents = 15;
// Taps on buttons of one place in a row after which it changed only on the
// spot: it is left.
constexpr int kMonkeySpotTaps = 6;
// Checks for something to touch, 100 ms apart, before a finger lands at
// random.
constexpr int kMonkeyEmptyAimWaits = 3;
constexpr int kMonkeyEmptyAimMs = 100;
// Past the double-tap interval, after a tap where nothing could be aimed at.
constexpr int kMonkeySettleMs = 60;
// Times a stretch goes back a screen and on before it walks to the root.
constexpr int kMonkeyBacktracks = 3;
// Pages a list is run on in one visit of its place for the open widgets
// out of sight.
constexpr int kMonkeyPagesPerVisit = 6;
// Events on the login screen before the first login: a twelfth of the run,
// within these bounds.
constexpr int kMonkeyLoginStretch = 40;
constexpr int kMonkeyLoginStretchMost = 250;
// Events of the login stretch without a new screen that end it.
constexpr int kMonkeyLoginStale = 60;
// Waits of a route's step for its screen, and for the widget on it.
// Checked often (a step taps as soon as its screen and widget are there),
// for about two seconds and, for its widget, under one (the window pushed
// towards it three times, or a list paged through): a route that broke
// costs its waits.
constexpr int kMonkeyRouteStepMs = 40;
constexpr int kMonkeyRouteWaits = 52;
constexpr int kMonkeyRouteWidgetWaits = 16;
// Checks of a row in a list run through a page every other check.
constexpr int kMonkeyRouteSweepWaits = 24;
// Checks between two pushes of the list.
constexpr int kMonkeyRouteStrokeEvery = 4;
// A step that landed on a place off its route waits only a little: the tap
// led another way.
constexpr int kMonkeyRouteAsideWaits = 8;
// An aimed tap waits for a moving layer to stand, checking every 25 ms, up
// to 400 ms (a presented screen rises in 250).
constexpr int kMonkeyMovingAimMs = 25;
constexpr int kMonkeyMovingAimWaits = 16;
// How long an aimed tap's finger stays down.
constexpr int kMonkeyTapMs = 10;
// Failed ways back to the run's company before it stays where it is.
constexpr int kMonkeyHomeTries = 3;
// A thumb's swipe over a row, to show its hidden actions.
constexpr int kMonkeyAimedSwipeMs = 120;
// Words meant to be looked up: the one discussion of the world he may ask
// to join (a word of its title alone: the discussions he is in and those a
// run renamed were found by a wider one, and a pick among them seldom
// fell on it), and another company of the world by its number.
const QString kMonkeyDiscussionWord = QStringLiteral("推广");
const QString kMonkeyCompanyNumber = QStringLiteral("886002");
// What a finger types into a field it tapped, so that forms get filled.
const QString kMonkeyFieldTexts[] = {QStringLiteral("周报"), QStringLiteral("李"), QStringLiteral("13800000002"),
                                     QStringLiteral("会议纪要"), QStringLiteral("ok"), QStringLiteral("12")};

QPointF monkeyCentreIn(QWidget *widget, QWidget *top)
{
    return QPointF(widget->mapTo(top, widget->rect().center()));
}

bool monkeyShown(QWidget *widget)
{
    return widget && widget->isVisible();
}

bool monkeyEmptyField(QWidget *widget)
{
    if (auto *line = qobject_cast<QLineEdit *>(widget))
        return line->text().isEmpty() && !line->isReadOnly();
    if (auto *plain = qobject_cast<QPlainTextEdit *>(widget))
        return plain->toPlainText().isEmpty() && !plain->isReadOnly();
    return false;
}

// The list holding the rows shown.
QAbstractScrollArea *monkeyListOf(const QList<QWidget *> &all, const QStringList &ids)
{
    for (qsizetype i = 0; i < all.size() && i < ids.size(); ++i) {
        if (!ids.at(i).contains(QLatin1Char('|')))
            continue;
        for (QWidget *w = all.at(i)->parentWidget(); w && !w->isWindow(); w = w->parentWidget())
            if (auto *area = qobject_cast<QAbstractScrollArea *>(w))
                return area;
    }
    return nullptr;
}

// A back or a cancel: it leaves the screen or what lies over it.
bool monkeyLeaves(QWidget *widget)
{
    const auto *button = qobject_cast<QAbstractButton *>(widget);
    if (!button)
        return false;
    QString text = button->text();
    if (auto *own = qobject_cast<const Button *>(button))
        text = own->currentTitle();
    return text == QStringLiteral("返回") || text == QStringLiteral("取消") || text == QStringLiteral("关闭");
}

// A form's button that sends what it holds.
bool monkeySends(QWidget *widget)
{
    const auto *button = qobject_cast<QAbstractButton *>(widget);
    if (!button)
        return false;
    QString text = button->text();
    if (auto *own = qobject_cast<const Button *>(button))
        text = own->currentTitle();
    for (const char *word : {"下一步", "确定", "提交", "完成", "保存", "登录", "注册", "发送", "验证"})
        if (text.contains(QString::fromUtf8(word)))
            return true;
    return false;
}

// What a row is called: its title, else its first text.
QString monkeyRowTitle(QWidget *widget)
{
    for (QWidget *w = widget; w; w = w->parentWidget()) {
        if (auto *cell = qobject_cast<TableViewCell *>(w)) {
            if (!cell->textLabel()->text().isEmpty())
                return cell->textLabel()->text().simplified().left(30);
            break;
        }
    }
    for (QLabel *label : widget->findChildren<QLabel *>())
        if (label->isVisible() && !label->text().isEmpty())
            return label->text().simplified().left(30);
    return QString();
}

// A count shown as a widget's only text (a badge) changes as messages
// come: the widget stays the same.
QString monkeyStable(const QString &described)
{
    static const QRegularExpression count(QStringLiteral(" \"[0-9]+\\+?\"$"));
    QString out = described;
    return out.replace(count, QStringLiteral(" \"0\""));
}

// What a widget shows, without its class: the same entry drawn by another
// cell (a grid's and a list's) shows the same.
QString monkeyShownText(const QString &described)
{
    const qsizetype quote = described.indexOf(QLatin1Char('"'));
    return quote < 0 ? QString() : described.mid(quote);
}

// A list's row "Kind sS...|rR" as (S, R); none for a widget of no row.
std::optional<std::pair<int, int>> monkeyRowIndex(const QString &identity, QString *kind = nullptr)
{
    static const QRegularExpression row(QStringLiteral("^(\\S+) s(\\d+)[^|]*\\|r(\\d+)"));
    const QRegularExpressionMatch match = row.match(identity);
    if (!match.hasMatch())
        return std::nullopt;
    if (kind)
        *kind = match.captured(1);
    return std::make_pair(match.captured(2).toInt(), match.captured(3).toInt());
}

// A place's screen class: without what lies over it and without its opener.
QString monkeyPlaceScreen(const QString &place)
{
    return place.section(QStringLiteral(" > "), 0, 0).section(QLatin1Char('@'), 0, 0);
}

// A screen's place. The message list and the file system show what their
// opener hands them (a project's messages, the company's files or one's
// own), so each opener's is a place of its own: else the rows seen under
// one were looked for under another, along the shortest route.
QString monkeyScreenPlace(ViewController *screen)
{
    const QString name = QString::fromLatin1(screen->metaObject()->className());
    if (!screen->inherits("PelmoMessageViewController") && !screen->inherits("FileSystemViewController"))
        return name;
    NavigationController *nav = screen->navigationController();
    const QList<ViewController *> stack = nav ? nav->viewControllers() : QList<ViewController *>();
    const qsizetype at = stack.indexOf(screen);
    if (at < 1)
        return name;
    return name + QLatin1Char('@') + QString::fromLatin1(stack.at(at - 1)->metaObject()->className());
}

}  // namespace

struct MonkeyDriver::Watch {
    QPointer<QWidget> target;
    QString where;
    QString place;
    QString widget;
    std::optional<MonkeyAim::Look> before;
};

MonkeyDriver::MonkeyDriver(Window *window, std::uint64_t seed, int events, Login login, bool verbose,
                           QObject *parent)
    : QObject(parent), m_window(window), m_source(seed), m_seed(seed), m_events(events), m_login(std::move(login)),
      m_verbose(verbose), m_timer(new QTimer(this))
{
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &MonkeyDriver::pump);
}

void MonkeyDriver::start()
{
    m_clock.start();
    schedule(0);
}

void MonkeyDriver::schedule(int delayMs)
{
    m_timer->start(delayMs);
}

void MonkeyDriver::push(int delayAfterMs, std::function<void()> run)
{
    m_steps.push_back({delayAfterMs, std::move(run), m_planning});
}

QString MonkeyDriver::timeReport() const
{
    static const char *const names[SpendKinds] = {"events", "waits after taps", "routes", "walks back",
                                                  "entries", "logins"};
    QStringList parts;
    for (int i = 0; i < SpendKinds; ++i)
        parts << QStringLiteral("%1 %2 s").arg(QString::fromLatin1(names[i])).arg(m_spent[i] / 1000.0, 0, 'f', 1);
    return QStringLiteral("%1; %2 routes (%3 broke), %4 presses dropped by a screen change, %5 checks of a walk back waiting for one, %6 full waits for a dead tap, %7 returns to the run's company (%8 failed)")
        .arg(parts.join(QStringLiteral(", ")))
        .arg(m_routes)
        .arg(m_routesBroken)
        .arg(m_dropped)
        .arg(m_leaveHeld)
        .arg(m_verdicts)
        .arg(m_homeReturns)
        .arg(m_homeFailures);
}

void MonkeyDriver::pump()
{
    if (m_done)
        return;
    if (!m_window)
        MonkeyJournal::shared().fail(QStringLiteral("the client's window is gone"));
    // The time since the last step, to what that step was for.
    const qint64 now = m_clock.elapsed();
    m_spent[m_running] += now - m_lastPumpAt;
    m_lastPumpAt = now;
    if (m_steps.empty() && m_settleMs > 0) {
        push(m_settleMs, [] {});
        m_settleMs = 0;
    }
    if (m_steps.empty())
        planNext();
    if (m_steps.empty())
        return;
    Step step = std::move(m_steps.front());
    m_steps.pop_front();
    m_running = step.spend;
    m_planning = step.spend;
    // Before the step: a step that runs a nested event loop must not stop
    // the run.
    schedule(step.delayAfterMs);
    step.run();
}

void MonkeyDriver::planNext()
{
    // Before the first login, a stretch on the login screen and what it
    // leads to (registration, a lost password, the server); then back to it
    // and in. It ends early when the map has nothing open there.
    if (m_loginStretchEnd < 0 && onLoginScreen() && m_events > 0) {
        m_loginStretch = m_loginStretchGiven >= 0 ? m_loginStretchGiven
                                                  : qBound(kMonkeyLoginStretch, m_events / 12, kMonkeyLoginStretchMost);
        MonkeyJournal::shared().setLoginStretch(m_loginStretch);
        m_loginStretchEnd = m_played + m_loginStretch;
        m_loginNewAt = m_played;
        m_enterNext = false;
        m_stretchStart = m_played;
        MonkeyJournal::shared().note(QStringLiteral("a stretch on the login screen"));
    }
    const bool loggedOut = !m_window || !qobject_cast<TabBarController *>(m_window->rootViewController());
    if (m_logins == 0 && m_loginStretchEnd >= 0 && !loggedOut && m_logOut) {
        // The stretch logged in (a new account, a code login): as another
        // member, maybe one without a company.
        MonkeyJournal::shared().note(QStringLiteral("the login stretch logged in: logging out"));
        m_planning = SpendLogin;
        m_lastPlace.clear();
        // The main tabs it reached are no frontier of the login stretch:
        // each visit is logged out before a finger is on them.
        m_map.see(placeKey(), {}, {});
        m_logOut();
        push(UIStyle::screenChangeDuration() + 100, [] {});
        return;
    }
    // The login stretch ends too once its screens are all found: its events
    // are worth more past the login.
    if (loggedOut && m_logins == 0 && m_loginStretchEnd > m_played && m_screensOpened) {
        if (const int opened = m_screensOpened(); opened != m_loginOpened) {
            m_loginOpened = opened;
            m_loginNewAt = m_played;
        } else if (m_played - m_loginNewAt >= kMonkeyLoginStale) {
            MonkeyJournal::shared().note(QStringLiteral("no new screen before the login for a while"));
            m_loginStretchEnd = m_played;
        }
    }
    // A server chosen on the stretch holds on its own screen only: past it,
    // the flows talk to the run's gateway again, as a hand sets its own back.
    if (loggedOut && m_logins == 0 && m_beforeLogin && topScreenName() != QLatin1String("ServerSelectViewController"))
        m_beforeLogin();
    if (m_loginStretchEnd > m_played && loggedOut && m_played < m_events) {
        // Played below.
    } else if (m_loginStretchEnd >= 0 && m_logins == 0 && loggedOut && !onLoginScreen()) {
        MonkeyJournal::shared().note(QStringLiteral("back to the login screen"));
        m_planning = SpendLeave;
        planLeave(0, QString(), 0);
        return;
    } else if (onLoginScreen() && !atRoot()) {
        // A sheet or alert of the stretch over it: a hand closes it before
        // it can reach the fields (typed through it, the login left the
        // sheet under the main tabs for the rest of the run).
        MonkeyJournal::shared().note(QStringLiteral("closing what covers the login screen"));
        m_planning = SpendLeave;
        planLeave(0, QString(), 0);
        return;
    } else if (onLoginScreen()) {
        m_planning = SpendLogin;
        planLogin();
        return;
    }
    if (m_played >= m_events) {
        if (!m_finalLeave) {
            m_finalLeave = true;
            MonkeyJournal::shared().note(QStringLiteral("back to the main tabs at the end"));
            m_planning = SpendLeave;
            planLeave(0, QString(), 0);
            return;
        }
        m_done = true;
        emit finished();
        return;
    }
    // Something new: a screen opened or a place seen.
    const int progress = (m_screensOpened ? m_screensOpened() : 0) + m_map.places();
    if (progress != m_progressSeen) {
        m_progressSeen = progress;
        m_lastNewAt = m_played;
    }
    const bool longStretch = m_played - m_stretchStart >= kLeaveEvery;
    const bool stale = m_played - m_lastNewAt >= kMonkeyStaleEvents && m_played - m_stretchStart >= kMonkeyStaleEvents;
    // A stretch that ran dry goes back a screen where the one under it still
    // has open widgets of a feature with screens left: no walk to the root
    // and no route.
    if (m_leaveAt != m_played && !m_enterNext && (longStretch || stale) && m_backtracks < kMonkeyBacktracks
        && !loggedOut) {
        const QString under = placeUnder();
        if (!under.isEmpty() && !m_map.isRoot(under) && m_map.openCount(under) > 0
            && (!m_placeWeight || m_placeWeight(monkeyPlaceScreen(under)) > 1.0)) {
            ++m_backtracks;
            m_leaveAt = m_played;
            m_stretchStart = m_played;
            m_lastNewAt = m_played;
            MonkeyJournal::shared().note(QStringLiteral("the stretch goes on under it: ") + under);
            if (m_verbose)
                std::fprintf(stderr, "monkey: the stretch goes on under it: %s\n", qPrintable(under));
            m_planning = SpendLeave;
            push(kMonkeyLeaveStepMs, [this] {
                m_lastPlace.clear();
                leaveOnce(0);
            });
            return;
        }
    }
    if (m_leaveAt != m_played && ((!m_enterNext && (longStretch || stale)) || (m_enterNext && !atRoot()))) {
        m_leaveAt = m_played;
        MonkeyJournal::shared().note(m_enterNext ? QStringLiteral("back to the root")
                                     : longStretch     ? QStringLiteral("back to the root after a long stretch")
                                                 : QStringLiteral("nothing new for a while: back to the root"));
        m_enterNext = true;
        m_planning = SpendLeave;
        planLeave(0, QString(), 0);
        return;
    }
    // A stretch that switched companies leaves the run in one where the
    // member is a plain member, with none of the world's items: the next
    // stretch starts in the one it logged into, as a hand switches back.
    // Its name as the list shows it now (a stretch may rename it).
    if (!loggedOut && m_logins > 0 && m_company) {
        const Company now = m_company();
        if (m_home.id.isEmpty() || (now.id == m_home.id && !now.name.isEmpty()))
            m_home = now;
    }
    if (m_enterNext && atRoot() && !loggedOut && awayFromHome()) {
        planHomeCompany();
        return;
    }
    if (m_enterNext && atRoot()) {
        if (loggedOut) {
            m_map.atRoot(placeKey(), MonkeyMap::kLoginRoot);
        } else {
            noteHiddenBars();
            noteRoots();
        }
        m_enterNext = false;
        m_stretchStart = m_played;
        m_lastNewAt = m_played;
        m_backtracks = 0;
        const MonkeyEvent entry = m_source.entry();
        UIStyle::setScreenChangeDuration(entry.to.x() < kMonkeyHeldShare ? kMonkeyHeldMs : 0);
        m_planning = SpendRoute;
        const QString target = m_map.frontier(entry.from.y(), !loggedOut, [this](const QString &place) {
            // A root leads to every feature: worth what all of them have left.
            if (!m_placeWeight)
                return 1.0;
            return m_placeWeight(m_map.isRoot(place) ? QString() : monkeyPlaceScreen(place));
        });
        if (!target.isEmpty()) {
            MonkeyJournal::shared().note(QStringLiteral("a stretch from ") + target);
            if (m_verbose) {
                QStringList steps;
                for (const MonkeyMap::Step &step : m_map.route(target)->steps)
                    steps << step.place + QStringLiteral(": ") + step.widget;
                std::fprintf(stderr, "monkey: a stretch from %s (root %d: %s)\n", qPrintable(target),
                             m_map.route(target)->root, qPrintable(steps.join(QStringLiteral(" / "))));
            }
            planRoute(target);
            return;
        }
        if (loggedOut) {
            // Nothing open before the login any more: the login next.
            m_loginStretchEnd = m_played;
            m_planning = SpendLogin;
            push(0, [] {});
            return;
        }
        MonkeyJournal::shared().note(entry.describe());
        if (m_verbose)
            std::fprintf(stderr, "monkey %s\n", qPrintable(entry.describe()));
        m_planning = SpendEntry;
        planEntry(entry);
        return;
    }
    const MonkeyEvent event = m_source.next();
    ++m_played;
    const QString line = event.describe();
    MonkeyJournal::shared().record(m_played, line);
    if (m_verbose)
        std::fprintf(stderr, "monkey #%d %s\n", m_played, qPrintable(line));
    m_planning = SpendEvent;
    planEvent(event);
}

void MonkeyDriver::planEvent(const MonkeyEvent &event)
{
    using Kind = MonkeyEvent::Kind;
    switch (event.kind) {
    case Kind::Tap:
        planPress(event.from, 20);
        break;
    case Kind::Hold:
        planPress(event.from, event.durationMs);
        break;
    case Kind::Swipe: {
        QPointF from = event.from;
        QPointF to = event.to;
        aimSwipe(&from, &to);
        planStroke(from, to, event.durationMs);
        break;
    }
    case Kind::Drag:
    case Kind::Flick:
        planStroke(event.from, event.to, event.durationMs);
        break;
    case Kind::Back:
        planTapAt([this](QWidget *top) {
            ViewController *screen = ScreenTestHelpers::topScreen(m_window);
            NavigationController *nav = screen ? screen->navigationController() : nullptr;
            if (top == m_window && nav && monkeyShown(nav->navigationBar())
                && nav->navigationBar()->isBackButtonShown())
                return monkeyCentreIn(nav->navigationBar()->backButton(), top);
            return QPointF(16, 22);
        });
        break;
    case Kind::Tab: {
        const int index = event.index;
        planTapAt([this, index](QWidget *top) {
            auto *tabs = m_window ? qobject_cast<TabBarController *>(m_window->rootViewController()) : nullptr;
            if (top == m_window && tabs && monkeyShown(tabs->tabBar()) && index < tabs->tabBar()->items().size())
                return QPointF(tabs->tabBar()->mapTo(top, tabs->tabBar()->tabRect(index).center()));
            return QPointF(top->width() * (index + 0.5) / 4.0, top->height() - 20);
        });
        break;
    }
    case Kind::Key: {
        if ((event.key == Qt::Key_Backspace || event.key == Qt::Key_Space) && keepPassword())
            break;
        QString text;
        if (event.key == Qt::Key_Return)
            text = QStringLiteral("\r");
        else if (event.key == Qt::Key_Space)
            text = QStringLiteral(" ");
        else if (event.key == Qt::Key_Tab)
            text = QStringLiteral("\t");
        const int code = event.key;
        push(20, [this, code, text] { key(code, text); });
        break;
    }
    case Kind::Text:
        if (keepPassword())
            break;
        for (const char32_t codePoint : event.text.toUcs4()) {
            const QString ch = QString::fromUcs4(&codePoint, 1);
            const int code = monkeyKeyCode(codePoint);
            push(8, [this, code, ch] { key(code, ch); });
        }
        break;
    case Kind::Rotate: {
        const int width = event.index;
        push(60, [this, width] {
            const int height = width == 320 ? 568 : (width == 414 ? 736 : 667);
            if (m_window)
                m_window->resize(width, height);
        });
        break;
    }
    case Kind::Pause:
        push(event.durationMs, [] {});
        break;
    case Kind::Aim: {
        // A list whose rows hide actions not seen yet gets the thumb's swipe
        // first: those actions (a task's "移到", a discussion's "标签", a
        // member's "移动") open screens no tap reaches.
        QPointF from;
        QPointF to;
        if (!layerMoving() && aimSwipe(&from, &to)) {
            planStroke(from, to, kMonkeyAimedSwipeMs);
            break;
        }
        planAim(event.from.x(), event.to, kMonkeyTapMs);
        break;
    }
    case Kind::AimHold:
        // A little past a row's hold (500 ms).
        planAim(event.from.x(), event.to, 650);
        break;
    case Kind::Entry:
        planEntry(event);
        break;
    }
}

namespace {

// An overlay a hand can reach: inside the window's top screen, or laid on
// the window above it. One left under a screen presented later, or under a
// new root, is out of sight and out of reach.
template <typename T>
T *monkeyOnTop(Window *window, T *overlay)
{
    if (!window || !overlay)
        return nullptr;
    QWidget *layer = overlay;
    while (layer->parentWidget() && layer->parentWidget() != window)
        layer = layer->parentWidget();
    ViewController *top = window->topViewController();
    if (!top || layer == top)
        return overlay;
    if (layer != overlay)
        return nullptr;
    const QObjectList layers = window->children();
    return layers.indexOf(overlay) > layers.indexOf(top) ? overlay : nullptr;
}

}  // namespace

AlertView *MonkeyDriver::alertOnTop() const
{
    return monkeyOnTop(m_window.data(), ScreenTestHelpers::visibleAlert(m_window));
}

ActionSheet *MonkeyDriver::sheetOnTop() const
{
    return monkeyOnTop(m_window.data(), ScreenTestHelpers::visibleActionSheet(m_window));
}

QWidget *MonkeyDriver::menuShown() const
{
    if (!m_window)
        return nullptr;
    // One fading out after a choice is going: its rows take no taps, and a
    // tap there taught the map that they lead nowhere.
    for (auto *menu : m_window->findChildren<QVRShortcutsPupopViewController *>())
        if (menu->isVisible() && menu->show())
            return menu;
    return nullptr;
}

QWidget *MonkeyDriver::menuFading() const
{
    if (!m_window)
        return nullptr;
    for (auto *menu : m_window->findChildren<QVRShortcutsPupopViewController *>())
        if (menu->isVisible() && !menu->show())
            return menu;
    return nullptr;
}

QList<QWidget *> MonkeyDriver::touchablesOn(QWidget *top) const
{
    // A bar's menu takes its own rows: while it fades in, the screen under
    // it still answers, but a hand aims at the menu it just opened, and
    // the screen's widgets are already known under the screen's own place.
    if (top == m_window)
        if (QWidget *menu = menuShown())
            return MonkeyAim::touchables(top, menu);
    QList<QWidget *> all = MonkeyAim::touchables(top);
    // The rows of one fading out are no widgets of the screen under it.
    if (QWidget *fading = top == m_window ? menuFading() : nullptr)
        all.removeIf([fading](QWidget *w) { return fading->isAncestorOf(w); });
    return all;
}

QString MonkeyDriver::placeKey() const
{
    if (QWidget *popup = QApplication::activePopupWidget())
        return QString::fromLatin1(popup->metaObject()->className());
    if (QWidget *modal = QApplication::activeModalWidget())
        return QString::fromLatin1(modal->metaObject()->className());
    ViewController *top = ScreenTestHelpers::topScreen(m_window);
    const QString screen = top ? monkeyScreenPlace(top) : QStringLiteral("(none)");
    if (AlertView *alert = alertOnTop())
        return screen + QStringLiteral(" > AlertView[") + alert->buttonTitles().join(QLatin1Char('/')) + QLatin1Char(']');
    if (sheetOnTop())
        return screen + QStringLiteral(" > ActionSheet[") + sheetOnTop()->buttonTitles().join(QLatin1Char('/'))
               + QLatin1Char(']');
    // The menu of a bar's "+", laid over the screen.
    if (QWidget *menu = menuShown())
        return screen + QStringLiteral(" > ") + QString::fromLatin1(menu->metaObject()->className());
    // An overlay laid on the window above the screens.
    if (m_window) {
        const QObjectList layers = m_window->children();
        for (auto it = layers.crbegin(); it != layers.crend(); ++it) {
            auto *layer = qobject_cast<QWidget *>(*it);
            if (!layer || !layer->isVisible() || layer->isWindow() || layer->testAttribute(Qt::WA_TransparentForMouseEvents))
                continue;
            if (layer == m_window->topViewController() || qobject_cast<ViewController *>(layer))
                break;
            if (layer->inherits("ProgressHUD"))
                continue;
            return screen + QStringLiteral(" > ") + QString::fromLatin1(layer->metaObject()->className());
        }
    }
    return screen;
}

QString MonkeyDriver::placeUnder() const
{
    if (!m_window)
        return QString();
    ViewController *top = ScreenTestHelpers::topScreen(m_window);
    if (!top)
        return QString();
    // A sheet, alert, menu or pop-up goes first: the screen itself.
    const QString here = placeKey();
    if (here.contains(QStringLiteral(" > ")) || QApplication::activePopupWidget() || QApplication::activeModalWidget())
        return monkeyScreenPlace(top);
    NavigationController *nav = top->navigationController();
    if (!nav || nav->viewControllers().size() < 2 || m_window->topViewController() != m_window->rootViewController())
        return QString();
    const QList<ViewController *> stack = nav->viewControllers();
    return monkeyScreenPlace(stack.at(stack.size() - 2));
}

bool MonkeyDriver::busyShown() const
{
    if (!m_window)
        return false;
    for (ProgressHUD *hud : m_window->findChildren<ProgressHUD *>())
        if (hud->isVisible() && hud->mode() != ProgressHUD::Mode::Text)
            return true;
    return false;
}

int MonkeyDriver::layerDepth() const
{
    if (!m_window)
        return 0;
    ViewController *top = ScreenTestHelpers::topScreen(m_window);
    NavigationController *nav = top ? top->navigationController() : nullptr;
    int depth = nav ? int(nav->viewControllers().size()) : 1;
    if (m_window->topViewController() != m_window->rootViewController())
        depth += 100;
    if (QApplication::activePopupWidget() || QApplication::activeModalWidget())
        depth += 1;
    // A sheet, alert, menu or overlay over the screen.
    if (placeKey().contains(QStringLiteral(" > ")))
        depth += 1;
    return depth;
}

QStringList MonkeyDriver::identities(const QList<QWidget *> &all, QStringList *keys) const
{
    QStringList out;
    QHash<QString, int> alike;
    // A list's own cell, by its place in the list.
    const auto rowOf = [](QWidget *widget, QString *kind) -> std::optional<IndexPath> {
        for (QWidget *w = widget; w; w = w->parentWidget()) {
            const QMetaObject *meta = w->metaObject();
            if (auto *cell = qobject_cast<TableViewCell *>(w); cell && meta != &TableViewCell::staticMetaObject) {
                *kind = QString::fromLatin1(meta->className());
                return cell->indexPath();
            }
            if (auto *item = qobject_cast<CollectionViewCell *>(w); item && meta != &CollectionViewCell::staticMetaObject) {
                *kind = QString::fromLatin1(meta->className());
                return item->indexPath();
            }
            if (w->isWindow())
                break;
        }
        return std::nullopt;
    };
    // The conversations reorder as messages come: a row is known by its
    // title there.
    ViewController *screen = ScreenTestHelpers::topScreen(m_window);
    // So do the home tab's groups, and the work bench's entries change
    // between its grid and its list as they are arranged.
    const bool byTitle = screen
                         && (screen->inherits("PelmoMessageViewController") || screen->inherits("PelmoViewController")
                             || screen->inherits("WorkViewController"))
                         && !QApplication::activePopupWidget() && !QApplication::activeModalWidget();
    for (QWidget *widget : all) {
        QString base;
        QString kind;
        // The rows of a list of one kind, and the buttons on them: by place;
        // the map takes a few of them as all of them when they lead alike.
        if (const std::optional<IndexPath> row = rowOf(widget, &kind)) {
            const bool isCell = QString::fromLatin1(widget->metaObject()->className()) == kind;
            base = QStringLiteral("%1 s%2%3|%4")
                       .arg(kind)
                       .arg(row->section)
                       .arg(isCell ? QString()
                                   : QLatin1Char(' ') + QString::fromLatin1(widget->metaObject()->className())
                                         + QLatin1Char('.') + widget->objectName())
                       .arg(byTitle ? QLatin1Char('t') + monkeyRowTitle(widget)
                                    : QLatin1Char('r') + QString::number(row->row));
        } else if (auto *cell = qobject_cast<TableViewCell *>(widget);
                   cell && widget->metaObject() == &TableViewCell::staticMetaObject
                   && !cell->textLabel()->text().isEmpty()) {
            // A detail's row by its title ("手机"), not what it holds: the
            // same row of the next colleague is the same row.
            base = QStringLiteral("TableViewCell \"%1\"").arg(cell->textLabel()->text().simplified().left(40));
        } else if (qobject_cast<TabBar *>(widget)) {
            // Its badge counts the unread messages: the same bar.
            base = QStringLiteral("TabBar");
        } else {
            base = monkeyStable(MonkeyAim::describe(widget));
        }
        if (keys)
            keys->append(base.contains(QLatin1Char('|')) ? MonkeyAim::describe(widget) : base);
        const int n = alike[base]++;
        out << (n ? base + QLatin1Char('#') + QString::number(n) : base);
    }
    return out;
}

void MonkeyDriver::noteVisit(const QString &place)
{
    if (place == m_visitPlace)
        return;
    m_visitPlace = place;
    m_visitFilled.clear();
    m_pagedOn = 0;
}

QWidget *MonkeyDriver::choose(const QList<QWidget *> &all, double pick, double fresh)
{
    // Mostly what the map has not had a finger on yet, a list's first row
    // before its others, so that a run goes deep; still by the seed.
    const QString place = placeKey();
    // Labels find a step's widget again; keys tell a text tried elsewhere.
    QStringList keys;
    const QStringList ids = identities(all, &keys);
    QStringList labels;
    for (QWidget *widget : all)
        labels << MonkeyAim::describe(widget);
    m_map.see(place, ids, keys);
    reopenTwins(place, all, ids);
    // Open ones, then among them a list's first rows, and a text never
    // tried on any place before one tried elsewhere.
    QList<int> open;
    QList<int> first;
    QList<int> novel;
    QList<int> firstNovel;
    // A form's empty fields never tried before its buttons, as a hand
    // fills it first.
    QList<int> fields;
    // Those tried before, filled again (once each time the form is shown,
    // as it comes empty again) only before what sends the form: refilled
    // at every visit, a long form's fields took most of the events of the
    // stretches routed to its rows out of sight.
    QList<int> refill;
    // The way out last: a screen is looked through before it is left.
    QList<int> leaving;
    noteVisit(place);
    if (fresh < 0.9) {
        for (int i = 0; i < ids.size(); ++i) {
            if (monkeyEmptyField(all.at(i)) && !m_visitFilled.contains(ids.at(i)))
                (m_map.isOpen(place, ids.at(i)) ? fields : refill) << i;
            if (!m_map.isOpen(place, ids.at(i)))
                continue;
            if (monkeyLeaves(all.at(i))) {
                leaving << i;
                continue;
            }
            open << i;
            const bool isFirst = m_map.isFresh(place, ids.at(i));
            const bool isNovel = m_map.isNovel(keys.at(i));
            if (isFirst)
                first << i;
            if (isNovel)
                novel << i;
            if (isFirst && isNovel)
                firstNovel << i;
        }
    }
    int index = qMin(int(pick * all.size()), int(all.size()) - 1);
    for (const QList<int> *from : {&fields, &firstNovel, &novel, &first, &open, &leaving}) {
        if (!from->isEmpty()) {
            index = from->at(qMin(int(pick * from->size()), int(from->size()) - 1));
            break;
        }
    }
    if (!refill.isEmpty() && monkeySends(all.at(index)))
        index = refill.at(qMin(int(pick * refill.size()), int(refill.size()) - 1));
    if (fields.contains(index) || refill.contains(index))
        m_visitFilled.insert(ids.at(index));
    m_map.tried(place, ids.at(index), labels.at(index), keys.at(index));
    m_tappedWidgets[place + QLatin1Char('\n') + ids.at(index)] = all.at(index);
    m_lastPlace = place;
    m_lastWidget = ids.at(index);
    m_lastTapEvent = m_played;
    return all.at(index);
}

void MonkeyDriver::tapAimed(QWidget *top, QWidget *widget, QPointF at, const std::shared_ptr<Watch> &watch)
{
    ++m_aimed;
    if (watch && MonkeyAim::isPressable(widget)) {
        watch->target = widget;
        watch->where = topScreenName().section(QStringLiteral(" (stack"), 0, 0) + QStringLiteral(": ")
                       + MonkeyAim::describe(widget);
        watch->place = m_lastPlace;
        watch->widget = m_lastWidget;
        watch->before = MonkeyAim::look(m_window, stateSignature(), m_requestCount ? m_requestCount() : 0, widget);
    }
    // A press while the window still changes screens is dropped, as a
    // phone drops it: nothing is to follow it, so it is not watched.
    // So is one on a menu still fading out over the screen: it takes the
    // press, and what lay under it was not reached.
    const bool changing = m_window && (m_window->isChangingScreens() || (top == m_window && menuFading()));
    pressOn([top, at](QWidget *on) { return on == top ? at : QPointF(-1, -1); });
    if (watch && (!m_pressTop || changing))
        watch->before.reset();
    if (changing) {
        ++m_dropped;
        // It never reached the widget: still to be tried.
        if (!m_lastPlace.isEmpty())
            m_map.untried(m_lastPlace, m_lastWidget);
        m_lastPlace.clear();
    }
}

bool MonkeyDriver::allTried(const QList<QWidget *> &all)
{
    const QString place = placeKey();
    const QStringList ids = identities(all);
    reopenTwins(place, all, ids);
    for (const QString &id : ids)
        if (m_map.isOpen(place, id))
            return false;
    return true;
}

namespace {

// The screen a widget is drawn on: its nearest screen among its parents.
ViewController *monkeyScreenOf(QWidget *widget)
{
    for (QWidget *w = widget; w; w = w->parentWidget())
        if (auto *screen = qobject_cast<ViewController *>(w))
            return screen;
    return nullptr;
}

}  // namespace

void MonkeyDriver::reopenTwins(const QString &place, const QList<QWidget *> &all, const QStringList &ids)
{
    // The clock-in screen's "打卡" under "下班" is enabled once the one under
    // "上班" hid after its punch: without this it went as tried. A list's
    // rows are left out, as a list reuses its cells.
    for (int i = 0; i < ids.size() && i < all.size(); ++i) {
        if (ids.at(i).contains(QLatin1Char('|')))
            continue;
        const auto it = m_tappedWidgets.find(place + QLatin1Char('\n') + ids.at(i));
        if (it == m_tappedWidgets.end())
            continue;
        QWidget *tapped = it.value();
        if (!tapped) {
            m_tappedWidgets.erase(it);
            continue;
        }
        if (tapped == all.at(i) || tapped->isVisible())
            continue;
        ViewController *was = monkeyScreenOf(tapped);
        if (was && was == monkeyScreenOf(all.at(i))) {
            m_map.untried(place, ids.at(i));
            m_tappedWidgets.erase(it);
        }
    }
}

namespace {

// Whether a field sits on a screen of the given class.
bool monkeyOnScreen(QWidget *field, const char *className)
{
    for (QWidget *w = field; w; w = w->parentWidget())
        if (w->inherits(className))
            return true;
    return false;
}

// A field a form cannot go on without: a number, a code, an address or a
// password (a search or a note is left as it is).
bool monkeyFormField(QWidget *widget)
{
    auto *line = qobject_cast<QLineEdit *>(widget);
    if (!line || line->isReadOnly())
        return false;
    const QString hint = (line->objectName() + line->placeholderText()).toLower();
    for (const char *kind : {"手机", "phone", "验证码", "vcode", "邮箱", "mail", "密码", "password"})
        if (hint.contains(QString::fromUtf8(kind)))
            return true;
    return false;
}

// What a hand types into a field, by what the field asks for: a new number
// where it makes an account (a colleague's is taken), its own address where
// it recovers a password, its own password wherever one is asked (so a
// password changed or recovered is still the one the run logs in with).
QString monkeyTextFor(QWidget *field, double pick, const MonkeyDriver::Login &login, int *newNumbers)
{
    QString hint = field->objectName();
    if (auto *line = qobject_cast<QLineEdit *>(field))
        hint += line->placeholderText();
    else if (auto *plain = qobject_cast<QPlainTextEdit *>(field))
        hint += plain->placeholderText();
    hint = hint.toLower();
    for (const char *phone : {"手机", "电话", "phone", "mobile", "tel"})
        if (hint.contains(QString::fromUtf8(phone))) {
            if (monkeyOnScreen(field, "RegViewController"))
                return QStringLiteral("137%1").arg((*newNumbers)++, 8, 10, QLatin1Char('0'));
            return QStringLiteral("13800000002");
        }
    if (monkeyAsksPassword(hint))
        return login.password;
    // The code the message brought (the world sends the same one).
    for (const char *code : {"验证码", "vcode", "code"})
        if (hint.contains(QString::fromUtf8(code)))
            return QStringLiteral("123456");
    for (const char *mail : {"邮箱", "mail"})
        if (hint.contains(QString::fromUtf8(mail)))
            return monkeyOnScreen(field, "FindPwdSendEmailViewController") ? login.email : QStringLiteral("li@example.com");
    // A company is looked for by its number (another of the world's).
    if (hint.contains(QStringLiteral("佩莫号")))
        return kMonkeyCompanyNumber;
    // Discussions are looked for by title: the one he may ask to join.
    if (monkeyOnScreen(field, "DiscussSearchViewController"))
        return kMonkeyDiscussionWord;
    for (const char *number : {"金额", "数量", "价", "天数", "amount", "money", "count"})
        if (hint.contains(QString::fromUtf8(number)))
            return QStringLiteral("12");
    return kMonkeyFieldTexts[int(pick * 1000) % int(std::size(kMonkeyFieldTexts))];
}

}  // namespace

void MonkeyDriver::planAim(double pick, QPointF within, int holdMs)
{
    auto watch = std::make_shared<Watch>();
    auto field = std::make_shared<QPointer<QWidget>>();
    const bool held = holdMs > 100;
    push(holdMs, [this, pick, within, watch, field, held, holdMs] { aimOnce(pick, within, watch, field, held, holdMs, 0); });
    planRelease();
    // A field just tapped gets a few words, as a hand fills a form.
    push(0, [this, field, pick] {
        if (!*field || QApplication::focusWidget() != *field)
            return;
        typeInto(*field, pick);
    });
    planWatch(watch);
}

void MonkeyDriver::typeNow(const QString &text)
{
    for (const char32_t codePoint : text.toUcs4())
        key(monkeyKeyCode(codePoint), QString::fromUcs4(&codePoint, 1));
}

// What would edit the member's password (a word, a space, a backspace): a
// hand types that password there. Return, Tab and Escape still reach it.
bool MonkeyDriver::keepPassword()
{
    QWidget *focused = QApplication::focusWidget();
    if (!monkeyPasswordField(focused))
        return false;
    QPointer<QLineEdit> line(qobject_cast<QLineEdit *>(focused));
    push(20, [this, line] {
        if (!line || QApplication::focusWidget() != line)
            return;
        line->selectAll();
        typeNow(m_login.password);
    });
    return true;
}

void MonkeyDriver::typeInto(QWidget *field, double pick)
{
    const QString text = monkeyTextFor(field, pick, m_login, &m_newNumbers);
    // A number or an address appended to the one a field holds is none: a
    // hand selects what is there and types over it.
    if (monkeyFormField(field))
        qobject_cast<QLineEdit *>(field)->selectAll();
    typeNow(text);
    // A search field gets the keyboard's search key after a word meant to
    // be looked up (the discussions and the companies are looked for only
    // then); the others filter as they are typed.
    const bool lookUp = text == kMonkeyDiscussionWord || text == kMonkeyCompanyNumber;
    for (QWidget *up = field->parentWidget(); lookUp && up; up = up->parentWidget())
        if (qobject_cast<SearchBar *>(up)) {
            if (QApplication::focusWidget() == field)
                key(Qt::Key_Return, QStringLiteral("\r"));
            break;
        }
}

void MonkeyDriver::aimOnce(double pick, QPointF within, const std::shared_ptr<Watch> &watch,
                           const std::shared_ptr<QPointer<QWidget>> &field, bool held, int holdMs, int tries)
{
    {
        QWidget *top = targetTop();
        if (!top)
            return;
        // A hand aims at a button once its layer stands: one tapped while
        // it still rose moved away under the finger (a screen presented
        // from an alert lost its bar's first tap so, and the map took the
        // button for one that does nothing).
        if (tries < kMonkeyMovingAimWaits && layerMoving()) {
            m_steps.push_front(Step{holdMs, [this, pick, within, watch, field, held, holdMs, tries] {
                aimOnce(pick, within, watch, field, held, holdMs, tries + 1);
            }, SpendEvent});
            m_steps.push_front(Step{kMonkeyMovingAimMs, [] {}, SpendEvent});
            return;
        }
        // The last tap's screen came after its watch was over.
        if (m_lastTapEvent == m_played - 1 && !m_lastPlace.isEmpty())
            if (const QString now = placeKey(); now != m_lastPlace)
                m_map.led(m_lastPlace, m_lastWidget, now);
        if (atMainTabs())
            noteRoots();
        else if (atRoot())
            m_map.atRoot(placeKey(), MonkeyMap::kLoginRoot);
        const QString here = placeKey();
        if (!atRoot() && !m_lastPlace.isEmpty()) {
            // The last tap went on to a place seen before: what is left
            // there is a frontier of its own, reached along its route; this
            // stretch tries the rest of where it came from.
            // One with widgets open in a feature with screens left is as
            // good as a frontier, and here already: it is tried on.
            const bool worth = m_map.openCount(here) > 0 && m_placeWeight
                               && m_placeWeight(monkeyPlaceScreen(here)) > 1.0;
            if (m_lastTapEvent == m_played - 1 && here != m_lastPlace && m_map.wasSeen(here) && !worth
                && layerDepth() > m_lastDepth) {
                MonkeyJournal::shared().note(QStringLiteral("%1 was seen before: back").arg(here));
                m_lastPlace.clear();
                leaveOnce(0);
                return;
            }
            // Taps that keep changing the place on the spot (a picker's
            // days, a grid of options): the rest will mostly do so too.
            m_spotTaps = here == m_lastPlace && m_lastPressable ? m_spotTaps + 1 : (here == m_lastPlace ? m_spotTaps : 0);
            m_lastPressable = false;
            if (m_spotTaps >= kMonkeySpotTaps) {
                MonkeyJournal::shared().note(QStringLiteral("taps on %1 change it on the spot: back").arg(here));
                m_spotTaps = 0;
                m_lastPlace.clear();
                leaveOnce(0);
                return;
            }
        }
        const QList<QWidget *> all = touchablesOn(top);
        if (all.isEmpty()) {
            // A sheet or menu still coming in shows nothing to touch yet: a
            // hand waits for it, else the place would never be seen. One
            // that showed nothing at the last event too is standing: a
            // picture shown whole.
            const bool standing = m_emptyAimEvent == m_played - 1 && m_emptyAimPlace == placeKey();
            if (tries < kMonkeyEmptyAimWaits && !standing) {
                m_steps.push_front(Step{holdMs, [this, pick, within, watch, field, held, holdMs, tries] {
                    aimOnce(pick, within, watch, field, held, holdMs, tries + 1);
                }, SpendEvent});
                m_steps.push_front(Step{kMonkeyEmptyAimMs, [] {}, SpendEvent});
                return;
            }
            // Looked at, with nothing to touch: no frontier of unknown widgets.
            m_map.see(placeKey(), {}, {});
            m_emptyAimEvent = m_played;
            m_emptyAimPlace = placeKey();
            pressOn([this, within](QWidget *on) { return toLocal(on, within); });
            // A hand that tapped a picture shown whole waits to see it go:
            // the viewer closes on a tap only once no second tap follows,
            // and the next finger, sooner, made every tap a double one (a
            // zoom), so a viewer stayed for dozens of events.
            m_settleMs = QApplication::doubleClickInterval() + kMonkeySettleMs;
            return;
        }
        if (m_verbose)
            std::fprintf(stderr, "monkey: on %s, %d touchable, %d open\n", qPrintable(placeKey()), int(all.size()),
                         m_map.openCount(placeKey()));
        // Every place here had a finger on it: a person goes back and tries
        // elsewhere.
        if (within.y() < 0.9 && allTried(all)) {
            // What is left open here is out of sight on its list: a hand
            // runs the list on a page (from the top again at its end).
            const QString place = placeKey();
            noteVisit(place);
            // So does one whose list was never run to its end: the rows of a
            // long form below the fold were never seen, so never open.
            QAbstractScrollArea *list = monkeyListOf(all, identities(all));
            QScrollBar *bar = list ? list->verticalScrollBar() : nullptr;
            if (!bar || bar->maximum() <= bar->minimum() || bar->value() >= bar->maximum())
                m_listEnds.insert(place);
            if ((m_map.openCount(place) > 0 || !m_listEnds.contains(place)) && m_pagedOn < kMonkeyPagesPerVisit) {
                if (list) {
                    if (bar->maximum() > bar->minimum()) {
                        ++m_pagedOn;
                        const int page = qMax(40, list->viewport()->height() * 3 / 4);
                        bar->setValue(bar->value() >= bar->maximum() ? bar->minimum() : bar->value() + page);
                        if (m_verbose)
                            std::fprintf(stderr, "monkey: %s: the list on a page\n", qPrintable(place));
                        return;
                    }
                }
            }
            if (atRoot()) {
                m_enterNext = true;
            } else {
                MonkeyJournal::shared().note(QStringLiteral("everything tried on %1: back").arg(topScreenName()));
                leaveOnce(0);
            }
            return;
        }
        m_lastDepth = layerDepth();
        // A finger held goes to a kind of row never held before: its menu
        // (a discussion's "标签", a message's "转发") shows only so.
        if (held) {
            if (QWidget *row = rowToHold(all)) {
                m_lastPlace.clear();
                if (m_verbose)
                    std::fprintf(stderr, "monkey: hold %s\n", qPrintable(MonkeyAim::describe(row)));
                tapAimed(top, row, MonkeyAim::pointIn(row, top, 0.5, 0.5), nullptr);
                return;
            }
            // No kind of row left to hold here: a tap, and watched as one
            // (held, a button takes it as a tap anyway, 650 ms later).
            held = false;
            schedule(kMonkeyTapMs);
        }
        QWidget *widget = choose(all, pick, within.y());
        m_lastPressable = MonkeyAim::isPressable(widget);
        if (m_verbose)
            std::fprintf(stderr, "monkey: tap %s\n", qPrintable(m_lastWidget));
        if (MonkeyAim::isField(widget))
            *field = widget;
        tapAimed(top, widget, MonkeyAim::pointIn(widget, top, within.x(), within.y()), held ? nullptr : watch);
    }
}

QWidget *MonkeyDriver::rowToHold(const QList<QWidget *> &all)
{
    // A menu's or sheet's rows take a held finger as a tap.
    if (targetTop() != m_window || alertOnTop() || sheetOnTop() || menuShown())
        return nullptr;
    // The row itself: a button on it (a delete, a completion) takes a
    // held finger as a tap.
    for (QWidget *widget : all) {
        const QMetaObject *meta = widget->metaObject();
        const bool row = (qobject_cast<TableViewCell *>(widget) && meta != &TableViewCell::staticMetaObject)
                         || (qobject_cast<CollectionViewCell *>(widget) && meta != &CollectionViewCell::staticMetaObject);
        const QString kind = QString::fromLatin1(meta->className());
        if (!row || m_heldKinds.contains(kind))
            continue;
        m_heldKinds.insert(kind);
        return widget;
    }
    return nullptr;
}

MonkeyDriver::Step MonkeyDriver::watchStep(const std::shared_ptr<Watch> &watch, int check)
{
    // No wait after a check that saw the change: the next event at once.
    return Step{0, [this, watch, check] {
        if (!watch->before)
            return;
        const MonkeyAim::Look now =
            MonkeyAim::look(m_window, stateSignature(), m_requestCount ? m_requestCount() : 0, watch->target);
        if (!(now == *watch->before)) {
            // A busy overlay: the tap's request is under way, and a hand
            // waits for its answer (the next screen comes with it); so it
            // does a little while the request is all that changed.
            MonkeyAim::Look asked = now;
            asked.requests = watch->before->requests;
            const bool busy = busyShown();
            if ((busy || asked == *watch->before) && check < (busy ? kMonkeyBusyChecks : kMonkeyAnswerChecks)) {
                m_steps.push_front(watchStep(watch, check + 1));
                m_steps.push_front(Step{100, [] {}, SpendWatch});
                return;
            }
            if (!watch->place.isEmpty())
                m_map.led(watch->place, watch->widget, placeKey());
            return;
        }
        // Not yet: checked again before anything else is played. A place
        // known to do nothing is not waited for as long.
        // The full second only for a widget whose outcome is not known.
        const bool known = !watch->place.isEmpty() && m_map.knows(watch->place, watch->widget);
        const int checks = !known ? kMonkeyWatchChecks
                           : m_map.ledNowhere(watch->place, watch->widget) ? 1
                                                                          : kMonkeyWatchKnownChecks;
        if (check + 1 < checks) {
            m_steps.push_front(watchStep(watch, check + 1));
            m_steps.push_front(Step{100, [] {}, SpendWatch});
            return;
        }
        ++m_deadTaps[watch->where];
        if (!known)
            ++m_verdicts;
        if (!watch->place.isEmpty())
            m_map.led(watch->place, watch->widget, MonkeyMap::kNothing);
        MonkeyJournal::shared().note(QStringLiteral("nothing followed a tap on ") + watch->where);
    }, SpendWatch};
}

void MonkeyDriver::planWatch(const std::shared_ptr<Watch> &watch)
{
    m_steps.push_back(watchStep(watch, 0));
}

void MonkeyDriver::noteRoots()
{
    auto *tabs = m_window ? qobject_cast<TabBarController *>(m_window->rootViewController()) : nullptr;
    if (!tabs)
        return;
    const QList<ViewController *> roots = tabs->viewControllers();
    for (int i = 0; i < roots.size(); ++i) {
        auto *nav = qobject_cast<NavigationController *>(roots.at(i));
        ViewController *first = nav && !nav->viewControllers().isEmpty() ? nav->viewControllers().first() : roots.at(i);
        m_map.atRoot(QString::fromLatin1(first->metaObject()->className()), i);
    }
}

bool MonkeyDriver::atRoot() const
{
    if (m_window && qobject_cast<TabBarController *>(m_window->rootViewController()))
        return atMainTabs();
    return onLoginScreen() && !QApplication::activePopupWidget() && !QApplication::activeModalWidget()
           && !alertOnTop() && !sheetOnTop();
}

void MonkeyDriver::tapCentre(QWidget *top, QWidget *widget)
{
    const QPointF point = MonkeyAim::pointIn(widget, top, 0.5, 0.5);
    pressOn([top, point](QWidget *on) { return on == top ? point : QPointF(-1, -1); });
    if (m_pressTop)
        mouse(m_pressTop, QEvent::MouseButtonRelease, m_pressLocal, Qt::NoButton);
    m_pressTop = nullptr;
}

void MonkeyDriver::tapTab(int index)
{
    auto *tabs = m_window ? qobject_cast<TabBarController *>(m_window->rootViewController()) : nullptr;
    if (!tabs || !monkeyShown(tabs->tabBar()) || index >= tabs->tabBar()->items().size())
        return;
    const QPointF at(tabs->tabBar()->mapTo(m_window, tabs->tabBar()->tabRect(index).center()));
    mouse(m_window, QEvent::MouseButtonPress, at, Qt::LeftButton);
    mouse(m_window, QEvent::MouseButtonRelease, at, Qt::NoButton);
}

void MonkeyDriver::planRoute(const QString &target)
{
    const MonkeyMap::Route *route = m_map.route(target);
    if (!route)
        return;
    // What comes now is the route's doing, not the last tap's.
    m_lastPlace.clear();
    ++m_routes;
    m_routeStarted = m_clock.elapsed();
    const int root = route->root;
    if (root >= 0)
        push(kMonkeyRouteStepMs, [this, root] { tapTab(root); });
    m_steps.push_back(routeStep(target, 0, 0));
}

bool MonkeyDriver::awayFromHome() const
{
    return m_homeFailures < kMonkeyHomeTries && !m_home.id.isEmpty() && !m_home.name.isEmpty() && m_company
           && m_company().id != m_home.id;
}

void MonkeyDriver::planHomeCompany()
{
    m_lastPlace.clear();
    ++m_homeReturns;
    m_planning = SpendEntry;
    MonkeyJournal::shared().note(QStringLiteral("back to the company ") + m_home.name);
    if (m_verbose)
        std::fprintf(stderr, "monkey: back to the company %s\n", qPrintable(m_home.name));
    push(kMonkeyRouteStepMs, [this] {
        auto *tabs = m_window ? qobject_cast<TabBarController *>(m_window->rootViewController()) : nullptr;
        const QList<ViewController *> roots = tabs ? tabs->viewControllers() : QList<ViewController *>();
        for (int i = 0; i < roots.size(); ++i) {
            auto *nav = qobject_cast<NavigationController *>(roots.at(i));
            ViewController *first = nav && !nav->viewControllers().isEmpty() ? nav->viewControllers().first() : roots.at(i);
            if (first && first->inherits("WorkViewController"))
                tapTab(i);
        }
    });
    m_steps.push_back(homeStep(0, 0));
}

// 0: the work bench's switch; 1: the company's row; 2: back on the bench.
MonkeyDriver::Step MonkeyDriver::homeStep(int stage, int tries)
{
    return Step{kMonkeyRouteStepMs, [this, stage, tries] {
        if (!awayFromHome() && stage < 2)
            return;
        const QString now = placeKey();
        QWidget *top = targetTop();
        QWidget *wanted = nullptr;
        if (!m_window->isChangingScreens() && top) {
            const QList<QWidget *> all = touchablesOn(top);
            const QStringList ids = identities(all);
            for (qsizetype i = 0; i < all.size() && !wanted; ++i) {
                if (stage == 0 && now == QLatin1String("WorkViewController")
                    && ids.at(i).contains(QStringLiteral("Button.switchCorporation")))
                    wanted = all.at(i);
                else if (stage == 1 && now == QLatin1String("CompanyListViewController")
                         && ids.at(i).contains(QLatin1Char('|'))
                         && monkeyShownText(MonkeyAim::describe(all.at(i))).contains(m_home.name))
                    wanted = all.at(i);
            }
        }
        if (stage == 2) {
            if (now == QLatin1String("CompanyListViewController") && tries + 1 < kMonkeyRouteWaits)
                m_steps.push_front(homeStep(stage, tries + 1));
            else if (awayFromHome())
                ++m_homeFailures;
            return;
        }
        if (!wanted) {
            if (tries + 1 < kMonkeyRouteWaits) {
                m_steps.push_front(homeStep(stage, tries + 1));
            } else {
                ++m_homeFailures;
                MonkeyJournal::shared().note(QStringLiteral("no way back to the company on ") + now);
                if (m_verbose && top) {
                    QStringList shown;
                    for (QWidget *w : touchablesOn(top))
                        shown << MonkeyAim::describe(w);
                    std::fprintf(stderr, "monkey: no way back to the company at stage %d on %s among %s\n", stage,
                                 qPrintable(now), qPrintable(shown.join(QStringLiteral(", "))));
                }
            }
            return;
        }
        tapCentre(top, wanted);
        m_steps.push_front(homeStep(stage + 1, 0));
    }, SpendEntry};
}

MonkeyDriver::Step MonkeyDriver::routeStep(const QString &target, int index, int tries)
{
    return Step{kMonkeyRouteStepMs, [this, target, index, tries] {
        const MonkeyMap::Route *route = m_map.route(target);
        if (!route)
            return;
        const QList<MonkeyMap::Step> steps = route->steps;
        const QString now = placeKey();
        const bool busy = m_window->isChangingScreens();
        auto again = [&](int waits) {
            if (tries + 1 < waits) {
                m_steps.push_front(routeStep(target, index, tries + 1));
                return;
            }
            // Not replayable as it was learned: learned anew later.
            const QString why = QStringLiteral("the route to %1 broke at its step %2 on %3 after %4 ms")
                                    .arg(target)
                                    .arg(index)
                                    .arg(now)
                                    .arg(m_clock.elapsed() - m_routeStarted);
            MonkeyJournal::shared().note(why);
            if (m_verbose)
                std::fprintf(stderr, "monkey: %s\n", qPrintable(why));
            m_map.dropRoute(target);
            ++m_routesBroken;
        };
        if (busy) {
            again(kMonkeyRouteWaits);
            return;
        }
        if (now == target) {
            if (m_verbose)
                std::fprintf(stderr, "monkey: route reached in %lld ms\n", m_clock.elapsed() - m_routeStarted);
            return;
        }
        // Still on another tab: its tap met the window's hold after the
        // walk back, which drops presses; again, as a hand taps again.
        if (index == 0 && route->root >= 0 && atMainTabs() && tries % 3 == 2) {
            auto *tabs = qobject_cast<TabBarController *>(m_window->rootViewController());
            if (tabs && tabs->selectedIndex() != route->root)
                tapTab(route->root);
        }
        if (index >= steps.size()) {
            again(kMonkeyRouteWaits);
            return;
        }
        if (now != steps.at(index).place) {
            // A screen further along the route: the rest from there.
            for (int later = index + 1; later < steps.size(); ++later) {
                if (steps.at(later).place == now) {
                    m_steps.push_front(routeStep(target, later, 0));
                    return;
                }
            }
            // Still where the last step tapped, or on the way to its
            // root: its screen may come late. Elsewhere the tap led
            // another way; the stretch goes on from there.
            const bool waiting = index == 0 || now == steps.at(index - 1).place;
            again(waiting ? kMonkeyRouteWaits : kMonkeyRouteAsideWaits);
            return;
        }
        QWidget *top = targetTop();
        const QList<QWidget *> all = touchablesOn(top);
        const QStringList ids = identities(all);
        // The same widget showing the same; else a row that moved, by what
        // it shows; else the place alone.
        qsizetype at = -1;
        qsizetype moved = -1;
        // A row shows the same text in another cell (the work bench's grid
        // and list draw the same entries).
        const QString wantedText = monkeyShownText(steps.at(index).label);
        const bool isRow = steps.at(index).widget.contains(QLatin1Char('|'));
        for (qsizetype i = 0; i < all.size() && at < 0; ++i) {
            const QString label = MonkeyAim::describe(all.at(i));
            const bool sameLabel = label == steps.at(index).label;
            if (ids.at(i) == steps.at(index).widget && sameLabel)
                at = i;
            else if (moved < 0 && ids.at(i).contains(QLatin1Char('|'))
                     && (sameLabel || (isRow && !wantedText.isEmpty() && monkeyShownText(label) == wantedText)))
                moved = i;
        }
        if (at < 0)
            at = moved >= 0 ? moved : ids.indexOf(steps.at(index).widget);
        // Else another widget known to lead where the step went (an entry
        // renamed, the other company's work bench).
        const QString next = index + 1 < steps.size() ? steps.at(index + 1).place : target;
        for (qsizetype i = 0; i < ids.size() && at < 0; ++i)
            if (m_map.outcome(now, ids.at(i)) == next)
                at = i;
        bool rowsShown = false;
        for (const QString &id : ids)
            rowsShown = rowsShown || id.contains(QLatin1Char('|'));
        if (at < 0 && isRow && !rowsShown) {
            // The list is still loading: no pushing it yet.
            again(kMonkeyRouteWidgetWaits);
            return;
        }
        if (at < 0) {
            // Out of sight, as a row learned after a scroll, or one the list
            // was scrolled past: the list is pushed towards it, as a thumb
            // does; towards the rows before the ones shown when it is one
            // of them.
            int towardsTop = 0;
            QString kind;
            if (const auto wanted = monkeyRowIndex(steps.at(index).widget, &kind)) {
                bool before = false;
                bool after = false;
                for (const QString &id : ids) {
                    QString other;
                    if (const auto shown = monkeyRowIndex(id, &other); shown && other == kind) {
                        before = before || *shown < *wanted;
                        after = after || *wanted < *shown;
                    }
                }
                towardsTop = after && !before ? 1 : (before && !after ? -1 : 0);
            }
            // On a list (the home tab's groups, the contacts, a head row
            // above them): it is run through a page at a time, from the top
            // when nothing tells which way, as a thumb runs down it.
            if (QAbstractScrollArea *list = monkeyListOf(all, ids)) {
                QScrollBar *bar = list->verticalScrollBar();
                if (tries % 2 == 1 && bar->maximum() > bar->minimum()) {
                    const int page = qMax(40, list->viewport()->height() * 3 / 4);
                    const int value = towardsTop > 0 ? bar->value() - page
                                      : towardsTop < 0 || tries > 1 ? bar->value() + page
                                                                    : bar->minimum();
                    bar->setValue(qBound(bar->minimum(), value, bar->maximum()));
                }
                if (m_verbose && tries + 1 >= kMonkeyRouteSweepWaits)
                    std::fprintf(stderr, "monkey: no %s on the list (%s, at %d of %d) among %s\n",
                                 qPrintable(steps.at(index).widget), list->metaObject()->className(), bar->value(),
                                 bar->maximum(), qPrintable(ids.join(QStringLiteral(", "))));
                again(kMonkeyRouteSweepWaits);
                return;
            }
            if (tries % kMonkeyRouteStrokeEvery == kMonkeyRouteStrokeEvery - 1 && tries + 1 < kMonkeyRouteWidgetWaits) {
                // Nothing to tell by: a widget of no row (a list's head, a
                // button) towards the top first, a row down first.
                if (towardsTop == 0)
                    towardsTop = ((tries / kMonkeyRouteStrokeEvery) % 2 == 0) == !isRow ? 1 : -1;
                m_steps.push_front(routeStep(target, index, tries + 1));
                std::deque<Step> rest;
                rest.swap(m_steps);
                if (towardsTop > 0)
                    planStroke(QPointF(0.5, 0.3), QPointF(0.5, 0.75), 200);
                else
                    planStroke(QPointF(0.5, 0.75), QPointF(0.5, 0.3), 200);
                for (Step &step : rest)
                    m_steps.push_back(std::move(step));
                return;
            }
            if (m_verbose && tries + 1 >= kMonkeyRouteWidgetWaits)
                std::fprintf(stderr, "monkey: no %s among %s\n", qPrintable(steps.at(index).widget),
                             qPrintable(identities(all).join(QStringLiteral(", "))));
            again(kMonkeyRouteWidgetWaits);
            return;
        }
        QWidget *widget = all.at(at);
        // A form the step sends (a number, a code): its fields are filled
        // first, once a visit, as they were when the route was learned (one
        // may hold a remembered number).
        const char *filled = "monkeyRouteFilled";
        if (!monkeyFormField(widget) && tries + 1 < kMonkeyRouteWidgetWaits) {
            for (QWidget *field : all) {
                if (!monkeyFormField(field) || field->property(filled).toBool())
                    continue;
                field->setProperty(filled, true);
                tapCentre(top, field);
                QPointer<QWidget> guard(field);
                m_steps.push_front(routeStep(target, index, tries + 1));
                m_steps.push_front(Step{kMonkeyRouteStepMs, [this, guard] {
                    if (guard && QApplication::focusWidget() == guard)
                        typeInto(guard, 0.0);
                }, SpendRoute});
                return;
            }
        }
        if (m_verbose)
            std::fprintf(stderr, "monkey: route step %d: %s\n", index, qPrintable(steps.at(index).widget));
        tapCentre(top, widget);
        m_steps.push_front(routeStep(target, index + 1, 0));
    }, SpendRoute};
}

void MonkeyDriver::planEntry(const MonkeyEvent &event)
{
    m_lastPlace.clear();
    const int root = event.index % MonkeyEvent::kEntryRoots;
    const double pick = event.from.x();
    // Long enough for the tab's screen, and the hold when it is kept.
    const int settle = qMax(250, UIStyle::screenChangeDuration() + 100);
    push(settle, [this, root] {
        auto *tabs = m_window ? qobject_cast<TabBarController *>(m_window->rootViewController()) : nullptr;
        if (!tabs || !monkeyShown(tabs->tabBar()))
            return;
        const QList<TabBarItem *> items = tabs->tabBar()->items();
        for (int i = 0; i < items.size(); ++i) {
            if (items.at(i)->title() == kMonkeyEntryTabs[root]) {
                const QPointF at(tabs->tabBar()->mapTo(m_window, tabs->tabBar()->tabRect(i).center()));
                mouse(m_window, QEvent::MouseButtonPress, at, Qt::LeftButton);
                mouse(m_window, QEvent::MouseButtonRelease, at, Qt::NoButton);
                return;
            }
        }
    });
    if (root == 1) {
        // The "+" at the right of the bar.
        push(settle, [this] {
            ViewController *screen = ScreenTestHelpers::topScreen(m_window);
            NavigationController *nav = screen ? screen->navigationController() : nullptr;
            if (!nav || !monkeyShown(nav->navigationBar()))
                return;
            const QList<QWidget *> right = nav->navigationBar()->rightItemWidgets();
            for (auto it = right.crbegin(); it != right.crend(); ++it) {
                if (monkeyShown(*it)) {
                    const QPointF at = monkeyCentreIn(*it, m_window);
                    mouse(m_window, QEvent::MouseButtonPress, at, Qt::LeftButton);
                    mouse(m_window, QEvent::MouseButtonRelease, at, Qt::NoButton);
                    return;
                }
            }
        });
    }
    planEntryPick(root, pick, 0);
}

void MonkeyDriver::planEntryPick(int root, double pick, int tries)
{
    auto watch = std::make_shared<Watch>();
    push(30, [this, root, pick, tries, watch] {
        if (!m_window || targetTop() != m_window)
            return;
        QWidget *within = nullptr;
        QList<QWidget *> excluded;
        if (root == 1) {
            within = menuShown();
        } else {
            within = ScreenTestHelpers::topScreen(m_window);
            if (NavigationController *nav = within ? static_cast<ViewController *>(within)->navigationController() : nullptr)
                excluded << nav->navigationBar();
            if (auto *tabs = qobject_cast<TabBarController *>(m_window->rootViewController()))
                excluded << tabs->tabBar();
        }
        const QList<QWidget *> all = within ? MonkeyAim::touchables(m_window, within, excluded) : QList<QWidget *>();
        if (all.isEmpty()) {
            // Still loading, or the menu still fading in: again before
            // anything else.
            if (tries < 8) {
                std::deque<Step> rest;
                rest.swap(m_steps);
                push(200, [] {});
                planEntryPick(root, pick, tries + 1);
                for (Step &step : rest)
                    m_steps.push_back(std::move(step));
            }
            return;
        }
        QWidget *widget = choose(all, pick, 0.0);
        tapAimed(m_window, widget, MonkeyAim::pointIn(widget, m_window, 0.5, 0.5), watch);
    });
    planRelease();
    planWatch(watch);
}

QWidget *MonkeyDriver::targetTop() const
{
    if (QWidget *popup = QApplication::activePopupWidget(); popup && popup->windowHandle())
        return popup;
    if (QWidget *modal = QApplication::activeModalWidget(); modal && modal->windowHandle())
        return modal;
    return m_window;
}

QPointF MonkeyDriver::toLocal(QWidget *top, QPointF fraction) const
{
    return QPointF(fraction.x() * top->width(), fraction.y() * top->height());
}

void MonkeyDriver::pressOn(const std::function<QPointF(QWidget *)> &where)
{
    QWidget *top = targetTop();
    m_pressTop = nullptr;
    if (!top)
        return;
    const QPointF local = where(top);
    if (isLogout(top, local))
        return;
    m_pressTop = top;
    m_pressLocal = local;
    // A finger on the glass touches the active window: on the offscreen
    // platform a dialog or pop-up that closed left none active, and a field
    // tapped then took its focus without a focus-in (a search bar that opens
    // its search screen as it begins editing opened nothing).
    if (!top->isActiveWindow() && !QApplication::activePopupWidget()) {
        if (m_verbose)
            std::fprintf(stderr, "monkey: the window touched was not active\n");
        top->activateWindow();
    }
    mouse(top, QEvent::MouseButtonPress, local, Qt::LeftButton);
}

void MonkeyDriver::planRelease()
{
    push(5, [this] {
        if (m_pressTop)
            mouse(m_pressTop, QEvent::MouseButtonRelease, m_pressLocal, Qt::NoButton);
        m_pressTop = nullptr;
    });
}

void MonkeyDriver::planPress(QPointF fraction, int holdMs)
{
    push(holdMs, [this, fraction] { pressOn([this, fraction](QWidget *top) { return toLocal(top, fraction); }); });
    planRelease();
}

void MonkeyDriver::planTapAt(std::function<QPointF(QWidget *)> where)
{
    push(30, [this, where] { pressOn(where); });
    planRelease();
}

// A thumb swipes a row to see what it hides (a discussion's "标签", a
// task's "移到", a member's "移动"): of the rows in sight, the first whose
// actions hold one not revealed on this place yet, leaving out the
// deleting ones (every list deletes; a run that swiped for them deleted
// the world it went on in). None such: the stroke lands where it was drawn.
bool MonkeyDriver::aimSwipe(QPointF *from, QPointF *to)
{
    QWidget *top = targetTop();
    if (!top || top != m_window || alertOnTop() || sheetOnTop() || menuShown())
        return false;
    const QString place = placeKey();
    for (QWidget *widget : touchablesOn(top)) {
        auto *cell = qobject_cast<TableViewCell *>(widget);
        if (!cell)
            continue;
        TableView *table = nullptr;
        for (QWidget *w = cell->parentWidget(); w && !table; w = w->parentWidget())
            table = qobject_cast<TableView *>(w);
        if (!table || !table->delegate())
            continue;
        const IndexPath path = table->indexPathForCell(cell);
        if (!path.isValid())
            continue;
        QStringList fresh;
        for (const TableViewRowAction &action : table->delegate()->trailingSwipeActions(table, path))
            if (!action.destructive && action.title != QStringLiteral("删除")
                && !m_swipedActions.contains(place + QLatin1Char('|') + action.title))
                fresh << action.title;
        if (fresh.isEmpty())
            continue;
        for (const QString &title : std::as_const(fresh))
            m_swipedActions.insert(place + QLatin1Char('|') + title);
        const QRect rect(cell->mapTo(top, QPoint(0, 0)), cell->size());
        const double y = (rect.center().y() + 0.5) / top->height();
        *from = QPointF(qBound(0.0, (rect.left() + rect.width() * 0.85) / top->width(), 0.999), y);
        *to = QPointF(qBound(0.0, (rect.left() + rect.width() * 0.25) / top->width(), 0.999), y);
        MonkeyJournal::shared().note(QStringLiteral("a swipe for %1 on %2").arg(fresh.join(QLatin1Char('/')), place));
        if (m_verbose)
            std::fprintf(stderr, "monkey: a swipe for %s on %s\n", qPrintable(fresh.join(QLatin1Char('/'))),
                         qPrintable(place));
        return true;
    }
    return false;
}

void MonkeyDriver::planStroke(QPointF from, QPointF to, int durationMs)
{
    const int moves = qMax(3, durationMs / 25);
    push(durationMs / moves, [this, from] { pressOn([this, from](QWidget *top) { return toLocal(top, from); }); });
    for (int i = 1; i <= moves; ++i) {
        const QPointF at = from + (to - from) * (double(i) / moves);
        push(durationMs / moves, [this, at] {
            if (!m_pressTop)
                return;
            m_pressLocal = toLocal(m_pressTop, at);
            mouse(m_pressTop, QEvent::MouseMove, m_pressLocal, Qt::LeftButton);
        });
    }
    planRelease();
}

void MonkeyDriver::mouse(QWidget *top, QEvent::Type type, QPointF local, Qt::MouseButtons buttons)
{
    QWindow *handle = top ? top->windowHandle() : nullptr;
    if (!handle)
        return;
    const QPointF global = handle->mapToGlobal(local);
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    qt_handleMouseEvent(handle, local, global, buttons, button, type, Qt::NoModifier, int(m_clock.elapsed()));
}

void MonkeyDriver::key(int code, const QString &text)
{
    QWidget *top = targetTop();
    QWindow *handle = top ? top->windowHandle() : nullptr;
    if (!handle)
        return;
    QPointer<QWindow> guard(handle);
    qt_handleKeyEvent(handle, QEvent::KeyPress, code, Qt::NoModifier, text);
    if (guard)
        qt_handleKeyEvent(handle, QEvent::KeyRelease, code, Qt::NoModifier, text);
}

bool MonkeyDriver::isLogout(QWidget *top, QPointF local) const
{
    for (QWidget *w = top->childAt(local.toPoint()); w; w = w->parentWidget()) {
        QString text;
        if (auto *own = qobject_cast<Button *>(w))
            text = own->currentTitle();
        else if (auto *button = qobject_cast<QAbstractButton *>(w))
            text = button->text();
        else if (auto *label = qobject_cast<QLabel *>(w))
            text = label->text();
        else if (auto *cell = qobject_cast<TableViewCell *>(w))
            text = ScreenTestHelpers::cellText(cell);
        if (monkeySkips(text)) {
            MonkeyJournal::shared().note(QStringLiteral("skipped a press on ") + text);
            ++m_skipped;
            return true;
        }
    }
    return false;
}

QString MonkeyDriver::stateSignature() const
{
    auto id = [](const QObject *object) { return QString::number(quintptr(object), 16); };
    if (!m_window)
        return QString();
    ViewController *top = ScreenTestHelpers::topScreen(m_window);
    NavigationController *nav = top ? top->navigationController() : nullptr;
    return QStringList{id(m_window->rootViewController()), id(m_window->topViewController()), id(top),
                       QString::number(nav ? nav->viewControllers().size() : 0),
                       id(alertOnTop()), id(sheetOnTop()),
                       id(QApplication::activePopupWidget()), id(QApplication::activeModalWidget())}
        .join(QLatin1Char(' '));
}

QString MonkeyDriver::topScreenName() const
{
    if (QWidget *popup = QApplication::activePopupWidget())
        return QString::fromLatin1(popup->metaObject()->className());
    if (QWidget *modal = QApplication::activeModalWidget())
        return QString::fromLatin1(modal->metaObject()->className());
    if (AlertView *alert = alertOnTop())
        return QStringLiteral("AlertView \"") + alert->buttonTitles().join(QLatin1Char('/')) + QLatin1Char('"');
    if (sheetOnTop())
        return QStringLiteral("ActionSheet");
    ViewController *top = ScreenTestHelpers::topScreen(m_window);
    if (!top)
        return QStringLiteral("(no screen)");
    QString name = QString::fromLatin1(top->metaObject()->className()) + QStringLiteral(" \"")
                   + top->navigationItem()->title() + QLatin1Char('"');
    // Its stack, and whether the stack shows its bar.
    if (NavigationController *nav = top->navigationController()) {
        QStringList stack;
        for (ViewController *screen : nav->viewControllers())
            stack << QString::fromLatin1(screen->metaObject()->className());
        name += QStringLiteral(" (stack %1, bar %2)")
                    .arg(stack.join(QStringLiteral(" > ")),
                         nav->isNavigationBarHidden() ? QStringLiteral("hidden") : QStringLiteral("shown"));
    }
    return name;
}

void MonkeyDriver::noteHiddenBars()
{
    auto *tabs = m_window ? qobject_cast<TabBarController *>(m_window->rootViewController()) : nullptr;
    if (!tabs)
        return;
    for (ViewController *tab : tabs->viewControllers()) {
        auto *nav = qobject_cast<NavigationController *>(tab);
        if (!nav || !nav->isNavigationBarHidden() || nav->viewControllers().isEmpty())
            continue;
        const QString root = QString::fromLatin1(nav->viewControllers().first()->metaObject()->className());
        if (m_hiddenBars.contains(root))
            continue;
        m_hiddenBars.insert(root);
        std::fprintf(stderr, "monkey: the bar of the %s stack stayed hidden\n", qPrintable(root));
        MonkeyJournal::shared().note(QStringLiteral("the bar of the %1 stack stayed hidden").arg(root));
    }
}

bool MonkeyDriver::atMainTabs() const
{
    if (!m_window || QApplication::activePopupWidget() || QApplication::activeModalWidget()
        || alertOnTop() || sheetOnTop())
        return false;
    auto *tabs = qobject_cast<TabBarController *>(m_window->rootViewController());
    if (!tabs || m_window->topViewController() != tabs)
        return false;
    auto *nav = qobject_cast<NavigationController *>(tabs->selectedViewController());
    return !nav || (nav->viewControllers().size() <= 1 && !nav->presentedViewController());
}

void MonkeyDriver::planLeave(int attempt, const QString &before, int unchanged)
{
    if (attempt == 0) {
        m_cancelledOn.clear();
        m_lastPlace.clear();
    }
    planLeaveStep(kMonkeyLeaveStepMs, attempt, before, unchanged, 0);
}

bool MonkeyDriver::settling() const
{
    if (!m_window)
        return false;
    if (m_window->isChangingScreens())
        return true;
    // A layer still rising or a sheet coming in is not yet where its
    // buttons will be (a spinner's endless turn is no such move).
    for (QAbstractAnimation *animation : m_window->findChildren<QAbstractAnimation *>())
        if (animation->state() == QAbstractAnimation::Running && animation->loopCount() > 0)
            return true;
    return false;
}

bool MonkeyDriver::layerMoving() const
{
    if (!m_window)
        return false;
    // Only a layer of the window on its way (a presented screen, a sheet):
    // a picture fading in or a list's spinner moves nothing a finger aims at.
    for (auto *animation : m_window->findChildren<QPropertyAnimation *>()) {
        if (animation->state() != QAbstractAnimation::Running)
            continue;
        auto *target = qobject_cast<QWidget *>(animation->targetObject());
        const QByteArray property = animation->propertyName();
        if (target && target->parentWidget() == m_window && (property == "pos" || property == "geometry"))
            return true;
    }
    return false;
}

void MonkeyDriver::planLeaveStep(int delayMs, int attempt, const QString &before, int unchanged, int heldChecks)
{
    push(delayMs, [this, attempt, before, unchanged, heldChecks] {
        if (atRoot())
            return;
        // A back pressed now would be dropped (or miss its button): it waits
        // for the window to take presses again and counts as no try.
        if (settling()) {
            if (heldChecks >= kMonkeyHeldChecks)
                MonkeyJournal::shared().fail(
                    QStringLiteral("the window keeps changing screens at %1").arg(topScreenName()));
            ++m_leaveHeld;
            planLeaveStep(kMonkeyHeldCheckMs, attempt, before, unchanged, heldChecks + 1);
            return;
        }
        const QString now = stateSignature();
        int same = now == before ? unchanged + 1 : 0;
        // A busy overlay holds the screen for a while; that is not a dead back.
        if (busyShown())
            same = 0;
        if (same >= kMonkeyStuckTries) {
            // What the stuck screen shows, for the report.
            const QString shot = QDir::temp().filePath(QStringLiteral("zo8-monkey-stuck-%1.png").arg(qulonglong(m_seed)));
            if (m_window->grab().save(shot))
                MonkeyJournal::shared().note(QStringLiteral("the stuck screen: ") + shot);
            // What lies on the window, bottom to top: a layer outside the
            // screens' chain covers what back would reach.
            QStringList layers;
            for (QObject *child : m_window->children())
                if (auto *widget = qobject_cast<QWidget *>(child); widget && widget->isVisible()) {
                    // A bare layer is known by its name, its place and what made it.
                    QString layer = QString::fromLatin1(widget->metaObject()->className());
                    if (!widget->objectName().isEmpty())
                        layer += QLatin1Char(' ') + widget->objectName();
                    if (widget != m_window->rootViewController()) {
                        layer += QStringLiteral(" at %1,%2 %3x%4").arg(widget->x()).arg(widget->y())
                                     .arg(widget->width()).arg(widget->height());
                        // What it holds tells whose it is.
                        QStringList inside;
                        for (QWidget *child : widget->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
                            if (inside.size() < 6)
                                inside << QString::fromLatin1(child->metaObject()->className())
                                              + (child->isVisible() ? QString() : QStringLiteral(" (hidden)"));
                        if (!inside.isEmpty())
                            layer += QStringLiteral(" holding ") + inside.join(QStringLiteral(", "));
                    }
                    layers << layer;
                }
            MonkeyJournal::shared().note(QStringLiteral("the window's layers: ") + layers.join(QStringLiteral(", ")));
            {
                ViewController *root = m_window->rootViewController();
                ViewController *top = ScreenTestHelpers::topScreen(m_window);
                ViewController *presenter = top ? top->presentingViewController() : nullptr;
                const auto name = [](QWidget *w) {
                    return w ? QString::fromLatin1(w->metaObject()->className()) + QLatin1Char(' ')
                                   + w->objectName() + (w->isVisible() ? QStringLiteral(" shown") : QStringLiteral(" hidden"))
                             : QStringLiteral("none");
                };
                MonkeyJournal::shared().note(QStringLiteral("active modal %1, active pop-up %2")
                                                 .arg(name(QApplication::activeModalWidget()),
                                                      name(QApplication::activePopupWidget())));
                MonkeyJournal::shared().note(
                    QStringLiteral("root %1 (%2), top layer %3, its presenter %4")
                        .arg(root ? QString::fromLatin1(root->metaObject()->className()) : QStringLiteral("none"),
                             root && root->isVisible() ? QStringLiteral("shown") : QStringLiteral("hidden"),
                             m_window->topViewController()
                                 ? QString::fromLatin1(m_window->topViewController()->metaObject()->className())
                                 : QStringLiteral("none"),
                             presenter ? QString::fromLatin1(presenter->metaObject()->className()) : QStringLiteral("none")));
            }
            MonkeyJournal::shared().fail(QStringLiteral("the screen %1 cannot be left with back").arg(topScreenName()));
        }
        if (attempt >= kMonkeyLeaveTries)
            MonkeyJournal::shared().fail(
                QStringLiteral("back does not reach the main tabs; it stays at %1").arg(topScreenName()));
        leaveOnce(same);
        planLeaveStep(kMonkeyLeaveStepMs, attempt + 1, now, same, 0);
    });
}

void MonkeyDriver::leaveOnce(int unchanged)
{
    auto tap = [this](QWidget *widget) {
        const QPointF at = monkeyCentreIn(widget, m_window);
        mouse(m_window, QEvent::MouseButtonPress, at, Qt::LeftButton);
        mouse(m_window, QEvent::MouseButtonRelease, at, Qt::NoButton);
    };
    if (QApplication::activePopupWidget() || QApplication::activeModalWidget()) {
        key(Qt::Key_Escape, QString());
        return;
    }
    if (AlertView *alert = alertOnTop()) {
        const int cancel = alert->cancelButtonIndex();
        int index = cancel >= 0 ? cancel : 0;
        // A screen that asks again after its cancel kept it there ("leave
        // this edit?"): its other answer leaves.
        const QString screen = QString::number(quintptr(ScreenTestHelpers::topScreen(m_window)), 16);
        if (cancel >= 0 && m_cancelledOn == screen) {
            for (int i = 0; i < alert->buttonTitles().size(); ++i) {
                if (i != cancel && !monkeySkips(alert->buttonTitleAtIndex(i))) {
                    index = i;
                    break;
                }
            }
        }
        m_cancelledOn = index == cancel ? screen : QString();
        if (QAbstractButton *button = ScreenTestHelpers::findButton(alert, alert->buttonTitleAtIndex(index)))
            tap(button);
        return;
    }
    if (ActionSheet *sheet = sheetOnTop()) {
        if (QAbstractButton *button = ScreenTestHelpers::findButton(sheet, QStringLiteral("取消")))
            tap(button);
        else
            tap(sheet);
        return;
    }
    // An overlay laid on the window above the screens (a dialog of the
    // client's own drawing): its cancel, as a person would.
    const QObjectList layers = m_window->children();
    for (auto it = layers.crbegin(); it != layers.crend(); ++it) {
        auto *layer = qobject_cast<QWidget *>(*it);
        if (!layer || !layer->isVisible() || layer->isWindow())
            continue;
        if (layer == m_window->topViewController())
            break;
        for (const QString &title : {QStringLiteral("取消"), QStringLiteral("关闭")}) {
            QAbstractButton *button = ScreenTestHelpers::findButton(layer, title);
            if (button && monkeyShown(button) && button->isEnabled()) {
                tap(button);
                return;
            }
        }
        break;
    }
    ViewController *screen = ScreenTestHelpers::topScreen(m_window);
    NavigationController *nav = screen ? screen->navigationController() : nullptr;
    // Back that changed nothing twice: the swipe from the left edge, as a
    // thumb goes back on the phone.
    if (unchanged >= 2 && unchanged % 2 == 0 && nav && nav->viewControllers().size() > 1) {
        const qreal y = m_window->height() * 0.6;
        mouse(m_window, QEvent::MouseButtonPress, QPointF(3, y), Qt::LeftButton);
        for (int x = 20; x <= 160; x += 35)
            mouse(m_window, QEvent::MouseMove, QPointF(x, y), Qt::LeftButton);
        mouse(m_window, QEvent::MouseButtonRelease, QPointF(160, y), Qt::NoButton);
        MonkeyJournal::shared().note(QStringLiteral("back did nothing on %1: the edge swipe").arg(topScreenName()));
        return;
    }
    if (nav && monkeyShown(nav->navigationBar())) {
        if (nav->navigationBar()->isBackButtonShown()) {
            tap(nav->navigationBar()->backButton());
            return;
        }
        for (QWidget *item : nav->navigationBar()->leftItemWidgets()) {
            if (monkeyShown(item)) {
                tap(item);
                return;
            }
        }
    }
    // A screen that hides its back (a guide left through its own button):
    // the button it offers, as a person who read it would take.
    if (screen && nav && screen->navigationItem()->hidesBackButton()) {
        for (QAbstractButton *button : screen->findChildren<QAbstractButton *>()) {
            if (monkeyShown(button) && button->isEnabled() && !button->text().isEmpty()
                && !monkeySkips(button->text())) {
                MonkeyJournal::shared().note(
                    QStringLiteral("%1 has no back: its button \"%2\"").arg(topScreenName(), button->text()));
                tap(button);
                return;
            }
        }
    }
    // A screen drawing its own bar (no navigation bar shown): its own back
    // or close button along the top, as a person would find it; with no bar
    // at all, "完成" last: the player's (Escape left it only while it held
    // the key focus, and a run that lost it there could not leave).
    if (ViewController *layer = m_window->topViewController()) {
        const bool bare = !nav || !monkeyShown(nav->navigationBar());
        for (const QString &title :
             {QStringLiteral("返回"), QStringLiteral("取消"), QStringLiteral("关闭"), QStringLiteral("完成")}) {
            if (title == QStringLiteral("完成") && !bare)
                continue;
            QAbstractButton *button = ScreenTestHelpers::findButton(layer, title);
            if (button && monkeyShown(button) && button->isEnabled()
                && button->mapTo(m_window, QPoint()).y() < 80) {
                tap(button);
                return;
            }
        }
        // Its back hidden with the rest of its chrome (a picture shown
        // whole): a tap on the picture brings them back, as a hand knows.
        if (screen && unchanged % 2 == 1 && (!nav || !monkeyShown(nav->navigationBar()))) {
            for (QAbstractButton *button : screen->findChildren<QAbstractButton *>()) {
                auto *own = qobject_cast<Button *>(button);
                const QString title = own ? own->currentTitle() : button->text();
                if ((title == QStringLiteral("返回") || title == QStringLiteral("关闭")) && !button->isVisible()
                    && button->isEnabled()) {
                    MonkeyJournal::shared().note(QStringLiteral("%1 hides its back: a tap in its middle").arg(topScreenName()));
                    tap(screen);
                    return;
                }
            }
        }
    }
    key(Qt::Key_Escape, QString());
}

bool MonkeyDriver::onLoginScreen() const
{
    return m_window && qobject_cast<LoginViewController *>(ScreenTestHelpers::topScreen(m_window));
}

void MonkeyDriver::planLogin()
{
    ++m_logins;
    m_lastPlace.clear();
    // The login stretch may have chosen another server: the member logs in
    // on the run's gateway.
    if (m_beforeLogin)
        m_beforeLogin();
    MonkeyJournal::shared().note(QStringLiteral("the login screen: logging in again"));
    // The login screen has just come: the window takes no keys while its
    // screen change lasts, and a hand waits for it too.
    push(UIStyle::screenChangeDuration() + 100, [] {});
    push(0, [this] { planLoginTyping(m_clock.elapsed() + 10000); });
}

void MonkeyDriver::planLoginTyping(qint64 deadline)
{
    // The hold in force is the one of the change that brought the login
    // screen, made under the stretch before: the next stretch's may be none.
    if (m_window && m_window->isChangingScreens() && m_clock.elapsed() < deadline) {
        push(50, [this, deadline] { planLoginTyping(deadline); });
        return;
    }
    push(200, [this] {
        QWidget *login = ScreenTestHelpers::topScreen(m_window);
        // A remembered account is already in its field.
        for (const QString &name : {QStringLiteral("etName"), QStringLiteral("etPassword")})
            if (auto *edit = qobject_cast<QLineEdit *>(ScreenTestHelpers::findTextInput(login, name)))
                edit->clear();
        ScreenTestHelpers::typeText(ScreenTestHelpers::findTextInput(login, QStringLiteral("etName")), m_login.account);
        ScreenTestHelpers::typeText(ScreenTestHelpers::findTextInput(login, QStringLiteral("etPassword")),
                                    m_login.password);
        ScreenTestHelpers::pressButton(login, QStringLiteral("btLogin"));
    });
    // A loaded machine makes the first login slow.
    planLoginWait(m_clock.elapsed() + 90000);
}

// What the login screen shows: whether the typing took and what answered.
QString MonkeyDriver::loginScreenState() const
{
    QWidget *login = ScreenTestHelpers::topScreen(m_window);
    auto *name = qobject_cast<QLineEdit *>(ScreenTestHelpers::findTextInput(login, QStringLiteral("etName")));
    auto *password = qobject_cast<QLineEdit *>(ScreenTestHelpers::findTextInput(login, QStringLiteral("etPassword")));
    QString state = QStringLiteral("account field \"%1\", password %2 characters")
                        .arg(name ? name->text() : QStringLiteral("(none)"))
                        .arg(password ? password->text().size() : -1);
    const QString toast = ScreenTestHelpers::visibleToastText(m_window);
    if (!toast.isEmpty())
        state += QStringLiteral(", toast \"") + toast + QLatin1Char('"');
    if (m_requestCount)
        state += QStringLiteral(", %1 requests to the gateway").arg(m_requestCount());
    return state;
}

void MonkeyDriver::planLoginWait(qint64 deadline)
{
    push(200, [this, deadline] {
        if (m_window && qobject_cast<TabBarController *>(m_window->rootViewController())) {
            emit loggedIn();
            return;
        }
        if (m_clock.elapsed() > deadline)
            MonkeyJournal::shared().fail(QStringLiteral("the member could not log in again (") + loginScreenState()
                                         + QLatin1Char(')'));
        planLoginWait(deadline);
    });
}
