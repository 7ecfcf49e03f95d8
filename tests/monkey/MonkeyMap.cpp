#include "MonkeyMap.h"

#include <QRegularExpression>
#include <QtGlobal>

#include <cmath>

const QString MonkeyMap::kNothing = QStringLiteral("=");

namespace {

// Rows of one list that led the same way this often: the rest will too
// (rows that lead apart, as a list of conversations, stay open).
constexpr int kMonkeyAlikeRows = 2;

// A list's rows (before '|'), or buttons of one kind and text (before
// '#n'): a detail screen's many alike buttons are tried as a few.
QString monkeyGroup(const QString &widget)
{
    const qsizetype bar = widget.indexOf(QLatin1Char('|'));
    if (bar >= 0)
        return widget.left(bar);
    const qsizetype hash = widget.lastIndexOf(QLatin1Char('#'));
    if (hash > 0 && hash + 1 < widget.size()) {
        bool number = false;
        widget.mid(hash + 1).toInt(&number);
        if (number)
            return widget.left(hash);
    }
    return widget;
}

// A row's group without its section: "Cell s4 Button.x" as "Cell Button.x".
QString monkeyKind(const QString &group)
{
    static const QRegularExpression section(QStringLiteral(" s[0-9]+"));
    QString out = group;
    return out.replace(section, QString());
}

}  // namespace

void MonkeyMap::see(const QString &place, const QStringList &widgets, const QStringList &keys)
{
    Place &at = m_places[place];
    at.looked = true;
    for (qsizetype i = 0; i < widgets.size(); ++i) {
        at.widgets.insert(widgets.at(i));
        if (i < keys.size())
            at.keys[widgets.at(i)] = keys.at(i);
    }
}

int MonkeyMap::unseenCount(const QString &place, const QStringList &widgets) const
{
    const auto it = m_places.find(place);
    if (it == m_places.end())
        return int(widgets.size());
    int unseen = 0;
    for (const QString &widget : widgets)
        unseen += it->second.widgets.count(widget) ? 0 : 1;
    return unseen;
}

void MonkeyMap::atRoot(const QString &place, int root)
{
    Place &at = m_places[place];
    at.isRoot = true;
    at.routed = true;
    at.route = Route{root, {}};
}

void MonkeyMap::tried(const QString &place, const QString &widget, const QString &label, const QString &key)
{
    Place &at = m_places[place];
    at.widgets.insert(widget);
    at.labels[widget] = label;
    at.keys[widget] = key;
    m_triedKeys.insert(key);
    if (at.tried.insert(widget).second)
        ++m_triedCount;
}

void MonkeyMap::triedAgain(const QString &place, const QString &widget)
{
    const auto it = m_places.find(place);
    if (it != m_places.end() && it->second.tried.insert(widget).second)
        ++m_triedCount;
}

void MonkeyMap::untried(const QString &place, const QString &widget)
{
    const auto it = m_places.find(place);
    if (it != m_places.end() && it->second.tried.erase(widget))
        --m_triedCount;
}

void MonkeyMap::led(const QString &from, const QString &widget, const QString &to)
{
    Place &at = m_places[from];
    // The first way it went stays (a later tap may meet another state),
    // but a screen that came after a change on the spot tells more.
    if (const auto it = at.outcome.find(widget); it == at.outcome.end())
        at.outcome.emplace(widget, to);
    else if (it->second == from && to != from)
        it->second = to;
    if (to == kNothing || to == from || !at.routed)
        return;
    const Route via{at.route.root, at.route.steps + QList<Step>{Step{from, widget, at.labels[widget]}}};
    Place &next = m_places[to];
    if (next.isRoot)
        return;
    // Routes through the other login state do not replay.
    if (next.routed && (next.route.steps.size() <= via.steps.size() || (next.route.root == kLoginRoot) != (via.root == kLoginRoot)))
        return;
    next.routed = true;
    next.route = via;
}

bool MonkeyMap::isOpen(const QString &place, const QString &widget) const
{
    const auto it = m_places.find(place);
    if (it == m_places.end())
        return true;
    const Place &at = it->second;
    if (at.tried.count(widget))
        return false;
    const QString group = monkeyGroup(widget);
    if (group == widget)
        return true;
    int alike = 0;
    QString way;
    for (const auto &[other, to] : at.outcome) {
        // Changed on the spot: maybe a screen came later.
        if (monkeyGroup(other) != group || other == widget || to == place)
            continue;
        if (alike > 0 && to != way)
            return true;
        way = to;
        ++alike;
    }
    if (alike >= kMonkeyAlikeRows)
        return false;
    // The rows of a list's other sections (the contacts under each letter):
    // when twice as many led the same way, so will these.
    const QString kind = monkeyKind(group);
    if (kind == group)
        return true;
    alike = 0;
    way.clear();
    for (const auto &[other, to] : at.outcome) {
        if (!other.contains(QLatin1Char('|')) || monkeyKind(monkeyGroup(other)) != kind || other == widget || to == place)
            continue;
        if (alike > 0 && to != way)
            return true;
        way = to;
        ++alike;
    }
    return alike < 2 * kMonkeyAlikeRows;
}

bool MonkeyMap::ledNowhere(const QString &place, const QString &widget) const
{
    const auto it = m_places.find(place);
    if (it == m_places.end())
        return false;
    const auto way = it->second.outcome.find(widget);
    return way != it->second.outcome.end() && way->second == kNothing;
}

