#pragma once

// What the administration and statistics screens share: the hub's network
// road with an optional busy overlay, the failure's text, toasts, and saves
// through the outbox that go again as the same entry after a failure.

#include "Network/QVRNetworkProtocol.h"

#include <QString>
#include <QVariantList>
#include <functional>
#include <memory>

class ServiceParam;
class QWidget;

namespace CRMAdminRequests {

using Handler = std::function<void(const QVRResponsePtr &response)>;

// Outbox kinds of the saves.
inline constexpr int kPermissionOutboxKind = 23;
inline constexpr int kOptionOutboxKind = 24;
inline const QString kReloadOptionLists = QStringLiteral("CRMLoadEnableData");

// With `overlay` a busy overlay covers that view while the request runs.
// Without a network module the failure runs at once with null.
QVRHttpRequestPtr send(const std::shared_ptr<ServiceParam> &param, QWidget *overlay, Handler success, Handler failure);
// The failure's text: the server's message or the transport error's; empty for none.
QString failureMessage(const QVRResponsePtr &result);
// A text-only toast on the view; nothing for an empty text.
void toast(QWidget *view, const QString &text);
// The same on the key window (the view when there is none).
void keyToast(QWidget *fallback, const QString &text);

// Hands `param` to the outbox as kind `msgType`. A non-zero `*transportId`
// is the entry of an earlier failed save: that entry goes again carrying
// `param` (no second entry). `*transportId` keeps the entry until a save
// succeeds. False (and nothing sent) without an outbox.
using Saved = std::function<void(bool success, const QString &message)>;
bool save(const std::shared_ptr<ServiceParam> &param, int msgType, qint64 *transportId, QObject *guard, Saved done);

// The answer's "list" as plain values (a JSON text of one too); empty for none.
QVariantList listOf(const QVRResponsePtr &response);

// Posts "CRMLoadEnableData" from the main queue.
void postOptionListsChanged();

}  // namespace CRMAdminRequests
