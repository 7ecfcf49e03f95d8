#pragma once

// Ends the session when the server answers -19: the account has logged in
// on another device. The first such answer clears the stored session and
// shows one alert; its button puts the login flow in front. Later -19
// answers (requests still under way) only hide the busy overlays.

#include "Network/QVRNetworkResponseHandleProtocol.h"

#include <QPointer>
#include <QString>

class AlertView;

class LogoutFailedHandle : public QVRNetworkResponseHandleProtocol {
public:
    static constexpr int kLoggedInElsewhere = -19;
    static inline const QString kTitle = QStringLiteral("提醒");
    static inline const QString kMessage = QStringLiteral("你的帐号在别处登录，你被迫下线，请注意帐号安全");

    LogoutFailedHandle();
    ~LogoutFailedHandle() override;

    bool handle(const QVRResponsePtr &response, const QVRJsonModelPtr &param) override;

    // The open alert; null when none is shown.
    AlertView *alert() const;

private:
    void showAlert();

    QPointer<AlertView> m_alert;
};
