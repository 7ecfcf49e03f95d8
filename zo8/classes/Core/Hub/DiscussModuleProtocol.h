#pragma once

// What the hub uses of the discussion module.

#include <QString>

class DiscussModuleProtocol {
public:
    virtual ~DiscussModuleProtocol() = default;
    // Own discussion messages left sending (5) become failed (6).
    virtual void correctionLaunching() = 0;
    // A member's name or picture changed: group pictures showing him are
    // drawn again. Modules without group pictures ignore it.
    virtual void refreshIconByMid(const QString &mid) { (void)mid; }
    // Sets the file flag of the login member's messages with that talkId in
    // that discussion: "1" not downloaded, "2" downloaded.
    virtual void setFileDownloadMark(qint64 talkId, const QString &dId, const QString &isDownload)
    {
        (void)talkId;
        (void)dId;
        (void)isDownload;
    }
};
