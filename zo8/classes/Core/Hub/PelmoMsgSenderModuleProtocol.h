#pragma once

// What the hub and the features below the outbox's own use of it.

#include "Network/QVRNetworkResponseParserProtocol.h"

#include <functional>
#include <memory>

class BaseData;
class FileUploadRequest;
class PelmoMsgSenderModel;
class ServiceParam;

class PelmoMsgSenderModuleProtocol {
public:
    // (success, the server's answer on success, else the error or null).
    using Complete = std::function<void(bool success, const QVRResponsePtr &result)>;
    using Setup = std::function<void(const std::shared_ptr<PelmoMsgSenderModel> &entry)>;

    virtual ~PelmoMsgSenderModuleProtocol() = default;
    // Outbox records a killed process left waiting (0) or sending (1)
    // become failed (2).
    virtual void correctionLaunching() = 0;
    // With network, resends the member's failed entries marked for automatic
    // retry, in the background.
    virtual void autoUploadMsg() = 0;

    // Null (and nothing done) without a request. The setup callback sets
    // msgType, belongId and failedAutoRetry on the new entry.
    virtual std::shared_ptr<PelmoMsgSenderModel> sendMsg(const std::shared_ptr<ServiceParam> &param,
                                                         const std::shared_ptr<BaseData> &entity, const Setup &setup,
                                                         const std::shared_ptr<FileUploadRequest> &fileRequest,
                                                         Complete complete) = 0;
    // Sends a stored entry again; null (no completion) for an unknown id.
    virtual std::shared_ptr<PelmoMsgSenderModel> sendMsgRetry(qint64 transportId, Complete complete) = 0;
    // A failed entry whose send may have reached the server (its answer was
    // lost) is asked of the server and taken as sent when the server holds
    // it: done(true) then, done(false) when it lacks it, cannot tell, or the
    // send never reached it. On the main thread.
    virtual void settleIfHeld(const std::shared_ptr<PelmoMsgSenderModel> & /*entry*/, std::function<void(bool sent)> done)
    {
        if (done)
            done(false);
    }
};
