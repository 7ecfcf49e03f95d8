#pragma once

// What a refresh control reads of a scrolling list on each event: the
// vertical content offset (negative while the list is pulled down past its
// top), the content height and the visible height.

class QAbstractScrollArea;

struct QVRScrollMetrics {
    double contentOffsetY = 0;
    double contentHeight = 0;
    double frameHeight = 0;

    // The metrics of a Qt scroll area; a TableView gives its content height
    // and its offset while pulled down past its top.
    static QVRScrollMetrics from(const QAbstractScrollArea *scrollView);
};
