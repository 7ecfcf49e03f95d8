/*
 * Sends parameter objects as HTTP requests and turns the answers into response objects for the
 * caller's blocks and the module's shared handlers. The asynchronous entries pack their blocks
 * into one Callbacks and go through submit(), which tests the network, duplicates and the
 * configurator, then wires up the request and queues it. The pre-completion block parses the body
 * into an Answer, and the completion block reads that Answer to choose success or failure. A
 * refused answer may be sent once more if the configurator says so. The synchronous entry shares
 * the parsing and the resend question, but uses neither queue nor handlers.
 */
#include "Network/QVRBaseNetworkModule.h"

#include "Network/NetworkUtil.h"
#include "Network/QVRNetErrorModel.h"
#include "Network/QVRNetworkParamProtocol.h"
#include "Network/QVRRequestQueue.h"

#include "Foundation/QVRJSONDeserializingString.h"
#include "foundation/Dispatch.h"
#include "foundation/Log.h"

#include <QJsonDocument>
#include <QMutex>

#include <atomic>

// Held by shared pointer from the module and from the blocks of each request, so requests still
// running can reach the handlers after the module is destroyed. It is shared, not copied: a
// handler or response class set while a request runs also applies to that request's answer.
struct QVRBaseNetworkModule::State {
    QVRRequestConfigurationPtr configure;
    // While this is null no response object can be made, and even a JSON answer ends as a failure
    // with a null response.
    const QMetaObject *responseClass = nullptr;
    QList<QVRNetworkResponseHandlePtr> completeHandles;
    QList<QVRNetworkResponseHandlePtr> failedHandles;
    QList<QVRNetworkResponseHandlePtr> preCompleteHandles;
};

