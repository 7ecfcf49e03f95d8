#pragma once

// Business-card recognition: a photo of a card (JPEG bytes), the language
// and the service key in, the result text out, through a callback on the
// main thread. The result is a JSON object text with "code" ("0" when a
// card was read) and arrays of texts under "name", "title", "mobile", "tel",
// "im", "fax", "email", "degree", "comp", "addr" and "web"; a null text
// means no result. The work never runs on the main thread.

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

class CardRecognitionClient {
public:
    using ResultCallback = std::function<void(const QString &result)>;

    virtual ~CardRecognitionClient();

    // The process's client (the local reader until set).
    static std::shared_ptr<CardRecognitionClient> shared();
    static void setShared(std::shared_ptr<CardRecognitionClient> client);

    virtual void recognize(const QByteArray &jpeg, const QString &language, const QString &apiKey,
                           ResultCallback callback) = 0;
};
