#pragma once

// The work circle's requests from its screens: member id and code, never a
// company. Answers come back on the main thread while `owner` lives.

#include <QString>
#include <QVariantMap>
#include <functional>
#include <memory>

class PelmoResponseModel;
class QObject;
class QWidget;
class WorkCycleData;

namespace WorkCycleRequests {

constexpr qint64 kReply = 1409;
constexpr qint64 kDeleteReply = 1410;
constexpr qint64 kPraise = 1412;
constexpr qint64 kUnpraise = 1413;
constexpr qint64 kDeletePost = 1414;
constexpr qint64 kPost = 1415;

using Success = std::function<void(const std::shared_ptr<PelmoResponseModel> &answer)>;
// The failure's message; empty for a transport failure.
using Failure = std::function<void(const QString &message)>;

// With `overlay` set, a busy overlay covers it while the request runs.
void send(QObject *owner, qint64 itype, const QVariantMap &fields, QWidget *overlay, Success success,
          Failure failure);

// Praise or its withdrawal, shown at once: `changed` runs after the local
// change and after an undo; a failure undoes it and reports its message.
// The post is saved once the server agreed.
void togglePraise(QObject *owner, const std::shared_ptr<WorkCycleData> &post, std::function<void()> changed,
                  Failure failure);

}  // namespace WorkCycleRequests
