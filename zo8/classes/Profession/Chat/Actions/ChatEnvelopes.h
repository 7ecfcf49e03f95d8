#pragma once

// The steps every chat screen takes around the red-packet platform: the
// packet settings, the login user as the platform's sender, the cached
// wallet token, the envelope message's content and the opened report (941).

#include "services/RedPacketClient.h"

#include <QString>
#include <functional>

class QWidget;

namespace ChatEnvelopes {

inline constexpr int kOpenedCode = 941;
inline constexpr int kStatusSent = 1;
inline const QString kColour = QStringLiteral("0xD84E43");
inline const QString kOpenedLine = QStringLiteral("你领取了%1的红包");

struct Sender {
    QString mid;
    QString name;
};

// Refreshes the avatar the platform shows and answers a packet on the
// production service in the envelope colour; "not available" is a toast
// over `screen`.
RedPacketClient::EnvelopePacket preparePacket(QWidget *screen);
// The login user's contact in the current company (the id alone when the
// store has no contact).
Sender loginSender();
// The cached wallet token of the login user; a credential, never logged.
QString walletToken();

// Content of an envelope message (type 8): pretty-printed JSON.
QString content(const QString &envelopeId, const QString &name, const QString &message);

// Tells the server that the login user opened the envelope `universal` of
// `issuedMid` in a conversation of `type` ("601" one-to-one); `done` runs
// only on success.
void reportOpened(const QString &issuedMid, const QString &universal, const QString &type,
                  std::function<void()> done);

}  // namespace ChatEnvelopes
