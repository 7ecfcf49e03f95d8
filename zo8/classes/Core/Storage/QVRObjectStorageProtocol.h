#pragma once

// The draft-keeping contract of composer parts (text inputs, the mention
// tool, the attachment editor). Each part prepares the key it is given (its
// content type, and a text input its tag) and then saves, loads or clears
// one PelmoObjectMemoryModel under it. A null key does nothing.

#include <functional>
#include <memory>

class PelmoBaseStorageKeyModel;

class QVRObjectStorageProtocol {
public:
    using Complete = std::function<void()>;

    virtual ~QVRObjectStorageProtocol() = default;
    virtual void saveToStorageForKey(const std::shared_ptr<PelmoBaseStorageKeyModel> &key) = 0;
    // `complete` runs once the draft is stored.
    virtual void saveToStorageForKey(const std::shared_ptr<PelmoBaseStorageKeyModel> &key, Complete complete) = 0;
    virtual void loadFromStorageForKey(const std::shared_ptr<PelmoBaseStorageKeyModel> &key) = 0;
    virtual void clearStorageForKey(const std::shared_ptr<PelmoBaseStorageKeyModel> &key) = 0;
};
