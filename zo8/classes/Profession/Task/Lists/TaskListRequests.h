#pragma once

// The road of the task lists' requests: the hub's network module with an
// optional busy overlay, the server's message of a failure and the toasts.

#include "Network/QVRNetworkProtocol.h"

#include "ui/TableViewRowAction.h"

#include <QColor>
#include <QHash>
#include <QStringList>

#include <QString>
#include <functional>
#include <memory>

class ServiceParam;
class QWidget;

namespace TaskListRequests {

using Handler = std::function<void(const QVRResponsePtr &response)>;

// With `overlay` a busy overlay covers that view while the request runs.
// Without a network module the failure runs at once with null.
QVRHttpRequestPtr send(const std::shared_ptr<ServiceParam> &param, QWidget *overlay, Handler success, Handler failure);
// The server's message of a failure; empty for none.
QString failureMessage(const QVRResponsePtr &result);
// The server's message, else the connection text for a request that never
// reached the server (refused, dropped, timed out).
QString failureOrConnectionMessage(const QVRResponsePtr &result);
// A text-only toast; nothing for an empty text or no view.
void toast(QWidget *view, const QString &text);
// The picture notice of a complete ("icon_wanchengrenwu", "任务完成") or a
// restart ("icon_chongqirenwu", "任务重启").
void showStatusNotice(QWidget *view, bool completed);

// The key of a list's rows kept for the session: the parts naming the list
// (its kind, filter and company) and the member signed in.
QString shownKey(QStringList parts);
// The server's rows each list showed last in this session, by key: a list
// opened again while the server is away shows them.
template <class Rows>
QHash<QString, Rows> &allShown()
{
    static QHash<QString, Rows> shown;
    return shown;
}
template <class Rows>
Rows &lastShown(const QString &key)
{
    return allShown<Rows>()[key];
}

// One swipe button per title that has a colour; a tap reports the
// button's index (titles without a colour are skipped).
QList<TableViewRowAction> swipeButtons(const QStringList &titles, const std::function<QColor(const QString &)> &colour,
                                       const std::function<void(int index)> &tapped);

}  // namespace TaskListRequests
