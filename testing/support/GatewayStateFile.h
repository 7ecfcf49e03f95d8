#pragma once

// What a gateway program keeps across restarts, as a real server would: one
// JSON file of named sections (sessions, inboxes, conversations,
// discussions, tasks, contacts), each written and read by the part that owns it. Written
// whole through a temporary file, so a stop in the middle leaves the last
// good file; written only when something changed.

#include <QJsonObject>
#include <QString>

#include <functional>
#include <memory>

class GatewayStateFile {
public:
    using Save = std::function<QJsonObject()>;
    using Restore = std::function<void(const QJsonObject &)>;

    explicit GatewayStateFile(const QString &path);
    ~GatewayStateFile();
    GatewayStateFile(const GatewayStateFile &) = delete;
    GatewayStateFile &operator=(const GatewayStateFile &) = delete;

    QString path() const;
    void add(const QString &section, Save save, Restore restore);
    // Hands each section found in the file to its part. True when there is
    // no file yet; false (with the reason) for an unreadable or broken one,
    // which is then left as it is.
    bool restore(QString *error = nullptr);
    // Writes the sections when they differ from the last write; any thread.
    bool save(QString *error = nullptr);
    // Asks for a write on the file's own thread, a little later: a burst of
    // requests is written once, and none of them waits for the whole world
    // to be written (seconds per request with a big backlog). Whatever is
    // asked for is written at the latest when the file is destroyed.
    void saveSoon();
    // Told why a write asked for by saveSoon() failed (on the writer thread).
    void setOnSaveFailed(std::function<void(const QString &error)> failed);

private:
    struct Private;
    std::unique_ptr<Private> d;
};
