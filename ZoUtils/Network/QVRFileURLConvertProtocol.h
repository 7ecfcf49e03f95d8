#pragma once

// Turns a server file key that is not an address into its download address.

#include "Foundation/QVRJsonModel.h"
#include "Network/QVRHttpRequest.h"

#include <QString>
#include <QUrl>
#include <functional>
#include <memory>

class QVRFileURLConvertProtocol {
public:
    using Completion = std::function<void(const QUrl &url, const QVRJsonModelPtr &fileRecord)>;

    virtual ~QVRFileURLConvertProtocol() = default;

    // Answered on the caller's thread (it blocks until the lookup ends); an
    // empty QUrl when there is no address.
    virtual QUrl converFileKeyToURL(const QString &fileKey) = 0;
    // Starts the lookup and answers it (it can be cancelled); `complete` later
    // receives the address and the file record, or nothing for both.
    virtual QVRHttpRequestPtr converFileKeyToURL(const QString &fileKey, Completion complete) = 0;
    // The same; a lookup the server refuses with a reason tells `refused` the
    // reason instead of answering `complete`. By default no reason is known.
    using Refused = std::function<void(const QString &why)>;
    virtual QVRHttpRequestPtr converFileKeyToURL(const QString &fileKey, Completion complete, Refused refused)
    {
        (void)refused;
        return converFileKeyToURL(fileKey, std::move(complete));
    }
};

using QVRFileURLConvertPtr = std::shared_ptr<QVRFileURLConvertProtocol>;
