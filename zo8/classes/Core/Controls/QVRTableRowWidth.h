#pragma once

// The width a cell lays its row out across: its table's viewport width,
// so a row follows a turned window or a narrower list; the screen's width
// while it has no table or the table is not laid out yet.

class TableView;

class QVRTableRowWidth {
public:
    static int of(const TableView *table);
};
