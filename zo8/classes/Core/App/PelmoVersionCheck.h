#pragma once

// The daily version check (request 1551) and the update prompts. The server
// is asked at most once per 24 hours; in between the stored answer's forced
// upgrade is shown again, but only while the running build is still one that
// must upgrade. "以后再说" on the optional prompt postpones that offered
// version: it is not offered again, a later one is.

#include <QPointer>
#include <QUrl>
#include <QVariantMap>
#include <functional>
#include <memory>

#include "Core/Controls/CLAlertView.h"
class PelmoMainModule;
class PelmoTabBadges;

class PelmoVersionCheck {
public:
    static constexpr qint64 kVersionRequest = 1551;
    static constexpr qint64 kDayMs = 86400LL * 1000;
    static inline const QString kNoUpgrade = QStringLiteral("2");

    PelmoVersionCheck(PelmoMainModule *hub, PelmoTabBadges *badges);

    void checkUpdata();
    void checkUpDataFromServer();
    void versionUpdateApp(const QVariantMap &answer);

    // Opens the update address (http or https only).
    using UrlOpener = std::function<bool(const QUrl &url)>;
    void setUrlOpener(UrlOpener opener) { m_urlOpener = std::move(opener); }
    // "http://" in front of an address without scheme.
    static QUrl downloadAddress(const QString &downloadUrl);

    // What a check the member asked for ends in; the put-off version is
    // compared with the offered one, as at start-up.
    enum class Outcome { Forced, Optional, UpToDate, PutOff };
    static Outcome manualDecision(const QVariantMap &answer, qint64 build, const QString &putOff);
    // The update prompt; `done` runs after either button.
    void showPrompt(const QVariantMap &answer, bool forced, std::function<void()> done = {});

    // The prompt shown last (null once it is gone) and how many were shown.
    CLAlertView *lastPrompt() const { return m_lastPrompt; }
    int promptCount() const { return m_promptCount; }

private:
    static QString text(const QVariantMap &answer, const char *field);

    PelmoMainModule *m_hub;
    PelmoTabBadges *m_badges;
    UrlOpener m_urlOpener;
    QPointer<CLAlertView> m_lastPrompt;
    int m_promptCount = 0;
    // Answers that arrive after this object went are dropped.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
