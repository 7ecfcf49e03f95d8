#pragma once

// The folder of the data root that files handed to the program from
// outside are copied into. The send-to screen sends only files from here,
// so a path given on the command line never reaches the uploader directly.

#include <QString>

class ShareInbox {
public:
    // Created on use; empty when it cannot be made.
    static QString folder();
    // Copies a readable regular file in under its base name (a number added
    // when taken); the copy's path, empty on failure.
    static QString copyIn(const QString &path);
    // Whether the path, resolved, is a regular file inside the inbox: a
    // link in the inbox that leads out is refused.
    static bool contains(const QString &path);
};
