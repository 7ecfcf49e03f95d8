#pragma once

// Where the voice player gets a voice file by its key (a server file key or
// address, or a local path): from the file cache at once, else by a
// download. shared() is the program's fetcher (VoiceFileDownloadFetcher
// unless a test or the program sets another). Main thread.

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

class VoiceFileFetcher {
public:
    // The file's bytes, or null when it cannot be had.
    using Completion = std::function<void(const QByteArray &data)>;

    virtual ~VoiceFileFetcher();

    static std::shared_ptr<VoiceFileFetcher> shared();
    static void setShared(std::shared_ptr<VoiceFileFetcher> fetcher);

    // The cached bytes of the key; null when it is not cached.
    virtual QByteArray cachedData(const QString &key) = 0;
    // Starts fetching; the completion runs later on the main thread unless
    // the fetch is cancelled first. Answers a ticket for cancel().
    virtual quint64 fetch(const QString &key, Completion completion) = 0;
    // The completion of the ticket never runs.
    virtual void cancel(quint64 ticket) = 0;
};
