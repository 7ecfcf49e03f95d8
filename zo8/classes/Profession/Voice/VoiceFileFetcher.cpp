/*
 * Holds the one fetcher shared by the process, built as a VoiceFileDownloadFetcher on the first
 * request and again after setShared() is given null.
 */
#include "VoiceFileFetcher.h"

#include "VoiceFileDownloadFetcher.h"

namespace {
std::shared_ptr<VoiceFileFetcher> g_shared;
}  // namespace

VoiceFileFetcher::~VoiceFileFetcher() = default;

std::shared_ptr<VoiceFileFetcher> VoiceFileFetcher::shared()
{
    if (!g_shared)
        g_shared = std::make_shared<VoiceFileDownloadFetcher>();
    return g_shared;
}

void VoiceFileFetcher::setShared(std::shared_ptr<VoiceFileFetcher> fetcher)
{
    g_shared = std::move(fetcher);
}
