#pragma once

// One button revealed by swiping a row to the left.

#include "IndexPath.h"

#include <QColor>
#include <QString>
#include <functional>

struct TableViewRowAction {
    QString title;
    QColor color;  // invalid: grey, or red for a destructive action
    bool destructive = false;
    std::function<void(const IndexPath &indexPath)> handler;
};
