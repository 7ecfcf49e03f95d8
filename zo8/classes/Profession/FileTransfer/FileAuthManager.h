#pragma once

// Remembers per member whether a file was downloaded with the member's
// download right: one dictionary in the preferences under the member id,
// file address -> "YES" or "NO". The file screens write it when a download
// starts and read it when they offer downloaded files.

#include <QString>

class FileAuthManager {
public:
    static void setAuthFor(const QString &userKey, const QString &url, bool downAuth);
    // True only when the member's dictionary holds exactly "YES" for the url.
    static bool hasDownAuth(const QString &userKey, const QString &url);
    // True only when it holds exactly "NO": the file is fetched to be looked at.
    static bool fetchedToView(const QString &userKey, const QString &url);
};
