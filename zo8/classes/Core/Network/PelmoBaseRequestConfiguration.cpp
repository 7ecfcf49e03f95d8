#include "PelmoBaseRequestConfiguration.h"

#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Core/Network/PelmoRequestEnvelope.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Storage/UserDefaultsKeyManager.h"

#include "foundation/UserDefaults.h"

#include <QUrl>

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

QVRHttpRequestPtr PelmoBaseRequestConfiguration::configuration(const QVRJsonModelPtr &param)
{
    const auto service = std::dynamic_pointer_cast<ServiceParam>(param);
    if (!service)
        return nullptr;
    const qint64 itype = service->itype();
    const QVariantMap pairs = service->getParams();
    const std::optional<QString> text =
        PelmoRequestEnvelope::signedText(itype, pairs, PelmoMainModuleProtocol::currentKey());
    if (!text)
        return nullptr;

    QVRHttpRequestPtr request = QVRHttpRequest::formRequestWithURL(QUrl(getURL()));
    request->setPostValue(QStringLiteral("s"), QString::fromLatin1(PelmoRequestEnvelope::encodeBody(*text)));
    request->setShouldAttemptPersistentConnection(false);
    request->setTimeOutSeconds(PelmoRequestEnvelope::timeoutSeconds(itype));
    // The duplicate guard compares queued requests by this rebuilt copy.
    request->setParam(ServiceParam::initWithParams(pairs));
    return request;
}
