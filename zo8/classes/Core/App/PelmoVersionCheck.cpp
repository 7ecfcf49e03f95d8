#include "PelmoVersionCheck.h"

#include "PelmoAppSettings.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/MainTab/PelmoTabBadges.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Storage/UserDefaultsKeyManager.h"
#include "Core/Controls/CLAlertView.h"
#include "Core/Utils/QVRTimeUtil.h"

#include "UIKit/DialogUtil.h"
#include "foundation/Log.h"
#include "foundation/UserDefaults.h"
#include "ui/Button.h"
#include "ui/Window.h"

#include <QDesktopServices>

PelmoVersionCheck::PelmoVersionCheck(PelmoMainModule *hub, PelmoTabBadges *badges)
    : m_hub(hub), m_badges(badges), m_urlOpener([](const QUrl &url) { return QDesktopServices::openUrl(url); })
{
}

QString PelmoVersionCheck::text(const QVariantMap &answer, const char *field)
{
    const QVariant value = answer.value(QString::fromLatin1(field));
    return value.isValid() && !value.isNull() ? value.toString() : QString();
}

void PelmoVersionCheck::checkUpdata()
{
    UserDefaults &defaults = UserDefaults::standardUserDefaults();
    const QString timeKey = UserDefaultsKeyManager::getCheckUpdataAppTime();
    const qint64 now = QVRTimeUtil::nowMilliseconds();
    if (!defaults.contains(timeKey)) {
        defaults.setString(timeKey, QString::number(now));
        defaults.synchronize();
        checkUpDataFromServer();
        return;
    }
    const qint64 stored = defaults.objectForKey(timeKey).toString().toLongLong();
    const qint64 days = ((now - stored) / 1000) / 86400;
    if (days >= 1) {
        defaults.setString(timeKey, QString::number(now));
        defaults.synchronize();
        if (m_hub && m_hub->isLatestVersion())
            return;
        checkUpDataFromServer();
        return;
    }
    const QVariantMap answer = defaults.dictionaryForKey(UserDefaultsKeyManager::getAppNewDicCode());
    const QString forced = text(answer, "coercivenessUpgrade");
    if (forced.isEmpty())
        return;
    if (forced == kNoUpgrade) {
        if (m_hub)
            m_hub->setCoercivenessUpgrade(false);
        return;
    }
    // Only a build that must still upgrade sees the forced prompt again.
    const qint64 code = text(answer, "coercivenessCode").toLongLong();
    if (PelmoAppSettings::buildVersion() > code) {
        if (m_hub)
            m_hub->setCoercivenessUpgrade(false);
        return;
    }
    if (m_hub)
        m_hub->setCoercivenessUpgrade(true);
    showPrompt(answer, true);
}

void PelmoVersionCheck::checkUpDataFromServer()
{
    const auto network = m_hub ? m_hub->networkModule() : nullptr;
    if (!network)
        return;
    auto param = ServiceParam::param(kVersionRequest);
    param->put(QStringLiteral("type"), QStringLiteral("4"));
    std::weak_ptr<bool> alive = m_alive;
    network->baseNetworkTask(
        param,
        [this, alive](const QVRResponsePtr &response) {
            if (alive.expired())
                return;
            const auto model = std::dynamic_pointer_cast<PelmoResponseModel>(response);
            versionUpdateApp(model ? model->object.toMap() : QVariantMap());
        },
        [](const QVRResponsePtr &response) {
            if (Window *window = Window::keyWindow())
                DialogUtil::sharedInstance()->showDlgTextOnly(
                    window, response ? response->getErrorObject().toString() : QString());
        });
}

