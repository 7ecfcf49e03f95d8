#pragma once

// Filtering, sorting and joining lists of records (or of maps) by property.
// Keys are single property names read by name; scalars read as numbers.

#include "QVRJsonModel.h"
#include "QVRSelectDescriptor.h"
#include "QVRSortDescriptor.h"

#include <QList>
#include <QVariantMap>
#include <algorithm>
#include <functional>
#include <optional>

class QVRFoundationArray {
public:
    // The value of one element for a key; invalid when it has none.
    static QVariant elementValue(const QVRJsonModelPtr &element, const QString &key)
    {
        return element ? element->valueForKey(key) : QVariant();
    }
    template <class T>
    static QVariant elementValue(const std::shared_ptr<T> &element, const QString &key)
    {
        return element ? element->valueForKey(key) : QVariant();
    }
    static QVariant elementValue(const QVariantMap &element, const QString &key) { return element.value(key); }

    using ValueAt = std::function<QVariant(qsizetype index, const QString &key)>;

    // Indexes of the elements that pass every descriptor, in order; none for
    // an empty descriptor list or a descriptor that cannot be tested.
    static std::optional<QList<qsizetype>> matchingIndexes(qsizetype count, const ValueAt &valueAt,
                                                           const QList<QVRSelectDescriptor> &descriptors);
    // Index of the first element whose values equal every descriptor's value
    // (both missing counts as equal); -1 for none.
    static qsizetype firstIndexByValue(qsizetype count, const ValueAt &valueAt,
                                       const QList<QVRSelectDescriptor> &descriptors);
    // Compares two elements by the descriptors: negative, 0 or positive.
    static int compare(qsizetype a, qsizetype b, const ValueAt &valueAt, const QList<QVRSortDescriptor> &descriptors);
    // Compares two values as one sort descriptor does (ascending).
    static int compareValues(const QVariant &a, const QVariant &b);
    // Whether a value counts as missing (invalid, the null object, a null
    // text, a null record).
    static bool isMissing(const QVariant &value);
    // The printed form used when joining.
    static QString printedForm(const QVariant &value);

    template <class E>
    static std::optional<QList<E>> subarrayWithDescriptors(const QList<E> &list,
                                                          const QList<QVRSelectDescriptor> &descriptors)
    {
        const auto indexes = matchingIndexes(list.size(), valueAtOf(list), descriptors);
        if (!indexes)
            return std::nullopt;
        QList<E> out;
        out.reserve(indexes->size());
        for (qsizetype i : *indexes)
            out.append(list.at(i));
        return out;
    }

    template <class E>
    static std::optional<E> objectWithDescriptors(const QList<E> &list, const QList<QVRSelectDescriptor> &descriptors)
    {
        const qsizetype i = firstIndexByValue(list.size(), valueAtOf(list), descriptors);
        if (i < 0)
            return std::nullopt;
        return list.at(i);
    }

    template <class E>
    static std::optional<E> objectWithDescriptorsSortQVRDescriptors(const QList<E> &list,
                                                                   const QList<QVRSelectDescriptor> &descriptors,
                                                                   const QList<QVRSortDescriptor> &sortDescriptors)
    {
        const auto matching = subarrayWithDescriptors(list, descriptors);
        if (!matching || matching->isEmpty())
            return std::nullopt;
        return sortedArrayWithQVRSortDescriptors(*matching, sortDescriptors).first();
    }

    template <class E>
    static QList<E> sortedArrayWithQVRSortDescriptors(const QList<E> &list,
                                                      const QList<QVRSortDescriptor> &descriptors)
    {
        QList<qsizetype> order(list.size());
        for (qsizetype i = 0; i < order.size(); ++i)
            order[i] = i;
        const ValueAt valueAt = valueAtOf(list);
        std::stable_sort(order.begin(), order.end(),
                         [&](qsizetype a, qsizetype b) { return compare(a, b, valueAt, descriptors) < 0; });
        QList<E> out;
        out.reserve(list.size());
        for (qsizetype i : order)
            out.append(list.at(i));
        return out;
    }

    // Joins the printed values of `key` with ","; elements without a value
    // are skipped. Null for an empty list.
    template <class E>
    static QString arrayStringSeparateByDotForKey(const QList<E> &list, const QString &key)
    {
        if (list.isEmpty())
            return QString();
        QStringList parts;
        for (const E &element : list) {
            const QVariant v = elementValue(element, key);
            if (!isMissing(v))
                parts.append(printedForm(v));
        }
        const QString joined = parts.join(QLatin1Char(','));
        return joined.isEmpty() ? QStringLiteral("") : joined;  // empty, not null
    }

private:
    template <class E>
    static ValueAt valueAtOf(const QList<E> &list)
    {
        return [&list](qsizetype i, const QString &key) { return elementValue(list.at(i), key); };
    }
};
