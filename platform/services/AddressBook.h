#pragma once

// The phone's address book: the persons, each with a record id that stays
// the same from one read to the next, and the user's permission to read
// them. Reading needs permission per account, because what is read leaves
// the device (numbers and names are matched on the server); without it the
// book has no persons.

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>
#include <memory>

struct AddressBookPerson {
    qint64 recordId = 0;
    QDateTime modificationDate;  // invalid: none
    QString compositeName;
    QString firstEmail;          // null: none
    QString firstPhone;          // null: none
    QByteArray imageData;        // empty: no picture
};

class AddressBook {
public:
    using AccessCallback = std::function<void(bool granted)>;

    virtual ~AddressBook();

    // The process's book (a vCard file under the data root until set).
    static std::shared_ptr<AddressBook> shared();
    static void setShared(std::shared_ptr<AddressBook> book);

    // Answers once, on any thread, whether the account may read the book;
    // the first request of an account asks the user.
    virtual void requestAccess(const QString &account, AccessCallback callback) = 0;
    // The persons in the book's order; none without the account's permission.
    virtual QList<AddressBookPerson> copyArrayOfAllPeople(const QString &account) = 0;
};
