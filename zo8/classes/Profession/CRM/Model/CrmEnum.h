#pragma once

// The texts of the client register's codes: business statuses, statistics
// titles and sort types. Unknown codes give an empty text.

#include <QString>

class CrmEnum {
public:
    static QString getCrmBusiStatus(quint64 code);
    static QString getCrmStatiscalDetailsTitl(quint64 code);
    static QString getCrmSortDataType(quint64 code);
    // The integer value of a code text; 0 for a text that is no number.
    static quint64 code(const QString &text);
};
