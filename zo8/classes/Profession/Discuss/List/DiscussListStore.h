#pragma once

// The stored side of the discussion list: the local read of one status,
// the refresh that replaces the stored rows of that status in one
// transaction, the outbox entries still being sent, and the merge of a page
// into the rows shown. Reads and writes are synchronous on the caller's
// thread; the merge is a pure function over a snapshot.
//
// Company rule (the same for reads and refreshes): with a company only its
// rows, without one the member's rows of every company.

#include <QList>
#include <QString>
#include <memory>

class DiscussData;

class DiscussListStore {
public:
    using Records = QList<std::shared_ptr<DiscussData>>;

    static constexpr int kMinimumLocalRead = 10;
    static constexpr int kOutboxLimit = 10000;
    static constexpr int kOutboxKind = 7;
    static constexpr int kOutboxSending = 1;

    // 20 on a screen exactly 414 points wide, else 14.
    static int pageSize();

    static Records readLocal(const QString &mid, const QString &coId, int status, int count);
    // Deletes the stored list rows of that status and stores the records,
    // all or nothing. Records get the member as owner; one without a
    // company takes the list's company, or "0".
    static bool replaceStatus(const QString &mid, const QString &coId, int status, const Records &records);
    // Stores a further page (replacing rows of the same discussion).
    static bool storePage(const QString &mid, const QString &coId, const Records &records);
    // The status of a stored list row, by its key.
    static bool storeStatus(const std::shared_ptr<DiscussData> &discussion, int status);
    static bool deleteStored(const std::shared_ptr<DiscussData> &discussion);

    // Discussion records of the member's outbox entries still sending, in
    // that status, marked local. Only records of the discussion class are
    // taken.
    static Records outboxEntries(const QString &mid, const QString &coId, int status);

    // First page: the records, then the outbox entries. Next page: the
    // shown rows, then each record whose id is not shown yet. Sorted by
    // transfer id, then id, both descending.
    static Records merge(const Records &shown, const Records &records, bool first, const Records &outbox);

    // The smallest id among the rows that came from the server; 0 when none.
    static qint64 cursor(const Records &rows);

private:
    static void prepare(const QString &mid, const QString &coId, const Records &records);
};
