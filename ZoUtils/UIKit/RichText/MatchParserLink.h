#pragma once

// One tappable link found or added by MatchParser.

#include "../QVRTextView.h"

#include <QList>
#include <QRectF>
#include <QString>

struct MatchParserLink {
    // The link's text: the matched text for addresses and numbers, the name
    // without "@", the topic without its "#" signs, or the caller's string.
    QString originalString;
    // Characters of the finished styled text.
    QVRTextRange range;
    // Hit rectangles in the label's coordinates, one per line it spans;
    // filled by the layout.
    QList<QRectF> rects;
    // One of the MatchParser::LinkType* texts, or a caller's own type.
    QString lineType;
    // Web addresses only: the address to open.
    QString targetString;
};
