// Stretches: the roots, the routes to a frontier, the way back to the
// run's company and the seeded entries.

#include "MonkeyDriverSupport.h"
#include "MonkeyJournal.h"

using namespace MonkeyDriverSupport;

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
            // Where it broke: the step whose widget is not here, or the one
            // before it, whose tap did not bring its screen.
            if (index < steps.size() && now == steps.at(index).place)
                m_map.brokeAt(steps.at(index));
            else if (index > 0 && index <= steps.size() && now == steps.at(index - 1).place)
                m_map.brokeAt(steps.at(index - 1));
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
        // Else a row's action learned after a swipe: its row is swiped again
        // once in sight (the list is paged towards it meanwhile), a few
        // times at most.
        static const QString swiped = QStringLiteral(" Button.swipeAction");
        if (at < 0 && tries % kMonkeyRouteStrokeEvery == 0 && steps.at(index).widget.contains(swiped + QLatin1Char('|'))
            && !rowActionsShown()) {
            QString row = steps.at(index).widget;
            row.remove(swiped);
            if (const qsizetype hash = row.lastIndexOf(QLatin1Char('#')); hash > row.indexOf(QLatin1Char('|')))
                row.truncate(hash);
            if (const qsizetype cell = ids.indexOf(row); cell >= 0 && top == m_window) {
                if (m_verbose)
                    std::fprintf(stderr, "monkey: route step %d: a swipe on %s first\n", index, qPrintable(row));
                QPointF from;
                QPointF to;
                swipeAcross(top, all.at(cell), &from, &to);
                m_steps.push_front(routeStep(target, index, tries + 1));
                std::deque<Step> rest;
                rest.swap(m_steps);
                planStroke(from, to, 200);
                for (Step &step : rest)
                    m_steps.push_back(std::move(step));
                return;
            }
        }
        // Else one shown by a tap on another widget of the screen when it
        // was learned (a detail's 信息 tab, whose rows the detail does not
        // open on): that widget first, at the step's first look, before
        // any paging, as a hand taps the tab.
        if (at < 0 && tries == 0) {
            for (qsizetype i = 0; i < ids.size(); ++i) {
                const auto shown = m_revealedBy.find(now + QLatin1Char('\n') + ids.at(i));
                if (shown == m_revealedBy.end() || !shown->second.count(steps.at(index).widget))
                    continue;
                if (m_verbose)
                    std::fprintf(stderr, "monkey: route step %d: %s first, for %s\n", index, qPrintable(ids.at(i)),
                                 qPrintable(steps.at(index).widget));
                tapCentre(top, all.at(i));
                m_steps.push_front(routeStep(target, index, tries + 1));
                return;
            }
        }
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
