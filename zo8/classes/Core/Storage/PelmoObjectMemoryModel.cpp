/*
 * Keeps at most one row of unfinished input per key, with saving and loading both going through
 * the same look-up. The row is found by the hash of the key, while the readable form is stored
 * beside it. The key object must be complete before each call, since it is hashed anew every time.
 */
#include "PelmoObjectMemoryModel.h"

#include "Core/Storage/PelmoBaseStorageKeyModel.h"
#include "Database/datastorage/db/QVRDBMapper.h"

QVR_MODEL_DEFINE(PelmoObjectMemoryModel)

PelmoObjectMemoryModel::PelmoObjectMemoryModel() = default;
PelmoObjectMemoryModel::~PelmoObjectMemoryModel() = default;

QString PelmoObjectMemoryModel::createPrimaryKey() const
{
    return key;
}

std::shared_ptr<PelmoObjectMemoryModel> PelmoObjectMemoryModel::draftForKey(const PelmoBaseStorageKeyModel &storageKey)
{
    QVRDBMapper *db = PelmoObjectMemoryModel().getUsingQVRDBMapper();
    if (!db)
        return nullptr;
    return db->searchSingle<PelmoObjectMemoryModel>(QVRDBWhere(QStringLiteral("key=?"), {storageKey.hashedKey()}));
}

bool PelmoObjectMemoryModel::saveDraft(const PelmoBaseStorageKeyModel &storageKey, const QString &content)
{
    if (auto draft = draftForKey(storageKey)) {
        // Null becomes empty text here, so a cleared input keeps its row and later loads as empty
        // instead of null.
        draft->content = content.isNull() ? QStringLiteral("") : content;
        return draft->updateToStorage();
    }
    if (content.isEmpty())
        return true;
    auto draft = std::make_shared<PelmoObjectMemoryModel>();
    // Hash and readable text come from the same unchanged key, which keeps the two columns in
    // agreement.
    draft->key = storageKey.hashedKey();
    draft->keyDescribe = storageKey.formatKey();
    draft->content = content;
    return draft->inserToStorage();
}

QString PelmoObjectMemoryModel::loadDraft(const PelmoBaseStorageKeyModel &storageKey)
{
    const auto draft = draftForKey(storageKey);
    return draft ? draft->content : QString();
}

bool PelmoObjectMemoryModel::clearDraft(const PelmoBaseStorageKeyModel &storageKey)
{
    QVRDBMapper *db = PelmoObjectMemoryModel().getUsingQVRDBMapper();
    if (!db)
        return false;
    return db->deleteWithClass(QVRRecordClass::of<PelmoObjectMemoryModel>(),
                               QVRDBWhere(QStringLiteral("key=?"), {storageKey.hashedKey()}));
}
