#pragma once

// Draft keeping of the text views: the platform text view, the emoji-aware
// text view (emoji kept as their codes) and the growing composer input. The
// text is stored as a draft under a key (content type 1, the view's "tag"
// property as tag). A null key does nothing. Loading when no draft is
// stored leaves the typed text alone; a loaded draft is measured by the
// view's owner as a typed change would be.

#include <memory>

class PelmoBaseStorageKeyModel;
class QVRTextView;
class TextView;
class UIExpandingTextView;

class StorageTextView {
public:
    static void saveToStorageForKey(TextView *view, const std::shared_ptr<PelmoBaseStorageKeyModel> &key);
    static void loadFromStorageForKey(TextView *view, const std::shared_ptr<PelmoBaseStorageKeyModel> &key);
    static void clearStorageForKey(TextView *view, const std::shared_ptr<PelmoBaseStorageKeyModel> &key);

    static void saveToStorageForKey(QVRTextView *view, const std::shared_ptr<PelmoBaseStorageKeyModel> &key);
    static void loadFromStorageForKey(QVRTextView *view, const std::shared_ptr<PelmoBaseStorageKeyModel> &key);
    static void clearStorageForKey(QVRTextView *view, const std::shared_ptr<PelmoBaseStorageKeyModel> &key);

    static void saveToStorageForKey(UIExpandingTextView *view, const std::shared_ptr<PelmoBaseStorageKeyModel> &key);
    static void loadFromStorageForKey(UIExpandingTextView *view, const std::shared_ptr<PelmoBaseStorageKeyModel> &key);
    static void clearStorageForKey(UIExpandingTextView *view, const std::shared_ptr<PelmoBaseStorageKeyModel> &key);
};
