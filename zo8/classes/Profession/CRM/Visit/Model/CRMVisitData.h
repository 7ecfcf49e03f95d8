#pragma once

// One visit record ("1") or communication record ("2") about a client: who
// wrote it, when and where, its text and attachments, its likes and its
// replies.
//
// Stored per member and company at most twice: the list copy (temp 0, the
// feeds' own) and the message copy (temp 1, what incoming messages
// brought). Key: owner "+" company "+" record id "+" temp.
//
// Likes and replies live inside the record as JSON text (lists the server
// sends are turned into their text when parsed); the display list (likes
// row first, then the replies) is built once and kept in step by the
// operations that change them. None of them stores the record.

#include "Profession/Share/Feed/PelmoShareFeedPostData.h"
#include "Core/Model/Message/PelmoMessageDisplayProtocol.h"
#include "Core/Model/PelmoShareDisplayModelProtocol.h"
#include "Profession/Share/Feed/PelmoShareRecordFields.h"
#include "CRMVisitReplyData.h"

#include <QList>
#include <QStringList>
#include <QVariantList>
#include <memory>
#include <optional>

class PelmoMsgSenderModel;

class CRMVisitData : public PelmoShareFeedPostData,
                     public PelmoShareDisplayModelProtocol,
                     public PelmoMessageDisplayProtocol {
    Q_GADGET
    QVR_MODEL(CRMVisitData)
    Q_PROPERTY(QString type MEMBER type)
    Q_PROPERTY(QString content MEMBER content)
    Q_PROPERTY(QString busiStatus MEMBER busiStatus)
    Q_PROPERTY(QString recordDate MEMBER recordDate)
    Q_PROPERTY(QString customerId MEMBER customerId)
    Q_PROPERTY(QString customerName MEMBER customerName)
    Q_PROPERTY(QString Place MEMBER Place)
    Q_PROPERTY(bool updated MEMBER updated)
    Q_PROPERTY(QString files MEMBER files)
    Q_PROPERTY(bool uploadFailed READ uploadFailed WRITE setUploadFailed)
    Q_PROPERTY(bool willDisplay MEMBER willDisplay)
public:
    static constexpr int kCategory = 23;       // message category of a record
    static constexpr int kReplyCategory = 24;  // of a reply
    // `source` of a record written on this client.
    static inline const char *kOwnSource = "2";

    CRMVisitData();
    ~CRMVisitData() override;
    CRMVisitData(const CRMVisitData &other);
    CRMVisitData &operator=(const CRMVisitData &other);

    QString type;          // "1" visit, "2" communication
    QString content;
    QString busiStatus;    // "1" to "5"
    QString recordDate;    // milliseconds as text; feeds order by it
    QString customerId;
    QString customerName;
    QString Place;         // the editor's time-and-place line
    bool updated = false;
    QString files;         // JSON array of attachments
    bool willDisplay = false;

    // Keys the server sends as arrays, kept as their JSON text.
    static QStringList jsonKeys();

    // A record rebuilt from its outbox entry: local, its files from the
    // upload records of the entry, failed when the entry failed. Null when
    // the entry's entity is no JSON object.
    static std::shared_ptr<CRMVisitData> localDataForSenderModel(const PelmoMsgSenderModel &entry);
    // The same with the entry's attachment list already read (JSON text).
    static std::shared_ptr<CRMVisitData> localDataForSenderModel(const PelmoMsgSenderModel &entry, const QString &files);

    QString createPrimaryKey() const override;
    bool couldInsertToDb(const QString &name) const override;
    bool propertyCouldCopy(const QString &name) const override;
    QString remotePrimarykey() const override { return msgId; }

    // The reminded members' names joined with ","; null when there are none.
    QString tManNames() const;
    bool tManMine() const;

    // Feed post contract.
    QString filesValue() const override { return files; }
    QString contentValue() const override { return content; }
    QList<PelmoShareReplyPtr> replys() const override;
    std::shared_ptr<ContactData> contact() const override;
    QString timeString() const override;
    bool isOpen() const override { return true; }
    bool uploadFailed() const override { return m_uploadFailed; }
    void setUploadFailed(bool failed) { m_uploadFailed = failed; }
    bool couldDelete() const override;
    std::shared_ptr<PelmoAddressModel> address() const override;
    bool linesLimit() const override { return m_linesLimit; }
    void setLinesLimit(bool limit) override { m_linesLimit = limit; }

    bool answersReplies() const override { return true; }
    void addReply(const PelmoShareReplyPtr &reply) override;
    void deleteReply(const PelmoShareReplyPtr &reply) override;
    bool answersFavour() const override { return true; }
    void favour() override;
    void cancelFavour() override;
    void favour(const QString &mid) override { favour(mid, QString()); }
    // `name` names a liker the contact store does not know.
    void favour(const QString &mid, const QString &name);
    void cancelFavour(const QString &mid) override;
    bool isFavourAlready() const override;

    // The display list as records; replaced by setReplys.
    QList<CRMVisitReplyDataPtr> replyRecords() const;
    void setReplys(const QList<CRMVisitReplyDataPtr> &list) { m_replys.list = list; }
    // True when the reply was added (or removed).
    bool addReplyRecord(const CRMVisitReplyDataPtr &reply);
    bool deleteReplyRecord(const CRMVisitReplyDataPtr &reply);
    // Puts a reply back at a place of the display list (a refused deletion).
    bool insertReplyRecord(qsizetype index, const CRMVisitReplyDataPtr &reply);

    // Message centre.
    QString displayMainKey() const override { return msgId; }
    QString displayChildKey() const override { return {}; }
    QString displayTitle() const override;
    PelmoImageStruct displayImage() const override;
    QString displayContent() const override { return content; }
    QVariantList displayFiles() const override;

private:
    QList<CRMVisitReplyDataPtr> &displayList() const;
    void writeReplyList();
    CRMVisitReplyDataPtr likesRow(const QVariantList &likers) const;


    bool m_linesLimit = true;
    bool m_uploadFailed = false;
    mutable PelmoShareRecordFields::DisplayCache<CRMVisitReplyData> m_replys;
};

using CRMVisitDataPtr = std::shared_ptr<CRMVisitData>;
