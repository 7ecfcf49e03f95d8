/*
 * A section and row pair that can be compared, sorted, used as a hash key and stored in a
 * QVariant.
 */
#pragma once

// A row (or item) of a section in a table or a collection.

#include <QHashFunctions>
#include <QMetaType>

struct IndexPath {
    int section = 0;
    int row = 0;

    int item() const { return row; }
    // A default path is 0, 0 and therefore valid; a negative number marks none.
    bool isValid() const { return section >= 0 && row >= 0; }
    friend bool operator==(const IndexPath &a, const IndexPath &b) { return a.section == b.section && a.row == b.row; }
    friend bool operator!=(const IndexPath &a, const IndexPath &b) { return !(a == b); }
    friend bool operator<(const IndexPath &a, const IndexPath &b)
    {
        return a.section != b.section ? a.section < b.section : a.row < b.row;
    }
};

inline size_t qHash(const IndexPath &path, size_t seed = 0)
{
    // Hashes the same two fields that equality compares, so equal paths hash alike.
    return qHashMulti(seed, path.section, path.row);
}

Q_DECLARE_METATYPE(IndexPath)
