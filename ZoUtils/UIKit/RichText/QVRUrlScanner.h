#pragma once

// Finds web addresses in a text in one linear pass. It gives exactly the
// matches of MatchParser::regularForURL() (left to right, non-overlapping,
// with the pattern's own choices among alternatives), whose backtracking
// takes time growing with the square of a long run of "a.a.a...".

#include "UIKit/QVRTextView.h"

#include <QList>
#include <QString>

class QVRUrlScanner {
public:
    static QList<QVRTextRange> findAll(const QString &text);
};
