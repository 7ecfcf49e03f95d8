#pragma once

// A key that names one stored draft of unfinished input.

#include <QString>

class QVRObjectStorageKeyProtocol {
public:
    virtual ~QVRObjectStorageKeyProtocol() = default;
    // The text that names the draft.
    virtual QString formatKey() const = 0;
};
