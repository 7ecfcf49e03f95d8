#pragma once

// The approval detail screen as the lists, the search and the notification
// list open it, by identifier; it is built by a later feature, so until it
// is registered nothing opens (with a log line).

#include <QString>
#include <memory>

class ApprovalData;
class ViewController;

class ApprovalDetailOpening {
public:
    static inline const QString kIdentifier = QStringLiteral("ApprovalDetialViewController");

    // The detail with the record under "data"; null when none is registered.
    static ViewController *detailFor(const std::shared_ptr<ApprovalData> &approval);
    // The detail of an approval by id in its company; null when none is registered.
    static ViewController *detailFor(const QString &aId, const QString &coId);
};
