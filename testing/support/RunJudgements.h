#pragma once

// What the random-input run judges in what it sees, as plain functions over
// what it read: a screen's texts against the same screen opened afresh, the
// items the gateway made, and a text's size and width.

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace RunJudgements {

// ---- a screen against the same screen opened afresh ----

// The texts as a person compares them: trimmed, empty ones and those that
// tell a time or an age ("刚刚", "5分钟前", "10:42", "昨天 09:30",
// "2026-12-17") and bare counts (a badge) left out, sorted.
QStringList comparableTexts(const QStringList &texts);

struct TextDifference {
    QStringList onlyShown;  // on the screen shown, not on the fresh one
    QStringList onlyFresh;  // on the fresh one, not on the screen shown
    bool isEmpty() const { return onlyShown.isEmpty() && onlyFresh.isEmpty(); }
};
// Both as comparableTexts() gives them; a text shown twice counts twice.
TextDifference difference(const QStringList &shown, const QStringList &fresh);
// A stale screen shows a text where the fresh one shows another: texts
// only on one side are a part still loading or one not loaded yet.
bool isStale(const TextDifference &difference);
// The fresh screen shows the same object: at least half of the texts of
// each are the other's too (a screen that took none of the shown one's
// object shows another page altogether).
bool sameObject(const QStringList &shown, const QStringList &fresh);

// ---- items made twice ----

// One accepted request that made an item: who sent it, its code, what it
// held (its pairs but the signature) and the ids of what its answer named
// that the request did not.
struct Made {
    QString member;
    int itype = -1;
    QString content;
    qint64 atMs = 0;
    QStringList ids;
};
struct MadeTwice {
    Made first;
    Made second;
};
// The ids of the items an answer names ("ret" 0, "object" an id or an
// object with id fields: "id", or a name ending in "Id"/"ID"), when none of
// them is one the request's pairs hold: what the request made. Empty for a
// refusal, a list, an answer about an item the request named (a detail, an
// edit: its other ids are what it refers to), and a request of nothing but
// the envelope's pairs (a page asked for).
QStringList madeIds(const QJsonObject &answer, const QMap<QString, QString> &pairs);
// The content compared: every pair but the signature, in key order.
QString contentOf(const QMap<QString, QString> &pairs);
// Pairs of one member's requests of one code and one content, at most
// windowMs apart, each of which made an item other than the other's.
QList<MadeTwice> madeTwice(const QList<Made> &made, qint64 windowMs);

// ---- a text at the chosen size ----

// A line of text wider than its box (by more than the few pixels of space
// a last glyph's advance holds) that does not end in an ellipsis: cut off.
bool cutWithoutEllipsis(const QString &shown, double textWidth, double boxWidth);
// A line elided down to nothing, to its ellipsis, or to one character and
// its ellipsis, from a longer whole: nothing of what it says is left to
// read.
// A text that is an ellipsis itself (a "…" standing for work going on) is
// whole.
bool cutToItsEllipsis(const QString &shown, const QString &whole);

}  // namespace RunJudgements
