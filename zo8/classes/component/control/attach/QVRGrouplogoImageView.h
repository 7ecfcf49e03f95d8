#pragma once

// A discussion's logo: up to nine member avatars as tiles, kept once built
// as one composite picture in the shared file cache under "mutil:<dId>".
// Cache and database checks run on the global queue; an answer for a group
// the view no longer shows is dropped.

#include "ui/ImageView.h"

#include <QList>
#include <QRectF>
#include <QStringList>
#include <QVariantList>
#include <memory>

// What the logo reads of a discussion record.
class GroupLogoDiscussion {
public:
    virtual ~GroupLogoDiscussion() = default;
    virtual QString dId() const = 0;
    // A text of ids joined by "," or, before storing, a list.
    virtual QVariant manIds() const = 0;
    // The mLogo texts of the first nine members that have one.
    virtual QStringList getJoinManUrls() = 0;
};

// The stored composite-logo records of the login member (one per
// discussion). Provided by the discussion feature; without one the logo is
// built from the discussion's current members each time.
class GroupLogoRecordStore {
public:
    virtual ~GroupLogoRecordStore() = default;
    // The record's avatar address texts, or false when there is none.
    virtual bool iconStrs(const QString &dId, const QString &userMid, QVariantList *out) = 0;
    // Stores a new record (status -1) with the member ids and the JSON text
    // of the addresses.
    virtual void insert(const QString &dId, const QString &userMid, const QString &manIds,
                        const QString &iconStrsJson) = 0;

    static std::shared_ptr<GroupLogoRecordStore> shared();
    static void setShared(std::shared_ptr<GroupLogoRecordStore> store);
};

class QVRGrouplogoImageView : public ImageView {
    Q_OBJECT
public:
    static constexpr int kBackground = 0xD8D8D8;

    // The gap between tiles is fixed from this size.
    explicit QVRGrouplogoImageView(const QSize &size, QWidget *parent = nullptr);

    static QString cacheKey(const QString &dId) { return QStringLiteral("mutil:") + dId; }

    void showIcon(const std::shared_ptr<GroupLogoDiscussion> &discussion);
    // Items are address texts; anything else stands for the default avatar.
    void setContacts(const QVariantList &urls, const QString &key);
    void layoutImages(const QVariantList &urls);
    void loadImage(const QVariantList &urls);
    QRectF imageRect(int index, int totalCount) const;

    QList<ImageView *> imageViews() const { return m_tiles; }
    QString currentKey() const { return m_currentKey; }
    float widthSpace() const { return m_space; }

private:
    QList<ImageView *> m_tiles;
    QString m_currentKey;
    // The member pictures the tiles were built from.
    QVariantList m_shownUrls;
    // The group asked for last; late answers of other groups are dropped.
    QString m_requestedKey;
    float m_space;
};
