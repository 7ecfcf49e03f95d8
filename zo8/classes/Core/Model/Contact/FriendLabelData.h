#pragma once

// A label: a named group of the user's friends, or of the members of one of
// his companies (then it carries the company id). One row per owner and
// label id.

#include "Core/Model/BaseData.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

class ContactData;

class FriendLabelData : public BaseData {
    Q_GADGET
    QVR_MODEL(FriendLabelData)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(qint64 lid MEMBER lid)
    Q_PROPERTY(qint64 fCount MEMBER fCount)
    Q_PROPERTY(bool selected MEMBER selected)
    Q_PROPERTY(QString friends MEMBER friends)
    Q_PROPERTY(quint64 type READ type WRITE setType)
public:
    FriendLabelData();
    ~FriendLabelData() override;
    FriendLabelData(const FriendLabelData &other);
    FriendLabelData &operator=(const FriendLabelData &other);

    QString title;
    qint64 lid = 0;
    qint64 fCount = 0;
    // Selection mark of pickers; never stored.
    bool selected = false;
    // The label's people as JSON text (friend or colleague objects).
    QString friends;

    // 1 for a company label (a company id is set), else 0, whatever the
    // server sent.
    quint64 type() const { return coId().isEmpty() ? 0 : 1; }
    void setType(quint64) {}

    QString createPrimaryKey() const override;
    bool couldInsertToDb(const QString &name) const override;

    // The label objects of a JSON array text; objects only, other elements
    // skipped; nothing (nullopt) when the text is empty or not an array.
    static std::optional<QList<std::shared_ptr<FriendLabelData>>> labelsFromJson(const QString &text);

    // The label's people as records (colleagues when a company id is set,
    // else friends); in memory only. Nothing until first read.
    std::optional<QList<std::shared_ptr<ContactData>>> friendDatas() const;
    void setFriendDatas(const QList<std::shared_ptr<ContactData>> &people);
    // Stored people first (when `friends` parses), then the server's.
    void loadFriends(const std::function<void(const QList<std::shared_ptr<ContactData>> &,
                                              const std::shared_ptr<FriendLabelData> &)> &callback);

private:
    mutable std::mutex m_peopleLock;
    std::optional<QList<std::shared_ptr<ContactData>>> m_friendDatas;
};

using FriendLabelDataPtr = std::shared_ptr<FriendLabelData>;
using FriendLabelList = QList<FriendLabelDataPtr>;

// The labels a contact holds: parsed from its label text on first read,
// then kept until replaced. Safe from any thread; copies copy the list.
class ContactLabels {
public:
    ContactLabels() = default;
    ContactLabels(const ContactLabels &other);
    ContactLabels &operator=(const ContactLabels &other);

    // The held list, else the parse of labelList() (held when it is an array).
    FriendLabelList get(const std::function<QString()> &labelList) const;
    void set(const FriendLabelList &labels);

private:
    mutable std::mutex m_lock;
    mutable std::optional<FriendLabelList> m_labels;
};
