#pragma once

// The session record: who is logged in, in which company he works now, and
// the session key that signs his requests. One row of table "LoginUserData"
// (keyed by mid) plus a dictionary copy under the preference
// "LoginUserDataKey".
//
// The session key is a credential: it is kept in the keychain under the
// member id (sessionKeyName()) and never in the row or the dictionary.
// storedDictionary() and the storage hooks leave it out; the loaders put it
// back with restoreKey().

#include "Core/Model/BaseData.h"

#include <QString>
#include <QVariantMap>
#include <memory>

class LoginUserData : public BaseData {
    Q_GADGET
    QVR_MODEL(LoginUserData)
    Q_PROPERTY(QString key MEMBER key)
    Q_PROPERTY(qint64 roleId MEMBER roleId)
    Q_PROPERTY(QString coName MEMBER coName)
    Q_PROPERTY(QString coLogo MEMBER coLogo)
    Q_PROPERTY(QString mName MEMBER mName)
    Q_PROPERTY(QString mNo MEMBER mNo)
    Q_PROPERTY(QString mLogo MEMBER mLogo)
    Q_PROPERTY(qint64 joinStatus MEMBER joinStatus)
    Q_PROPERTY(QString inCoName MEMBER inCoName)
    Q_PROPERTY(QString inCoId MEMBER inCoId)
    Q_PROPERTY(qint64 loginDate MEMBER loginDate)
    Q_PROPERTY(QString mobileId MEMBER mobileId)
    Q_PROPERTY(QString isModifypwd MEMBER isModifypwd)
    Q_PROPERTY(QString mSign MEMBER mSign)
    Q_PROPERTY(qint64 pwdStatus MEMBER pwdStatus)
    Q_PROPERTY(qint64 loginType MEMBER loginType)
    Q_PROPERTY(QString otherKey MEMBER otherKey)
public:
    // Login types.
    static constexpr qint64 kLoginByPassword = 1;
    static constexpr qint64 kLoginByQQOrCode = 2;
    static constexpr qint64 kLoginByWeixin = 3;
    // Join states.
    static constexpr qint64 kJoinMember = 1;
    static constexpr qint64 kJoinPending = 2;
    static constexpr qint64 kJoinNone = 3;

    LoginUserData();
    ~LoginUserData() override;

    QString key;             // session key; signs requests from code 300 on
    qint64 roleId = 0;       // 1 member, 2 dept admin, 3 super admin, 4 company admin
    QString coName;
    QString coLogo;
    QString mName;
    QString mNo;
    QString mLogo;
    qint64 joinStatus = 0;   // 1 member, 2 application pending, 3 no company
    QString inCoName;        // open invitation, empty when none
    QString inCoId;
    qint64 loginDate = 0;    // kept as sent
    QString mobileId;        // kept as sent
    QString isModifypwd;     // "2": a new password must be chosen now
    QString mSign;
    qint64 pwdStatus = 0;    // 2 no own password yet, 1 has one
    qint64 loginType = 0;    // 1 password, 2 QQ or SMS code, 3 WeChat
    QString otherKey;        // open id or phone number of a password-less login

    QString createPrimaryKey() const override;
    // Keeps the session key out of the table row.
    bool couldInsertToDb(const QString &name) const override;

    // Whether isModifypwd asks for the first-password screen.
    bool mustChangePassword() const;

    // The dictionary stored under "LoginUserDataKey": toDictionary() without
    // the session key.
    QVariantMap storedDictionary() const;

    // Keychain entry of a member's session key.
    static QString sessionKeyName(const QString &mid);
    // Writes the key to the keychain (removes the entry for an empty key).
    // False when there is no member id or the keychain refused.
    bool saveKey() const;
    // Fills `key` from the keychain when it is empty. A key that an older
    // version left in the row or dictionary is moved to the keychain instead.
    void restoreKey();
    static void removeKey(const QString &mid);

    // The stored session: the first row of table "LoginUserData", else the
    // dictionary under "LoginUserDataKey"; null when neither holds a record.
    // The key comes back from the keychain.
    static std::shared_ptr<LoginUserData> loadStored();
    // Writes the dictionary (without the key) under "LoginUserDataKey".
    void storeToPreferences() const;
    // Empties the table, removes "LoginUserDataKey" and the member's key.
    static void clearStored(const QString &mid);
};

using LoginUserDataPtr = std::shared_ptr<LoginUserData>;