namespace {

std::atomic<bool> g_log{false};

enum class QueueKind { Base, Download, Upload };

QVRRequestQueue &queueFor(QueueKind kind)
{
    switch (kind) {
    case QueueKind::Download:
        return QVRRequestQueue::downLoadQueue();
    case QueueKind::Upload:
        return QVRRequestQueue::uploadQueue();
    case QueueKind::Base:
        // Leaves the switch for the return below; without a default label the compiler can warn
        // when a new kind is not handled.
        break;
    }
    return QVRRequestQueue::baseQueue();
}

using State = QVRBaseNetworkModule::State;
using CompleteAll = std::function<void(const QVRResponsePtr &, const QByteArray &, const std::any &)>;

// The blocks of one request in a common shape for all entries. Those an entry doesn't use stay
// empty, so each is tested before it is called.
struct Callbacks {
    QVRPreCompleteBlock preComplete;
    CompleteAll complete;
    QVRFailedBlock failed;
    QVRProgressBlock progress;
    QVRStartBlock start;
};

// What the pre-completion hands to the completion of one request.
struct Answer {
    QVRResponsePtr response;
    // Tells a body that is no JSON from a JSON body for which no response object could be made;
    // response alone is null in the second case and may be set in the first.
    bool isJson = false;
    std::any preResult;
};

QString describe(const QVRJsonModelPtr &param)
{
    return param ? Log::redact(param->description()) : QStringLiteral("(null)");
}

// The parameter object's "params" property on one line, secrets masked.
QString requestText(const QVRJsonModelPtr &param)
{
    if (!param)
        return QString();
    const QVariant params = param->valueForKey(QStringLiteral("params"));
    if (!params.isValid())
        return QString();
    QString text;
    // The exact type is required because canConvert also accepts other types that can become a
    // map; those are logged by their string form.
    if (params.canConvert<QVariantMap>() && params.typeId() == QMetaType::QVariantMap)
        text = QString::fromUtf8(QJsonDocument::fromVariant(params).toJson(QJsonDocument::Compact));
    else
        text = params.toString();
    text = Log::redact(text).trimmed();
    text.remove(QLatin1Char('\n'));
    text.remove(QLatin1Char('\r'));
    text.remove(QLatin1Char('\\'));
    // Spaces inside values go too, so the logged line is not an exact copy of the parameters.
    text.remove(QLatin1Char(' '));
    return text;
}

void callAll(const QList<QVRNetworkResponseHandlePtr> &handles, const QVRResponsePtr &response,
             const QVRJsonModelPtr &param)
{
    // Runs every handler whatever it returns, unlike the failed-request path in submit(), which
    // stops at the first one that returns true.
    for (const auto &handle : handles)
        handle->handle(response, param);
}

// A new instance of the response class for an answer; null when the class is
// missing or does not adopt the parser protocol.
QVRResponsePtr makeResponse(const QMetaObject *cls, const QVariant &json, const QString &text,
                            const QVRJsonModelPtr &param)
{
    if (!cls)
        return nullptr;
    QVRJsonModelPtr model;
    // Only a JSON object fills the model's properties. Other non-empty text, such as an array or
    // plain words, gives a blank instance that carries just the text, and an empty body gives
    // null.
    if (json.typeId() == QMetaType::QVariantMap)
        model = QVRJsonModel::objectFromDictionary(cls, json.toMap());
    else if (!text.isEmpty())
        model = QVRJsonModel::create(cls);
    auto response = std::dynamic_pointer_cast<QVRNetworkResponseParserProtocol>(model);
    if (response) {
        response->setResponseString(text);
        response->setParam(param);
    }
    return response;
}

bool paramsEqual(const QVRJsonModelPtr &queued, const QVRJsonModelPtr &param)
{
    if (!queued || !param)
        return false;
    // The queued object decides equality when it adopts the protocol. Otherwise only the very same
    // object matches, so two separate objects with equal contents are not duplicates.
    if (auto equatable = dynamic_cast<const QVRNetworkParamProtocol *>(queued.get()))
        return equatable->isEqual(*param);
    return queued == param;
}

// `resent`: the request once more after an answer that refused only its
// signature (QVRRequestConfigurationProtocol::decideResend); it goes out
// even while the first one is still listed in the queue, and only once.
QVRHttpRequestPtr submit(const std::shared_ptr<State> &state, const QVRJsonModelPtr &param,
                         const QVRRequestConfigurationPtr &configure, QueueKind queue, Callbacks callbacks,
                         bool resent = false)
{
    // The one refusal that is silent: without a parameter object neither the failed block nor the
    // handlers are called.
    if (!param)
        return nullptr;
    if (!NetworkUtil::getNetworkStatue()) {
        auto error = QVRNetErrorModel::create(QVRNetErrorModel::NoNetwork, nullptr);
        // Set by hand because there is no request yet to ask whether it reached the server.
        error->neverReached = true;
        if (callbacks.failed)
            callbacks.failed(error);
        callAll(state->failedHandles, error, param);
        return nullptr;
    }
    if (!resent && QVRBaseNetworkModule::hasRequestInBaseQueue(param)) {
        // The caller's block gets null here, while the shared handlers get the Duplicate error
        // with its message. A failed block must therefore accept a null response; the two
        // configurator refusals below pass null as well, without calling the handlers.
        if (callbacks.failed)
            callbacks.failed(nullptr);
        auto error = QVRNetErrorModel::create(QVRNetErrorModel::Duplicate, param, kQVRDuplicateRequestMessage);
        Log::info(QStringLiteral("QVRBaseNetworkModule duplicate request %1").arg(describe(param)));
        callAll(state->failedHandles, error, param);
        return nullptr;
    }
    if (!configure) {
        Log::info(QStringLiteral("request  配置器未设置"));
        if (callbacks.failed)
            callbacks.failed(nullptr);
        return nullptr;
    }
    QVRHttpRequestPtr request = configure->configuration(param);
    if (!request) {
        if (callbacks.failed)
            callbacks.failed(nullptr);
        return nullptr;
    }
    // Request texts and answer bodies hold names, numbers and addresses: only
    // debug logging shows them, redacted.
    if (g_log && Log::debugEnabled())
        Log::debug(QStringLiteral("----请求%1").arg(requestText(param)));

    // Shared because the request's blocks and a resend decision that comes later all need the same
    // callbacks.
    auto cb = std::make_shared<Callbacks>(std::move(callbacks));
    auto answer = std::make_shared<Answer>();
    // On the main thread: a refusal the configurator takes by sending the
    // request again (now or once it can tell) never reaches `deliver`.
    auto resend = [state, param, configure, queue, cb, resent](const QVRResponsePtr &refusal,
                                                              std::function<void()> deliver) {
        // The second refusal is delivered without asking, which limits a request to two sends.
        if (resent) {
            deliver();
            return;
        }
        // The decision may come long after the request has ended, so the inner block captures
        // everything it needs by value.
        configure->decideResend(refusal, param, [state, param, configure, queue, cb, deliver](bool again) {
            if (!again) {
                deliver();
                return;
            }
            Log::info(QStringLiteral("QVRBaseNetworkModule sends %1 again, signed afresh").arg(describe(param)));
            // The callbacks are copied, and submit() builds a new request, Answer and byte
            // counter, so nothing from the first send leaks into the second. Passing true skips
            // the duplicate test, which could otherwise find the first request still in the queue.
            submit(state, param, configure, queue, *cb, true);
        });
    };
    // The block below gets the size of each piece, while callers expect a running total: pieces of
    // 400 and 600 out of 1000 are reported as 400, then 1000.
    auto sent = std::make_shared<qint64>(0);

    request->setBytesSentBlock([cb, sent](QVRHttpRequest &, qint64 size, qint64 total) {
        *sent += size;
        if (cb->progress)
            cb->progress(*sent, total);
    });
    request->setStartedBlock([cb](QVRHttpRequest &) {
        if (cb->start)
            cb->start();
    });
    request->setFailedBlock([state, param, cb, resend](QVRHttpRequest &req) {
        // The Cancelled error is made in the completion block, so nothing is reported from here.
        if (req.isCancelled())
            return;
        // Stays in place for any failure kind not matched below.
        uint code = QVRNetErrorModel::OtherFailure;
        if (req.failureKind() == QVRHttpRequest::FailureKind::UnableToCreateRequest)
            code = QVRNetErrorModel::RequestNotBuilt;
        else if (req.failureKind() == QVRHttpRequest::FailureKind::RequestTimedOut)
            code = QVRNetErrorModel::TimedOut;
        else if (req.failureKind() == QVRHttpRequest::FailureKind::HttpStatus)
            code = QVRNetErrorModel::HttpStatus;
        // The server refused the session (a signature it cannot check): not
        // the request's fault and no network failure; the failed handlers
        // end the session.
        const bool refused = code == QVRNetErrorModel::HttpStatus && req.responseStatusCode() == 401;
        if (refused)
            code = QVRNetErrorModel::SessionRefused;
        auto error = refused ? QVRNetErrorModel::create(code, param, kQVRSessionRefusedMessage)
                             : QVRNetErrorModel::create(code, param);
        error->neverReached = req.neverReached();
        // The response text is copied now because deliver may run after the resend decision, when
        // req may no longer exist.
        auto deliver = [state, param, cb, error, text = req.responseString()] {
            // The caller comes first here, then the handlers until one returns true. For an answer
            // that arrived but was refused, further down, the handlers come first and all of them
            // run.
            if (cb->failed)
                cb->failed(error);
            for (const auto &handle : state->failedHandles) {
                Log::debug(text);
                if (handle->handle(error, param))
                    break;
            }
        };
        // Only a 401 is worth the resend question; timeouts and other failures are delivered at
        // once.
        if (refused)
            resend(error, deliver);
        else
            deliver();
    });
    // Has to run before the completion block: an Answer left unfilled would be reported there as
    // NotJson.
    request->setPreCompletionBlock([state, param, cb, answer](QVRHttpRequest &req) {
        if (req.isCancelled())
            return;
        const QString text = req.responseString();
        const QVariant json = QVRJSONDeserializingString::objectFromJSONString(text);
        answer->isJson = json.isValid();
        answer->response = makeResponse(state->responseClass, json, text, param);
        if (g_log && Log::debugEnabled())
            Log::debug(QStringLiteral("++++返回%1，%2").arg(describe(param), text));
        // The response may be null here, for an empty body or an unsuitable response class, so
        // these handlers and the caller's pre-completion block must allow for it.
        callAll(state->preCompleteHandles, answer->response, param);
        if (cb->preComplete)
            answer->preResult = cb->preComplete(answer->response);
    });
    request->setCompletionBlock([state, param, cb, answer, resend](QVRHttpRequest &req) {
        if (req.isCancelled()) {
            auto error = QVRNetErrorModel::create(QVRNetErrorModel::Cancelled, param);
            if (cb->failed)
                cb->failed(error);
            callAll(state->failedHandles, error, param);
            return;
        }
        const QString method = req.requestMethod().toUpper();
        const QVRResponsePtr &response = answer->response;
        // These methods are judged by the response object alone: the body need not be JSON, the
        // shared handlers are not run and no resend is considered.
        if (method == QLatin1String("DELETE") || method == QLatin1String("PUT") || method == QLatin1String("HEAD")) {
            if (response && response->isSuccess()) {
                if (cb->complete)
                    cb->complete(response, req.responseData(), answer->preResult);
            } else if (cb->failed) {
                cb->failed(response);
            }
            return;
        }
        // Checked before the response because makeResponse() also builds an object from plain
        // text, which must not count as an answer.
        if (!answer->isJson) {
            auto error = QVRNetErrorModel::create(QVRNetErrorModel::NotJson, param);
            if (cb->failed)
                cb->failed(error);
            callAll(state->failedHandles, error, param);
            return;
        }
        if (response && response->isSuccess()) {
            // The shared handlers see a good answer before the caller does, so what they store is
            // in place when the caller's block runs.
            callAll(state->completeHandles, response, param);
            if (cb->complete)
                cb->complete(response, req.responseData(), answer->preResult);
            return;
        }
        // Wrapped so that it runs only once the resend is ruled out. Until then neither the
        // handlers nor the caller learn of the refusal. The response can be null when none could
        // be made from the JSON.
        auto deliver = [state, param, cb, response, text = req.responseString()] {
            Log::info(QStringLiteral("param:%1").arg(describe(param)));
            if (Log::debugEnabled())
                Log::debug(QStringLiteral("param:%1  responseString:%2").arg(describe(param), text));
            callAll(state->failedHandles, response, param);
            if (cb->failed)
                cb->failed(response);
        };
        resend(response, deliver);
    });

    // Queued last, because the request may start at once and needs all its blocks by then.
    queueFor(queue).addOperation(request);
    return request;
}

QMutex g_baseModuleLock;
std::shared_ptr<QVRBaseNetworkModule> g_baseModule;

}  // namespace

