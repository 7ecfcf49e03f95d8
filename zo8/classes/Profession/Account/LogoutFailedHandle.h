#pragma once

// Ends the session when the server answers -19 (the account has logged in
// on another device) or refuses the session itself (HTTP 401: a server that
// does not know the session key the request was signed with). The first
// such answer clears the stored session and shows one alert saying which;
// its button puts the login flow in front. Later ones (requests still under
// way) only hide the busy overlays.

#include "Network/QVRNetworkResponseHandleProtocol.h"

#include <QPointer>
#include <QString>

class AlertView;

class LogoutFailedHandle : public QVRNetworkResponseHandleProtocol {
public:
    static constexpr int kLoggedInElsewhere = -19;
    static inline const QString kTitle = QStringLiteral("提醒");
    static inline const QString kMessage = QStringLiteral("你的帐号在别处登录，你被迫下线，请注意帐号安全");
    static inline const QString kRefusedMessage = QStringLiteral("登录已失效，请重新登录");

    LogoutFailedHandle();
    ~LogoutFailedHandle() override;

    bool handle(const QVRResponsePtr &response, const QVRJsonModelPtr &param) override;

    // The open alert; null when none is shown.
    AlertView *alert() const;

private:
    void showAlert(const QString &message);

    QPointer<AlertView> m_alert;
};
