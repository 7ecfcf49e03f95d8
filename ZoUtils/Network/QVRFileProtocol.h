#pragma once

// A file to download or show. Every member is optional: a null text means
// the file does not answer it. The download module reads fileURL (the file's
// address or server key) and fileName.

#include "Network/QVRTransportProtocol.h"

#include <QString>

class QVRFileProtocol : public QVRTransportProtocol {
public:
    virtual QString fileURL() const { return QString(); }
    virtual QString fileName() const { return QString(); }
    virtual QString fileMime() const { return QString(); }
    // Type code: 1 picture, 2 voice, 3 video, 4 any other file; 0 unknown.
    virtual quint64 fileType() const { return 0; }
    virtual int vsTime() const { return 0; }
    virtual float picRadio() const { return 0; }
    virtual QString fileSuffix() const { return QString(); }
};
