#pragma once

// A colleague: one row per login member, member and company. Plus the
// colleague's detailed profile (never stored) and an application to join a
// company.

#include "Core/Model/Contact/ContactData.h"
#include "Core/Model/Contact/FriendLabelData.h"

#include <QVariantList>
#include <optional>

class CompanyContactData : public ContactData {
    Q_GADGET
    QVR_MODEL(CompanyContactData)
    Q_PROPERTY(quint64 role_id READ role_idValue WRITE setrole_idValue)
    Q_PROPERTY(qint64 departmentId READ departmentIdValue WRITE setdepartmentIdValue)
    Q_PROPERTY(QString departmentName READ departmentNameValue WRITE setdepartmentNameValue)
    Q_PROPERTY(quint64 status MEMBER status)
    Q_PROPERTY(int orderNum MEMBER orderNum)
    Q_PROPERTY(QString labelList READ labelListValue WRITE setlabelListValue)
    Q_PROPERTY(FriendLabelList labels READ labels WRITE setLabels)
    Q_PROPERTY(QString departmentCode MEMBER departmentCode)

    CONTACT_DETAIL_FIELD(quint64, role_id)
    CONTACT_DETAIL_FIELD(qint64, departmentId)
    CONTACT_DETAIL_FIELD(QString, departmentName)
    CONTACT_DETAIL_FIELD(QString, labelList)

public:
    CompanyContactData();
    ~CompanyContactData() override;
    bool takeRow(const ContactData &row) override { return takeRowOf(*this, row); }

    // 1 ordinary member, 2 department administrator, 3 super administrator,
    // 4 company administrator.
    quint64 role_id = 0;
    qint64 departmentId = 0;
    QString departmentName;
    // 1 active; 2 and 4 left the company; 3 hidden on request.
    quint64 status = 0;
    int orderNum = 0;
    QString labelList;
    QString departmentCode;

    // Parsed from labelList on first read; empty when it holds no array.
    FriendLabelList labels() const;
    void setLabels(const FriendLabelList &labels);

    QString createPrimaryKey() const override;
    quint64 source() const override { return Colleague; }
    // Stored and deleted rows keep the contact search index current.
    void dbDidInserted(bool result) override;
    void dbDidUpdated(bool result) override;
    void dbDidIDeleted(bool result) override;
    QString displayName() const override { return mName; }
    QString msgMid() const override { return mid; }

private:
    ContactLabels m_labels;
};

// The full profile one colleague page shows (request 831); never stored.
class ContactEmployeeData : public CompanyContactData {
    Q_GADGET
    QVR_MODEL(ContactEmployeeData)
    Q_PROPERTY(int attentStatus MEMBER attentStatus)
    Q_PROPERTY(int wType MEMBER wType)
    Q_PROPERTY(QString position MEMBER position)
    Q_PROPERTY(QString short_code MEMBER short_code)
    Q_PROPERTY(QString fileList MEMBER fileList)
    Q_PROPERTY(QString link_tele MEMBER link_tele)
    Q_PROPERTY(QString birthday MEMBER birthday)
    Q_PROPERTY(QString summary MEMBER summary)
    Q_PROPERTY(QString companyName MEMBER companyName)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString jobnumber MEMBER jobnumber)
public:
    ContactEmployeeData();
    ~ContactEmployeeData() override;

    int attentStatus = 0;
    int wType = 0;  // 1 alerts off
    QString position;
    QString short_code;
    QString fileList;
    QString link_tele;
    QString birthday;
    QString summary;
    QString companyName;
    QString title;
    QString jobnumber;

    // The attachment objects of fileList, parsed anew on every call; nothing
    // when fileList is unset.
    std::optional<QVariantList> files() const;
    // Rows of the full colleague page: one-entry maps, field to value, for
    // each field with a value.
    QVariantList contactEmployeeCount() const;
    // Rows of the short colleague page for the member viewed.
    QVariantList detailedInformationCount(const QString &viewedMid) const;
};

// An application to join a company; keyed by its own id.
class NewContactData : public CompanyContactData {
    Q_GADGET
    QVR_MODEL(NewContactData)
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString joinReason MEMBER joinReason)
    Q_PROPERTY(QString refuseReason MEMBER refuseReason)
public:
    NewContactData();
    ~NewContactData() override;

    QString id;
    QString joinReason;
    QString refuseReason;

    QString createPrimaryKey() const override { return id; }
};

using CompanyContactDataPtr = std::shared_ptr<CompanyContactData>;
