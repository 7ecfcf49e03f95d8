#pragma once

// The file record handed to the download module for a voice key.

#include "Foundation/QVRJsonModel.h"
#include "Network/QVRFileProtocol.h"

class VoiceFileRequest : public QVRJsonModel, public QVRFileProtocol {
    Q_GADGET
    QVR_MODEL(VoiceFileRequest)
    Q_PROPERTY(QString url MEMBER url)
public:
    QString url;
    QString fileURL() const override { return url; }
};
