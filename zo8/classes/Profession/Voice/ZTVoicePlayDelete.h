#pragma once

// The owner of an inline voice view: it plays and stops the entry's voice
// note through a player and calls back whether playback started.

#include <functional>
#include <memory>

class QWidget;
class WorkProgressData;

class ZTVoicePlayDelete {
public:
    using ReadyCallback = std::function<void(bool started)>;

    virtual ~ZTVoicePlayDelete() = default;
    // YES when playback starts, NO when the note cannot be had.
    virtual void voicePlayViewPalySoundAction(QWidget *view, const std::shared_ptr<WorkProgressData> &data,
                                              ReadyCallback readyCallback) = 0;
    virtual void voicePlayViewStopPalySoundAction(QWidget *view, const std::shared_ptr<WorkProgressData> &data) = 0;
    // Declared for the owners; the views never call it.
    virtual void voicePlayViewPlayModeChange(QWidget *view, const std::shared_ptr<WorkProgressData> &data) = 0;
};
