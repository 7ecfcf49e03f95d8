#pragma once

// The blocks of one caller waiting for a download.

#include "Network/QVRNetworkProtocol.h"

class QVRFileDownCallback {
public:
    // Receives a null first value and the bytes of the downloaded file.
    QVRDataCompleteBlock completeCallback;
    // Bytes of the file present so far and the total size.
    QVRProgressBlock progressCallback;
    // Null on the download road.
    QVRFailedBlock failedCallback;
};
