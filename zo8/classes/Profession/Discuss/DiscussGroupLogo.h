#pragma once

// What the composite group logo reads of discussions: a discussion record
// as its GroupLogoDiscussion, and the stored group-icon records
// (DiscussShowData) as its record store.

#include "component/control/attach/QVRGrouplogoImageView.h"

#include <memory>

class DiscussData;

class DiscussGroupLogo : public GroupLogoDiscussion {
public:
    explicit DiscussGroupLogo(std::shared_ptr<DiscussData> discussion) : m_discussion(std::move(discussion)) {}
    QString dId() const override;
    QVariant manIds() const override;
    QStringList getJoinManUrls() override;

private:
    std::shared_ptr<DiscussData> m_discussion;
};

class DiscussShowStore : public GroupLogoRecordStore {
public:
    bool iconStrs(const QString &dId, const QString &userMid, QVariantList *out) override;
    void insert(const QString &dId, const QString &userMid, const QString &manIds,
                const QString &iconStrsJson) override;
};
