#pragma once

// Tells when the server answers again after the connection to it was lost.
// A transport failure of a service request (no network, a refused or
// dropped connection, a time-out) marks it lost; the next answer of the
// server, whatever it says, posts kRegainedNotification once, on the main
// thread. What failed meanwhile (a picture that could not be fetched) can
// then be asked for again without the screen being opened anew.
// Registered on the network module as a failed handle ahead of the others
// (it never ends their walk) and as a complete handle.

#include "Network/QVRNetworkResponseHandleProtocol.h"

#include <QString>

class ConnectionWatch : public QVRNetworkResponseHandleProtocol {
public:
    static inline const QString kRegainedNotification = QStringLiteral("PelmoConnectionRegained");

    static bool isLost();
    static void markLost();
    // The server answered: posts the notification when it was lost.
    static void markAnswered();

    // Always false.
    bool handle(const QVRResponsePtr &response, const QVRJsonModelPtr &param) override;
};
