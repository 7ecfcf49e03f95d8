#pragma once

// What the client list and the client search share: the page size, the
// client page request (1501) and its answer, the company's information
// items from the local store, one position fix, and opening a screen by
// its identifier (screens of later drafts log a line until they land).

#include "Network/QVRNetworkProtocol.h"

#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <QStringList>
#include <QVariantMap>

class CRMClientData;
class CRMClientInformationData;
class CRMClientScreeningDelete;
class CRMClientScreeningView;
class PelmoMsgSenderModule;
class ServiceParam;
class TableView;
class TableViewCell;
class ViewController;
class QPoint;

class QWidget;

namespace CRMClientRequests {

inline constexpr qint64 kListRequest = 1501;
using Clients = QList<std::shared_ptr<CRMClientData>>;
using Items = QList<std::shared_ptr<CRMClientInformationData>>;

// The screen's company, else the current one.
QString companyOf(const ViewController *screen);
// 20 on a screen exactly 414 points wide, else 14.
int pageSize();
// The request of one page; its answer turned into clients, or the failure's
// message (empty for none).
QVRHttpRequestPtr send(const std::shared_ptr<ServiceParam> &param, std::function<void(const Clients &)> success,
                       std::function<void(const QString &message)> failure);
// A text-only toast; nothing for a null text.
void toast(QWidget *view, const QString &text);
// The member's stored information items of the company (at most 10), read
// off the main thread; answered on the main thread while `guard` lives.
void readInformationItems(QObject *guard, const QString &coId, std::function<void(const Items &)> answer);
// One position fix (six seconds at most); "%f" texts of latitude and
// longitude, answered on the main thread while `guard` lives. No fix
// answers nothing; a fix that comes after the time limit still answers.
void locate(QObject *guard, std::function<void(const QString &pointx, const QString &pointy)> answer);
// The filter panel of `owner` in `host`, made once the stored information
// items are read; `made` receives it (the one made before is replaced).
void makePanel(ViewController *owner, QWidget *host, CRMClientScreeningDelete *delegate,
               std::function<void(CRMClientScreeningView *panel)> made);
// The request filters of a panel report.
struct Filter {
    QString busiStatus;  // codes joined by ","
    QString info;        // JSON text of the item choices
    QString fMid;
    bool chosen = false;  // anything chosen, a follower id (even empty) included
};
Filter filterFrom(const std::optional<QList<QVariantMap>> &choices, const std::optional<QStringList> &codes,
                  const QString &fMid);
// A client row: the distance cell for a nearby answer, else the plain one.
// The height of that client's row: a nearby client's shows its distance too.
int clientRowHeight(const std::shared_ptr<CRMClientData> &client);
TableViewCell *clientCell(TableView *tableView, const std::shared_ptr<CRMClientData> &client, ViewController *screen);
void registerClientCells(TableView *tableView);
// Slides the panel host to `to` in `ms`; `done` runs when it stops.
void slide(QWidget *host, const QPoint &to, int ms, std::function<void()> done = {});
// Sends a stored outbox entry again with `param` as its request; false when
// the entry is gone (the caller then sends a new one).
bool resend(PelmoMsgSenderModule &outbox, qint64 transportId, const std::shared_ptr<ServiceParam> &param,
            std::function<void(bool success, const QVRResponsePtr &result)> done);
// Makes the screen of `identifier`, or logs that the feature is not there.
ViewController *make(const QString &identifier);

}  // namespace CRMClientRequests
