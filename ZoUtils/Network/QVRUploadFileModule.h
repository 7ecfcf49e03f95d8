#pragma once

// Sends files to the server's upload endpoint one at a time. No handler
// lists, no duplicate test, no error objects: every failure reaches the
// failed block with null, except a server answer that is not a success,
// which is handed over as the response.

#include "Network/QVRNetworkProtocol.h"

#include <QMetaObject>
#include <functional>
#include <memory>

class QVRUploadFileModule : public QVRNetworkProtocol {
public:
    QVRUploadFileModule();
    explicit QVRUploadFileModule(const QVRRequestConfigurationPtr &configure);
    ~QVRUploadFileModule() override;
    QVRUploadFileModule(const QVRUploadFileModule &) = delete;
    QVRUploadFileModule &operator=(const QVRUploadFileModule &) = delete;

    template <class T = QVRUploadFileModule>
    static std::shared_ptr<QVRUploadFileModule> shareModule()
    {
        return shareModuleImpl([] { return std::shared_ptr<QVRUploadFileModule>(std::make_shared<T>()); });
    }

    QVRRequestConfigurationPtr configure() const;
    void setConfigure(const QVRRequestConfigurationPtr &configure);
    // A QVR_MODEL class adopting QVRNetworkResponseParserProtocol.
    const QMetaObject *responseClass() const;
    void setResponseClass(const QMetaObject *responseClass);

    // Queued on the upload queue; the blocks run on the main thread. The
    // progress block gets the running total of bytes sent and the total.
    QVRHttpRequestPtr uploadDataToServer(const QVRJsonModelPtr &param, QVRCompleteBlock completeBlock,
                                         QVRFailedBlock failedBlock, QVRStartBlock startBlock,
                                         QVRProgressBlock progressBlock) override;

    struct Private;

private:
    static std::shared_ptr<QVRUploadFileModule> shareModuleImpl(
        const std::function<std::shared_ptr<QVRUploadFileModule>()> &make);
    std::shared_ptr<Private> d;
};
