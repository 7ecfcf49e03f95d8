#pragma once

// A message handler's stored change, announced once it is in the database:
// after the commit of the batch open on this thread, or at once when the
// handler wrote without one.

#include "Core/Hub/PelmoRecordChange.h"
#include "Core/Storage/PelmoRecordBatch.h"

namespace PelmoStoredChange {

inline void announce(PelmoRecordChange::Kind kind, const QString &id = {})
{
    if (PelmoRecordBatch *batch = PelmoRecordBatch::current())
        batch->afterCommit([kind, id] { PelmoRecordChange::announce(kind, id); });
    else
        PelmoRecordChange::announce(kind, id);
}

} // namespace PelmoStoredChange