bool MonkeyMap::knows(const QString &place, const QString &widget) const
{
    const auto it = m_places.find(place);
    return it != m_places.end() && it->second.outcome.count(widget);
}

QString MonkeyMap::outcome(const QString &place, const QString &widget) const
{
    const auto it = m_places.find(place);
    if (it == m_places.end())
        return QString();
    const auto way = it->second.outcome.find(widget);
    return way == it->second.outcome.end() ? QString() : way->second;
}

int MonkeyMap::novelCount(const QString &place) const
{
    const auto it = m_places.find(place);
    if (it == m_places.end())
        return 0;
    int novel = 0;
    for (const auto &[widget, key] : it->second.keys)
        if (isNovel(key) && isOpen(place, widget))
            ++novel;
    return novel;
}

bool MonkeyMap::isFresh(const QString &place, const QString &widget) const
{
    const auto it = m_places.find(place);
    if (it == m_places.end())
        return true;
    const QString group = monkeyGroup(widget);
    for (const QString &other : it->second.tried)
        if (monkeyGroup(other) == group)
            return false;
    return true;
}

int MonkeyMap::openCount(const QString &place) const
{
    const auto it = m_places.find(place);
    if (it == m_places.end())
        return 0;
    int open = 0;
    for (const QString &widget : it->second.widgets)
        if (isOpen(place, widget))
            ++open;
    return open;
}

const MonkeyMap::Route *MonkeyMap::route(const QString &place) const
{
    const auto it = m_places.find(place);
    return it == m_places.end() || !it->second.routed ? nullptr : &it->second.route;
}

void MonkeyMap::dropRoute(const QString &place)
{
    const auto it = m_places.find(place);
    if (it != m_places.end() && !it->second.isRoot)
        it->second.routed = false;
}

void MonkeyMap::brokeAt(const Step &step)
{
    // Once may be a list still loading; twice, the row is gone or renamed
    // (a task the run moved), and each route through it broke in turn.
    if (++m_brokenSteps[step.place + QLatin1Char('\n') + step.widget] < 2)
        return;
    for (auto &[name, at] : m_places) {
        if (at.isRoot || !at.routed)
            continue;
        for (const Step &through : std::as_const(at.route.steps))
            if (through.place == step.place && through.widget == step.widget) {
                at.routed = false;
                break;
            }
    }
}

namespace {
constexpr int kUnseenRootOpen = 10;
}  // namespace

QString MonkeyMap::frontier(double pick, bool loggedIn, const std::function<double(const QString &)> &weight)
{
    // A main tab no finger was ever on is an area not entered yet: it goes
    // before any place of the areas entered (the work bench, first shown
    // after 1,800 events, held a third of the run's features).
    for (auto &[name, at] : m_places) {
        if (at.isRoot && at.routed && (at.route.root == kLoginRoot) != loggedIn && at.widgets.empty() && !at.looked
            && at.chosen == 0) {
            ++at.chosen;
            at.openWhenChosen = kUnseenRootOpen;
            return name;
        }
    }
    std::vector<std::pair<QString, double>> candidates;
    double total = 0;
    for (auto &[name, at] : m_places) {
        if (!at.routed || (at.route.root == kLoginRoot) == loggedIn)
            continue;
        // A main tab never shown yet (the "me" tab went a whole run
        // unvisited): its widgets are unknown, so it counts as a few open.
        // So does a screen left before a finger was on it (a back drawn
        // as it opened lost the attendance administration for a run).
        const int open = at.widgets.empty() && (at.isRoot || !at.looked) ? kUnseenRootOpen : openCount(name);
        if (open == 0)
            continue;
        // A place that gave way since it was chosen (the work bench, one
        // feature an entry) is as good as new.
        if (open < at.openWhenChosen)
            at.chosen = 0;
        // Chosen before and still open: what is left is out of sight or
        // out of reach; less likely each time. Texts never tried anywhere
        // lead somewhere new more often than ones tried elsewhere.
        // Taps that changed the place on the spot (a picker's days, a
        // grid of options): its other widgets will mostly do so too.
        int away = 0;
        int spot = 0;
        for (const auto &[widget, to] : at.outcome)
            ++(to == kNothing || to == name ? spot : away);
        const double leads = (away + 1.0) / (away + spot + 1.0);
        const double w = weight(name) * leads * std::sqrt(double(open + 3 * novelCount(name)))
                         / (1.0 + at.route.steps.size()) / ((1.0 + at.chosen) * (1.0 + at.chosen));
        candidates.emplace_back(name, w);
        total += w;
    }
    if (candidates.empty() || total <= 0)
        return QString();
    double at = pick * total;
    for (const auto &[name, w] : candidates) {
        at -= w;
        if (at < 0 || &name == &candidates.back().first) {
            Place &chosen = m_places[name];
            ++chosen.chosen;
            chosen.openWhenChosen = openCount(name);
            return name;
        }
    }
    return QString();
}

int MonkeyMap::rowToHold(const QList<std::pair<QString, QString>> &rows, int perKind)
{
    // The discussions' group heads come before their rows, and took both
    // holds the list got in a run, so no discussion's 标签 was offered.
    for (const bool unheldKinds : {true, false}) {
        for (int i = 0; i < rows.size(); ++i) {
            std::set<QString> &held = m_heldRows[rows.at(i).first];
            if ((unheldKinds && !held.empty()) || int(held.size()) >= perKind || held.count(rows.at(i).second))
                continue;
            held.insert(rows.at(i).second);
            return i;
        }
    }
    return -1;
}
