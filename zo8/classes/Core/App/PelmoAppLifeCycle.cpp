#include "PelmoAppLifeCycle.h"

#include "PelmoAppSettings.h"
#include "PelmoPositionReport.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Storage/UserDefaultsKeyManager.h"
#include "Core/Utils/QVRTimeUtil.h"

#include "Foundation/QVRFoundationDevice.h"
#include "foundation/Dispatch.h"
#include "foundation/UserDefaults.h"

#include <QMutex>

namespace {
QMutex g_hookLock;
std::function<void()> g_autoSignIn;
std::function<void()> g_loadReportRule;

std::function<void()> hook(const std::function<void()> &which)
{
    QMutexLocker guard(&g_hookLock);
    return which;
}
}

PelmoAppLifeCycle::PelmoAppLifeCycle(PelmoMainModule *hub, PelmoPositionReport *report)
    : m_hub(hub), m_report(report)
{
}

void PelmoAppLifeCycle::setAutoSignIn(std::function<void()> signIn)
{
    QMutexLocker guard(&g_hookLock);
    g_autoSignIn = std::move(signIn);
}

void PelmoAppLifeCycle::setLoadReportRule(std::function<void()> loadReportRule)
{
    QMutexLocker guard(&g_hookLock);
    g_loadReportRule = std::move(loadReportRule);
}

void PelmoAppLifeCycle::appBecomeActive()
{
    if (!m_hub || !m_hub->loginUser())
        return;
    m_hub->setIsPlaySound(false);
    if (const auto receive = m_hub->msgReceiveModule())
        receive->loadUnreadMsg(QString());
    if (const auto contacts = m_hub->contactModule()) {
        contacts->updateCompanyContactsFromServer(nullptr, QString());
        contacts->updateFriendContactsFromServer(nullptr);
    }
    PelmoAppLifeCycle *self = this;
    std::weak_ptr<bool> alive = m_alive;
    DispatchQueue::globalQueue()->async([self, alive] {
        if (const auto signIn = hook(g_autoSignIn))
            signIn();
        // The delegate that owns this object goes only on the main thread,
        // after the program's background work.
        if (!alive.expired())
            self->reportLoginLog();
    });
}

void PelmoAppLifeCycle::reportLoginLog()
{
    if (!m_hub)
        return;
    const QString mid = m_hub->mid();
    if (mid == QLatin1String("0"))
        return;
    UserDefaults &defaults = UserDefaults::standardUserDefaults();
    const QString key = UserDefaultsKeyManager::getReportLoginLog(mid);
    const qint64 now = QVRTimeUtil::nowMilliseconds();
    const bool due = !defaults.contains(key)
                     || !QVRTimeUtil::isSameDay(defaults.objectForKey(key).toString().toLongLong(), now);
    if (!due) {
        defaults.synchronize();
        return;
    }
    if (const auto network = m_hub->networkModule()) {
        auto param = ServiceParam::param(kLoginLog);
        param->put(QStringLiteral("mid"), mid);
        param->put(QStringLiteral("zoVer"), PelmoAppSettings::shortVersion());
        param->put(QStringLiteral("model"), QVRFoundationDevice::detailModel());
        network->baseNetworkTask(
            param,
            [key](const QVRResponsePtr &) {
                UserDefaults &store = UserDefaults::standardUserDefaults();
                store.setString(key, QString::number(QVRTimeUtil::nowMilliseconds()));
                store.synchronize();
            },
            [](const QVRResponsePtr &) {});
    }
    if (m_report)
        m_report->isMeUpdatLocationisReport([](bool yes) {
            if (!yes)
                return;
            if (const auto load = hook(g_loadReportRule))
                load();
        });
}
