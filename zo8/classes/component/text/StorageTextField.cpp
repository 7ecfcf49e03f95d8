/*
 * Ties a text field to its draft: each call derives the key text from the key object and the
 * field's tag, then passes it to TextDraftStorage. The caller's key object is changed on the way.
 */
#include "StorageTextField.h"

#include "Core/Storage/PelmoBaseStorageKeyModel.h"
#include "TextDraftStorage.h"
#include "ui/TextField.h"

namespace {
qint64 fieldTagOf(const QWidget *view)
{
    // A field without the property reads as 0.
    return view->property("tag").toLongLong();
}
} // namespace

void StorageTextField::saveToStorageForKey(TextField *field, const std::shared_ptr<PelmoBaseStorageKeyModel> &key)
{
    if (!key || !field)
        return;
    TextDraftStorage::save(TextDraftStorage::prepareKey(*key, fieldTagOf(field)), field->text());
}

void StorageTextField::loadFromStorageForKey(TextField *field, const std::shared_ptr<PelmoBaseStorageKeyModel> &key)
{
    if (!key || !field)
        return;
    // A stored empty draft still blanks the field; only a missing one leaves it alone.
    if (const auto draft = TextDraftStorage::load(TextDraftStorage::prepareKey(*key, fieldTagOf(field))))
        field->setText(*draft);
}

void StorageTextField::clearStorageForKey(TextField *field, const std::shared_ptr<PelmoBaseStorageKeyModel> &key)
{
    if (!key || !field)
        return;
    TextDraftStorage::clear(TextDraftStorage::prepareKey(*key, fieldTagOf(field)));
}
