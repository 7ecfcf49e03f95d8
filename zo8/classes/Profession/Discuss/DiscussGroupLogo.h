#pragma once

// What the composite group logo and the conversation rows read of
// discussions: a discussion record as their ConversationDiscussion, and the
// stored group-icon records (DiscussShowData) as the logo's record store.
// The record's own fields carry the names the interface calls, so it is
// wrapped rather than derived.

#include "Profession/Message/Model/ConversationDiscussion.h"

#include <memory>

class DiscussData;

class DiscussGroupLogo : public ConversationDiscussion {
public:
    explicit DiscussGroupLogo(std::shared_ptr<DiscussData> discussion) : m_discussion(std::move(discussion)) {}
    QString dId() const override;
    QVariant manIds() const override;
    QStringList getJoinManUrls() override;
    QString getFullTitle() const override;
    const std::shared_ptr<DiscussData> &discussion() const { return m_discussion; }

private:
    std::shared_ptr<DiscussData> m_discussion;
};

class DiscussShowStore : public GroupLogoRecordStore {
public:
    bool iconStrs(const QString &dId, const QString &userMid, QVariantList *out) override;
    void insert(const QString &dId, const QString &userMid, const QString &manIds,
                const QString &iconStrsJson) override;
};
