#pragma once

// Every table cell carries the company id of its row's data.

#include <QString>

class TableViewCell;

class PelmoTableViewCell {
public:
    // Null when never set.
    static QString coId(const TableViewCell *cell);
    static void setCoId(TableViewCell *cell, const QString &coId);
};
