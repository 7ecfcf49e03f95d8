#pragma once

// One company notice. One table holds two kinds of rows of the same fields:
// the list copy (temp 0), the notice list's cache of the server's notices of
// one member and company, and the message copy (temp 1), one per notice that
// reached the member as a message or that he published. A notice still
// being sent is never a row: it lives in its outbox record.
//
// Key: owner "+" company "+" id "+" temp. Ids are 64-bit, printed in decimal.

#include "Core/Model/BaseData.h"
#include "Core/Model/RecordJson.h"

#include <QList>
#include <memory>

class ContactData;
class DepartmentData;
class NoticeTypeData;

class NoticeData : public BaseData {
    Q_GADGET
    QVR_MODEL(NoticeData)
    Q_PROPERTY(QString imgUrl MEMBER imgUrl)
    Q_PROPERTY(QString gmtCreate MEMBER gmtCreate)
    Q_PROPERTY(QString summary MEMBER summary)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString content MEMBER content)
    Q_PROPERTY(QString cId MEMBER cId)
    Q_PROPERTY(QString owner MEMBER owner)
    Q_PROPERTY(QString noticeId MEMBER noticeId)
    Q_PROPERTY(int read MEMBER read)
    Q_PROPERTY(QString scMans MEMBER scMans)
    Q_PROPERTY(QString scDps MEMBER scDps)
    Q_PROPERTY(QString files MEMBER files)
    Q_PROPERTY(QString clId MEMBER clId)
    Q_PROPERTY(qint64 id MEMBER id)
public:
    static constexpr int kCategory = 12;  // message category of notices
    static inline const QString kWholeCompany = QStringLiteral("全公司");

    NoticeData();
    ~NoticeData() override;

    QString imgUrl;     // the card's picture
    QString gmtCreate;  // publication, milliseconds as text
    QString summary;
    QString title;
    QString content;
    QString cId;        // publisher
    QString owner;
    QString noticeId;
    int read = 0;
    QString scMans;     // JSON array of {"mid"}
    QString scDps;      // JSON array of {"dpId"}
    QString files;      // JSON array of file objects
    QString clId;       // category
    qint64 id = 0;      // 0 while pending

    static QStringList jsonKeys();

    QString createPrimaryKey() const override;
    QString remotePrimarykey() const override { return QString::number(id); }
    QString msgMid() const override { return mid; }

    // The notice's category as stored for the login member; null when none.
    std::shared_ptr<NoticeTypeData> typeData() const;
    // The scope as shown: department names, then member names, each followed
    // by two blanks; "全公司" when it names nobody.
    QString getNoticeScope() const;
    // The stored departments and the known contacts of the scope; null when
    // the scope holds no such list.
    std::optional<QList<std::shared_ptr<DepartmentData>>> getScDps() const;
    std::optional<QList<std::shared_ptr<ContactData>>> getScMans() const;
    // A pending notice rebuilt from its outbox record takes the files of its
    // upload (the last picture as its picture) and becomes local.
    void setupFromSenderModel();
    // The server's notice for a pending one: only its id is taken.
    void uploadFinish(const NoticeData &answered);
};

using NoticeDataPtr = std::shared_ptr<NoticeData>;
