#pragma once

// A batch of pulled messages (PelmoRecordBatch) that also holds the
// conversation-list entries of kinds its handler touches, seen once per
// batch and announced after the commit when the batch made them.

#include "Core/Storage/PelmoRecordBatch.h"

#include <QHash>
#include <QString>
#include <memory>

class BaseData;
class PelmoGroupRows;
class PelmoMsgGroupData;

class PelmoWriteBatch : public PelmoRecordBatch {
public:
    // `name` names the feature in the log line of a failed commit.
    explicit PelmoWriteBatch(const QString &name);
    ~PelmoWriteBatch() override;

    // The batch of this kind open on this thread; null for none.
    static PelmoWriteBatch *current() { return PelmoRecordBatch::current<PelmoWriteBatch>(); }
    template <class B>
    static B *currentAs()
    {
        return PelmoRecordBatch::current<B>();
    }

    bool commit(PelmoGroupRows &received) { return PelmoRecordBatch::commit(received, m_name); }

    // Stores a record (replacing a row of its key): into the batch open on
    // this thread, else at once (PelmoRecordStore).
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
    // Posted with the refresh kinds (a number) when the member's own act
    // changed rows of the per-module message lists.
    static inline const QString kOwnRowChangeNotification = QStringLiteral("PelmoOwnRowChangeNotification");
    // A row changed by the member's own act (on the main thread, no batch
    // open): the open message lists of `kinds` show it now. A pulled group's
    // rows are shown by the receive engine's refresh after its commit.
    static void refreshAfterOwnChange(qint64 kinds);

private:
    QString m_name;
    QHash<quint64, std::shared_ptr<PelmoMsgGroupData>> m_entries;
};