QVRBaseNetworkModule::QVRBaseNetworkModule() : m_state(std::make_shared<State>()) {}

QVRBaseNetworkModule::QVRBaseNetworkModule(const QVRRequestConfigurationPtr &configure) : QVRBaseNetworkModule()
{
    m_state->configure = configure;
}

QVRBaseNetworkModule::~QVRBaseNetworkModule() = default;

std::shared_ptr<QVRBaseNetworkModule> QVRBaseNetworkModule::shareModuleImpl(
    const std::function<std::shared_ptr<QVRBaseNetworkModule>()> &make)
{
    // The lock is held while make runs, so two threads cannot create two modules, and make must
    // not ask for the shared module itself. The first successful make decides the instance and
    // later ones are ignored; a null result is tried again at the next call.
    QMutexLocker locker(&g_baseModuleLock);
    if (!g_baseModule)
        g_baseModule = make();
    return g_baseModule;
}

void QVRBaseNetworkModule::configLog(bool enabled) { g_log = enabled; }
bool QVRBaseNetworkModule::logEnabled() { return g_log; }

QVRRequestConfigurationPtr QVRBaseNetworkModule::configure() const { return m_state->configure; }
// Affects later requests only: one already submitted keeps the configurator it was given, for its
// resend too.
void QVRBaseNetworkModule::setConfigure(const QVRRequestConfigurationPtr &configure) { m_state->configure = configure; }
const QMetaObject *QVRBaseNetworkModule::responseClass() const { return m_state->responseClass; }
// Read when an answer arrives, so a change also reaches requests that are already running.
void QVRBaseNetworkModule::setResponseClass(const QMetaObject *responseClass) { m_state->responseClass = responseClass; }

