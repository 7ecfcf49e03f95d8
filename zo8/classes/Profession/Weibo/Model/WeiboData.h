#pragma once

// One colleague-circle post. A post is stored at most twice per member: the
// feed copy (temp 0), which the feed reads and pages through, and the
// message copy (temp 1), kept for the message centre. Key: owner "+", post
// id "+" (each when not empty), then "temp=0" or "temp=1".
//
// In memory a post also carries its replies (without the praise line) and
// its praisers resolved to contacts, rebuilt by setupFromService or
// setupFromDb. Ids stay text as the server sends them; every comparison and
// sort reads them as 64-bit numbers.

#include "Core/Model/BaseData.h"
#include "Core/Model/Message/PelmoMessageDisplayProtocol.h"
#include "Core/Model/PelmoShareDisplayModelProtocol.h"

#include <QList>
#include <memory>

class ContactData;
class QVRDatabase;
class QVRDBMapper;
class WeiboReplyData;

class WeiboData : public BaseData, public PelmoShareDisplayModelProtocol, public PelmoMessageDisplayProtocol {
    Q_GADGET
    QVR_MODEL(WeiboData)
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString fmt_gmt_create MEMBER fmt_gmt_create)
    Q_PROPERTY(QString gmtCreate MEMBER gmtCreate)
    Q_PROPERTY(QString msgId MEMBER msgId)
    Q_PROPERTY(QString replyCnt MEMBER replyCnt)
    Q_PROPERTY(QString replyList MEMBER replyList)
    Q_PROPERTY(QString praiseList MEMBER praiseList)
    Q_PROPERTY(QString source MEMBER source)
    Q_PROPERTY(QString tMans MEMBER tMans)
    Q_PROPERTY(QString clId MEMBER clId)
    Q_PROPERTY(QString addr MEMBER addr)
    Q_PROPERTY(QString px MEMBER px)
    Q_PROPERTY(QString py MEMBER py)
    Q_PROPERTY(bool isGetReply READ isGetReply)
    Q_PROPERTY(QString tMansName MEMBER tMansName)
    Q_PROPERTY(QString isPublic MEMBER isPublic)
    Q_PROPERTY(QString link MEMBER link)
    Q_PROPERTY(int type MEMBER type)
    Q_PROPERTY(bool showTime MEMBER showTime)
    Q_PROPERTY(QString adName MEMBER adName)
    Q_PROPERTY(QString files MEMBER files)
    Q_PROPERTY(bool isOpen READ isOpen)
    Q_PROPERTY(QString content MEMBER content)
public:
    static constexpr int kLinkType = 2;
    static constexpr int kPostCategory = 1;   // message-centre category of a new post
    static constexpr int kReplyCategory = 2;  // of a reply or praise

    WeiboData();
    ~WeiboData() override;
    WeiboData(const WeiboData &other);
    WeiboData &operator=(const WeiboData &other);

    QString id;              // the publish answer's name of the post id
    QString fmt_gmt_create;  // stored, never shown
    QString gmtCreate;       // milliseconds as text
    QString msgId;
    QString replyCnt;
    QString replyList;       // JSON array of reply objects
    QString praiseList;      // JSON array of contact objects
    QString source;          // "2" for posts made by this client
    QString tMans;           // JSON array of member objects with "name"
    QString clId;            // category
    QString addr;
    QString px;              // latitude
    QString py;              // longitude
    QString tMansName = QStringLiteral("name");
    QString isPublic;        // "1" public
    QString link;            // JSON text of a link preview
    int type = 0;            // 2 a shared link
    bool showTime = false;
    QString adName;
    QString files;           // JSON array of file objects
    QString content;
    bool willDisplay = false;  // list screens' flag, never stored

    static QStringList jsonKeys();

    bool isGetReply() const { return false; }
    // The id as a 64-bit number (0 for none or text that is not one).
    qint64 msgNumber() const;

    QString createPrimaryKey() const override;
    QString remotePrimarykey() const override { return msgId; }
    QString msgMid() const override { return mid; }
    // Outside the table and never copied: the computed and display-only
    // fields.
    bool couldInsertToDb(const QString &name) const override;
    bool propertyCouldCopy(const QString &name) const override;

    // After the record was filled from an answer: its replies from
    // replyList replace the stored replies of the post.
    void setupFromService();
    // The same in two steps, for a page stored in one transaction: the
    // replies decoded, then written on the caller's open connection.
    void decodeFromService();
    bool storeRepliesOn(QVRDBMapper *db, QVRDatabase *connection) const;
    // After the record was read from the store: its stored replies, in
    // numeric order of their ids.
    void setupFromDb();
    // The server's copy of a published post: its id becomes msgId.
    void uploadFinish(const WeiboData &answered);
    // One-line summary: the text, else the kind of the first attachment,
    // else "[位置]" for a place; null for none of them.
    QString contentDescription() const;
    // The post and its replies in dictionary form, as the outbox keeps it.
    QVariantMap toDictionary() const;
    // The real replies in display order (no praise line).
    QList<std::shared_ptr<WeiboReplyData>> normalReplys() const { return m_normalReplys; }
    QList<std::shared_ptr<ContactData>> favourContacts() const { return m_favourContacts; }

    // As a feed post.
    QString filesValue() const override { return files; }
    QString contentValue() const override { return content; }
    QList<PelmoShareReplyPtr> replys() const override;
    std::shared_ptr<ContactData> contact() const override;
    QString timeString() const override;
    bool isOpen() const override;
    bool uploadFailed() const override { return local && transportStatus == 2; }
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
    void favour(const QString &member) override;
    void cancelFavour(const QString &member) override;
    bool isFavourAlready() const override;
    bool answersURL() const override { return true; }
    bool isURLType() const override { return type == kLinkType; }
    std::shared_ptr<PelmoURLModel> urlModel() const override;

    // As a message-centre entry.
    QString displayMainKey() const override { return msgId; }
    QString displayChildKey() const override { return QString(); }
    QString displayTitle() const override;
    PelmoImageStruct displayImage() const override;
    QString displayContent() const override;
    QVariantList displayFiles() const override;

private:
    void _setup();
    // The praisers now: the resolved list, else praiseList read as contacts.
    QList<std::shared_ptr<ContactData>> currentPraisers() const;
    void setPraisers(const QList<std::shared_ptr<ContactData>> &praisers);
    bool store();

    QList<std::shared_ptr<WeiboReplyData>> m_normalReplys;
    QList<std::shared_ptr<ContactData>> m_favourContacts;
    bool m_favourResolved = false;
    bool m_linesLimit = true;
};

using WeiboDataPtr = std::shared_ptr<WeiboData>;
