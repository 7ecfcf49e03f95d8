/*
 * Holds the process's one player factory under a mutex; shared() fills an empty slot with a
 * QtAudioPlayback.
 */
#include "AudioPlayback.h"

#include "AudioPlayer.h"
#include "QtAudioPlayback.h"

#include <QMutex>

namespace {
QMutex g_audioPlaybackLock;
std::shared_ptr<AudioPlayback> g_audioPlayback;
}  // namespace

AudioPlayer::~AudioPlayer() = default;
AudioPlayback::~AudioPlayback() = default;

std::shared_ptr<AudioPlayback> AudioPlayback::shared()
{
    QMutexLocker locker(&g_audioPlaybackLock);
    // Tested under the lock, so two threads asking first get the same factory.
    if (!g_audioPlayback)
        g_audioPlayback = std::make_shared<QtAudioPlayback>();
    return g_audioPlayback;
}

void AudioPlayback::setShared(std::shared_ptr<AudioPlayback> playback)
{
    QMutexLocker locker(&g_audioPlaybackLock);
    g_audioPlayback = std::move(playback);
}
