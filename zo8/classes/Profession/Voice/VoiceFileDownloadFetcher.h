#pragma once

// Voice files from the process's file cache, else from the shared download
// module; a downloaded file is recorded in the file cache under its key, so
// a replay reads the local copy. Cancelling drops the caller's completion
// and ends the download itself when no one else waits for it.

#include "VoiceFileFetcher.h"

class VoiceFileDownloadFetcher : public VoiceFileFetcher {
public:
    VoiceFileDownloadFetcher();
    ~VoiceFileDownloadFetcher() override;

    QByteArray cachedData(const QString &key) override;
    quint64 fetch(const QString &key, Completion completion) override;
    void cancel(quint64 ticket) override;

    struct State;

private:
    std::shared_ptr<State> d;
};
