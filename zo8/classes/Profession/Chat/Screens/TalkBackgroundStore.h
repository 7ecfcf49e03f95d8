#pragma once

// The chat backgrounds of the login user: one preference entry per
// conversation (a friend's member id or a discussion id) and one for all
// conversations. A value is either a preset identifier of the list
// resource or the file name of an own picture in the documents folder
// "TalkBackground" (the preference store rewrites its whole file on each
// write, so pictures stay out of it).

#include <QImage>
#include <QList>
#include <QSize>
#include <QString>

class TalkBackgroundStore {
public:
    struct Preset {
        QString key;     // the identifier stored
        QString yuantu;  // the picture's name
    };

    static inline const QString kFolder = QStringLiteral("TalkBackground");

    // The presets in list order, and the one shown when nothing is stored.
    static QList<Preset> presets();
    static QString defaultPresetKey();

    // The value for a conversation, else the one for all conversations (a
    // null friend asks for the latter only); empty when none.
    static QString storedValue(const QString &friendMid);
    // The picture of a value: an own picture file, else a preset, else (an
    // unknown name too) the default preset.
    static QImage imageForValue(const QString &value);

    // A null friend stands for all conversations.
    static void storePreset(const QString &friendMid, const QString &presetKey);
    // Writes the picture, scaled down to cover `bounds`, and stores its file
    // name; false (nothing stored) when it cannot be written.
    static bool storePicture(const QString &friendMid, const QImage &image, const QSize &bounds);
    // Drops every per-conversation entry of the login user (friends and
    // discussions) with its picture; the all-conversations entry stays.
    static int removeConversationEntries();

    // The chat screens' pictures and the preset list (the library is static).
    static void registerResources();

private:
    static void replaceValue(const QString &key, const QString &value);
};
