#pragma once

// A discussion (group conversation of one company) and the small records
// that travel with it: the stored group-icon state, the mute setting, join
// search results and applications, read notices, grouping nodes and the
// draft keys of the discussion inputs.
//
// JSON-valued fields (tMans, tManNames, manIds, files) are kept as JSON
// text; decode server objects with DiscussJson::decode so that arrays the
// server sends are turned into that text.

#include "Core/Model/RecordJson.h"
#include "Core/Model/WorkBaseData.h"
#include "Core/Storage/PelmoBaseStorageKeyModel.h"
#include "Profession/Message/Model/PelmoMsgRemindProtocol.h"

#include <QList>
#include <QVariantList>
#include <memory>

class ContactData;
class PelmoFileModel;

// The shared decoding of JSON-valued fields (Core/Model/RecordJson).
namespace DiscussJson {
using RecordJson::decode;
using RecordJson::fileModels;
using RecordJson::list;
using RecordJson::text;
}  // namespace DiscussJson

class DiscussData : public WorkBaseData {
    Q_GADGET
    QVR_MODEL(DiscussData)
    Q_PROPERTY(QString dId MEMBER dId)
    Q_PROPERTY(QString content MEMBER content)
    Q_PROPERTY(QString tMans MEMBER tMans)
    Q_PROPERTY(QString tManNames MEMBER tManNames)
    Q_PROPERTY(QString manIds MEMBER manIds)
    Q_PROPERTY(QString files MEMBER files)
    Q_PROPERTY(QString coName MEMBER coName)
    Q_PROPERTY(QString remind MEMBER remind)
    Q_PROPERTY(int addMan MEMBER addMan)
    Q_PROPERTY(QString delName MEMBER delName)
    Q_PROPERTY(bool hasMore MEMBER hasMore)
public:
    static inline const QString kUntitled = QStringLiteral("未命名");
    static constexpr int kIconMembers = 9;
    static constexpr int kMemberCacheLimit = 200;

    QString dId;
    QString content;
    QString tMans;      // JSON array of member objects ("mid")
    QString tManNames;
    QString manIds;     // JSON array of member ids: the icon's members
    QString files;      // JSON array of file objects
    QString coName;
    QString remind;     // "1" alerts on, "2" muted
    int addMan = 0;     // 1 every member may add, 2 only the manager
    QString delName;
    bool hasMore = false;

    static QStringList jsonKeys();

    // userMid+dId+temp.
    QString createPrimaryKey() const override;
    QString remotePrimarykey() const override { return dId; }
    QString msgMid() const override { return mdId; }
    QString displayContent() const override { return content; }
    QString displayMainKey() const override { return dId; }
    QString displayChildKey() const override { return {}; }
    QList<std::shared_ptr<PelmoFileModel>> displayFileModels() const;
    // The attachments as file dictionaries.
    QVariantList displayFiles() const override;

    QString getFullTitle() const;
    // Avatar keys of the first nine resolved members that have one.
    QStringList getJoinManUrls() const;
    QList<std::shared_ptr<ContactData>> getJoinMansExcludeSelf() const;
    QList<std::shared_ptr<ContactData>> getJoinMans() const;
    bool manIsParticipant(const QString &memberId) const;
    bool couldEdit() const;
    bool couldEditMan() const;
    bool couldDeleteMan() const;
    bool couldDelete() const;
    QString managerMid() const;
    // After the server accepted the change: lists, icon record, storage.
    void addMans(const QList<std::shared_ptr<ContactData>> &contacts);
    void deleteMan(const std::shared_ptr<ContactData> &contact);

    // A member as a contact of the company (name and avatar from the
    // contact store); null when the store does not know him.
    static std::shared_ptr<ContactData> contactOf(const QString &memberId, const QString &coId);
    // The member ids of manIds, else tMans.
    QStringList memberIds() const;
    // Drops the process-wide resolved-member cache (tests).
    static void clearShareCache();

private:
    QList<std::shared_ptr<ContactData>> resolvedMembers() const;
    QList<std::shared_ptr<ContactData>> walkMembers(bool excludeSelf) const;
};

class DiscussShowData : public BaseData {
    Q_GADGET
    QVR_MODEL(DiscussShowData)
    Q_PROPERTY(QString dId MEMBER dId)
    Q_PROPERTY(QString imgKey READ imgKey WRITE setImgKey)
    Q_PROPERTY(QString manIds MEMBER manIds)
    Q_PROPERTY(QString iconStrs MEMBER iconStrs)
    Q_PROPERTY(int status MEMBER status)
public:
    QString dId;
    QString manIds;
    QString iconStrs;
    int status = -1;    // -1 new, 2 members changed

