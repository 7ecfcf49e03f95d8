#include "AudioCapture.h"

#include "AudioRecorder.h"
#include "QtAudioCapture.h"

#include <QMutex>

namespace {
QMutex g_lock;
std::shared_ptr<AudioCapture> g_shared;
}  // namespace

AudioRecorder::~AudioRecorder() = default;
AudioCapture::~AudioCapture() = default;

std::shared_ptr<AudioCapture> AudioCapture::shared()
{
    QMutexLocker locker(&g_lock);
    if (!g_shared)
        g_shared = std::make_shared<QtAudioCapture>();
    return g_shared;
}

void AudioCapture::setShared(std::shared_ptr<AudioCapture> capture)
{
    QMutexLocker locker(&g_lock);
    g_shared = std::move(capture);
}
