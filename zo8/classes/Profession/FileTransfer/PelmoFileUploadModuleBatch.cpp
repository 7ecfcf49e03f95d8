// The batch operations of PelmoFileUploadModule: lists, attachment sets,
// retries and a set's file list.

#include "PelmoFileUploadModule.h"

#include "Core/Model/File/TransferStorage.h"
#include "Model/FileUploadRequest.h"

#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Core/Network/ServiceParam.h"
#include "Database/datastorage/db/QVRDBHelper.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>

namespace {

// One slot per item; null until the item succeeded. Reports once: YES when
// every slot holds a file, NO at the first failure.
class Batch {
public:
    // Callbacks of the single uploads hold the batch through a shared_ptr, so it lives until the
    // last of them is released. Reports may come while slots are still being added, and m_lock
    // guards the list, the count and the reported flag against that.
    explicit Batch(PelmoFileUploadModule::MultiComplete complete) : m_complete(std::move(complete)) {}

    int addSlot()
    {
        // Appending can move the list's storage while a finished upload writes its own slot, so
        // both happen under the lock.
        QMutexLocker locker(&m_lock);
        m_results.append(nullptr);
        return int(m_results.size()) - 1;
    }
    void setItemCount(int count)
    {
        {
            QMutexLocker locker(&m_lock);
            m_itemCount = count;
        }
        // Slot -1 stores nothing and only repeats the completion test. Without it a batch whose
        // items had all succeeded before the count was known would never report.
        report(-1, true, nullptr);
    }
    void report(int slot, bool ok, const PelmoFileModelPtr &file)
    {
        QList<PelmoFileModelPtr> done;
        bool fire = false;
        bool success = false;
        {
            QMutexLocker locker(&m_lock);
            // The first outcome is final: results that arrive after it are dropped, though the
            // uploads behind them are not stopped here.
            if (m_reported)
                return;
            // Success without a file counts as failure, since a null slot would otherwise keep the
            // batch waiting for ever.
            if (slot >= 0 && !(ok && file)) {
                m_reported = fire = true;
            } else {
                if (slot >= 0)
                    m_results[slot] = file;
                // While the count is -1 nothing can succeed. With three items and the first
                // finishing at once, the list holds one filled slot and would look complete; only
                // when the count is 3 and all three slots are filled does it fire.
                if (m_itemCount >= 0 && m_results.size() == m_itemCount
                    && PelmoFileUploadModule::uploadSuccess(m_results)) {
                    m_reported = fire = success = true;
                    // The results are copied under the lock because the callback below runs
                    // without it. A failure passes an empty list, not the files that did succeed.
                    done = m_results;
                }
            }
        }
        // The callback runs outside the lock, so it can take its time or cause another report
        // without deadlocking on the non-recursive mutex. m_reported, set under the lock, already
        // ensures that one caller at most gets here.
        if (fire && m_complete)
            m_complete(success, done);
    }

private:
    QMutex m_lock;
    QList<PelmoFileModelPtr> m_results;
    int m_itemCount = -1;  // known once every slot is made
    bool m_reported = false;
    PelmoFileUploadModule::MultiComplete m_complete;
};

}  // namespace

bool PelmoFileUploadModule::uploadSuccess(const QList<PelmoFileModelPtr> &files)
{
    // An empty list counts as success; one null entry is enough for false.
    for (const auto &file : files) {
        if (!file)
            return false;
    }
    return true;
}

QList<PelmoUploadFileModelPtr> PelmoFileUploadModule::uploadFiles(const QVariantList &items,
                                                                  const std::shared_ptr<ServiceParam> &param,
                                                                  quint64 source, MultiComplete complete,
                                                                  qint64 relateTransportId)
{
    QList<PelmoUploadFileModelPtr> records;
    // With no items nothing starts and complete is not called, so callers must handle an empty
    // list themselves.
    if (items.isEmpty())
        return records;
    auto batch = std::make_shared<Batch>(std::move(complete));
    for (const QVariant &item : items) {
        // The slot is made before the upload starts because the callback may run inside
        // uploadUnknownFile and needs a place to write to. Slots follow the order of items, so the
        // files reach complete in that order whichever finishes first.
        const int slot = batch->addSlot();
        auto record = uploadUnknownFile(
            item, param, source,
            [batch, slot](bool ok, const PelmoFileModelPtr &file, const QVRResponsePtr &) {
                batch->report(slot, ok, file);
            },
            relateTransportId);
        // Refused items are missing from the returned records, so a position in that list need not
        // match a position in items.
        if (record)
            records.append(record);
        else
            batch->report(slot, false, nullptr);  // refused: the batch can never succeed
    }
    // Items that needed no upload reported before their later slots existed.
    batch->setItemCount(int(items.size()));
    return records;
}

