#pragma once

// Recording through Qt Multimedia: a QAudioSource on the default input, at
// 8 kHz mono 16-bit when the device offers it, else at its preferred format
// mixed down to mono and resampled to 8 kHz (PcmResampler).

#include "AudioCapture.h"

class QtAudioCapture : public AudioCapture {
public:
    std::unique_ptr<AudioRecorder> createRecorder(const QString &filePath) override;
    bool hasMicrophone() const override;
};
