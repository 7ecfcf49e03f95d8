#pragma once

// In-place sorting and removal on lists of records (or of maps).

#include "QVRFoundationArray.h"

class QVRFoundationMutableArray {
public:
    template <class E>
    static void sortWithQVRSortDescriptors(QList<E> &list, const QList<QVRSortDescriptor> &descriptors)
    {
        list = QVRFoundationArray::sortedArrayWithQVRSortDescriptors(list, descriptors);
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
