#pragma once

// One post of the work circle, the member's friends' feed across companies:
// text, attachments, a place or a link, a visibility scope over friend
// labels, reminded friends, praisers and replies.
//
// Stored per member at most twice: the feed copy (temp 0, rewritten by the
// feed's first page) and the message copy (temp 1, what incoming messages
// brought). Key: owner "+" post id "+" temp. Nothing here names a company:
// the work circle belongs to the member.
//
// Replies and praisers live inside the post as JSON text; the display list
// (praise line first, then the replies) is built once and kept in step by
// the operations that change them.

#include "Profession/Share/Feed/PelmoShareFeedPostData.h"
#include "Core/Model/Message/PelmoMessageDisplayProtocol.h"
#include "Core/Model/PelmoShareDisplayModelProtocol.h"
#include "Profession/Share/Feed/PelmoShareRecordFields.h"
#include "WorkCycleReplyData.h"

#include <QList>
#include <QStringList>
#include <QVariantList>
#include <memory>
#include <optional>

class WorkCycleData : public PelmoShareFeedPostData,
                      public PelmoShareDisplayModelProtocol,
                      public PelmoMessageDisplayProtocol {
    Q_GADGET
    QVR_MODEL(WorkCycleData)
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(quint64 authority MEMBER authority)
    Q_PROPERTY(int type MEMBER type)
    Q_PROPERTY(QString link MEMBER link)
    Q_PROPERTY(bool showTime MEMBER showTime)
    Q_PROPERTY(bool willDisplay MEMBER willDisplay)
    Q_PROPERTY(QString files MEMBER files)
    Q_PROPERTY(QString content MEMBER content)
    Q_PROPERTY(bool uploadFailed READ uploadFailed WRITE setUploadFailed)
public:
    static constexpr int kCategory = 18;       // message category of a post
    static constexpr int kReplyCategory = 19;  // of a reply or praise
    static constexpr int kOutboxType = 18;
    enum Authority : quint64 { Public = 1, Private = 2, ShownToLabels = 3, HiddenFromLabels = 4 };
    static constexpr int kLinkType = 2;

    WorkCycleData();
    ~WorkCycleData() override;
    WorkCycleData(const WorkCycleData &other);
    WorkCycleData &operator=(const WorkCycleData &other);

    QString id;          // the server's id in a publish answer
    quint64 authority = 0;
    int type = 0;        // 2 a shared link
    QString link;        // JSON object of the link preview
    bool showTime = false;
    bool willDisplay = false;
    QString files;       // JSON array of attachments
    QString content;

    // Keys the server sends as arrays or objects, kept as their JSON text.
    static QStringList jsonKeys();

    // The post number as a 64-bit value; 0 when missing or malformed.
    qint64 msgNumber() const;

    QString createPrimaryKey() const override;
    bool couldInsertToDb(const QString &name) const override;
    bool propertyCouldCopy(const QString &name) const override;
    QString msgMid() const override { return mid; }
    QString remotePrimarykey() const override { return msgId; }
    // The server's post for a published one: only its id is taken.
    void uploadFinish(const WorkCycleData &answered);

    // One-line summary: the text, else the kind of the first attachment,
    // else "[位置]" for a place; null otherwise.
    QString contentDescription() const;
    // The reminded friends as {"mid", name...} maps.
    QVariantList atMans() const;
    // `labelIds`: the friend labels of scopes 3 and 4, joined with ",".
    QStringList friendLabelIds() const;  // empty list when labelIds is null
    bool hasFriendLabelIds() const { return !labelIds.isNull(); }
    bool tManMine() const;
    QString tManNames() const;           // null when nobody is reminded
    bool isMine() const;

    // Feed post contract.
    QString filesValue() const override { return files; }
    QString contentValue() const override { return content; }
    QList<PelmoShareReplyPtr> replys() const override;
    std::shared_ptr<ContactData> contact() const override;
    QString timeString() const override;
    bool isOpen() const override { return authority == Public; }
    bool uploadFailed() const override { return local && transportStatus == 2; }
    void setUploadFailed(bool) {}
    bool couldDelete() const override { return isMine(); }
    std::shared_ptr<PelmoAddressModel> address() const override;
    bool linesLimit() const override { return m_linesLimit; }
    void setLinesLimit(bool limit) override { m_linesLimit = limit; }

    bool answersReplies() const override { return true; }
    void addReply(const PelmoShareReplyPtr &reply) override;
    void deleteReply(const PelmoShareReplyPtr &reply) override;
    bool answersFavour() const override { return true; }
    void favour() override;
    void cancelFavour() override;
    void favour(const QString &mid) override;
    void cancelFavour(const QString &mid) override;
    bool isFavourAlready() const override;
    bool answersURL() const override { return true; }
    bool isURLType() const override { return type == kLinkType; }
    std::shared_ptr<PelmoURLModel> urlModel() const override;

    // The display list as records.
    QList<WorkCycleReplyDataPtr> replyRecords() const;
    // Adds or removes without saving (the message handler saves in its batch).
    bool addReplyRecord(const WorkCycleReplyDataPtr &reply);
    bool deleteReplyRecord(const WorkCycleReplyDataPtr &reply);
    // Puts a reply back at an index of the display list (a failed deletion).
    void insertReplyRecord(int index, const WorkCycleReplyDataPtr &reply);

    // Message centre.
    QString displayMainKey() const override { return msgId; }
    QString displayChildKey() const override { return {}; }
    QString displayTitle() const override;
    PelmoImageStruct displayImage() const override;
    QString displayContent() const override;
    QVariantList displayFiles() const override;

private:
    QList<WorkCycleReplyDataPtr> &displayList() const;
    void writeReplyList();
    WorkCycleReplyDataPtr praiseLine(const QVariantList &praisers) const;

    bool m_linesLimit = true;
    mutable PelmoShareRecordFields::DisplayCache<WorkCycleReplyData> m_replys;
};

using WorkCycleDataPtr = std::shared_ptr<WorkCycleData>;
