#pragma once

// Reading a screen as the random-input run judges it (its texts, the part
// of it a hand chose, input it holds) and comparing it with the same screen
// opened afresh. The run uses it at its seeded moments; tests use it to
// show that the judgement catches a screen left stale.

#include <QList>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

class QWidget;
class ViewController;

namespace ScreenJudge {

// The text a label or button draws, as plain text.
QString drawnText(QWidget *widget);
// A one-line label's or button's text its box cuts (wider without an
// ellipsis, or cut down to its ellipsis), as the finding's line naming the
// screen's class; empty when it shows whole, elided with enough left, or
// out of sight.
QString cutLine(QWidget *widget, const QString &className);
// Inside a table's or a grid's row.
bool inCell(QWidget *widget, QWidget *root);
// The labels and buttons of a screen a hand sees, inside `area` of it.
QList<QWidget *> textWidgets(QWidget *root, const QRect &area);
// The first few texts, quoted, for a finding's line.
QString quoted(const QStringList &texts);
// The texts a person compares (RunJudgements::comparableTexts), its title
// first; the rows of a long list or a grid are left out.
QStringList textsOf(ViewController *screen, const QRect &area);
// What of the screen a hand chose: its segments, the page and the screen
// shown inside it (a detail's tab), and whether its lists are at their top.
QStringList chosenPart(QWidget *screen);
// Whether the screen can be compared now: no list scrolled, no field typed
// into or being edited, and no edits it keeps until it is left (a screen
// tells those by its "unsavedInput" property).
bool comparable(ViewController *screen);
// From now on each screen's own properties are noted as it first shows,
// as its opener left them: the fresh copy of a comparison is given only
// those the opener set (a screen that fills an input it was opened
// without, from its first answer, chose what it shows by its absence).
void watchShownScreens();

}  // namespace ScreenJudge

// One comparison of a screen with the same screen opened afresh on the same
// object (its identifier and properties) in a window that is never put on
// the screen. The fresh one is read until it settles; a text the shown one
// shows where the fresh one shows another, still so a moment later, is a
// stale screen.
class StaleComparison {
public:
    enum Outcome { Pending, Skipped, Same, Stale };

    StaleComparison() = default;
    StaleComparison(const StaleComparison &) = delete;
    StaleComparison &operator=(const StaleComparison &) = delete;
    ~StaleComparison();

    // False when the screen cannot be made again by its identifier.
    bool begin(ViewController *shown, const QString &identifier, QSize size);
    // The next check: the wait before the one after it, -1 once decided.
    int step();
    // Drops the fresh copy; an undecided comparison counts as skipped.
    void end();
    bool running() const { return !m_fresh.isNull(); }
    Outcome outcome() const { return m_outcome; }
    // The finding's line once stale.
    QString finding() const { return m_finding; }

private:
    int decide(Outcome outcome);

    QPointer<ViewController> m_shown;
    QPointer<QWidget> m_freshHost;
    QPointer<ViewController> m_fresh;
    QStringList m_lastFresh;
    int m_stableChecks = 0;
    int m_checks = 0;
    bool m_rechecking = false;
    Outcome m_outcome = Pending;
    QString m_finding;
};

namespace ScreenJudge {
// Runs a whole comparison, the event loop turning meanwhile.
StaleComparison::Outcome compareWithFresh(ViewController *shown, const QString &identifier, QSize size,
                                          QString *finding = nullptr);
}  // namespace ScreenJudge
