#pragma once

#include <typeinfo>

// Every person the program shows: a colleague, a friend, or a member fetched
// on demand. A list loader may read only a few columns of each row (a light
// record) and install a detail loader; the first read of a detail field then
// completes the record from its stored row, once.
//
// Detail fields are read through their properties or the *Value() getters;
// the plain members of UserInfoData answer what is held without loading.

#include "Core/Model/Account/UserInfoData.h"
#include "Core/Model/Message/PelmoMessageDisplayProtocol.h"

#include <QString>
#include <QVariantMap>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

// Getter and setter of one detail field of a base class: the getter
// completes the record first.
#define CONTACT_DETAIL_FIELD(Type, name)                                                                               \
public:                                                                                                                \
    Type name##Value() const                                                                                           \
    {                                                                                                                  \
        getDetail();                                                                                                   \
        return name;                                                                                                   \
    }                                                                                                                  \
    void set##name##Value(const Type &value) { name = value; }                                                         \
                                                                                                                       \
private:

class ContactData : public UserInfoData, public PelmoMessageDisplayProtocol {
    Q_GADGET
    QVR_MODEL(ContactData)
    Q_PROPERTY(QString coId READ coIdValue WRITE setCoId)
    Q_PROPERTY(QString mNo READ mNoValue WRITE setmNoValue)
    Q_PROPERTY(QString mobile READ mobileValue WRITE setmobileValue)
    Q_PROPERTY(QString mLogo READ mLogoValue WRITE setmLogoValue)
    Q_PROPERTY(QString mSign READ mSignValue WRITE setmSignValue)
    Q_PROPERTY(QString cityName READ cityNameValue WRITE setcityNameValue)
    Q_PROPERTY(QString pinyin READ pinyinValue WRITE setpinyinValue)
    Q_PROPERTY(quint64 sex READ sexValue WRITE setsexValue)
    Q_PROPERTY(quint64 mobileStatus READ mobileStatusValue WRITE setmobileStatusValue)
    Q_PROPERTY(quint64 emailStatus READ emailStatusValue WRITE setemailStatusValue)
    Q_PROPERTY(QString email READ emailValue WRITE setemailValue)
    Q_PROPERTY(QString qq READ qqValue WRITE setqqValue)
    Q_PROPERTY(int cityId READ cityIdValue WRITE setcityIdValue)
    Q_PROPERTY(int mNoCount READ mNoCountValue WRITE setmNoCountValue)
    Q_PROPERTY(QString modifyTime READ modifyTimeValue WRITE setmodifyTimeValue)
    Q_PROPERTY(bool selected MEMBER selected)
    Q_PROPERTY(bool isUnSelect MEMBER isUnSelect)

    CONTACT_DETAIL_FIELD(QString, mNo)
    CONTACT_DETAIL_FIELD(QString, mobile)
    CONTACT_DETAIL_FIELD(QString, mLogo)
    CONTACT_DETAIL_FIELD(QString, mSign)
    CONTACT_DETAIL_FIELD(QString, cityName)
    CONTACT_DETAIL_FIELD(QString, pinyin)
    CONTACT_DETAIL_FIELD(quint64, sex)
    CONTACT_DETAIL_FIELD(quint64, mobileStatus)
    CONTACT_DETAIL_FIELD(quint64, emailStatus)
    CONTACT_DETAIL_FIELD(QString, email)
    CONTACT_DETAIL_FIELD(QString, qq)
    CONTACT_DETAIL_FIELD(int, cityId)
    CONTACT_DETAIL_FIELD(int, mNoCount)
    CONTACT_DETAIL_FIELD(QString, modifyTime)

public:
    // What kind of person a record is.
    enum Source : quint64 { Friend = 0, Colleague = 1, Stranger = 2 };
    using DetailCallback = std::function<void()>;


    ContactData();
    ~ContactData() override;
    ContactData(const ContactData &other);
    ContactData &operator=(const ContactData &other);

    // Chosen in a picker; never stored nor copied between records.
    bool selected = false;
    // Listed but not choosable.
    bool isUnSelect = false;

    QString coIdValue() const
    {
        getDetail();
        return coId();
    }

