/*
 * Builds players that hold a sound id, a type and a source URL, and plays them through
 * QSoundEffect. The factories search for the file and pass the result to registerSound, which sets
 * the id and source only if the file can be opened. A failed search therefore still yields a
 * usable player object, with id 0, and play returns early for it. The effect itself is created by
 * the first play that gets past the checks and is owned by the player.
 */
#include "QVRPlaySoundUtil.h"

#include "foundation/Dispatch.h"
#include "foundation/Log.h"

#include <QAudioDevice>
#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMediaDevices>
#include <QSoundEffect>
#include <atomic>

namespace {

std::atomic<quint32> s_nextSoundID{0x1000};  // above the vibration id

// Searches the folder tree and takes the first hit, so with equal names in several subfolders the
// iteration order decides.
QString findSystemSound(const QString &fileName)
{
    QDirIterator it(QStringLiteral("/usr/share/sounds"), QStringList{fileName}, QDir::Files,
                    QDirIterator::Subdirectories);
    return it.hasNext() ? it.next() : QString();
}

QString findAppSound(const QString &fileName)
{
    // Refuses two dots in a row anywhere, even in a name like "a..b.wav", so that a name cannot
    // climb out of the program's folder.
    if (fileName.isEmpty() || fileName.contains(QLatin1String("..")))
        return QString();
    const QString resource = QStringLiteral(":/") + fileName;
    if (QFile::exists(resource))
        return resource;
    // applicationDirPath needs an application object, so without one only the resource is tried.
    if (QCoreApplication::instance()) {
        const QString beside = QCoreApplication::applicationDirPath() + QLatin1Char('/') + fileName;
        if (QFileInfo(beside).isFile())
            return beside;
    }
    return QString();
}

}  // namespace

std::unique_ptr<QVRPlaySoundUtil> QVRPlaySoundUtil::initForPlayingVibrate()
{
    std::unique_ptr<QVRPlaySoundUtil> player(new QVRPlaySoundUtil);
    player->m_soundID = vibrateSoundID;
    return player;
}

std::unique_ptr<QVRPlaySoundUtil> QVRPlaySoundUtil::initForPlayingSystemSoundEffectWith(const QString &name,
                                                                                        const QString &type)
{
    std::unique_ptr<QVRPlaySoundUtil> player(new QVRPlaySoundUtil);
    player->m_type = 1;
    if (!name.isEmpty() && !name.contains(u'/'))
        player->registerSound(findSystemSound(type.isEmpty() ? name : name + QLatin1Char('.') + type));
    return player;
}

std::unique_ptr<QVRPlaySoundUtil> QVRPlaySoundUtil::initForPlayingSoundEffectWith(const QString &filename)
{
    std::unique_ptr<QVRPlaySoundUtil> player(new QVRPlaySoundUtil);
    player->m_type = 2;
    player->registerSound(findAppSound(filename));
    return player;
}

QVRPlaySoundUtil &QVRPlaySoundUtil::shareForPlayingVibrate()
{
    // Released from its unique_ptr and never deleted, so the shared player and its effect are not
    // torn down during static destruction.
    static QVRPlaySoundUtil *player = initForPlayingVibrate().release();
    return *player;
}

QVRPlaySoundUtil &QVRPlaySoundUtil::sharePlayingSystemSoundEffectWith(const QString &name, const QString &type)
{
    static QVRPlaySoundUtil *player = initForPlayingSystemSoundEffectWith(name, type).release();
    return *player;
}

QVRPlaySoundUtil &QVRPlaySoundUtil::shareForPlayingSoundEffectWith(const QString &filename)
{
    static QVRPlaySoundUtil *player = initForPlayingSoundEffectWith(filename).release();
    return *player;
}

QVRPlaySoundUtil::~QVRPlaySoundUtil()
{
    delete m_effect;
}

void QVRPlaySoundUtil::registerSound(const QString &path)
{
    if (path.isEmpty())
        return;  // not found: nothing registered
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        Log::warning(QStringLiteral("Failed to create sound ") + path);
        return;
    }
    // A resource path becomes a qrc URL: ":/ding.wav" turns into "qrc:/ding.wav". Other paths
    // become file URLs.
    m_source = path.startsWith(QLatin1String(":/")) ? QUrl(QStringLiteral("qrc") + path) : QUrl::fromLocalFile(path);
    // An id is used up only by a file that opened; the first one gets 0x1000.
    m_soundID = s_nextSoundID.fetch_add(1);
}

void QVRPlaySoundUtil::play()
{
    if (m_soundID == 0 || m_soundID == vibrateSoundID || m_source.isEmpty())
        return;  // nothing registered, or vibration that a desktop cannot do
    if (!isMainThread()) {
        Log::warning(QStringLiteral("Sounds play from the main thread only"));
        return;
    }
    if (QMediaDevices::defaultAudioOutput().isNull())
        return;  // no audio output: stay silent
    // Created once and reused by later calls, which is sound because the source is set only during
    // construction of the player.
    if (!m_effect) {
        m_effect = new QSoundEffect;
        m_effect->setSource(m_source);
    }
    m_effect->play();
}
