#pragma once

// What the message centre shows of the entity a received message holds.

#include "Core/Model/Message/PelmoImageStruct.h"

#include <QString>
#include <QVariantList>

class PelmoMessageDisplayProtocol {
public:
    virtual ~PelmoMessageDisplayProtocol() = default;
    // Id of the main record (post, task, project, approval); null for none.
    virtual QString displayMainKey() const = 0;
    // Id of the entry within it (reply, progress entry); null for none.
    virtual QString displayChildKey() const = 0;
    virtual QString displayTitle() const = 0;
    virtual PelmoImageStruct displayImage() const = 0;
    virtual QString displayContent() const = 0;
    // The attachments (file records); empty for none.
    virtual QVariantList displayFiles() const = 0;
};
