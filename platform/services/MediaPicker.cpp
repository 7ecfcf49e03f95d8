/*
 * Holds the process-wide picker behind a lock; a replaced picker lives on while earlier callers
 * still hold their shared pointers.
 */
#include "MediaPicker.h"

#include "LocalMediaPicker.h"

#include <mutex>

namespace {
std::mutex g_mediaPickerLock;
std::shared_ptr<MediaPicker> g_mediaPicker;
}  // namespace

MediaPicker::~MediaPicker() = default;

const QString &MediaPicker::cameraAccessPreferenceKey()
{
    static const QString key = QStringLiteral("zo8.cameraAccess");
    return key;
}

std::shared_ptr<MediaPicker> MediaPicker::shared()
{
    std::lock_guard<std::mutex> guard(g_mediaPickerLock);
    // Also true after setShared(nullptr), so the next call builds a new local picker.
    if (!g_mediaPicker)
        g_mediaPicker = std::make_shared<LocalMediaPicker>();
    return g_mediaPicker;
}

void MediaPicker::setShared(std::shared_ptr<MediaPicker> picker)
{
    std::lock_guard<std::mutex> guard(g_mediaPickerLock);
    g_mediaPicker = std::move(picker);
}