void QVRBaseNetworkModule::addCompleteHandle(const QVRNetworkResponseHandlePtr &handle)
{
    // Null handlers are dropped on entry, here and in the two methods below, because the loops
    // that run them dereference without a test.
    if (handle)
        m_state->completeHandles.append(handle);
}

void QVRBaseNetworkModule::addFailedHandle(const QVRNetworkResponseHandlePtr &handle)
{
    if (handle)
        m_state->failedHandles.append(handle);
}

void QVRBaseNetworkModule::addPreCompleteHandle(const QVRNetworkResponseHandlePtr &handle)
{
    if (handle)
        m_state->preCompleteHandles.append(handle);
}

// The three getters return the list by value, so editing the result does not change the module,
// though the handlers in it are the same objects.
QList<QVRNetworkResponseHandlePtr> QVRBaseNetworkModule::completeHandles() const { return m_state->completeHandles; }
QList<QVRNetworkResponseHandlePtr> QVRBaseNetworkModule::failedHandles() const { return m_state->failedHandles; }
QList<QVRNetworkResponseHandlePtr> QVRBaseNetworkModule::preCompleteHandles() const
{
    return m_state->preCompleteHandles;
}

QVRHttpRequestPtr QVRBaseNetworkModule::baseNetworkTask(const QVRJsonModelPtr &param, QVRCompleteBlock completeBlock,
                                                        QVRFailedBlock failedBlock)
{
    return baseNetworkTaskConfigure(param, std::move(completeBlock), std::move(failedBlock), m_state->configure);
}

