#pragma once

// Sorting by one property of the elements of a list.

#include <QString>

struct QVRSortDescriptor {
    QString key;
    bool ascending = true;

    static QVRSortDescriptor sortDescriptor(const QString &key, bool ascending)
    {
        return QVRSortDescriptor{key, ascending};
    }
};
