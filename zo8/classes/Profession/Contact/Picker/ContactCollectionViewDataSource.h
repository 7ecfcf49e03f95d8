#pragma once

// The member grid of a settings screen: the members as avatar tiles and,
// when it may edit, an add tile that opens the multiple-contact picker with
// the grid's members fixed. When the picker finishes with at least one
// member or department, addContactsCallback gets the chosen members (fixed
// ones left out), the departments and the picker's navigation controller;
// without a callback, or with nothing chosen, the picker is dismissed.

#include <QList>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

class ContactData;
class DepartmentData;
class NavigationController;
#include "ui/ViewController.h"

class ContactCollectionViewDataSource {
public:
    using People = QList<std::shared_ptr<ContactData>>;
    using Departments = QList<std::shared_ptr<DepartmentData>>;
    using AddCallback = std::function<void(const People &people, const Departments &departments,
                                           NavigationController *picker)>;

    QPointer<ViewController> fatherController;
    QString addContactsDescription;
    bool couldEdit = false;
    bool couldDelete = false;
    quint64 scope = 0;
    int type = 4;
    People contacts;
    AddCallback addContactsCallback;

    // Tiles the grid shows: the members, then the add tile when editable.
    int tileCount() const { return int(contacts.size()) + (couldEdit ? 1 : 0); }
    // The add tile's action: opens the picker over fatherController.
    void addAction();
};
