#pragma once

// The member grid that editors of discussions, departments, labels, tasks,
// projects, attendance rules, client records, file rights and chat details
// embed (usually in ContactsEditTableViewCell). Its add control opens the
// multiple-choice people picker with the grid's type, scope and show type
// (0 included) and hands the chosen people and departments to the owner.

#include "ContactGridDataSource.h"

class DepartmentData;

class ContactCollectionViewDataSource : public ContactGridDataSource {
    Q_OBJECT
public:
    using Department = std::shared_ptr<DepartmentData>;
    // The chosen people, the chosen departments and the picker, which the
    // owner dismisses.
    using AddCallback = std::function<void(const QList<Person> &people, const QList<Department> &departments,
                                           NavContactViewController *picker)>;

    ContactCollectionViewDataSource() = default;

    // Picker type bits (NavContactViewController).
    int type = 0;
    // Departments the picker starts with as chosen.
    QList<Department> currentSelectDeparts;
    // Called when the picker finishes with at least one person or department.
    AddCallback addContactsCallback;

protected:
    Metrics metricsFor(int screenWidth) const override;
    // The name's line under the avatar.
    double extraItemHeight() const override;
    // At a grown size a name under its avatar takes most of the space
    // beside it, so that a short name still shows whole.
    int nameOverhang() const override;
    QString memberCellIdentifier() const override;
    std::function<CollectionViewCell *()> memberCellFactory() const override;
    bool controlsHaveArrow() const override { return false; }
    void fillPickerOptions(SelectMutiContactsInitObject &options) const override;
    void pickerFinished(const std::shared_ptr<SelectMutiContactsCompleteObject> &result,
                        NavContactViewController *picker) override;
};
