#include "MonkeyDriverSupport.h"
#include "MonkeyJournal.h"

using namespace MonkeyDriverSupport;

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
                                                  "entries", "logins", "judgements"};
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
    if (m_judge && m_logins > 0 && !loggedOut && planJudgement())
        return;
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
        // A row showing its actions already: this tap takes one of them.
        if (!layerMoving() && !rowActionsShown() && aimSwipe(&from, &to)) {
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
