#pragma once

// What the administration screens share: sending a request, reading an
// answer's list, the member's own company role, the page size, and an
// attendance manager's range.

#include "Network/QVRNetworkResponseParserProtocol.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <memory>
#include <optional>

class ServiceParam;
class QWidget;
class ViewController;

namespace AttendAdminRequests {

using Answer = std::function<void(const QVRResponsePtr &response)>;

// Sends through the hub's network module; false when there is none.
bool send(const std::shared_ptr<ServiceParam> &param, Answer ok, Answer failed);
// The answer's "list" as a list of dictionaries (sent as one or as its JSON text).
QVariantList listOf(const QVRResponsePtr &response);
// The server's message; empty for a transport failure.
QString errorText(const QVRResponsePtr &response);
void toast(QWidget *view, const QString &text);
// A screen opened without a company works in the current one.
void adoptCompany(ViewController *screen);
// 20 on a 414-point-wide main window, 14 otherwise.
int pageSize();
// The login member's role in the company by his stored colleague record, or
// by the login for his current company when the record has none; nullopt
// when neither knows.
std::optional<qint64> ownRole(const QString &coId);

// An attendance manager's range from the answer of 2128: only an entry of
// "type" 3 is the whole company; an entry without "did" is ignored.
struct Range {
    bool loaded = false;
    bool wholeCompany = false;
    // The answer is the one whole-company entry and nothing else.
    bool soleWholeCompany = false;
    QStringList departments;
};
Range rangeOf(const QVariantList &entries);
// Asks 2128 for the login member's range in the company; a failure shows
// the server's message on `view` before `failed` runs.
void loadRange(const QString &coId, QWidget *view, std::function<void(const Range &range)> done,
               std::function<void()> failed);

}  // namespace AttendAdminRequests
