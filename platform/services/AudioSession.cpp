/*
 * Holds the program's one audio session under a mutex; shared() falls back to a LocalAudioSession,
 * and a session replaced by setShared() lives on while a caller holds it.
 */
#include "AudioSession.h"

#include "LocalAudioSession.h"

#include <QMutex>

namespace {
QMutex g_audioSessionLock;
std::shared_ptr<AudioSession> g_audioSession;
}  // namespace

AudioSession::~AudioSession() = default;

std::shared_ptr<AudioSession> AudioSession::shared()
{
    QMutexLocker locker(&g_audioSessionLock);
    if (!g_audioSession)
        g_audioSession = std::make_shared<LocalAudioSession>();
    return g_audioSession;
}

void AudioSession::setShared(std::shared_ptr<AudioSession> session)
{
    QMutexLocker locker(&g_audioSessionLock);
    g_audioSession = std::move(session);
}
