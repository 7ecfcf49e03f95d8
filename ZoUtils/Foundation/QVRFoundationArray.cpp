/*
 * Selects and orders list elements without knowing their type: callers pass a count and a function
 * that reads one key of one element, and get back indexes or a comparison result, from which the
 * header's templates build lists. An element is selected when it satisfies all select descriptors;
 * sort descriptors are tried in turn until one tells two elements apart. isMissing gives
 * selection, sorting and joining the same notion of an absent value.
 */
#include "QVRFoundationArray.h"

#include "QVRFoundationNumber.h"
#include "QVRFoundationString.h"

bool QVRFoundationArray::isMissing(const QVariant &value)
{
    if (!value.isValid() || value.typeId() == QMetaType::Nullptr)
        return true;
    if (value.typeId() == QMetaType::QString)
        return value.toString().isNull();
    // A null record pointer still makes a valid QVariant, so record pointer types are recognised
    // through the registry and the pointer itself is tested.
    if (value.typeId() >= QMetaType::User && QVRModelRegistry::classOfPointerType(value.metaType()))
        return !QVRJsonModel::modelFromValue(value);
    return false;
}

QString QVRFoundationArray::printedForm(const QVariant &value)
{
    if (QVRFoundationNumber::isNumber(value))
        return QVRFoundationNumber::description(value);
    if (auto model = QVRJsonModel::modelFromValue(value))
        return model->description();
    return value.toString();
}

std::optional<QList<qsizetype>> QVRFoundationArray::matchingIndexes(qsizetype count, const ValueAt &valueAt,
                                                                    const QList<QVRSelectDescriptor> &descriptors)
{
    if (descriptors.isEmpty())
        return std::nullopt;
    // Descriptors are checked before any element is read: each needs a key and either a value or a
    // pattern. One unusable descriptor voids the whole selection, which callers can tell from an
    // empty result by the nullopt.
    for (const QVRSelectDescriptor &d : descriptors) {
        if (d.key.isEmpty() || (!d.value.isValid() && !d.regular))
            return std::nullopt;
    }
    QList<qsizetype> out;
    for (qsizetype i = 0; i < count; ++i) {
        bool all = true;
        for (const QVRSelectDescriptor &d : descriptors) {
            const QVariant v = valueAt(i, d.key);
            // A valid value takes precedence; a pattern in the same descriptor is then ignored.
            if (d.value.isValid()) {
                if (isMissing(v) || !(v == d.value)) {
                    all = false;
                    break;
                }
                continue;
            }
            // This discards matches already collected. It is reached only if the element passed
            // the descriptors before this one, so their order can decide whether the call gives
            // up.
            if (v.typeId() != QMetaType::QString)
                return std::nullopt;  // a pattern can only test text
            if (!d.regular->match(v.toString()).hasMatch()) {
                all = false;
                break;
            }
        }
        if (all)
            out.append(i);
    }
    return out;
}

qsizetype QVRFoundationArray::firstIndexByValue(qsizetype count, const ValueAt &valueAt,
                                                const QList<QVRSelectDescriptor> &descriptors)
{
    if (descriptors.isEmpty())
        return -1;
    for (const QVRSelectDescriptor &d : descriptors) {
        if (d.key.isEmpty())
            return -1;
    }
    for (qsizetype i = 0; i < count; ++i) {
        bool all = true;
        for (const QVRSelectDescriptor &d : descriptors) {
            const QVariant v = valueAt(i, d.key);
            const bool missing = isMissing(v);
            // Unlike matchingIndexes, an absent wanted value is allowed here and finds the first
            // element that lacks the key's value. Patterns are not looked at.
            const bool wantedMissing = isMissing(d.value);
            if (missing && wantedMissing)
                continue;
            if (missing || wantedMissing || !(v == d.value)) {
                all = false;
                break;
            }
        }
        if (all)
            return i;
    }
    return -1;
}

