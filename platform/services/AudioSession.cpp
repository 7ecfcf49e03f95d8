#include "AudioSession.h"

#include "LocalAudioSession.h"

#include <QMutex>

namespace {
QMutex g_lock;
std::shared_ptr<AudioSession> g_shared;
}  // namespace

AudioSession::~AudioSession() = default;

std::shared_ptr<AudioSession> AudioSession::shared()
{
    QMutexLocker locker(&g_lock);
    if (!g_shared)
        g_shared = std::make_shared<LocalAudioSession>();
    return g_shared;
}

void AudioSession::setShared(std::shared_ptr<AudioSession> session)
{
    QMutexLocker locker(&g_lock);
    g_shared = std::move(session);
}
