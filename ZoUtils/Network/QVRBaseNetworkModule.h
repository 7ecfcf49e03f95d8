#pragma once

// The one gate for service requests. A request is refused at once when the
// device is offline or an equal request waits or runs on the shared request
// queue; otherwise the configurator builds it, a shared queue runs it, the
// answer becomes an instance of the response class on the network thread,
// the registered handlers see every answer and failure, and the caller's
// blocks run on the main thread.
//
// Order of failure reports (block = the caller's failed block):
//   offline (code 1), duplicate (code 2, the block gets null), cancelled
//   after finishing (6), answer not JSON (4): block first, then every
//   failed handler;
//   transport failure (0, 3, 5): block first, then failed handlers until
//   one answers true;
//   server answered a failure: every failed handler first, then the block
//   with the response;
//   no configurator or no request built: the block with null, no handler;
//   "DELETE", "PUT", "HEAD": judged by isSuccess only, no handler.

#include "Network/QVRNetworkProtocol.h"

#include <QList>
#include <QMetaObject>
#include <QString>
#include <functional>
#include <memory>

class QVRBaseNetworkModule : public QVRNetworkProtocol {
public:
    QVRBaseNetworkModule();
    explicit QVRBaseNetworkModule(const QVRRequestConfigurationPtr &configure);
    ~QVRBaseNetworkModule() override;
    QVRBaseNetworkModule(const QVRBaseNetworkModule &) = delete;
    QVRBaseNetworkModule &operator=(const QVRBaseNetworkModule &) = delete;

    // One process-wide instance, made on the first call as a T.
    template <class T = QVRBaseNetworkModule>
    static std::shared_ptr<QVRBaseNetworkModule> shareModule()
    {
        return shareModuleImpl([] { return std::shared_ptr<QVRBaseNetworkModule>(std::make_shared<T>()); });
    }

    // Writes every request and answer to the debug log (redacted).
    static void configLog(bool enabled);
    static bool logEnabled();

    QVRRequestConfigurationPtr configure() const;
    void setConfigure(const QVRRequestConfigurationPtr &configure);
    // The class made for every answer: a QVR_MODEL class (initWithDictionary
    // for a JSON object, a plain instance otherwise) that should also adopt
    // QVRNetworkResponseParserProtocol; other classes give no response object.
    const QMetaObject *responseClass() const;
    void setResponseClass(const QMetaObject *responseClass);

    // Handlers are appended (null is ignored) and never removed; register
    // them before the first request.
    void addCompleteHandle(const QVRNetworkResponseHandlePtr &handle) override;
    void addFailedHandle(const QVRNetworkResponseHandlePtr &handle) override;
    void addPreCompleteHandle(const QVRNetworkResponseHandlePtr &handle) override;
    QList<QVRNetworkResponseHandlePtr> completeHandles() const;
    QList<QVRNetworkResponseHandlePtr> failedHandles() const;
    QList<QVRNetworkResponseHandlePtr> preCompleteHandles() const;

    // Each entry answers the queued request, or null when none was made.
    QVRHttpRequestPtr baseNetworkTask(const QVRJsonModelPtr &param, QVRCompleteBlock completeBlock,
                                      QVRFailedBlock failedBlock) override;
    QVRHttpRequestPtr baseNetworkTaskConfigure(const QVRJsonModelPtr &param, QVRCompleteBlock completeBlock,
                                               QVRFailedBlock failedBlock,
                                               const QVRRequestConfigurationPtr &configure) override;
    QVRHttpRequestPtr baseNetworkTaskPreComplete(const QVRJsonModelPtr &param, QVRPreCompleteBlock preCompleteBlock,
                                                 QVRPreCompleteResultBlock completeBlock,
                                                 QVRFailedBlock failedBlock) override;
    // On the download queue; the complete block also gets the answer bytes.
    QVRHttpRequestPtr downloadDataFromServer(const QVRJsonModelPtr &param, QVRProgressBlock progressBlock,
                                             QVRDataCompleteBlock completeBlock, QVRFailedBlock failedBlock) override;
    // On the upload queue (one at a time).
    QVRHttpRequestPtr uploadDataToServer(const QVRJsonModelPtr &param, QVRCompleteBlock completeBlock,
                                         QVRFailedBlock failedBlock, QVRStartBlock startBlock,
                                         QVRProgressBlock progressBlock) override;
    // Runs on the caller's thread with a 5-second time-out; no network test,
    // no duplicate test, no handler. Null unless the answer is JSON and the
    // response adopts QVRNetworkResponseParserProtocol. `configure` null:
    // the module's own.
    QVRResponsePtr baseNetworkTaskSync(const QVRJsonModelPtr &param, const QVRRequestConfigurationPtr &configure) override;

    // Whether an operation on the shared request queue carries a parameter
    // object equal to `param` (runs on the main thread).
    static bool hasRequestInBaseQueue(const QVRJsonModelPtr &param);

    struct State;

private:
    static std::shared_ptr<QVRBaseNetworkModule> shareModuleImpl(
        const std::function<std::shared_ptr<QVRBaseNetworkModule>()> &make);

    std::shared_ptr<State> m_state;
};
