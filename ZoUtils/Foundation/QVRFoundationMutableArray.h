#pragma once

// In-place sorting and removal on lists of records (or of maps).

#include "QVRFoundationArray.h"

#include <algorithm>
#include <utility>
#include <vector>

class QVRFoundationMutableArray {
public:
    template <class E>
    static void sortWithQVRSortDescriptors(QList<E> &list, const QList<QVRSortDescriptor> &descriptors)
    {
        list = QVRFoundationArray::sortedArrayWithQVRSortDescriptors(list, descriptors);
    }

    // A stable sort by a key made once per element, not at every
    // comparison (for keys parsed from text); `before` compares two keys.
    template <class E, class MakeKey, class Before>
    static void stableSortByKey(QList<E> &list, MakeKey makeKey, Before before)
    {
        using Key = decltype(makeKey(std::as_const(list).front()));
        std::vector<std::pair<Key, E>> keyed;
        keyed.reserve(size_t(list.size()));
        for (E &element : list)
            keyed.emplace_back(makeKey(std::as_const(element)), std::move(element));
        std::stable_sort(keyed.begin(), keyed.end(),
                         [&before](const auto &a, const auto &b) { return before(a.first, b.first); });
        for (qsizetype i = 0; i < list.size(); ++i)
            list[i] = std::move(keyed[size_t(i)].second);
    }

    // Removes every element equal to one of the elements the descriptors
    // select.
    template <class E>
    static void removeObjectsWithDescriptors(QList<E> &list, const QList<QVRSelectDescriptor> &descriptors)
    {
        const auto matching = QVRFoundationArray::subarrayWithDescriptors(list, descriptors);
        if (!matching || matching->isEmpty())
            return;
        list.removeIf([&](const E &element) { return matching->contains(element); });
    }
};
