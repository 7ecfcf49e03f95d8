#include "AudioPlayback.h"

#include "AudioPlayer.h"
#include "QtAudioPlayback.h"

#include <QMutex>

namespace {
QMutex g_lock;
std::shared_ptr<AudioPlayback> g_shared;
}  // namespace

AudioPlayer::~AudioPlayer() = default;
AudioPlayback::~AudioPlayback() = default;

std::shared_ptr<AudioPlayback> AudioPlayback::shared()
{
    QMutexLocker locker(&g_lock);
    if (!g_shared)
        g_shared = std::make_shared<QtAudioPlayback>();
    return g_shared;
}

void AudioPlayback::setShared(std::shared_ptr<AudioPlayback> playback)
{
    QMutexLocker locker(&g_lock);
    g_shared = std::move(playback);
}
