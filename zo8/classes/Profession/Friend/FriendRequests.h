#pragma once

// The road of the friend screens' requests: the hub's network module, an
// optional busy overlay on a view, and the server's message of a failure.

#include "Core/Model/Contact/FriendLabelData.h"
#include "Network/QVRNetworkProtocol.h"

#include <QString>
#include <functional>
#include <memory>

class FriendContactData;
class QVRDBMapper;
class ServiceParam;
class QWidget;
class ViewController;

namespace FriendRequests {

constexpr int kProfile = 1253;
constexpr int kRemark = 1258;
constexpr int kLabels = 1260;
constexpr int kRelation = 1261;
constexpr int kFind = 1300;
constexpr int kAsk = 1301;
constexpr int kAccept = 1303;
constexpr int kPhoneLookup = 1306;
constexpr int kCompanies = 356;

using Success = std::function<void(const QVRResponsePtr &response)>;
using Failure = std::function<void(const QVRResponsePtr &result)>;

// The hub's database; null without one.
QVRDBMapper *database();
// A request of the member without a company.
std::shared_ptr<ServiceParam> param(int code);
// With `overlay` a busy overlay covers that view while the request runs.
// A failure without a handler is shown as a toast on `toastView`.
QVRHttpRequestPtr send(const std::shared_ptr<ServiceParam> &param, QWidget *overlay, Success success, Failure failure);
// The server's message of a failure; empty for none.
QString failureMessage(const QVRResponsePtr &result);
// A text-only toast; nothing for an empty text.
void toast(QWidget *view, const QString &text);

// The labels in the order the server lists a friend's labels (by id), so
// that a profile shows a choice as it shows the stored record after a sync.
FriendLabelList inServerOrder(FriendLabelList labels);

// After a label was made, changed or deleted: the people in it carry other
// labels now, so screens that show a person's labels read them again.
void labelSaved();

// Request 1260 with the chosen labels ("labels" left out for none); on
// success the record keeps them and is stored, a refusal is a toast on
// `toastView`.
QVRHttpRequestPtr sendLabels(const std::shared_ptr<FriendContactData> &record, const FriendLabelList &chosen,
                             QWidget *toastView);

// The text invitation: the download address and the member's own number.
QString invitationText(const QString &memberNumber);
// Reads the member's profile, then opens the text composer to `mobile`
// with the invitation; nothing when the number is empty or no composer
// can send.
void inviteByText(ViewController *from, const QString &mobile);

}  // namespace FriendRequests