namespace {

// Texts compared with digit runs taken as numbers: "a2" before "a10".
int compareNumeric(const QString &a, const QString &b)
{
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        const QChar ca = a.at(i);
        const QChar cb = b.at(j);
        // Only ASCII digits form runs; other digits are compared as ordinary characters by code
        // unit.
        if (ca.isDigit() && cb.isDigit() && ca.unicode() < 128 && cb.unicode() < 128) {
            qsizetype ei = i;
            qsizetype ej = j;
            while (ei < a.size() && a.at(ei).unicode() >= '0' && a.at(ei).unicode() <= '9')
                ++ei;
            while (ej < b.size() && b.at(ej).unicode() >= '0' && b.at(ej).unicode() <= '9')
                ++ej;
            // Compare the runs without leading zeros: longer is larger.
            qsizetype si = i;
            qsizetype sj = j;
            // Stops before the last digit, so "000" is reduced to "0" and not to nothing.
            while (si + 1 < ei && a.at(si) == u'0')
                ++si;
            while (sj + 1 < ej && b.at(sj) == u'0')
                ++sj;
            const qsizetype la = ei - si;
            const qsizetype lb = ej - sj;
            // No number is built, so runs of any length work without overflow. For "a2" and "a10"
            // the lengths are 1 and 2, which puts "a2" first; "a10" and "a12" have equal lengths
            // and are decided by their digits.
            if (la != lb)
                return la < lb ? -1 : 1;
            const int c = QStringView(a).mid(si, la).compare(QStringView(b).mid(sj, lb));
            if (c != 0)
                return c < 0 ? -1 : 1;
            // Equal runs are passed over in full, zeros included, so "a02" and "a2" compare as
            // equal.
            i = ei;
            j = ej;
            continue;
        }
        if (ca != cb)
            return ca.unicode() < cb.unicode() ? -1 : 1;
        ++i;
        ++j;
    }
    // One text is used up: the one with characters left sorts later, "a" before "a1".
    if (i < a.size())
        return 1;
    if (j < b.size())
        return -1;
    return 0;
}

int compareNumbers(const QVariant &a, const QVariant &b)
{
    // Signed integers are compared exactly, since a double cannot tell 9007199254740992 from
    // 9007199254740993. Unsigned 64-bit values may exceed the range of qint64, so a pair
    // containing one goes through double below.
    if (QVRFoundationNumber::isIntegral(a) && QVRFoundationNumber::isIntegral(b)) {
        const bool ua = a.typeId() == QMetaType::ULongLong || a.typeId() == QMetaType::ULong;
        const bool ub = b.typeId() == QMetaType::ULongLong || b.typeId() == QMetaType::ULong;
        if (!ua && !ub) {
            const qint64 x = QVRFoundationNumber::toLongLong(a);
            const qint64 y = QVRFoundationNumber::toLongLong(b);
            return x < y ? -1 : (x > y ? 1 : 0);
        }
    }
    const double x = QVRFoundationNumber::toDouble(a);
    const double y = QVRFoundationNumber::toDouble(b);
    return x < y ? -1 : (x > y ? 1 : 0);
}

}  // namespace

int QVRFoundationArray::compareValues(const QVariant &a, const QVariant &b)
{
    if (isMissing(a) || isMissing(b))
        return 0;
    const bool na = QVRFoundationNumber::isNumber(a);
    const bool nb = QVRFoundationNumber::isNumber(b);
    const bool ta = a.typeId() == QMetaType::QString;
    const bool tb = b.typeId() == QMetaType::QString;
    if (na && nb)
        return compareNumbers(a, b);
    if (ta && tb)
        return compareNumeric(a.toString(), b.toString());
    // Text against a number is read as an integer: "12" against 12.5 becomes 12 against 12.5 and
    // sorts first.
    if (ta && nb)
        return compareNumbers(QVariant(qlonglong(QVRFoundationString::longLongValue(a.toString()))), b);
    if (na && tb)
        return compareNumbers(a, QVariant(qlonglong(QVRFoundationString::longLongValue(b.toString()))));
    return 0;
}

int QVRFoundationArray::compare(qsizetype a, qsizetype b, const ValueAt &valueAt,
                                const QList<QVRSortDescriptor> &descriptors)
{
    for (const QVRSortDescriptor &d : descriptors) {
        // An empty key ends the comparison as a tie; descriptors after it have no effect.
        if (d.key.isEmpty())
            return 0;
        const int c = compareValues(valueAt(a, d.key), valueAt(b, d.key));
        // The first difference decides. compareValues returns only -1, 0 or 1, so negating it for
        // descending order cannot overflow.
        if (c != 0)
            return d.ascending ? c : -c;
    }
    return 0;
}
