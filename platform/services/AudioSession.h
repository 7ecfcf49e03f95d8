#pragma once

// The audio session and the device facts that voice playback and recording
// consult: activation, the play-and-record category, the output volume and
// its changes, the loudspeaker override, the output ports, the device model
// and the proximity sensor. shared() is the program's one session (a
// LocalAudioSession unless a test or the program sets another). Main thread.

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class AudioSession {
public:
    virtual ~AudioSession();

    static std::shared_ptr<AudioSession> shared();
    static void setShared(std::shared_ptr<AudioSession> session);

    virtual void setCategoryPlayAndRecord() = 0;
    // Deactivation may tell other audio that it can resume.
    virtual void setActive(bool active, bool notifyOthersOnDeactivation = false) = 0;
    virtual bool isActive() const = 0;

    // The output volume from 0 to 1; 1 when it cannot be read.
    virtual float outputVolume() const = 0;
    // Called with the new volume when the system volume changes, until
    // removed by the answered id.
    virtual int addVolumeChangedHandler(std::function<void(float)> handler) = 0;
    virtual void removeVolumeChangedHandler(int id) = 0;
    virtual void overrideOutputToSpeaker() = 0;
    // Port types of the current route's outputs ("Headphones", ...).
    virtual QStringList outputPortTypes() const = 0;

    virtual QString deviceModel() const = 0;
    // Whether the proximity sensor reports the user near.
    virtual bool proximityState() const = 0;
    virtual void setProximityMonitoringEnabled(bool enabled) = 0;
};
