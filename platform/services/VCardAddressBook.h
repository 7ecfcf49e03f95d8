#pragma once

// The address book of a desktop: one vCard file (2.1, 3.0 or 4.0).
//
// Record ids come from each card's UID (else its name) through an id map
// kept beside the file ("<file>.ids.json"), so a person keeps his id while
// his card changes. The modification date is the card's REV, else the
// file's time. A card that does not parse is skipped.
//
// Permission is asked once per account through the asker (by default an
// alert on the main thread) and kept in the preferences.

#include "AddressBook.h"

#include <QHash>
#include <mutex>

class VCardAddressBook : public AddressBook {
public:
    // Asks the user; calls the answer exactly once, on any thread.
    using Asker = std::function<void(const AccessCallback &answer)>;
    using PathProvider = std::function<QString()>;

    // The file in use when none is configured.
    static QString defaultPath();

    explicit VCardAddressBook(PathProvider path = {}, Asker asker = {});
    ~VCardAddressBook() override;

    void requestAccess(const QString &account, AccessCallback callback) override;
    QList<AddressBookPerson> copyArrayOfAllPeople(const QString &account) override;

    QString path() const;
    // The stored answer of an account; false also when never asked.
    static bool isGranted(const QString &account);
    static void forgetAccess(const QString &account);

    // The persons of vCard text, record ids left 0, each with its id key
    // (UID, else "name:" and the name, made unique by order).
    struct Card {
        QString key;
        AddressBookPerson person;
    };
    static QList<Card> parse(const QByteArray &text, const QDateTime &fileTime);

private:
    static QString accessKey(const QString &account);
    static void askOnMain(const AccessCallback &answer);

    PathProvider m_path;
    Asker m_asker;
    std::mutex m_lock;  // the id map file
};
