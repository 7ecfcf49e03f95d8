#include "MediaPicker.h"

#include "LocalMediaPicker.h"

#include <mutex>

namespace {
std::mutex g_lock;
std::shared_ptr<MediaPicker> g_shared;
}  // namespace

MediaPicker::~MediaPicker() = default;

const QString &MediaPicker::cameraAccessPreferenceKey()
{
    static const QString key = QStringLiteral("zo8.cameraAccess");
    return key;
}

std::shared_ptr<MediaPicker> MediaPicker::shared()
{
    std::lock_guard<std::mutex> guard(g_lock);
    if (!g_shared)
        g_shared = std::make_shared<LocalMediaPicker>();
    return g_shared;
}

void MediaPicker::setShared(std::shared_ptr<MediaPicker> picker)
{
    std::lock_guard<std::mutex> guard(g_lock);
    g_shared = std::move(picker);
}
