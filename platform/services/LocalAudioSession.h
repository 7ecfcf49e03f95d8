#pragma once

// The audio session of a desktop: there is nothing to activate or route and
// no proximity sensor; the desktop's mixer sets the volume, so the output
// volume reads as 1 and never changes. Activation is only remembered.

#include "AudioSession.h"

class LocalAudioSession : public AudioSession {
public:
    static constexpr const char *kDeviceModel = "Desktop";

    void setCategoryPlayAndRecord() override {}
    void setActive(bool active, bool notifyOthersOnDeactivation) override;
    bool isActive() const override { return m_active; }
    float outputVolume() const override { return 1.0f; }
    int addVolumeChangedHandler(std::function<void(float)>) override { return 0; }
    void removeVolumeChangedHandler(int) override {}
    void overrideOutputToSpeaker() override {}
    QStringList outputPortTypes() const override { return {}; }
    QString deviceModel() const override { return QString::fromLatin1(kDeviceModel); }
    bool proximityState() const override { return false; }
    void setProximityMonitoringEnabled(bool) override {}

private:
    bool m_active = false;
};
