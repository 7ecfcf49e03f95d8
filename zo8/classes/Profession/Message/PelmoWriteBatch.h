#pragma once

// The writes of one group of pulled messages, kept for one transaction: a
// handler opens a batch (a subclass holding what its look-ups must find) for
// a group, its records write into the batch instead of the database, and
// committing writes them all, with the engine's received rows, in one
// transaction. Readers use other connections and never see uncommitted
// rows, so a feature's look-ups ask its batch first.
//
// A batch belongs to the thread that made it (the receive queue); other
// threads never see it.

#include "Database/datastorage/db/QVRDBRecord.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <functional>
#include <memory>

class BaseData;
class PelmoGroupRows;
class PelmoMsgGroupData;

class PelmoWriteBatch {
public:
    // `name` names the feature in the log line of a failed commit.
    explicit PelmoWriteBatch(const QString &name);
    virtual ~PelmoWriteBatch();
    PelmoWriteBatch(const PelmoWriteBatch &) = delete;
    PelmoWriteBatch &operator=(const PelmoWriteBatch &) = delete;

    // The batch open on this thread; null for none.
    static PelmoWriteBatch *current();
    template <class B>
    static B *currentAs()
    {
        return dynamic_cast<B *>(current());
    }

    // Keeps the record to be written (replacing its row) at the commit; the
    // state it has then is written.
    void write(const QVRRecordPtr &record);
    // Whether a row of this key exists once the batch is written: the batch
    // writes it, or a look-up found it stored.
    bool has(const QString &primaryKey) const { return m_keys.contains(primaryKey); }
    void found(const QString &primaryKey) { m_keys.insert(primaryKey); }
    // Runs after a successful commit, in order.
    void afterCommit(std::function<void()> block) { m_after.append(std::move(block)); }

    // Writes everything and the group's received rows in one transaction;
    // the received rows hear how it ended. Closes the batch.
    bool commit(PelmoGroupRows &received);

    // Stores a record (replacing a row of its key): into the batch open on
    // this thread, else at once.
    static bool insert(const std::shared_ptr<BaseData> &record);
    // Rewrites the record's stored row; makes none.
    static bool update(const std::shared_ptr<BaseData> &record);

    // The login member's conversation entry of a kind (the live one), seen
    // once per batch; null when none.
    static std::shared_ptr<PelmoMsgGroupData> talkListEntry(quint64 dataType);
    // Puts the text and time on the entry of a kind, made with the title
    // when missing. In a batch the new entry is announced after the commit.
    static void updateTalkList(quint64 dataType, const QString &title, const QString &lastMessage,
                               const QString &currentTime);

private:
    QString m_name;
    QList<QVRRecordPtr> m_records;
    QSet<const void *> m_held;
    QSet<QString> m_keys;
    QList<std::function<void()>> m_after;
    QHash<quint64, std::shared_ptr<PelmoMsgGroupData>> m_entries;
    PelmoWriteBatch *m_outer = nullptr;
};
