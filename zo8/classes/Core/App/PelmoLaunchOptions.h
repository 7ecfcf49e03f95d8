#pragma once

// What the command line gives the client: the data root ("--data-root"),
// the private server address ("--server", which every request then goes
// to), the photo album folder ("--photo-album") and incoming URLs (any other argument: a URL, or a path of a file to
// send, which becomes a "file:///" URL).

#include <QString>
#include <QStringList>
#include <QUrl>

class PelmoLaunchOptions {
public:
    static PelmoLaunchOptions parse(const QStringList &arguments);

    QString dataRoot;
    QString server;
    QString photoAlbum;
    QList<QUrl> urls;

    QStringList urlTexts() const;
};