    // Completes a light record from its row: at most once, even when several
    // threads read at the same time; a record whose row is gone stays light.
    void getDetail() const;
    DetailCallback getDetailCallback() const;
    void setGetDetailCallback(DetailCallback callback);
    bool isGetDetail() const { return m_isGetDetail.load(); }

    virtual quint64 source() const { return Friend; }
    QString displayName() const override { return mName; }

    // The display contract of message-centre entities: the name and the
    // avatar key with its size code; no keys, text or files.
    QString displayTitle() const override { return displayName(); }
    PelmoImageStruct displayImage() const override;
    QString displayMainKey() const override { return {}; }
    QString displayChildKey() const override { return {}; }
    QString displayContent() const override { return {}; }
    QVariantList displayFiles() const override { return {}; }

    // Every field, primaryKey included.
    QVariantMap toDictionary() const;

    bool couldInsertToDb(const QString &name) const override;
    bool propertyCouldCopy(const QString &name) const override;

    // Shortcuts to the contact module (null without one): contact(mid, no
    // company), contact(mid, coId) with auto-load, contactWithName, coinfo.
    static std::shared_ptr<ContactData> getContact(const QString &mid);
    static std::shared_ptr<ContactData> getContact(const QString &mid, const QString &coId);
    static std::shared_ptr<ContactData> getContactByName(const QString &name, const QString &coId);
    static std::shared_ptr<ContactData> getCoinfo(const QString &mid, const QString &coId);

    // Installs on a light record the loader that completes it from the row
    // of its own class with the same primary key. Holds the record weakly.
    static void installDetailLoader(const std::shared_ptr<ContactData> &record);
    // Completes the light records among `records` with one query per few
    // hundred rows instead of one each (long lists about to read details).
    static void getDetails(const QList<std::shared_ptr<ContactData>> &records);
    // Takes every field of a full row of exactly its own class in one
    // assignment (picker marks kept); false for another class.
    virtual bool takeRow(const ContactData &row) { return false; }

protected:
    template <class T>
    static bool takeRowOf(T &self, const ContactData &row)
    {
        if (typeid(row) != typeid(self))
            return false;
        const bool keepSelected = self.selected;
        const bool keepUnSelect = self.isUnSelect;
        self = static_cast<const T &>(row);
        self.selected = keepSelected;
        self.isUnSelect = keepUnSelect;
        return true;
    }

public:

    // The first stored record of class T matching the condition, through
    // the identity map; null when none (or no database).
    template <class T>
    static std::shared_ptr<T> loadSingleDataFromStorage(const QString &condition, const QVariantList &values)
    {
        return std::dynamic_pointer_cast<T>(loadSingle(QVRRecordClass::of<T>(), condition, values));
    }
    template <class T>
    static void loadSingleDataFromStorage(const QString &condition, const QVariantList &values,
                                          std::function<void(std::shared_ptr<T>)> complete)
    {
        loadSingleAsync(QVRRecordClass::of<T>(), condition, values,
                        [complete](const std::shared_ptr<QVRDBRecord> &r) { complete(std::dynamic_pointer_cast<T>(r)); });
    }

private:
    static std::shared_ptr<QVRDBRecord> loadSingle(const QVRRecordClass &cls, const QString &condition,
                                                   const QVariantList &values);
    static void loadSingleAsync(const QVRRecordClass &cls, const QString &condition, const QVariantList &values,
                                std::function<void(const std::shared_ptr<QVRDBRecord> &)> complete);

    mutable std::atomic<bool> m_isGetDetail{false};
    mutable std::mutex m_callbackLock;
    DetailCallback m_getDetailCallback;
};

// A member who is neither colleague nor friend, fetched from the server on
// demand. One row per member on the device (the key is the member id),
// owned by the login member whose look-up stored it last.
class CachedContactData : public ContactData {
    Q_GADGET
    QVR_MODEL(CachedContactData)
public:
    bool takeRow(const ContactData &row) override { return takeRowOf(*this, row); }
    CachedContactData();
    ~CachedContactData() override;
    quint64 source() const override { return Stranger; }
    QString createPrimaryKey() const override { return mid; }
};

using ContactDataPtr = std::shared_ptr<ContactData>;
using CachedContactDataPtr = std::shared_ptr<CachedContactData>;
