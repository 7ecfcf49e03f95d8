#pragma once

// Table scrolling: to the last row, to the last row only while the user is
// near the end, and whether the last row is in view.

class TableView;

class QVRScrollTableView {
public:
    // Nothing for a table without rows in its last section.
    static void scrollToBottom(TableView *table, bool animated = true);
    // Only when the user is already within half a screen of the end.
    static void scrollToBottomInCondition(TableView *table, bool animated = true);
    // True with no visible cell, or when the last visible row is the last row.
    static bool isScrolledToBottom(TableView *table);
};
