#pragma once

// What a task's and a project's progress entries answer alike on top of the
// stored entry: the text as shown, the title context of a reply's row, and
// the message owner and server key. Adds no stored field.

#include "Core/Model/WorkProgressData.h"

#include <QVariant>

class WorkProgressEntryData : public WorkProgressData {
public:
    // A root entry, not a reply.
    virtual bool isRootEntry() const = 0;

    QString msgMid() const override { return mid; }
    QString remotePrimarykey() const override { return rpId; }
    // The text as shown: mention tokens read as "@name" (`content` keeps
    // them as they were sent).
    QString contentValue() const override;
    // The title context of a reply's row (its author and the member replied
    // to), made on the first read and kept; invalid for a root entry.
    QVariant context() const override;

private:
    mutable QVariant m_context;
};
