#include "PelmoBaseRequestConfiguration.h"

#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Core/Network/PelmoRequestEnvelope.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Storage/UserDefaultsKeyManager.h"

#include "Network/QVRNetErrorModel.h"
#include "foundation/Dispatch.h"
#include "foundation/UserDefaults.h"

#include <QList>
#include <QUrl>

#include <atomic>
#include <functional>
#include <utility>

PelmoBaseRequestConfiguration::PelmoBaseRequestConfiguration() = default;
PelmoBaseRequestConfiguration::~PelmoBaseRequestConfiguration() = default;

QString PelmoBaseRequestConfiguration::defaultServiceURL()
{
    return QStringLiteral(ZO_DEFAULT_SERVICE_URL);
}

QString PelmoBaseRequestConfiguration::baseURL()
{
    UserDefaults &defaults = UserDefaults::standardUserDefaults();
    if (!defaults.boolForKey(UserDefaultsKeyManager::getServerSelectkey()))
        return defaultServiceURL();
    QString address = defaults.stringForKey(UserDefaultsKeyManager::getPriviteServerkey()).trimmed();
    // The endpoint is appended with its own "/".
    while (address.endsWith(QLatin1Char('/')))
        address.chop(1);
    if (address.isEmpty())
        return defaultServiceURL();
    if (address.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)
        || address.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
        return address;
    // A private server on the local network speaks plain HTTP.
    return QStringLiteral("http://") + address;
}

QString PelmoBaseRequestConfiguration::getURL() const
{
    return baseURL() + QStringLiteral("/gateWay.do");
}

namespace {

// Main thread only.
int g_loginsUnderWay = 0;
QList<std::function<void()>> g_afterLogins;
// Logins begun in this process, read from any thread: a request queued
// since the last one need not look at the session again as it starts (and
// does not wake a session a logout is clearing).
std::atomic<quint64> g_loginsBegun{0};

// The current session's key when it is another key of the member the
// request was signed for than the one it was signed with: he has logged in
// again since.
QString laterOwnKey(const ServiceParam &param)
{
    const QString signedKey = param.signedKey();
    const QString key = PelmoMainModuleProtocol::currentKey();
    if (key.isEmpty() || signedKey.isEmpty() || key == signedKey)
        return QString();
    if (param.signedMid() != PelmoMainModuleProtocol::currentMid())
        return QString();
    return key;
}

}  // namespace

QVRHttpRequestPtr PelmoBaseRequestConfiguration::configuration(const QVRJsonModelPtr &param)
{
    const auto service = std::dynamic_pointer_cast<ServiceParam>(param);
    if (!service)
        return nullptr;
    const qint64 itype = service->itype();
    const QVariantMap pairs = service->getParams();
    const QString key = PelmoMainModuleProtocol::currentKey();
    const std::optional<QString> text = PelmoRequestEnvelope::signedText(itype, pairs, key);
    if (!text)
        return nullptr;
    const bool session = itype >= PelmoRequestEnvelope::kSessionCodeFloor;
    service->setSignedWith(session ? key : QString(), pairs.value(QStringLiteral("mid")).toString());

    QVRHttpRequestPtr request = QVRHttpRequest::formRequestWithURL(QUrl(getURL()));
    request->setPostValue(QStringLiteral("s"), QString::fromLatin1(PelmoRequestEnvelope::encodeBody(*text)));
    if (session) {
        // Queued behind the member's own login, it goes out after that login
        // replaced the key it was signed with.
        std::weak_ptr<ServiceParam> weak = service;
        request->setWillStartBlock([weak, itype, pairs, begun = g_loginsBegun.load()](QVRHttpRequest &req) {
            const auto param = weak.lock();
            if (!param || g_loginsBegun.load() == begun)
                return;
            const QString later = laterOwnKey(*param);
            if (later.isEmpty())
                return;
            const std::optional<QString> again = PelmoRequestEnvelope::signedText(itype, pairs, later);
            if (!again)
                return;
            req.setPostValue(QStringLiteral("s"), QString::fromLatin1(PelmoRequestEnvelope::encodeBody(*again)));
            param->setSignedWith(later, param->signedMid());
        });
    }
    request->setShouldAttemptPersistentConnection(false);
    request->setTimeOutSeconds(PelmoRequestEnvelope::timeoutSeconds(itype));
    // The duplicate guard compares queued requests by this rebuilt copy.
    request->setParam(ServiceParam::initWithParams(pairs));
    return request;
}

void PelmoBaseRequestConfiguration::ownLoginStarted()
{
    ++g_loginsUnderWay;
    ++g_loginsBegun;
}

void PelmoBaseRequestConfiguration::ownLoginEnded()
{
    if (g_loginsUnderWay > 0)
        --g_loginsUnderWay;
    if (g_loginsUnderWay > 0)
        return;
    const QList<std::function<void()>> waiting = std::exchange(g_afterLogins, {});
    for (const auto &run : waiting)
        run();
}

void PelmoBaseRequestConfiguration::decideResend(const QVRResponsePtr &answer, const QVRJsonModelPtr &param,
                                                 ResendDecision decide) const
{
    const auto service = std::dynamic_pointer_cast<ServiceParam>(param);
    const auto refusal = std::dynamic_pointer_cast<PelmoResponseModel>(answer);
    const auto failure = std::dynamic_pointer_cast<QVRNetErrorModel>(answer);
    const bool replaced = (refusal && refusal->ret.trimmed().toLongLong() == kSessionReplaced)
                          || (failure && failure->errorCode == QVRNetErrorModel::SessionRefused);
    if (!service || service->itype() < PelmoRequestEnvelope::kSessionCodeFloor || !replaced
        || service->signedKey().isEmpty()) {
        decide(false);
        return;
    }
    auto afresh = [service] { return !laterOwnKey(*service).isEmpty(); };
    // The login that replaced the key may not have been answered yet. Off
    // the main thread (a synchronous request, often on the transfer thread
    // that login's answer needs) nothing waits.
    if (!afresh() && isMainThread() && g_loginsUnderWay > 0) {
        g_afterLogins.append([afresh, decide] { decide(afresh()); });
        return;
    }
    decide(afresh());
}
