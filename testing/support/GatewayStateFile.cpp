/*
 * Gathers one JSON object from the registered Save callbacks and writes it to disk when its bytes
 * differ from the last ones read or written. A direct save() runs on the caller's thread, while
 * saveSoon() sets a flag that one lazily started thread turns into a save(). The flags and the
 * file work have separate mutexes, and neither is taken while the other is held, so asking for a
 * write does not wait for one in progress.
 */
#include "GatewayStateFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QList>
#include <QSaveFile>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

struct GatewayStateFile::Private {
    struct Section {
        QString name;
        Save save;
        Restore restore;
    };
    QString path;
    QList<Section> sections;
    // Guards sections and written, and stays held while the Save and Restore callbacks run, so a
    // callback must not call add(), save() or restore() on this object.
    std::mutex mutex;
    QByteArray written;

    // The writer of saveSoon().
    static constexpr auto kSaveDelay = std::chrono::milliseconds(300);
    std::mutex soonMutex;
    std::condition_variable soonAsked;
    bool soonWanted = false;
    bool stopping = false;
    std::function<void(const QString &)> failed;
    std::thread writer;
};

GatewayStateFile::GatewayStateFile(const QString &path)
    : d(std::make_unique<Private>())
{
    d->path = path;
}

GatewayStateFile::~GatewayStateFile()
{
    bool wanted = false;
    {
        std::lock_guard lock(d->soonMutex);
        d->stopping = true;
        // Read before the join, because a writer woken by stopping from its first wait leaves
        // without saving. If it was in the delay instead, it still writes, and the save() below
        // then finds equal bytes.
        wanted = d->soonWanted;
    }
    d->soonAsked.notify_all();
    if (d->writer.joinable())
        d->writer.join();
    if (wanted)
        save();
}

void GatewayStateFile::setOnSaveFailed(std::function<void(const QString &error)> failed)
{
    std::lock_guard lock(d->soonMutex);
    d->failed = std::move(failed);
}

void GatewayStateFile::saveSoon()
{
    {
        std::lock_guard lock(d->soonMutex);
        d->soonWanted = true;
        if (!d->writer.joinable() && !d->stopping) {
            d->writer = std::thread([this] {
                std::unique_lock lock(d->soonMutex);
                while (!d->stopping) {
                    d->soonAsked.wait(lock, [this] { return d->soonWanted || d->stopping; });
                    if (d->stopping)
                        break;
                    // What comes meanwhile joins this write.
                    d->soonAsked.wait_for(lock, Private::kSaveDelay, [this] { return d->stopping; });
                    // Cleared before the write, so a request that arrives during save() sets it
                    // again and gets another round.
                    d->soonWanted = false;
                    const auto failed = d->failed;
                    lock.unlock();
                    QString error;
                    if (!save(&error) && failed)
                        failed(error);
                    lock.lock();
                }
            });
        }
    }
    d->soonAsked.notify_all();
}

QString GatewayStateFile::path() const
{
    return d->path;
}

void GatewayStateFile::add(const QString &section, Save save, Restore restore)
{
    std::lock_guard lock(d->mutex);
    d->sections.append({section, std::move(save), std::move(restore)});
}

bool GatewayStateFile::restore(QString *error)
{
    std::lock_guard lock(d->mutex);
    QFile file(d->path);
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("cannot read %1: %2").arg(d->path, file.errorString());
        return false;
    }
    const QByteArray bytes = file.readAll();
    QJsonParseError parseError{};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError || !doc.isObject()) {
        if (error)
            *error = QStringLiteral("%1 is not a JSON object: %2").arg(d->path, parseError.errorString());
        return false;
    }
    const QJsonObject all = doc.object();
    // Sections missing from the file are skipped. The reverse matters too: save() writes only
    // added sections, so one not added by then drops out of the file.
    for (const Private::Section &s : std::as_const(d->sections)) {
        if (all.value(s.name).isObject() && s.restore)
            s.restore(all.value(s.name).toObject());
    }
    d->written = bytes;
    return true;
}

bool GatewayStateFile::save(QString *error)
{
    std::lock_guard lock(d->mutex);
    QJsonObject all;
    for (const Private::Section &s : std::as_const(d->sections)) {
        if (s.save)
            all.insert(s.name, s.save());
    }
    const QByteArray bytes = QJsonDocument(all).toJson(QJsonDocument::Indented);
    if (bytes == d->written)
        return true;
    QDir().mkpath(QFileInfo(d->path).absolutePath());
    QSaveFile file(d->path);
    // On failure the previous file stays and written is unchanged, so the next save() tries again.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = QStringLiteral("cannot write %1: %2").arg(d->path, file.errorString());
        return false;
    }
    d->written = bytes;
    return true;
}
