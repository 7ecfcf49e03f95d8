#pragma once

// How one result column reaches a record, worked out once per query from
// its column name and then used for every row: plain kinds are written
// straight into the record's field, anything else goes through the
// record's general conversion (modelSetValue).

#include "QVRDBProperty.h"
#include "QVRModelInfos.h"

class QVRDBRecord;
class QVRResultSet;

namespace QVRColumnFill {

struct Binding {
    QVRModelInfos::PropertyPtr column;  // null: handed to userSetValueForModel
    QVRDBProperty unknown{QVRDBProperty::UserCalculate, QString(), QStringLiteral("text"), QString(), QString()};
    bool direct = false;  // a writable, non-reserved property of a plain kind
    int targetType = QMetaType::UnknownType;
};

// The binding of a column of that name: the property of that column name,
// else of the same name in another case, else a calculated one.
Binding bind(const QVRModelInfos &infos, const QString &columnName);

// Writes column `index` of the current row into `record` (a bound column).
void set(QVRDBRecord &record, void *gadget, const Binding &binding, QVRResultSet &rs, int index);

}  // namespace QVRColumnFill
