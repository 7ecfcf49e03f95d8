#pragma once

// What the run judges in what it sees, at seeded moments (MonkeyJudge::due),
// each finding going to the journal (MonkeyJournal::finding), which fails
// the run unless tests/monkey/known-findings.txt names it:
// - a stale screen: the texts of the screen on top against the same screen
//   opened afresh on the same object (its identifier, its properties) in a
//   window of its own that is never put on the screen, once both have
//   settled; a text where the fresh one shows another, still so 2.5 s
//   later (past a coalesced refresh), is a finding;
// - an item made twice: the gateway's /local/made_twice (GatewayMadeTwice);
// - the chosen size: from the middle of the run the member's text size is
//   the largest ("特大", 22); a screen made since then that took it for some
//   of its texts but drew another at the size it had at the standard size
//   (the same screen class and text, seen in the run's first half), and a
//   text cut off without an ellipsis at any size.

#include <QElapsedTimer>
#include <QHash>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QRandomGenerator>
#include <QSet>
#include <QStringList>

#include "ChosenSizeJudgement.h"
#include "ScreenJudge.h"

#include <functional>

class QNetworkAccessManager;
class ViewController;
class Window;

class MonkeyJudge : public QObject {
    Q_OBJECT
public:
    enum Kind { None, Stale, Sizes, MadeTwice };
    static constexpr quint64 kLargestSize = ChosenSizeJudgement::kLargestSize;

    MonkeyJudge(Window *window, const QString &gatewayBase, std::uint64_t seed, int largeFrom,
                QObject *parent = nullptr);

    // The identifier each screen was made by.
    void noteCreated(const QString &identifier, ViewController *screen);
    // Chooses the largest text size for the member (as the font screen
    // stores it), from the event `largeFrom` on.
    void setChooseSize(std::function<void(quint64)> choose) { m_chooseSize = std::move(choose); }
    // The judgement due before the event `played`, if any; `top` is the
    // screen on top then.
    Kind due(int played, ViewController *top);

    // A stale screen: false when the screen on top cannot be judged now
    // (a layer over it, a field being edited, a list scrolled, too new).
    bool beginStale(ViewController *shown);
    // The next check; the wait before the one after it, -1 once done.
    int stepStale();
    void judgeSizes(ViewController *shown);
    void askMadeTwice();
    // The run's end: made twice asked once more and waited for.
    void finish();
    QString summary() const;

private:
    bool judgeable(ViewController *shown) const;

    QPointer<Window> m_window;
    QString m_gatewayBase;
    int m_largeFrom;
    QRandomGenerator m_random;
    std::function<void(quint64)> m_chooseSize;
    bool m_largest = false;
    int m_played = 0;
    QHash<const ViewController *, QString> m_identifiers;
    // When each screen was first seen by a judgement.
    QHash<const ViewController *, qint64> m_firstSeen;
    QHash<const ViewController *, int> m_touches;
    const ViewController *m_lastTop = nullptr;
    QElapsedTimer m_clock;
    // The stale judgement under way.
    StaleComparison m_stale;
    // Events a drawn comparison still waits for a screen it can judge.
    int m_staleArmed = 0;
    QPointer<ViewController> m_staleShown;
    ChosenSizeJudgement m_sizes;
    QNetworkAccessManager *m_network;
    int m_pendingAsks = 0;
    QSet<QString> m_reported;
    int m_staleJudged = 0;
    int m_staleSkipped = 0;
    int m_sizesJudged = 0;
    int m_madeAsked = 0;
};
