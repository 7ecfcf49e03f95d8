#pragma once

// The screen that gives file rows their right swipe buttons.

#include "ui/TableViewRowAction.h"

#include <QList>

class FileEditDelegate {
public:
    virtual ~FileEditDelegate() = default;
    // The buttons in order; empty for none.
    virtual QList<TableViewRowAction> rightButtons() = 0;
};