QList<PelmoUploadFileModelPtr> PelmoFileUploadModule::uploadFilesWithRequest(
    const std::shared_ptr<FileUploadRequest> &set, MultiComplete complete)
{
    if (!set)
        return {};
    const QVariantList items = set->files();
    if (items.isEmpty())
        return {};
    // The lambda holds the set until the batch reports, and the set's own transportId ties each
    // file record to it. The caller's complete runs first; status 3 for success or 2 for failure
    // is stored after it, even when no complete was given.
    return uploadFiles(
        items, set->param(), set->source,
        [set, complete = std::move(complete)](bool ok, const QList<PelmoFileModelPtr> &files) {
            if (complete)
                complete(ok, files);
            set->setTransportStatus(ok ? 3 : 2);
            set->updateToStorage();
        },
        set->transportId());
}

void PelmoFileUploadModule::uploadFilesRetry(const QList<PelmoUploadFileModelPtr> &records, MultiComplete complete)
{
    if (records.isEmpty())
        return;
    auto batch = std::make_shared<Batch>(std::move(complete));
    for (const auto &record : records) {
        const int slot = batch->addSlot();
        if (!record) {
            batch->report(slot, false, nullptr);
            continue;
        }
        // Status 3 is a finished upload, so it is not sent again. Its slot is filled with a file
        // model rebuilt from the record's dictionary, which lets a retry of two finished and one
        // failed record upload just one file.
        if (record->transportStatus() == 3) {
            batch->report(slot, true, QVRJsonModel::objectFromDictionary<PelmoFileModel>(record->toDictionary()));
            continue;
        }
        uploadFileRetry(record, [batch, slot](bool ok, const PelmoFileModelPtr &file, const QVRResponsePtr &) {
            batch->report(slot, ok, file);
        });
    }
    batch->setItemCount(int(records.size()));
}

QList<PelmoUploadFileModelPtr> PelmoFileUploadModule::uploadFilesRetryWithFileIds(const QVariantList &ids,
                                                                                  MultiComplete complete)
{
    QVRDBMapper *helper = TransferStorage::db();
    if (ids.isEmpty() || !helper)
        return {};
    QList<PelmoUploadFileModelPtr> records;
    for (const QVariant &id : ids) {
        bool ok = false;
        const qint64 value = id.toString().trimmed().toLongLong(&ok);
        // The ids are checked as a whole before any upload starts: one that is not a number, or
        // has no record, ends the call with an empty list and no call to complete.
        if (!ok)
            return {};
        // The parsed number is turned back into text for the search, so " 42 " looks for "42".
        auto record = helper->searchSingle<PelmoUploadFileModel>(
            QVRDBWhere(QStringLiteral("transportId=?"), {QString::number(value)}));
        if (!record)
            return {};
        records.append(record);
    }
    uploadFilesRetry(records, std::move(complete));
    return records;
}

QString PelmoFileUploadModule::files(qint64 relateTransportId)
{
    // An id below 1, or a missing database, gives a null string here, while a valid id without
    // files gives "[]".
    return files(QList<qint64>{relateTransportId}).value(relateTransportId);
}

QHash<qint64, QString> PelmoFileUploadModule::files(const QList<qint64> &relateTransportIds)
{
    QHash<qint64, QString> out;
    QVRDBMapper *helper = TransferStorage::db();
    if (!helper)
        return out;
    QHash<qint64, QJsonArray> attached;
    constexpr qsizetype kBatch = 500;
    // Batches limit how many placeholders one statement carries: 1,200 valid ids make three
    // queries of 500, 500 and 200.
    for (qsizetype from = 0; from < relateTransportIds.size(); from += kBatch) {
        QVariantList ids;
        for (qsizetype i = from; i < relateTransportIds.size() && i < from + kBatch; ++i)
            if (relateTransportIds.at(i) >= 1)
                ids.append(QString::number(relateTransportIds.at(i)));
        if (ids.isEmpty())
            continue;
        // Only placeholders go into the text; the ids are bound.
        const QStringList marks(ids.size(), QStringLiteral("?"));
        // Adding 0 makes the database sort by number; compared as text, 10 would come before 9.
        const auto records = helper->search<PelmoUploadFileModel>(
            QVRDBWhere(QStringLiteral("relateTransportId in (") + marks.join(QLatin1Char(',')) + QLatin1Char(')'), ids),
            QStringLiteral("transportId+0 asc"), 0, int(100 * ids.size()));
        for (const auto &record : records) {
            QJsonArray &list = attached[qint64(record->relateTransportId)];
            // At most 100 files are kept for each set, those with the lowest transport ids among
            // the rows read.
            if (list.size() < 100)
                list.append(QJsonObject::fromVariantMap(record->toDictionary()));
        }
    }
    // Walking the requested ids, not the rows found, gives each valid id an entry even when
    // nothing is attached to it.
    for (const qint64 id : relateTransportIds) {
        if (id < 1)
            continue;
        const auto it = attached.constFind(id);
        out.insert(id, it == attached.cend() ? QStringLiteral("[]")
                                             : QString::fromUtf8(QJsonDocument(*it).toJson(QJsonDocument::Compact)));
    }
    return out;
}
