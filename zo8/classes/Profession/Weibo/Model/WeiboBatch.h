#pragma once

// The writes of one group of colleague-circle messages (see
// PelmoRecordBatch), with the posts it writes by key, so that a later
// message of the group finds a copy an earlier one made.

#include "Core/Storage/PelmoRecordBatch.h"

#include <QHash>
#include <QString>
#include <memory>

class PelmoGroupRows;
class WeiboData;

class WeiboBatch : public PelmoRecordBatch {
public:
    WeiboBatch();
    ~WeiboBatch() override;

    // The colleague-circle batch open on this thread; null for none.
    static WeiboBatch *current() { return PelmoRecordBatch::current<WeiboBatch>(); }

    QHash<QString, std::shared_ptr<WeiboData>> posts;  // by primary key

    bool commit(PelmoGroupRows &received) { return PelmoRecordBatch::commit(received, QStringLiteral("colleague circle")); }
};
