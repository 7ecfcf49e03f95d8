/*
 * Runs each download as an attempt on the shared transport and mirrors its reports into a stored
 * record. The record goes from downLoadFile or downloadFile through start, whose callbacks set
 * progress and the final state, register a finished file in the cache and clear the bookkeeping.
 * Each attempt has a cancel flag shared with its callbacks, so pausing silences one transfer
 * without affecting a later one of the same record. The callbacks can outlive the module: they
 * hold the record and the transport, and check m_alive before they touch the module.
 */
#include "PelmoFileDownloadModule.h"

#include "Core/Model/File/TransferStorage.h"
#include "Cache/QVRFileCache.h"
#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Database/datastorage/db/QVRDBHelper.h"
#include "Foundation/BaseTimeUtil.h"
#include "Network/QVRDownloadFileModule.h"
#include "PelmoFileUploadModule.h"
#include "UIKit/DialogUtil.h"

#include "ui/Window.h"

// Shared by m_attempts and the callbacks of one transfer; once cancelled is set, all three
// callbacks return without touching the record.
struct PelmoFileDownloadModule::Attempt {
    bool cancelled = false;
};

namespace {

QString keyOf(const PelmoDownloadFileModelPtr &record)
{
    return QString::number(record->transportId());
}

}  // namespace

PelmoFileDownloadModule::PelmoFileDownloadModule() : PelmoFileDownloadModule(QVRDownloadFileModule::shareModule()) {}

PelmoFileDownloadModule::PelmoFileDownloadModule(std::shared_ptr<QVRDownloadFileModule> transport)
    : m_transport(std::move(transport)), m_showText([](const QString &text) {
          DialogUtil::sharedInstance()->showDlgTextOnly(Window::keyWindow(), text);
      })
{
}

PelmoFileDownloadModule::~PelmoFileDownloadModule() = default;

void PelmoFileDownloadModule::correctionLaunching()
{
    PelmoDownloadFileModel::correctionLaunching();
}

PelmoDownloadFileModelPtr PelmoFileDownloadModule::downLoadFile(const PelmoFileModelPtr &file, quint64 source)
{
    if (!file)
        return nullptr;
    // The record is a separate object built from the file's fields, so the member, time and
    // transport id set below do not alter the caller's file.
    auto record = QVRJsonModel::objectFromDictionary<PelmoDownloadFileModel>(file->toDictionary());
    record->setCoId(file->coId());
    record->mid = PelmoMainModuleProtocol::currentMid();
    record->cdate = BaseTimeUtil::now();
    record->setTransportId(PelmoFileUploadModule::newTransportId());
    record->source = source;
    record->setTransportStatusWithKVO(1);
    // Listed before the start: if the transport reports the end during the call, finish can
    // already remove the record. The other order would leave it listed as running.
    m_downloadFiles.insert(keyOf(record), record);
    start(record, true);
    record->inserToStorage();
    return record;
}

void PelmoFileDownloadModule::downloadFile(const PelmoDownloadFileModelPtr &record)
{
    if (!record)
        return;
    // A record that is done keeps state 3, because the setter refuses to leave it.
    record->setTransportStatusWithKVO(1);
    start(record, false);
}

