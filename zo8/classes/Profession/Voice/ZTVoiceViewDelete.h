#pragma once

// What the voice panel tells its owner. The panel calls the first three; the
// other two are part of the owner's side and never called by the panel.

#include <functional>

class ZTVoiceView;

class ZTVoiceViewDelete {
public:
    virtual ~ZTVoiceViewDelete() = default;
    virtual void ZTVoiceRecordBeginRecord(ZTVoiceView *) {}
    // The recording stopped (a tap or the limit); the result is in
    // VoiceFilePath() and second(). A note of 0.5 s or less is discarded
    // right after.
    virtual void ZTVoiceRecordCancelRecord(ZTVoiceView *) {}
    virtual void ZTVoiceRecordDeleteRecord(ZTVoiceView *) {}
    virtual void ZTVoiceRecordEndRecord(ZTVoiceView *, float) {}
    virtual void ZTVoiceRecordPlayRecord(ZTVoiceView *, std::function<void(bool)>) {}
};