void PelmoVersionCheck::versionUpdateApp(const QVariantMap &answer)
{
    UserDefaults &defaults = UserDefaults::standardUserDefaults();
    defaults.setObject(UserDefaultsKeyManager::getAppNewDicCode(), answer);
    defaults.synchronize();
    const qint64 build = PelmoAppSettings::buildVersion();
    auto badge = [this] {
        if (m_badges)
            m_badges->updateBottomBadge(PelmoTabBadges::kSetting);
    };

    const QString automate = text(answer, "automateUpgrade");
    if (!automate.isEmpty()) {
        m_hub->setAppHasNewVersion(automate != kNoUpgrade);
        badge();
    }

    const QString forced = text(answer, "coercivenessUpgrade");
    if (!forced.isEmpty()) {
        if (forced == kNoUpgrade) {
            m_hub->setCoercivenessUpgrade(false);
        } else if (build > text(answer, "coercivenessCode").toLongLong()) {
            m_hub->setCoercivenessUpgrade(false);
            m_hub->setIsLatestVersion(true);
            m_hub->setAppHasNewVersion(false);
            badge();
        } else {
            m_hub->setCoercivenessUpgrade(true);
            m_hub->setIsLatestVersion(false);
            showPrompt(answer, true);
            return;
        }
    }

    // A postponed version is not offered again; a newer one is.
    const QString remindKey = UserDefaultsKeyManager::getCheckUpdateRemindVersion(m_hub->mid());
    if (defaults.contains(remindKey)
        && defaults.objectForKey(remindKey).toString() == text(answer, "versionCode"))
        return;

    const QString optional = text(answer, "detectionUpgrade");
    if (optional.isEmpty())
        return;
    if (optional == kNoUpgrade) {
        m_hub->setDetectionUpgrade(false);
    } else if (build < text(answer, "versionCode").toLongLong()) {
        m_hub->setDetectionUpgrade(true);
        m_hub->setIsLatestVersion(false);
        showPrompt(answer, false);
    } else {
        m_hub->setDetectionUpgrade(false);
        m_hub->setIsLatestVersion(true);
        m_hub->setAppHasNewVersion(false);
        badge();
    }
}

QUrl PelmoVersionCheck::downloadAddress(const QString &downloadUrl)
{
    const QString trimmed = downloadUrl.trimmed();
    if (trimmed.isEmpty())
        return QUrl();
    if (trimmed.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)
        || trimmed.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
        return QUrl(trimmed);
    return QUrl(QStringLiteral("http://%1").arg(trimmed));
}

PelmoVersionCheck::Outcome PelmoVersionCheck::manualDecision(const QVariantMap &answer, qint64 build,
                                                             const QString &putOff)
{
    const QString forced = text(answer, "coercivenessUpgrade").trimmed();
    if (!forced.isEmpty() && forced != kNoUpgrade && build <= text(answer, "coercivenessCode").toLongLong())
        return Outcome::Forced;
    const QString offered = text(answer, "versionCode").trimmed();
    if (!putOff.isEmpty() && putOff == offered)
        return Outcome::PutOff;
    if (text(answer, "detectionUpgrade") == kNoUpgrade)
        return Outcome::UpToDate;
    if (offered.isEmpty() || build >= offered.toLongLong())
        return Outcome::UpToDate;
    return Outcome::Optional;
}

void PelmoVersionCheck::showPrompt(const QVariantMap &answer, bool forced, std::function<void()> done)
{
    const QString mid = m_hub ? m_hub->mid() : QStringLiteral("0");
    const QString versionCode = text(answer, "versionCode");
    const QString downloadUrl = text(answer, "downloadUrl");
    UrlOpener opener = m_urlOpener;
    auto update = [downloadUrl, opener, done](Button *button) {
        if (button)
            Log::info(button->currentTitle());
        if (done)
            done();
        const QUrl url = downloadAddress(downloadUrl);
        const QString scheme = url.scheme().toLower();
        if (url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && opener)
            opener(url);
    };
    auto later = [mid, versionCode, done](Button *button) {
        if (button)
            Log::info(button->currentTitle());
        if (done)
            done();
        UserDefaults &defaults = UserDefaults::standardUserDefaults();
        defaults.setString(UserDefaultsKeyManager::getCheckUpdateRemindVersion(mid), versionCode);
        defaults.synchronize();
    };
    QString content = text(answer, "versionContent");
    if (!forced && content.trimmed().isEmpty())
        content = QStringLiteral("暂无");
    auto *prompt = new CLAlertView(QStringLiteral("发现新版本"), content,
                                   QStringLiteral("立即更新"), forced ? QString() : QStringLiteral("以后再说"), update,
                                   forced ? CLAlertView::ButtonBlock() : CLAlertView::ButtonBlock(later));
    prompt->setUpDataSize(text(answer, "size"));
    prompt->setUpDataVersion(text(answer, "versionName"));
    prompt->show();
    m_lastPrompt = prompt;
    ++m_promptCount;
}
