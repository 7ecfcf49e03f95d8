#pragma once

// The fields that the posts of the features with praise and replies (CRM
// records, work-circle posts) are sent and stored with alike. Each feature's
// record adds its own fields, table and rules; this class has no table.

#include "Core/Model/BaseData.h"

#include <QString>

class PelmoShareFeedPostData : public BaseData {
    Q_GADGET
    Q_PROPERTY(QString gmtCreate MEMBER gmtCreate)
    Q_PROPERTY(QString gmtModify MEMBER gmtModify)
    Q_PROPERTY(QString msgId MEMBER msgId)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString replyCnt MEMBER replyCnt)
    Q_PROPERTY(QString replyList MEMBER replyList)
    Q_PROPERTY(QString praiseList MEMBER praiseList)
    Q_PROPERTY(QString labelIds MEMBER labelIds)
    Q_PROPERTY(QString source MEMBER source)
    Q_PROPERTY(QString warnMans MEMBER warnMans)
    Q_PROPERTY(QString addr MEMBER addr)
    Q_PROPERTY(QString adName MEMBER adName)
    Q_PROPERTY(QString px MEMBER px)
    Q_PROPERTY(QString py MEMBER py)
public:
    QString gmtCreate;   // milliseconds as text
    QString gmtModify;
    QString msgId;       // the server's id; compared as a 64-bit number
    QString name;
    QString replyCnt;
    QString replyList;   // JSON array of replies, never the praise line
    QString praiseList;  // JSON array of praisers {"mid", name fields}
    QString labelIds;
    QString source;
    QString warnMans;    // JSON array of reminded members
    QString addr;
    QString adName;
    QString px;          // latitude
    QString py;          // longitude

protected:
    PelmoShareFeedPostData();
    ~PelmoShareFeedPostData() override;
    PelmoShareFeedPostData(const PelmoShareFeedPostData &other);
    PelmoShareFeedPostData &operator=(const PelmoShareFeedPostData &other);
};