// The given configurator serves this request alone. Null is not replaced by the module's own one,
// as it is in baseNetworkTaskSync(); the request then fails with a null response.
QVRHttpRequestPtr QVRBaseNetworkModule::baseNetworkTaskConfigure(const QVRJsonModelPtr &param,
                                                                 QVRCompleteBlock completeBlock,
                                                                 QVRFailedBlock failedBlock,
                                                                 const QVRRequestConfigurationPtr &configure)
{
    Callbacks callbacks;
    // Wrapped only when there is a block: a lambda around an empty function would itself test as
    // set, and calling the empty function inside would throw. The other entries do the same.
    if (completeBlock)
        callbacks.complete = [completeBlock](const QVRResponsePtr &response, const QByteArray &, const std::any &) {
            completeBlock(response);
        };
    callbacks.failed = std::move(failedBlock);
    return submit(m_state, param, configure, QueueKind::Base, std::move(callbacks));
}

QVRHttpRequestPtr QVRBaseNetworkModule::baseNetworkTaskPreComplete(const QVRJsonModelPtr &param,
                                                                   QVRPreCompleteBlock preCompleteBlock,
                                                                   QVRPreCompleteResultBlock completeBlock,
                                                                   QVRFailedBlock failedBlock)
{
    Callbacks callbacks;
    // Its result travels through Answer::preResult to the complete block; without a pre-completion
    // block that gets an empty std::any.
    callbacks.preComplete = std::move(preCompleteBlock);
    if (completeBlock)
        callbacks.complete = [completeBlock](const QVRResponsePtr &response, const QByteArray &,
                                             const std::any &preResult) { completeBlock(response, preResult); };
    callbacks.failed = std::move(failedBlock);
    return submit(m_state, param, m_state->configure, QueueKind::Base, std::move(callbacks));
}

