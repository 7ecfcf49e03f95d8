#pragma once

// Punch photos to the server: the new-device selfie and the explanation
// pictures go through the file upload module as request 1055, source 13.
// The module reports a batch once, but a failure of one item may be told
// again by a late answer; only the first report reaches `done`.

#include <QString>
#include <QVariantList>

#include <functional>

class AttendPhotoUpload {
public:
    static constexpr int kUploadRequest = 1055;
    static constexpr quint64 kSource = 13;

    // (every item on the server, the ids of the uploaded files comma-joined;
    // empty on failure). Runs on the main thread; without an upload module or
    // an accepted item it fails at once.
    using Done = std::function<void(bool success, const QString &fileIds)>;
    static void upload(const QVariantList &items, const QString &coId, Done done);
};
