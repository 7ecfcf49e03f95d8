#pragma once

// What the department screens and rows share: the login member's standing
// and role, the picker type of a stack, and the rights that follow from
// them.

#include <QList>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <memory>

class ActionSheet;
class Label;
class QWidget;
class CompanyContactData;
class ContactCollectionViewDataSource;
class ContactData;
class DepartmentData;
class ServiceParam;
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
// The company of a department screen: its own, else the department's,
// else the hub's current one.
QString screenCoId(const ViewController *screen, const std::shared_ptr<DepartmentData> &department);
// A department's member grid for its screen: the company's people picker
// titled "添加部门人员" of that type.
std::shared_ptr<ContactCollectionViewDataSource> memberGrid(ViewController *screen, const QString &coId, bool couldEdit,
                                                            int type);
// The sheet of a department row's edit button for a department of that
// level (depth in the tree): "编辑", "添加子部门" for levels 1 and 2,
// "删除"; the tapped entry's action runs while the screen lives.
ActionSheet *showRowSheet(ViewController *screen, int level, std::function<void()> edit, std::function<void()> addSub,
                          std::function<void()> remove);
// Pushes "新建部门" for the company, under `parent` when given; `created`
// runs after a department was made, `back` when the user left without.
void openCreate(ViewController *from, const std::shared_ptr<DepartmentData> &parent, const QString &coId,
                std::function<void()> created, std::function<void()> back);
// A department list's header: the company's name and its number of
// colleagues ("name(count)"); empty without colleagues.
QString companyHeader(const QString &coId);
// That header's label: centred bold 13-point dark text.
Label *headerLabel(QWidget *header, const QString &text);
// A toast on the screen's view.
void toast(ViewController *screen, const QString &text);

// Sends a request for the screen; `done` gets the answer's object (empty
// when it holds none). A failure shows the server's message as a toast on
// the screen, then calls `failed`. With `overlay` the screen shows the
// busy overlay while it waits. Nothing runs once the screen is gone.
void send(ViewController *screen, const std::shared_ptr<ServiceParam> &param,
          std::function<void(const QVariantMap &object)> done, std::function<void()> failed = {},
          bool overlay = false);
// A member's department in the store and in the company's cached list
// (his entries there); 0 and no name take him out.
void placeMember(const std::shared_ptr<CompanyContactData> &member, qint64 departmentId, const QString &name,
                 const QString &coId);
// Removes the first of these people with that member id.
void removeFirst(QList<std::shared_ptr<ContactData>> &people, const QString &mid);
// The company's cached colleague list is read again from the store.
void dropColleagueCache();
// A deleted department leaves the store: its sub-departments after their
// own, its members and theirs keep no department; the cached colleague
// list is dropped.
void removeDepartment(const std::shared_ptr<DepartmentData> &department);

}  // namespace DepartmentSupport