QVRHttpRequestPtr QVRBaseNetworkModule::downloadDataFromServer(const QVRJsonModelPtr &param,
                                                               QVRProgressBlock progressBlock,
                                                               QVRDataCompleteBlock completeBlock,
                                                               QVRFailedBlock failedBlock)
{
    Callbacks callbacks;
    // Besides the parsed response the caller gets the raw body bytes.
    if (completeBlock)
        callbacks.complete = [completeBlock](const QVRResponsePtr &response, const QByteArray &data,
                                             const std::any &) { completeBlock(response, data); };
    callbacks.failed = std::move(failedBlock);
    callbacks.progress = std::move(progressBlock);
    return submit(m_state, param, m_state->configure, QueueKind::Download, std::move(callbacks));
}

QVRHttpRequestPtr QVRBaseNetworkModule::uploadDataToServer(const QVRJsonModelPtr &param, QVRCompleteBlock completeBlock,
                                                           QVRFailedBlock failedBlock, QVRStartBlock startBlock,
                                                           QVRProgressBlock progressBlock)
{
    Callbacks callbacks;
    if (completeBlock)
        callbacks.complete = [completeBlock](const QVRResponsePtr &response, const QByteArray &, const std::any &) {
            completeBlock(response);
        };
    callbacks.failed = std::move(failedBlock);
    // Only uploads pass a start block, which runs when the request reports that it has started.
    callbacks.start = std::move(startBlock);
    callbacks.progress = std::move(progressBlock);
    return submit(m_state, param, m_state->configure, QueueKind::Upload, std::move(callbacks));
}

QVRResponsePtr QVRBaseNetworkModule::baseNetworkTaskSync(const QVRJsonModelPtr &param,
                                                         const QVRRequestConfigurationPtr &configure)
{
    // Runs on the calling thread and blocks it. The network and duplicate tests of submit() are
    // not made and no handlers are called, so the return value is the only report.
    const QVRRequestConfigurationPtr configurator = configure ? configure : m_state->configure;
    if (!configurator)
        return nullptr;
    QVRResponsePtr response;
    // Once more when the answer refused only the signature (decideResend).
    for (int attempt = 0; attempt < 2; ++attempt) {
        QVRHttpRequestPtr request = configurator->configuration(param);
        // Null is also the result when the body is not JSON, and that holds for the second attempt
        // too: the first response is not returned in its place.
        if (!request)
            return nullptr;
        request->setTimeOutSeconds(5);
        request->startSynchronous();
        const QString text = request->responseString();
        const QVariant json = QVRJSONDeserializingString::objectFromJSONString(text);
        if (!json.isValid())
            return nullptr;
        response = makeResponse(m_state->responseClass, json, text, param);
        // Only what is told at once: this thread may not wait for the main one.
        auto again = std::make_shared<std::atomic<bool>>(false);
        // Both flags are shared pointers because the configurator may keep the block and call it
        // after this method has returned.
        auto told = std::make_shared<std::atomic<bool>>(false);
        configurator->decideResend(response, param, [again, told](bool yes) {
            // Only the first call counts, and only if it comes before the flag is set below.
            if (!told->exchange(true))
                again->store(yes);
        });
        // Closes the question: an answer that comes later finds told set and changes nothing.
        told->store(true);
        // A yes after the first attempt leads to the second; a yes after the second just ends the
        // loop, and its response is returned.
        if (!again->load())
            break;
    }
    return response;
}

// Looks at the base queue only, so a queued upload or download is not found. submit() still asks
// this for every kind of request.
bool QVRBaseNetworkModule::hasRequestInBaseQueue(const QVRJsonModelPtr &param)
{
    if (!param)
        return false;
    bool found = false;
    // Parameter objects are compared on the main thread, where their owners change them.
    auto walk = [&found, &param] {
        for (const QVRHttpRequestPtr &request : QVRRequestQueue::baseQueue().operations()) {
            if (paramsEqual(request->param(), param)) {
                found = true;
                return;
            }
        }
    };
    // Both branches finish the walk before returning, which is what lets it capture the locals by
    // reference. From another thread the call waits for the main thread, so it must not be made
    // while the main thread is waiting for that thread; this holds for the submitting entries as
    // well.
    if (isMainThread())
        walk();
    else
        dispatchMainSync(walk);
    return found;
}
