/*
 * Holds the process's one recorder factory under a mutex, making a QtAudioCapture on first use
 * unless setShared() came earlier.
 */
#include "AudioCapture.h"

#include "AudioRecorder.h"
#include "QtAudioCapture.h"

#include <QMutex>

namespace {
QMutex g_audioCaptureLock;
std::shared_ptr<AudioCapture> g_audioCapture;
}  // namespace

AudioRecorder::~AudioRecorder() = default;
AudioCapture::~AudioCapture() = default;

bool AudioCapture::hasMicrophone() const
{
    return true;
}

std::shared_ptr<AudioCapture> AudioCapture::shared()
{
    QMutexLocker locker(&g_audioCaptureLock);
    if (!g_audioCapture)
        g_audioCapture = std::make_shared<QtAudioCapture>();
    return g_audioCapture;
}

void AudioCapture::setShared(std::shared_ptr<AudioCapture> capture)
{
    QMutexLocker locker(&g_audioCaptureLock);
    // Setting null brings the default back, since shared() then finds the slot empty.
    g_audioCapture = std::move(capture);
}
