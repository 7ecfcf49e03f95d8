#pragma once

// One row of the approval notification list: the approval with its latest
// news, time and unread count. Key: the approval's (owner, company, temp,
// approval id). A row counts the login member's unread alerting approval
// messages (categories 25 to 28) that belong to its approval.

#include "ApprovalData.h"

#include "Database/datastorage/db/QVRDBWhere.h"
#include "Profession/Message/Model/PelmoMessageGroupDisplayProtocol.h"

class ApprovalMsgGroupData : public ApprovalData, public PelmoMessageGroupDisplayProtocol {
    Q_GADGET
    QVR_MODEL(ApprovalMsgGroupData)
    Q_PROPERTY(QString lastMessage MEMBER lastMessage)
    Q_PROPERTY(QString currentTime MEMBER currentTime)
    Q_PROPERTY(int unReadCount MEMBER unReadCount)
    Q_PROPERTY(bool fixed READ fixedValue WRITE setFixedValue)
    Q_PROPERTY(qint64 sortIndex MEMBER sortIndex)
    Q_PROPERTY(bool shouldCalculateAgain MEMBER shouldCalculateAgain)
public:
    static inline const QString kAddNotification = QStringLiteral("PelmoAddApprovalMsgGroupNotification");
    static inline const QString kDeleteNotification = QStringLiteral("PelmoDeleteApprovalMsgGroupNotification");

    ApprovalMsgGroupData();
    ~ApprovalMsgGroupData() override;

    QString lastMessage;
    QString currentTime;  // milliseconds since 1970
    int unReadCount = 0;
    qint64 sortIndex = 0;
    bool shouldCalculateAgain = false;

    // The login member's unread alerting messages of an approval.
    static QVRDBWhere unreadWhere(const QString &aId);
    // The login member's row of an approval in a company, live when in use;
    // null when none.
    static std::shared_ptr<ApprovalMsgGroupData> rowOf(const QString &aId, const QString &coId);
    // The same in any company (the member's own publications).
    static std::shared_ptr<ApprovalMsgGroupData> rowOf(const QString &aId);

    // Storing flags the count stale; an insert posts the add notification
    // to the main thread.
    bool inserToStorage() override;
    void inserToStorageAsync(Completion complete) override;
    bool updateToStorage() override;
    void updateToStorageAsync(Completion complete) override;

    // PelmoMessageGroupDisplayProtocol.
    QString displayTitle() const override { return title; }
    quint64 badgeType() const override { return 0; }
    PelmoImageStruct displayImage() const override;
    void calculateUnReadCount() override;
    void calculateNotReadCount() override {}
    void markReadedAlready() override;
    void deleteMessages() override;
    QStringList rightButtons() const override;
    QString lastMessageValue() const override { return lastMessage; }
    void setLastMessageValue(const QString &value) override { lastMessage = value; }
    QString currentTimeValue() const override { return currentTime; }
    void setCurrentTimeValue(const QString &value) override { currentTime = value; }
    int unReadCountValue() const override { return unReadCount; }
    // Approval rows are never pinned.
    bool fixedValue() const override { return false; }
    void setFixedValue(bool) override {}
    qint64 sortIndexValue() const override { return sortIndex; }
    void setSortIndexValue(qint64 value) override { sortIndex = value; }
    bool shouldCalculateAgainValue() const override { return shouldCalculateAgain; }
    void setShouldCalculateAgainValue(bool value) override { shouldCalculateAgain = value; }

private:
    void postAdded();
};

using ApprovalMsgGroupDataPtr = std::shared_ptr<ApprovalMsgGroupData>;