    QString imgKey() const { return QStringLiteral("mutil:") + dId; }
    void setImgKey(const QString &) {}
    // userMid_imgKey.
    QString createPrimaryKey() const override;
};

class DiscussRemindData : public BaseData, public PelmoMsgRemindProtocol {
    Q_GADGET
    QVR_MODEL(DiscussRemindData)
    Q_PROPERTY(QString dId MEMBER dId)
    Q_PROPERTY(qint64 remind MEMBER remind)
public:
    QString dId;
    qint64 remind = 0;  // 1 alerts on, 2 muted

    bool mute() const override { return remind == 2; }
    // userMid+coId+dId.
    QString createPrimaryKey() const override;
    // Through the identity map, so later cached searches hand out this object.
    bool inserToStorage() override;
};

class DiscussSearchResultData : public DiscussData {
    Q_GADGET
    QVR_MODEL(DiscussSearchResultData)
    Q_PROPERTY(quint64 joinStatus MEMBER joinStatus)
public:
    quint64 joinStatus = 0;  // 1 member, 2 waiting for review, 3 not a member
};

class DiscussApplyData : public DiscussData {
    Q_GADGET
    QVR_MODEL(DiscussApplyData)
    Q_PROPERTY(QString jId MEMBER jId)
    Q_PROPERTY(QString jReason MEMBER jReason)
    Q_PROPERTY(QString cMid MEMBER cMid)
public:
    QString jId;
    QString jReason;
    QString cMid;
    // status (inherited): 1 waiting, 2 agreed, 3 refused.

    QString msgMid() const override { return status == 1 ? mid : cMid; }
    QString displayTitle() const override;
};

class DiscussReadData : public DiscussData {
    Q_GADGET
    QVR_MODEL(DiscussReadData)
    Q_PROPERTY(QString readId MEMBER readId)
    Q_PROPERTY(QString rpId MEMBER rpId)
    Q_PROPERTY(QString readTitle MEMBER readTitle)
    Q_PROPERTY(QString readContent MEMBER readContent)
    Q_PROPERTY(QString readCount MEMBER readCount)
    Q_PROPERTY(QString unReadCount MEMBER unReadCount)
    Q_PROPERTY(QString mName MEMBER mName)
    Q_PROPERTY(QString mLogo MEMBER mLogo)
    Q_PROPERTY(QString imgUrl MEMBER imgUrl)
    Q_PROPERTY(QString gmtCreate MEMBER gmtCreate)
public:
    QString readId;
    QString rpId;
    QString readTitle;
    QString readContent;
    QString readCount;
    QString unReadCount;
    QString mName;
    QString mLogo;
    QString imgUrl;
    QString gmtCreate;

    QString remotePrimarykey() const override { return readId; }
    // userMid+dId+temp+readId.
    QString createPrimaryKey() const override;
};

class DiscussGroupLabelData : public BaseData {
    Q_GADGET
    QVR_MODEL(DiscussGroupLabelData)
    Q_PROPERTY(QString classifyId MEMBER classifyId)
    Q_PROPERTY(QString classifyName MEMBER classifyName)
    Q_PROPERTY(QString total MEMBER total)
    Q_PROPERTY(QString code MEMBER code)
    Q_PROPERTY(qint64 type MEMBER type)
    Q_PROPERTY(int level MEMBER level)
    Q_PROPERTY(bool isExpanded MEMBER isExpanded)
    Q_PROPERTY(int count MEMBER count)
    Q_PROPERTY(bool hasMore MEMBER hasMore)
    Q_PROPERTY(QString parentName MEMBER parentName)
    Q_PROPERTY(QString parentId MEMBER parentId)
public:
    QString classifyId;
    QString classifyName;
    QString total;
    QString code;
    qint64 type = 0;    // 1 group row, 2 discussion row
    int level = 0;
    bool isExpanded = false;
    int count = 0;
    bool hasMore = false;
    QString parentName;
    QString parentId;
    std::shared_ptr<DiscussData> nodeData;
    QList<std::shared_ptr<DiscussGroupLabelData>> sonNodes;
};

// Draft of the discussion chat input: one per member and discussion.
class DiscussProgressStorageKeyModel : public PelmoBaseStorageKeyModel {
public:
    explicit DiscussProgressStorageKeyModel(const QString &dId = QString()) : dId(dId) { type = TypeDiscussProgress; }
    QString dId;
    // Computed once, then kept.
    QString formatKey() const override;

private:
    mutable QString key;
};

// Draft of the read-notice composer: one per member.
class DiscussReadStorageKeyModel : public PelmoBaseStorageKeyModel {
public:
    DiscussReadStorageKeyModel() { type = TypeDiscussRead; }
};
