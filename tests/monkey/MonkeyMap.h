#pragma once

// What the run learned of the client, by place (a screen's class, or a
// sheet, alert or overlay over it): the widgets a finger can touch there by
// a stable identity, which were tapped and where each led, and the shortest
// route of taps from a root (a main tab, or the login screen) to the place.
// A stretch starts from a place with widgets not yet tapped, reached along
// its route, so that a run goes deep instead of round the first screens.
// Kept in ordered maps: the seed's picks replay.

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <set>
#include <utility>

class MonkeyMap {
public:
    // The root of the login screen; main tabs are 0 and up.
    static constexpr int kLoginRoot = -1;
    // What a widget led to when nothing followed.
    static const QString kNothing;

    struct Step {
        QString place;
        QString widget;
        QString label;  // what it shows, to find a row that moved
    };
    struct Route {
        int root = 0;
        QList<Step> steps;
    };

    // The widgets on `place` now, by identity ("class text#n", or a cell's
    // "class sS|rR": the rows before '|' are alike, and so are the buttons
    // before '#'), with what each shows.
    void see(const QString &place, const QStringList &widgets, const QStringList &labels);
    // How many of `widgets` were never seen on `place`.
    int unseenCount(const QString &place, const QStringList &widgets) const;
    // `place` is shown right after choosing root `root`.
    void atRoot(const QString &place, int root);
    // `key`: what tells the same text on another place.
    void tried(const QString &place, const QString &widget, const QString &label, const QString &key);
    // The tap never reached it (the window dropped the press): still open.
    void untried(const QString &place, const QString &widget);
    // Tried before, opened again by the caller, and tried here after all.
    void triedAgain(const QString &place, const QString &widget);
    // A tap on `widget` of `from` showed `to` (kNothing: nothing followed).
    void led(const QString &from, const QString &widget, const QString &to);

    // Not tried yet, and not a row of a list whose rows all led the same
    // way a few times.
    bool isOpen(const QString &place, const QString &widget) const;
    bool ledNowhere(const QString &place, const QString &widget) const;
    // Where a tap on it went is known.
    bool knows(const QString &place, const QString &widget) const;
    // Where a tap on it went first (empty: not known).
    QString outcome(const QString &place, const QString &widget) const;
    // Nothing showing `label` was tried on any place: the same text
    // elsewhere mostly leads to the same screen.
    bool isNovel(const QString &key) const { return !m_triedKeys.count(key); }
    // Nothing of its group (its list's rows) tried yet.
    bool isFresh(const QString &place, const QString &widget) const;
    int openCount(const QString &place) const;
    // Its widgets were seen (not only reached).
    bool wasSeen(const QString &place) const
    {
        const auto it = m_places.find(place);
        return it != m_places.end() && !it->second.widgets.empty();
    }

    bool isRoot(const QString &place) const
    {
        const auto it = m_places.find(place);
        return it != m_places.end() && it->second.isRoot;
    }
    const Route *route(const QString &place) const;
    void dropRoute(const QString &place);
    // A route broke at `step` (its widget not there, or its tap leading
    // nowhere): the second time, every route through it is dropped too, to
    // be learned anew along the ways the run still finds.
    void brokeAt(const Step &step);

    // A place with open widgets reachable from a root of the login state,
    // the seed's pick weighted by `weight` (the feature's screens not yet
    // opened), by how many are open and by a short route; empty: none.
    QString frontier(double pick, bool loggedIn, const std::function<double(const QString &)> &weight);

    // Which of the rows in sight (each its kind, the cell class, and its
    // identity) a held finger goes to, noted as held; -1: none. A kind
    // never held goes first; then another row of a kind held fewer than
    // `perKind` times.
    int rowToHold(const QList<std::pair<QString, QString>> &rows, int perKind);

    int places() const { return int(m_places.size()); }
    int triedCount() const { return m_triedCount; }

private:
    struct Place {
        std::set<QString> widgets;
        std::set<QString> tried;
        std::map<QString, QString> outcome;
        std::map<QString, QString> labels;
        std::map<QString, QString> keys;
        bool routed = false;
        bool isRoot = false;
        bool looked = false;  // its widgets were read at least once
        Route route;
        int chosen = 0;  // times it was a stretch's frontier, since it last gave way
        int openWhenChosen = 0;
    };

    // Open widgets of `place` whose text was never tried anywhere.
    int novelCount(const QString &place) const;

    std::map<QString, Place> m_places;
    std::map<QString, int> m_brokenSteps;
    std::set<QString> m_triedKeys;
    std::map<QString, std::set<QString>> m_heldRows;  // by kind
    int m_triedCount = 0;
};