void PelmoFileDownloadModule::start(const PelmoDownloadFileModelPtr &record, bool first)
{
    auto attempt = std::make_shared<Attempt>();
    // Replaces the entry of an earlier attempt of this record; the callbacks of that one still
    // hold their own object.
    m_attempts.insert(keyOf(record), attempt);
    const std::weak_ptr<char> alive = m_alive;
    const std::shared_ptr<QVRDownloadFileModule> transport = m_transport;
    auto finish = [this, alive, record, attempt] {
        // Expired means the module is gone, and its tables with it; the record has received its
        // final state by then.
        if (alive.expired())
            return;
        const QString key = keyOf(record);
        m_downloadFiles.remove(key);
        // After a restart the key may belong to a newer attempt, which has to stay so that
        // pauseFile can still cancel it.
        if (m_attempts.value(key) == attempt)
            m_attempts.remove(key);
    };
    // Taken once, so the end of the transfer is handled under the address it was started with,
    // even if the record's url changes.
    const QString url = record->url;
    transport->downloadDataFromServer(
        record,
        [record, attempt](qint64 received, qint64 total) {
            // A transfer of unknown size shows no progress until it ends.
            if (attempt->cancelled || total <= 0)
                return;
            // Whole percent steps: every step is stored, and a large file
            // would otherwise write its record thousands of times.
            const qint64 percent = qBound(qint64(0), received * 100 / total, qint64(100));
            // The division drops the fraction: 1234 of 5000 bytes gives 24 and so 0.24. Further
            // reports within the same percent give an equal value, which the setter ignores
            // without storing.
            record->setTransportProgressWithKVO(float(percent) / 100.0f);
        },
        [record, attempt, transport, url, finish](const QVRResponsePtr &, const QByteArray &) {
            if (attempt->cancelled)
                return;
            // The file is registered before the state becomes 3, so whoever reacts to the
            // notification finds it in the cache.
            QVRFileCache::shareCache().storeIndirectFilePath(transport->IndirectFilePath(url), url, record->name);
            record->setTransportStatusWithKVO(3);
            finish();
        },
        [this, alive, record, attempt, transport, url, finish, first](const QVRResponsePtr &error) {
            if (attempt->cancelled)
                return;
            // A failure discards what was received, while a pause keeps it.
            transport->deleteDownLoadFile(url);
            record->setTransportStatusWithKVO(2);
            finish();
            // A text is shown for the first start alone; a failed restart is seen just by its
            // state. The module is checked first because m_showText belongs to it.
            if (first && error && !alive.expired() && m_showText) {
                const QString text = error->getErrorObject().toString();
                if (!text.isEmpty())
                    m_showText(text);
            }
        });
}

void PelmoFileDownloadModule::pauseFile(const PelmoDownloadFileModelPtr &record)
{
    if (!record)
        return;
    // The cancelled transfer's own failure report is not ours to show.
    if (const auto attempt = m_attempts.take(keyOf(record)))
        attempt->cancelled = true;
    // The attempt is flagged before this call, since the transport may report the failure while
    // cancelling.
    m_transport->cancle(record->url);
    record->setTransportStatusWithKVO(4);
    m_downloadFiles.remove(keyOf(record));
}

void PelmoFileDownloadModule::deleteFile(const PelmoFileModelPtr &file)
{
    if (!file)
        return;
    const QString url = file->url;
    // A running download would otherwise bring the file back.
    for (const auto &record : m_downloadFiles.values()) {
        // The loop runs over a copy of the values, because pauseFile removes the record from
        // m_downloadFiles.
        if (record->url == url)
            pauseFile(record);
    }
    QVRFileCache::shareCache().unStoreDataForKey(url);
    m_transport->deleteDownLoadFile(url);
    // Records go by address, so several downloads of the same file under different ids are removed
    // together.
    if (QVRDBMapper *helper = TransferStorage::db())
        helper->deleteWithClass(QVRRecordClass::of<PelmoDownloadFileModel>(),
                                QVRDBWhere(QStringLiteral("url=?"), {url}));
}

PelmoDownloadFileModelPtr PelmoFileDownloadModule::fileDownloading(const QString &url) const
{
    // The running record comes first because it is the object that receives the progress; a search
    // would give a separate one with the state last stored.
    for (const auto &record : m_downloadFiles) {
        if (record->url == url)
            return record;
    }
    QVRDBMapper *helper = TransferStorage::db();
    if (!helper || url.isNull())
        return nullptr;
    return helper->searchSingle<PelmoDownloadFileModel>(QVRDBWhere(QStringLiteral("url=?"), {url}));
}
