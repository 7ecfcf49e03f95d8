/*
 * Answers a voice key from the cache or the voice folder, or runs a download through the shared
 * module. fetch() files each completion under a ticket in State; the module's callbacks queue an
 * answer to the main thread, which takes the ticket out and runs its completion. cancel() takes
 * the ticket out first, so a queued answer finds nothing to run. fetch() does not look in the
 * cache itself, so cachedData() has to be asked separately.
 */
#include "VoiceFileDownloadFetcher.h"

#include "RecordAudio.h"
#include "VoiceFileRequest.h"

#include "Cache/QVRFileCache.h"
#include "Network/QVRDownloadFileModule.h"
#include "foundation/AppFolders.h"
#include "foundation/Dispatch.h"

#include <QFile>
#include <QFileInfo>

#include <QHash>

namespace {
// A 65-second note (the longest that plays) is about 100 KB; the rest is
// room for a 3GP wrapper.
constexpr qint64 kMaxVoiceFileBytes = 1024 * 1024;
}  // namespace

// Held by shared pointer so that queued answers can keep a weak one and do nothing once the
// fetcher is gone.
struct VoiceFileDownloadFetcher::State {
    struct Pending {
        QString key;
        Completion completion;
    };
    QHash<quint64, Pending> pending;
    quint64 lastTicket = 0;

    void finish(quint64 ticket, const QByteArray &data)
    {
        // Taken out before the call, so the completion may itself fetch or cancel; an unknown
        // ticket yields an empty completion.
        const Pending done = pending.take(ticket);
        if (done.completion)
            done.completion(data);
    }
};

VoiceFileDownloadFetcher::VoiceFileDownloadFetcher() : d(std::make_shared<State>()) {}
VoiceFileDownloadFetcher::~VoiceFileDownloadFetcher() = default;

QByteArray VoiceFileDownloadFetcher::cachedData(const QString &key)
{
    if (key.isEmpty())
        return {};
    const QVariant cached = QVRFileCache::shareCache().getDataFromCache(key);
    if (cached.typeId() == QMetaType::QByteArray && !cached.toByteArray().isEmpty())
        return cached.toByteArray();
    // The recorder's own notes are read in place, and no other path is.
    const QString folder = QFileInfo(AppFolders::documents() + QLatin1Char('/')
                                     + QString::fromLatin1(RecordAudio::kVoiceFolder)).canonicalFilePath();
    // Links and dots are resolved before comparing: a key that climbs out through ".." fails, and
    // so does a file in a subfolder.
    const QFileInfo file(key);
    if (folder.isEmpty() || !file.isAbsolute() || file.canonicalPath() != folder || !file.isFile())
        return {};
    QFile in(file.canonicalFilePath());
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

quint64 VoiceFileDownloadFetcher::fetch(const QString &key, Completion completion)
{
    const quint64 ticket = ++d->lastTicket;
    d->pending.insert(ticket, State::Pending{key, std::move(completion)});
    auto request = std::make_shared<VoiceFileRequest>();
    request->url = key;
    auto module = QVRDownloadFileModule::shareModule();
    std::weak_ptr<State> weak = d;
    // Answers always arrive from the event loop, even a refusal made before
    // anything started.
    auto answer = [weak, ticket](const QByteArray &data) {
        dispatchMainAsync([weak, ticket, data] {
            if (auto state = weak.lock())
                state->finish(ticket, data);
        });
    };
    auto answered = std::make_shared<bool>(false);
    const auto started = module->downloadDataFromServer(
        request, nullptr,
        [answer, answered, key, module](const QVRResponsePtr &, const QByteArray &) {
            *answered = true;
            // The module hands the finished download on as a file; a voice
            // note is small enough to play from memory.
            QByteArray data;
            QFile file(module->downLoadFilePath(key));
            // A missing or unreadable file, or one over 1048576 bytes, leaves data null, so it is
            // answered as a failure and not cached.
            if (file.size() <= kMaxVoiceFileBytes && file.open(QIODevice::ReadOnly))
                data = file.readAll();
            if (!data.isEmpty())
                QVRFileCache::shareCache().storeIndirectFilePath(module->IndirectFilePath(key), key, QString());
            answer(data);
        },
        [answer, answered](const QVRResponsePtr &) {
            *answered = true;
            answer(QByteArray());
        });
    // With no handle and no callback run, nothing else would answer this ticket.
    if (!started && !*answered)
        answer(QByteArray());
    return ticket;
}

void VoiceFileDownloadFetcher::cancel(quint64 ticket)
{
    const auto it = d->pending.constFind(ticket);
    if (it == d->pending.constEnd())
        return;
    // Copied first, because erasing the entry invalidates the iterator.
    const QString key = it->key;
    d->pending.erase(it);
    for (const State::Pending &other : std::as_const(d->pending)) {
        if (other.key == key)
            return;
    }
    auto module = QVRDownloadFileModule::shareModule();
    // The module is shared, so more than one callback under the key keeps the download going for
    // the others.
    if (module->downloadCallbacks().value(key).size() <= 1)
        module->cancle(key);
}
