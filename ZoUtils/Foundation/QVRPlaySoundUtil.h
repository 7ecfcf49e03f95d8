#pragma once

// Short sounds and vibration. Sounds play through Qt Multimedia when the
// machine has an audio output and do nothing otherwise; a desktop cannot
// vibrate, so the vibration player plays nothing. Use on the main thread.
//
// Where the sounds come from:
//  - system sounds (type 1): the freedesktop sound folders
//    ("/usr/share/sounds" and below) under "<name>.<extension>";
//  - app sounds (type 2): the Qt resource ":/<file>", else the file beside
//    the program.
// A sound that is not found is not registered: the player keeps sound id 0.

#include <QString>
#include <QUrl>
#include <memory>

class QSoundEffect;

class QVRPlaySoundUtil {
public:
    static constexpr quint32 vibrateSoundID = 0xFFF;

    // A player whose sound is the vibration.
    static std::unique_ptr<QVRPlaySoundUtil> initForPlayingVibrate();
    static std::unique_ptr<QVRPlaySoundUtil> initForPlayingSystemSoundEffectWith(const QString &name,
                                                                                 const QString &type);
    static std::unique_ptr<QVRPlaySoundUtil> initForPlayingSoundEffectWith(const QString &filename);

    // Shared players, made once from the first call's arguments.
    static QVRPlaySoundUtil &shareForPlayingVibrate();
    static QVRPlaySoundUtil &sharePlayingSystemSoundEffectWith(const QString &name, const QString &type);
    static QVRPlaySoundUtil &shareForPlayingSoundEffectWith(const QString &filename);

    ~QVRPlaySoundUtil();

    quint32 soundID() const { return m_soundID; }
    // 1 system sound, 2 app sound, 0 vibration.
    qint32 type() const { return m_type; }
    // The registered sound's file; empty for none and for vibration.
    QUrl source() const { return m_source; }

    // Plays the sound once and returns at once.
    void play();

private:
    QVRPlaySoundUtil() = default;
    void registerSound(const QString &path);

    quint32 m_soundID = 0;
    qint32 m_type = 0;
    QUrl m_source;
    QSoundEffect *m_effect = nullptr;
};
