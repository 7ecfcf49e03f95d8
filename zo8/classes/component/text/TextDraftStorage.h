#pragma once

// The draft store behind the draft-keeping text inputs: one serial queue
// runs every save, load and clear, so that they take effect in the order
// they were asked for (a clear after a save is never undone by that save,
// a load sees the last save asked before it). Keys are read on the calling
// thread, so a key object changed afterwards does not change the request.

#include <QString>
#include <memory>
#include <optional>

class PelmoBaseStorageKeyModel;

class TextDraftStorage {
public:
    // Sets the key's content type to text and its tag, then answers the
    // key's text form.
    static QString prepareKey(PelmoBaseStorageKeyModel &key, qint64 tag);

    // Asked on the main thread the save runs later on the draft queue;
    // elsewhere it runs before returning. An existing draft takes the text,
    // empty included; a blank text makes no new draft.
    static void save(const QString &formatKey, const QString &text);
    // The stored text; nullopt when there is no draft.
    static std::optional<QString> load(const QString &formatKey);
    static void clear(const QString &formatKey);
    // Waits until every save asked so far has run (tests, shutdown).
    static void flush();
};
