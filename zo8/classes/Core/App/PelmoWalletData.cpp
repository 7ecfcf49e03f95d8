#include "PelmoWalletData.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Storage/UserDefaultsKeyManager.h"
#include "Core/Utils/QVRTimeUtil.h"

#include "Network/QVRDownloadFileModule.h"
#include "UIKit/DialogUtil.h"
#include "foundation/Keychain.h"
#include "foundation/Log.h"
#include "foundation/UserDefaults.h"
#include "services/RedPacketClient.h"
#include "ui/Window.h"

PelmoWalletData::PelmoWalletData(PelmoMainModule *hub) : m_hub(hub) {}

QString PelmoWalletData::walletToken(const QString &mid)
{
    return QString::fromUtf8(Keychain::value(UserDefaultsKeyManager::getJrmfTokenWithUserMid(mid)));
}

void PelmoWalletData::updateJRMFIconForced(bool forced)
{
    if (!m_hub)
        return;
    const QString mid = m_hub->mid();
    UserDefaults &defaults = UserDefaults::standardUserDefaults();
    const QString timeKey = UserDefaultsKeyManager::getJrmfIconUpdateTime(mid);
    if (forced) {
        defaults.removeObjectForKey(timeKey);
        return;
    }
    const auto contacts = m_hub->contactModule();
    const auto contact = contacts ? contacts->getContact(mid, m_hub->coId()) : std::nullopt;
    if (!contact || contact->mLogo.isEmpty()) {
        defaults.removeObjectForKey(timeKey);
        return;
    }
    const auto convertor = QVRDownloadFileModule::shareModule()->convertor();
    if (!convertor) {
        Log::info(QStringLiteral("red packet: no file address lookup in this build"));
        return;
    }
    const QString name = contact->displayName;
    convertor->converFileKeyToURL(contact->mLogo, [mid, name](const QUrl &url, const QVRJsonModelPtr &) {
        if (url.isEmpty())
            return;
        Log::debug(QStringLiteral("red packet member %1 %2").arg(mid, name));
        RedPacketClient::shared()->updateUserInfo(
            mid, name, url.toString(), walletToken(mid), [](const QString &error, const QVariantMap &result) {
                if (!error.isEmpty() || result.value(QStringLiteral("respstat")).toString() != QLatin1String("0000"))
                    return;
                UserDefaults &store = UserDefaults::standardUserDefaults();
                store.setString(UserDefaultsKeyManager::getJrmfIconUpdateTime(QString()),
                                QString::number(QVRTimeUtil::nowMilliseconds()));
                store.synchronize();
            });
    });
}

void PelmoWalletData::getGrmfTokenFromSever()
{
    if (!m_hub)
        return;
    const QString mid = m_hub->mid();
    UserDefaults &defaults = UserDefaults::standardUserDefaults();
    const QString timeKey = UserDefaultsKeyManager::getJrmfTokenUpdateTime(mid);
    const qint64 now = QVRTimeUtil::nowMilliseconds();
    if (defaults.contains(timeKey)) {
        const qint64 stored = defaults.objectForKey(timeKey).toString().toLongLong();
        const qint64 days = ((now - stored) / 1000) / 86400;
        if (days < kTokenRenewDays) {
            if (walletToken(mid).trimmed().isEmpty())
                checkUpDataFromServerTokenGrmf();
            return;
        }
    }
    defaults.setString(timeKey, QString::number(now));
    defaults.synchronize();
    checkUpDataFromServerTokenGrmf();
}

void PelmoWalletData::checkUpDataFromServerTokenGrmf()
{
    const auto network = m_hub ? m_hub->networkModule() : nullptr;
    if (!network)
        return;
    const QString mid = m_hub->mid();
    network->baseNetworkTask(
        ServiceParam::param(kTokenRequest),
        [mid](const QVRResponsePtr &response) {
            const auto model = std::dynamic_pointer_cast<PelmoResponseModel>(response);
            const QString token = model ? model->object.toMap().value(QStringLiteral("token")).toString() : QString();
            if (token.isEmpty())
                return;
            Keychain::setValue(UserDefaultsKeyManager::getJrmfTokenWithUserMid(mid), token.toUtf8());
        },
        [](const QVRResponsePtr &response) {
            if (Window *window = Window::keyWindow())
                DialogUtil::sharedInstance()->showDlgTextOnly(
                    window, response ? response->getErrorObject().toString() : QString());
        });
}
