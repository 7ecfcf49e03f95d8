#pragma once

// The record screens' requests: code, fields and the company they are asked
// in. Answers come back on the main thread while `owner` lives (a null owner
// hears back always).

#include <QString>
#include <QVariantMap>
#include <functional>
#include <memory>

class PelmoResponseModel;
class QObject;
class QWidget;

namespace CRMVisitRequests {

using Success = std::function<void(const std::shared_ptr<PelmoResponseModel> &answer)>;
// The failure's message; empty for a transport failure.
using Failure = std::function<void(const QString &message)>;

// With `overlay` set, a busy overlay covers it while the request runs.
void send(QObject *owner, const QString &coId, qint64 itype, const QVariantMap &fields, QWidget *overlay,
          Success success, Failure failure);

}  // namespace CRMVisitRequests
