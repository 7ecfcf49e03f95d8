#pragma once

// The request of one upload: the signed envelope of every service request
// as the text part "s", plus one file part per file entry of the parameters,
// posted as multipart to "<base>/fileUpload.do".

#include "Core/Network/PelmoBaseRequestConfiguration.h"

class PelmoFileUploadConfiguration : public PelmoBaseRequestConfiguration {
public:
    // Null when the base gives no request (no parameters, or no login member
    // for a code from 300 on).
    QVRHttpRequestPtr configuration(const QVRJsonModelPtr &param) override;
    QString getURL() const override;

    // Seconds before a silent upload counts as timed out, and how often it
    // is then sent again.
    static constexpr double kTimeOutSeconds = 30;
    static constexpr int kRetriesOnTimeOut = 3;
};
