#pragma once

// Reading the range of a manager or report-viewer entry: a "type" 3 item is
// the whole company and ends the walk; any other names a department by
// "did" from the local store (0: the staff without a department, kept as
// an in-memory department); departments the store lacks add nothing.

#include <QList>
#include <QString>
#include <QVariantList>
#include <memory>

class DepartmentData;

struct AttendManageRange {
    bool wholeCompany = false;
    QString names;  // the departments' names joined by ","
    QList<std::shared_ptr<DepartmentData>> departments;

    static AttendManageRange read(const QVariantList &items, const QString &coId);
    // What the row and the editor show: the names, else "全体员工" for the
    // whole company, else nothing.
    QString text() const;
    // "3" the whole company, "2" departments, empty when nothing was found.
    QString type() const;
};
