#pragma once

// A message-centre entry of one visit record: the record's data, the last
// message about it and its time, and the unread count of the messages that
// belong to it (the member's unread, alerting CRM messages whose belongId is
// the record's id). Stored in a table of its own with the record's key.
// CRM entries cannot be pinned: `fixed` always reads false.

#include "CRMVisitData.h"
#include "Database/datastorage/db/QVRDBWhere.h"
#include "Profession/Message/Model/PelmoMessageGroupDisplayProtocol.h"

class CRMVisitMsgGroupdata : public CRMVisitData, public PelmoMessageGroupDisplayProtocol {
    Q_GADGET
    QVR_MODEL(CRMVisitMsgGroupdata)
    Q_PROPERTY(QString lastMessage MEMBER lastMessage)
    Q_PROPERTY(QString currentTime MEMBER currentTime)
    Q_PROPERTY(qint64 sortIndex MEMBER sortIndex)
    Q_PROPERTY(bool shouldCalculateAgain MEMBER shouldCalculateAgain)
public:
    static inline const QString kAddNotification = QStringLiteral("PelmoAddCRMmsgGroupNotification");
    static inline const QString kDeleteNotification = QStringLiteral("PelmoDeleteCRMmsgGroupNotification");

    CRMVisitMsgGroupdata();
    ~CRMVisitMsgGroupdata() override;

    QString lastMessage;
    QString currentTime;  // milliseconds as text
    qint64 sortIndex = 0;
    bool shouldCalculateAgain = false;

    int unReadCount() const { return m_unReadCount; }
    // The messages of the entry (unread, alerting, of this record).
    QVRDBWhere messagesWhere() const;

    // Announced on the main thread, then stored.
    bool inserToStorage() override;
    void inserToStorageAsync(Completion complete) override;
    bool updateToStorage() override;
    void updateToStorageAsync(Completion complete) override;

    // PelmoMessageGroupDisplayProtocol.
    QString displayTitle() const override;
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
    int unReadCountValue() const override { return m_unReadCount; }
    bool fixedValue() const override { return false; }
    void setFixedValue(bool value) override { m_fixed = value; }
    qint64 sortIndexValue() const override { return sortIndex; }
    void setSortIndexValue(qint64 value) override { sortIndex = value; }
    bool shouldCalculateAgainValue() const override { return shouldCalculateAgain; }
    void setShouldCalculateAgainValue(bool value) override { shouldCalculateAgain = value; }

private:
    void announce();

    int m_unReadCount = 0;
    bool m_fixed = false;
};

using CRMVisitMsgGroupdataPtr = std::shared_ptr<CRMVisitMsgGroupdata>;
