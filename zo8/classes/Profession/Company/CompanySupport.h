#pragma once

// What the company screens share: the request road with its overlay and
// toasts, the company name rule, logos and the screens they open.

#include "Network/QVRNetworkProtocol.h"

#include <QString>
#include <functional>
#include <memory>

class CoInfoData;
class ImageView;
class PelmoMainModule;
class ServiceParam;
class QWidget;
class ViewController;

namespace CompanySupport {

constexpr int kMyCompanies = 356;
constexpr int kByNumber = 103;
constexpr int kCancelApplication = 204;
constexpr int kCreateOrApply = 201;
constexpr int kCompany = 350;
constexpr int kAdministrator = 106;
constexpr int kSave = 355;
constexpr int kLogo = 360;
constexpr int kTransfer = 386;
constexpr int kQuit = 365;
constexpr int kDissolve = 344;
// The company-membership kind of the screen refresh.
constexpr qint64 kMembershipChange = 128;

using Success = std::function<void(const QVRResponsePtr &response)>;
using Failure = std::function<void(const QVRResponsePtr &result)>;

PelmoMainModule *hub();
// With `overlay` a busy overlay covers that view while the request runs.
QVRHttpRequestPtr send(const std::shared_ptr<ServiceParam> &param, QWidget *overlay, Success success,
                       Failure failure);
// Request 103 for the number with a busy overlay on `screen`: `found` gets
// the last company of a non-empty answer, `none` runs for an empty one, a
// failure is a toast on the screen. Nothing runs once the screen is gone.
void findByNumber(ViewController *screen, const QString &number,
                  std::function<void(const std::shared_ptr<CoInfoData> &company)> found, std::function<void()> none);
// The server's message of a failure; empty for none (a transport failure).
QString failureMessage(const QVRResponsePtr &result);
// A text-only toast; nothing for an empty text.
void toast(QWidget *view, const QString &text);
void toastOnKeyWindow(const QString &text);
// The one-button alert titled "提示".
void alert(const QString &message);

// 2 to 20 characters of the allowed set, the whole text.
bool nameMatches(const QString &name);
// Not null, not blank, not "null" or "(null)".
bool notEmpty(const QString &text);

// The logo's thumbnail, or the placeholder without an address.
void showLogo(ImageView *view, const QString &address, const QString &placeholder);

// The screen of that identifier as the root of a new navigation stack,
// presented from `from`.
void presentInNavigation(ViewController *from, const QString &identifier);
// Pushes onto the stack of `from`; the screen goes when there is none.
void push(ViewController *from, ViewController *screen);

// The member's stored companies in stored order, at most 1000.
QList<std::shared_ptr<CoInfoData>> storedCompanies();
// Deletes the member's stored row of the company.
void deleteStoredCompany(const QString &coId);

// The day's attendance reminder marks of the current company cleared.
void clearAttendanceMarks();

}  // namespace CompanySupport
