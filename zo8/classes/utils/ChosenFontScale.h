#pragma once

// The member's chosen text size as the one scale of the whole client: every
// text with a designed size shows at that size × chosen / 16, and every row
// or panel sized for its texts grows by the same factor. At the standard
// size (16) the factor is exactly 1. The screen layer's shared pieces
// (sheets, alerts, toasts, swipe buttons, section headers, index bars) read
// the same factor through `UIStyle::textScale`.

#include <QFont>
#include <QtGlobal>

class ChosenFontScale {
public:
    static constexpr quint64 kStandard = 16;

    // The login member's chosen size (14, 16, 18, 20 or 22); 16 when none.
    // With nobody logged in, that of the member the remembered login name
    // last logged in as.
    static quint64 size();
    // chosen / 16.
    static double factor();
    // A designed size or length at the chosen size.
    static double points(double standard) { return standard * factor(); }
    // The same rounded to whole points, never below 1.
    static int rounded(double standard) { return qMax(1, qRound(points(standard))); }
    // The system font of a designed size at the chosen size.
    static QFont font(double standard, bool bold = false);
    // A box designed `standard` points high for a text of `textPoints`:
    // higher by what that text's line grows beyond the standard size, so
    // exactly `standard` at the standard size.
    static int grown(int standard, double textPoints);
    // A font designed at the standard size (in pixels or in points) at the
    // chosen size.
    static QFont scaled(const QFont &standard);
    // As grown() for a text in that designed font.
    static int grown(int standard, const QFont &textFont);
    // A box designed `standard` points high for lines of `textPoints`,
    // grown with their line spacing so it holds as many lines as at the
    // standard size; never below `standard`.
    static int holdingSameLines(int standard, double textPoints);
};
