#pragma once

// The card reader of this desktop: no recognition service is reachable, so
// it reads only cards that carry their data as a QR code (a vCard or a
// MECARD text) and answers no result for any other photo. Nothing leaves
// the machine; the key is not used.

#include "CardRecognitionClient.h"

#include <QJsonObject>

class LocalCardRecognitionClient : public CardRecognitionClient {
public:
    void recognize(const QByteArray &jpeg, const QString &language, const QString &apiKey,
                   ResultCallback callback) override;

    // The result object of a card's QR text; empty when it is no card.
    static QJsonObject resultFromCardText(const QString &text);
    // The whole reading of a photo, as the callback receives it.
    static QString read(const QByteArray &jpeg);
};
