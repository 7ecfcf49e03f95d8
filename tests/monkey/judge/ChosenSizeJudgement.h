#pragma once

// The chosen-size judgement's memory: the labels and buttons laid out with
// a screen (not rows, not those tagged to keep their font), by screen class,
// view class and text, as drawn on screens made at the standard size; a
// screen made at the largest size that draws some of them larger and some
// as remembered is a finding. A screen counts as made at the size chosen
// when it first showed: the member may choose any size on the font screen
// at any moment of a run, not only the run's own change.

#include <QHash>
#include <QList>
#include <QString>
#include <QtGlobal>

class QWidget;
class ViewController;

class ChosenSizeJudgement {
public:
    static constexpr quint64 kStandardSize = 16;
    static constexpr quint64 kLargestSize = 22;

    // The screen on top, with the size chosen now; only its first time counts.
    void noteShown(const ViewController *screen, quint64 chosenSize);
    // The shown screen's views (its own and its bar's) read at the chosen
    // size: the finding's line, or empty.
    QString judge(ViewController *shown, const QList<QWidget *> &widgets, quint64 chosenSize);

private:
    QHash<const ViewController *, quint64> m_madeAt;
    // Pixel sizes at the standard size: screen class, widget class, text.
    QHash<QString, int> m_standardSizes;
};
