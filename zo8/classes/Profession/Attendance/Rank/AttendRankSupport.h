#pragma once

// What the ranking screens share: request codes, the screen's company, the
// server calls with their answers, the company's clock-in time and praise
// switches, contacts from the store only, and the medal and badge pictures.

#include <QImage>
#include <QString>
#include <functional>
#include <memory>

class ContactData;
class ImageView;
class PelmoResponseModel;
class ServiceParam;
class ViewController;
class QVRHttpRequest;

namespace AttendRankSupport {

constexpr int kRankList = 1902;
constexpr int kSaveSetting = 1907;
constexpr int kSetting = 1908;
constexpr int kOnDutyDetail = 1914;
constexpr int kPraise = 1916;
constexpr int kWithdraw = 1917;
constexpr int kRankDetail = 1918;

using Answer = std::function<void(const std::shared_ptr<PelmoResponseModel> &)>;

// The screen's own company, else the hub's current one.
QString company(const ViewController *screen);
// Sends through the hub's network module; `failed` gets null when there is
// no module. Returns the running request (null when none was made).
std::shared_ptr<QVRHttpRequest> send(const std::shared_ptr<ServiceParam> &param, Answer done, Answer failed);
// The answer's message; empty for a transport failure.
QString failureText(const std::shared_ptr<PelmoResponseModel> &answer);

// The company switches under the login member's keys: "2" hides.
bool timeHidden(const QString &coId);
bool praiseHidden(const QString &coId);

// The member from the store, never waiting on the server.
std::shared_ptr<ContactData> contact(const QString &mid, const QString &coId);
// Avatar of the member, or the placeholder; the view always changes.
void showAvatar(ImageView *view, const std::shared_ptr<ContactData> &person);

// "%02d:%02d" of a millisecond time; empty for 0 or none.
QString clockTime(qint64 ms);

// Medals, thumbs and badges by their names; a resource picture of the same
// name wins over the drawn one.
QImage image(const QString &name);
// Shows the named picture and remembers the name on the view.
void setImage(ImageView *view, const QString &name);

}  // namespace AttendRankSupport
