#pragma once

// What the department screens and rows share: the login member's standing
// and role, the picker type of a stack, and the rights that follow from
// them.

#include <QList>
#include <QString>
#include <memory>

class CompanyContactData;
class NavContactViewController;
class ViewController;

namespace DepartmentSupport {

// The login member's joinStatus (1: a member of his current company).
qint64 joinStatus();
// The login member's role in the company (1 without a record).
int roleIn(const QString &coId);
// The company's colleagues as the contact module caches them (read from
// the store once when not cached yet).
QList<std::shared_ptr<CompanyContactData>> colleagues(const QString &coId);
// The stack's picker type; 0 without a stack (browsing).
int pickerType(const NavContactViewController *nav);
// The edit button of a browsed department row: a company member of role 2
// or more, browsing (picker type 0).
bool mayEditDepartments(int type);
// The add-department button of the tree: a company member of role 3 or
// more, browsing.
bool mayAddDepartments(int type, const QString &coId);
// A toast on the screen's view.
void toast(ViewController *screen, const QString &text);

}  // namespace DepartmentSupport
