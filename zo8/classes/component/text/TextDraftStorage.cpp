/*
 * Runs draft requests one after another on a serial queue. prepareKey() turns a key object into
 * text on the caller's thread; the queued work wraps that text in a FrozenKey to reach
 * PelmoObjectMemoryModel. Loads and clears wait for their turn, and so does a save made off the
 * main thread.
 */
#include "TextDraftStorage.h"

#include "Core/Storage/PelmoBaseStorageKeyModel.h"
#include "Core/Storage/PelmoObjectMemoryModel.h"
#include "Foundation/NSStrUtil.h"
#include "foundation/Dispatch.h"

namespace {

// A key whose text form was taken when the request was made.
class FrozenKey : public PelmoBaseStorageKeyModel {
public:
    explicit FrozenKey(const QString &text) : m_text(text) {}
    QString formatKey() const override { return m_text; }

private:
    QString m_text;
};

std::shared_ptr<DispatchQueue> draftQueue()
{
    static const std::shared_ptr<DispatchQueue> queue = DispatchQueue::createSerial(QStringLiteral("zo8.text.drafts"));
    return queue;
}

void saveNow(const QString &formatKey, const QString &text)
{
    const FrozenKey key(formatKey);
    // An existing draft is overwritten even by an empty text, so emptying a field does not bring
    // old words back. With no draft, an empty text is dropped.
    if (PelmoObjectMemoryModel::draftForKey(key)) {
        PelmoObjectMemoryModel::saveDraft(key, text.isNull() ? QStringLiteral("") : text);
        return;
    }
    if (NSStrUtil::notEmptyOrNull(text))
        PelmoObjectMemoryModel::saveDraft(key, text);
}

} // namespace

QString TextDraftStorage::prepareKey(PelmoBaseStorageKeyModel &key, qint64 tag)
{
    key.contentType = PelmoBaseStorageKeyModel::ContentText;
    key.tag = tag;
    // Taken last, so that the text form can reflect the type and tag just set.
    return key.formatKey();
}

void TextDraftStorage::save(const QString &formatKey, const QString &text)
{
    if (isMainThread()) {
        // Both strings are captured by value because the block outlives this call.
        draftQueue()->async([formatKey, text] { saveNow(formatKey, text); });
        return;
    }
    draftQueue()->sync([formatKey, text] { saveNow(formatKey, text); });
}

std::optional<QString> TextDraftStorage::load(const QString &formatKey)
{
    std::optional<QString> result;
    draftQueue()->sync([&] {
        const auto draft = PelmoObjectMemoryModel::draftForKey(FrozenKey(formatKey));
        if (draft)
            result = draft->content.isNull() ? QStringLiteral("") : draft->content;
    });
    return result;
}

void TextDraftStorage::clear(const QString &formatKey)
{
    draftQueue()->sync([&] { PelmoObjectMemoryModel::clearDraft(FrozenKey(formatKey)); });
}

void TextDraftStorage::flush()
{
    // An empty block on the serial queue finishes only after the work queued before it.
    draftQueue()->sync([] {});
}
