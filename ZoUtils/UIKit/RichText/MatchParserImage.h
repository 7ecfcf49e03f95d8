#pragma once

// One inline emoji picture of a MatchParser text.

#include "../QVRTextView.h"

#include <QRectF>
#include <QString>
#include <optional>

struct MatchParserImage {
    // The face key followed by ".png".
    QString image;
    // After matching: the one placeholder character in the styled text.
    QVRTextRange range;
    // Set by the layout: the picture's rectangle in the label's coordinates
    // and the index of its line; unset when it was not placed.
    std::optional<QRectF> rect;
    std::optional<int> line;
};
