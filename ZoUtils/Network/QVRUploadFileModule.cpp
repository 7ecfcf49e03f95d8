/*
 * Uploads a parameter object: the configurator builds the request, the upload queue runs it, and
 * the JSON answer becomes an object of the response class. That object's own verdict picks the
 * complete or the failed block. Configurator and class sit behind one lock and are read when an
 * upload is made, so a later change affects only later uploads.
 */
#include "Network/QVRUploadFileModule.h"

#include "Network/NetworkUtil.h"
#include "Network/QVRRequestQueue.h"

#include "Foundation/QVRJSONDeserializingString.h"

#include <QMutex>

struct QVRUploadFileModule::Private {
    mutable QMutex lock;
    QVRRequestConfigurationPtr configure;
    const QMetaObject *responseClass = nullptr;
};

namespace {
QMutex g_shareLock;
std::shared_ptr<QVRUploadFileModule> g_shared;
}  // namespace

QVRUploadFileModule::QVRUploadFileModule() : d(std::make_shared<Private>()) {}

QVRUploadFileModule::QVRUploadFileModule(const QVRRequestConfigurationPtr &configure) : QVRUploadFileModule()
{
    d->configure = configure;
}

QVRUploadFileModule::~QVRUploadFileModule() = default;

std::shared_ptr<QVRUploadFileModule> QVRUploadFileModule::shareModuleImpl(
    const std::function<std::shared_ptr<QVRUploadFileModule>()> &make)
{
    // Held while make() runs, so two first callers share one module. make() must not come back
    // here, since the mutex is not recursive. A null result is not kept: the next call tries
    // again.
    QMutexLocker locker(&g_shareLock);
    if (!g_shared)
        g_shared = make();
    return g_shared;
}

QVRRequestConfigurationPtr QVRUploadFileModule::configure() const
{
    QMutexLocker locker(&d->lock);
    return d->configure;
}

void QVRUploadFileModule::setConfigure(const QVRRequestConfigurationPtr &configure)
{
    QMutexLocker locker(&d->lock);
    d->configure = configure;
}

const QMetaObject *QVRUploadFileModule::responseClass() const
{
    QMutexLocker locker(&d->lock);
    return d->responseClass;
}

void QVRUploadFileModule::setResponseClass(const QMetaObject *responseClass)
{
    QMutexLocker locker(&d->lock);
    d->responseClass = responseClass;
}

QVRHttpRequestPtr QVRUploadFileModule::uploadDataToServer(const QVRJsonModelPtr &param, QVRCompleteBlock completeBlock,
                                                          QVRFailedBlock failedBlock, QVRStartBlock startBlock,
                                                          QVRProgressBlock progressBlock)
{
    // Returns without calling any block, unlike the failures below.
    if (!param)
        return nullptr;
    const QVRRequestConfigurationPtr configurator = configure();
    QVRHttpRequestPtr request;
    if (NetworkUtil::getNetworkStatue() && configurator)
        request = configurator->configuration(param);
    // No network, no configurator or no request: failedBlock runs on the calling thread before
    // this returns null.
    if (!request) {
        if (failedBlock)
            failedBlock(nullptr);
        return nullptr;
    }
    const QMetaObject *cls = responseClass();
    request->setCompletionBlock([cls, param, completeBlock, failedBlock](QVRHttpRequest &req) {
        const QString text = req.responseString();
        const QVariant json = QVRJSONDeserializingString::objectFromJSONString(text);
        QVRResponsePtr response;
        // Needs a JSON object at the top level. An array, unreadable text, an unset class or a
        // class that is not a response type leaves response null, which ends in
        // failedBlock(nullptr).
        if (cls && json.typeId() == QMetaType::QVariantMap)
            response = std::dynamic_pointer_cast<QVRNetworkResponseParserProtocol>(
                QVRJsonModel::objectFromDictionary(cls, json.toMap()));
        if (!response) {
            if (failedBlock)
                failedBlock(nullptr);
            return;
        }
        // Filled in before the verdict, so either block can read the text and the parameter.
        response->setResponseString(text);
        response->setParam(param);
        if (response->isSuccess()) {
            if (completeBlock)
                completeBlock(response);
        } else if (failedBlock) {
            // Here the failed block gets the server's answer; the other failure paths pass null.
            failedBlock(response);
        }
    });
    // The request reports the bytes of each step, while progressBlock wants the sum: steps of 100
    // and 50 out of 400 arrive as 100, then 150. The counter is shared because it must outlive
    // this call.
    auto sent = std::make_shared<qint64>(0);
    request->setBytesSentBlock([sent, progressBlock](QVRHttpRequest &, qint64 size, qint64 total) {
        *sent += size;
        if (progressBlock)
            progressBlock(*sent, total);
    });
    request->setStartedBlock([startBlock](QVRHttpRequest &) {
        if (startBlock)
            startBlock();
    });
    request->setFailedBlock([failedBlock](QVRHttpRequest &) {
        if (failedBlock)
            failedBlock(nullptr);
    });
    // Queued last, since a worker may start it at once and the blocks must be in place by then.
    QVRRequestQueue::uploadQueue().addOperation(request);
    return request;
}
