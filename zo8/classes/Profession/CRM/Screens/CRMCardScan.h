#pragma once

// Business-card photos into a new client: the photo is reduced and sent as
// JPEG to the card-recognition client (key from the settings, never in
// code or logs); a good answer fills a client and one contact person, from
// the first text of each field.

#include <QImage>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class CRMClientData;
class CRMLinkData;

namespace CRMCardScan {

inline constexpr const char *kApiKeySetting = "cardRecognition/apiKey";
inline constexpr const char *kLanguage = "chns";
inline constexpr qint64 kPhotoLimit = 2097152;

struct Card {
    std::shared_ptr<CRMClientData> client;
    std::shared_ptr<CRMLinkData> link;
};

// The card of a result text; none without one, for text that is no JSON
// object, or unless its "code" is the text "0".
std::optional<Card> parse(const QString &result);
// Runs the recognition; `done` gets the card or none, on the main thread.
void recognize(const QImage &photo, std::function<void(const std::optional<Card> &card)> done);

}  // namespace CRMCardScan
