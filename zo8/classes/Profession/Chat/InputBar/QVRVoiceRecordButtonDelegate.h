#pragma once

// What the hold-to-talk button reports to the chat input screen, which
// drives the recorder and the overlay. Every call is optional.

class QVRVoiceRecordButton;

class QVRVoiceRecordButtonDelegate {
public:
    virtual ~QVRVoiceRecordButtonDelegate() = default;
    virtual void voiceRecordBeginRecord(QVRVoiceRecordButton *button) { (void)button; }
    // duration: the elapsed seconds plus one.
    virtual void voiceRecordEndRecord(QVRVoiceRecordButton *button, float duration)
    {
        (void)button;
        (void)duration;
    }
    virtual void voiceRecordCancelRecord(QVRVoiceRecordButton *button) { (void)button; }
    virtual void voiceRecordContinueRecord(QVRVoiceRecordButton *button) { (void)button; }
    virtual void voiceRecordWillCancelRecord(QVRVoiceRecordButton *button) { (void)button; }
    virtual void voiceRecordRecordTimeSmall(QVRVoiceRecordButton *button) { (void)button; }
    virtual void voiceRecordRecordTimeBig(QVRVoiceRecordButton *button) { (void)button; }
};
