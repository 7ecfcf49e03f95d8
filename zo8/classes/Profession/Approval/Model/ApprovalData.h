#pragma once

// One approval: as the list and detail requests answer it, as the cache
// keeps the approvals waiting for the login member's decision, and as the
// form fills it. Key: owner "+" company "+" temp (0 or 1) "+" approval id;
// approval code stores temp 0 only, so one row per member and company.
//
// Values the server sends as JSON arrays or objects (approvers, notified
// members, files, expense lines, attendance data) are kept as JSON text;
// decode server objects with RecordJson::decode. The replies live in memory
// only.

#include "Core/Model/RecordJson.h"
#include "Core/Model/Message/PelmoImageStruct.h"
#include "Core/Model/WorkBaseData.h"

#include <QList>
#include <QVariantList>
#include <memory>

class ApprovalDetailedData;
class ApprovalProgressData;
class ApprovalReplyData;
class ContactData;
class PelmoFileModel;

class ApprovalData : public WorkBaseData {
    Q_GADGET
    QVR_MODEL(ApprovalData)
    Q_PROPERTY(QString aId MEMBER aId)
    Q_PROPERTY(QString aNo MEMBER aNo)
    Q_PROPERTY(qint64 aType MEMBER aType)
    Q_PROPERTY(qint64 mType MEMBER mType)
    Q_PROPERTY(qint64 aStatus MEMBER aStatus)
    Q_PROPERTY(qint64 dStatus MEMBER dStatus)
    Q_PROPERTY(QString content MEMBER content)
    Q_PROPERTY(QString lMans MEMBER lMans)
    Q_PROPERTY(QString lNMans MEMBER lNMans)
    Q_PROPERTY(QString files MEMBER files)
    Q_PROPERTY(QString gmtCreate MEMBER gmtCreate)
    Q_PROPERTY(QString detailList MEMBER detailList)
    Q_PROPERTY(QString amount MEMBER amount)
    Q_PROPERTY(QString realAmount MEMBER realAmount)
    Q_PROPERTY(QString approvalMans MEMBER approvalMans)
    Q_PROPERTY(QString approvalNotifyMans MEMBER approvalNotifyMans)
    Q_PROPERTY(QString attendance MEMBER attendance)
    Q_PROPERTY(QString attendanceList MEMBER attendanceList)
public:
    // aType
    static constexpr qint64 kGeneral = 1;
    static constexpr qint64 kExpense = 2;
    static constexpr qint64 kAttendance = 3;
    // mType: the login member's relation.
    static constexpr qint64 kMine = 1;
    static constexpr qint64 kToApprove = 2;
    static constexpr qint64 kNotified = 3;
    // aStatus
    static constexpr qint64 kInProgress = 1;
    static constexpr qint64 kPassed = 3;
    static constexpr qint64 kRejected = 4;
    static constexpr qint64 kWithdrawn = 8;
    // dStatus: the login member's own decision.
    static constexpr qint64 kPending = 12;
    static constexpr qint64 kAgreed = 13;
    static constexpr qint64 kDeclined = 14;

    ApprovalData();
    ~ApprovalData() override;

    QString aId;
    QString aNo;
    qint64 aType = 0;
    qint64 mType = 0;
    qint64 aStatus = 0;
    qint64 dStatus = 0;
    QString content;
    QString lMans;               // JSON array of approver objects
    QString lNMans;              // JSON array of member ids
    QString files;               // JSON array of file objects
    QString gmtCreate;
    QString detailList;          // JSON array of expense lines
    QString amount;
    QString realAmount;
    QString approvalMans;        // JSON array of {"mid"}
    QString approvalNotifyMans;  // JSON array of {"mid"}
    QString attendance;          // JSON object {"reason", "duration"}
    QString attendanceList;      // JSON array of clock-in records

    // Filled by the form when it files the approval; in memory only.
    QList<std::shared_ptr<ContactData>> shenpirenArray;
    QList<std::shared_ptr<ContactData>> zhihuirenArray;
    QVariantList filesArray;

    // The comments, in memory only; replaced (never changed in place) by
    // addReply and deleteReply.
    QList<std::shared_ptr<ApprovalReplyData>> replys;

    static QStringList jsonKeys();

    // Appends a reply whose id (as an integer) is not listed yet.
    void addReply(const std::shared_ptr<ApprovalReplyData> &reply);
    // Removes the last listed reply of the same id (as an integer).
    void deleteReply(const std::shared_ptr<ApprovalReplyData> &reply);
    // The expense lines; empty for no or malformed lines.
    QList<std::shared_ptr<ApprovalDetailedData>> getDetaliList() const;
    // The approvers with their progress, in the approval's company.
    QList<std::shared_ptr<ApprovalProgressData>> progressList() const;
    QList<std::shared_ptr<PelmoFileModel>> fileList() const;

    QString createPrimaryKey() const override;
    QString remotePrimarykey() const override { return aId; }
    QString displayMainKey() const override { return aId; }
    QString displayChildKey() const override { return QString(); }
    QString displayTitle() const override { return title; }
    QString displayContent() const override { return content; }
    // The avatar of the applicant while in progress, else of the member `mid`.
    PelmoImageStruct displayImage() const;
};

using ApprovalDataPtr = std::shared_ptr<ApprovalData>;
