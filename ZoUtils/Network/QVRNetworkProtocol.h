#pragma once

// The face shared by the base network module and the file download and
// upload modules. Every member is optional: the defaults make no request and
// answer null. Blocks may be empty.

#include "Foundation/QVRJsonModel.h"
#include "Network/QVRHttpRequest.h"
#include "Network/QVRNetworkResponseHandleProtocol.h"
#include "Network/QVRNetworkResponseParserProtocol.h"
#include "Network/QVRRequestConfigurationProtocol.h"

#include <QByteArray>
#include <any>
#include <functional>

// Complete block of the plain and upload entries.
using QVRCompleteBlock = std::function<void(const QVRResponsePtr &response)>;
// Complete block of the download entry: the response and the raw answer bytes
// (the download module hands a null response and the file's bytes).
// Entries with the same first keyword carry the later keyword in their name:
// baseNetworkTaskPreComplete, baseNetworkTaskConfigure.
using QVRDataCompleteBlock = std::function<void(const QVRResponsePtr &response, const QByteArray &data)>;
// Pre-complete block: runs on the HTTP client's network thread; its result is
// handed to the complete block.
using QVRPreCompleteBlock = std::function<std::any(const QVRResponsePtr &response)>;
using QVRPreCompleteResultBlock = std::function<void(const QVRResponsePtr &response, const std::any &preResult)>;
// Failed block: a QVRNetErrorModel, the server's failed response, or null.
using QVRFailedBlock = std::function<void(const QVRResponsePtr &error)>;
// Bytes so far and the total.
using QVRProgressBlock = std::function<void(qint64 done, qint64 total)>;
using QVRStartBlock = std::function<void()>;

class QVRNetworkProtocol {
public:
    virtual ~QVRNetworkProtocol() = default;

    virtual QVRHttpRequestPtr downloadDataFromServer(const QVRJsonModelPtr &param, QVRProgressBlock progressBlock,
                                                     QVRDataCompleteBlock completeBlock, QVRFailedBlock failedBlock)
    {
        return nullptr;
    }
    virtual QVRHttpRequestPtr uploadDataToServer(const QVRJsonModelPtr &param, QVRCompleteBlock completeBlock,
                                                 QVRFailedBlock failedBlock, QVRStartBlock startBlock,
                                                 QVRProgressBlock progressBlock)
    {
        return nullptr;
    }
    virtual QVRHttpRequestPtr baseNetworkTask(const QVRJsonModelPtr &param, QVRCompleteBlock completeBlock,
                                              QVRFailedBlock failedBlock)
    {
        return nullptr;
    }
    virtual QVRHttpRequestPtr baseNetworkTaskPreComplete(const QVRJsonModelPtr &param, QVRPreCompleteBlock preCompleteBlock,
                                                         QVRPreCompleteResultBlock completeBlock, QVRFailedBlock failedBlock)
    {
        return nullptr;
    }
    virtual QVRHttpRequestPtr baseNetworkTaskConfigure(const QVRJsonModelPtr &param, QVRCompleteBlock completeBlock,
                                                       QVRFailedBlock failedBlock, const QVRRequestConfigurationPtr &configure)
    {
        return nullptr;
    }
    virtual QVRResponsePtr baseNetworkTaskSync(const QVRJsonModelPtr &param, const QVRRequestConfigurationPtr &configure)
    {
        return nullptr;
    }
    virtual void addCompleteHandle(const QVRNetworkResponseHandlePtr &handle) {}
    virtual void addFailedHandle(const QVRNetworkResponseHandlePtr &handle) {}
    virtual void addPreCompleteHandle(const QVRNetworkResponseHandlePtr &handle) {}
};
