#pragma once

// Draft keeping of a text field: its text is stored as a draft under a key
// (content type 1, the field's "tag" property as tag). A null key does
// nothing. Loading when no draft is stored leaves the typed text alone.

#include <memory>

class PelmoBaseStorageKeyModel;
class TextField;

class StorageTextField {
public:
    static void saveToStorageForKey(TextField *field, const std::shared_ptr<PelmoBaseStorageKeyModel> &key);
    static void loadFromStorageForKey(TextField *field, const std::shared_ptr<PelmoBaseStorageKeyModel> &key);
    static void clearStorageForKey(TextField *field, const std::shared_ptr<PelmoBaseStorageKeyModel> &key);
};
