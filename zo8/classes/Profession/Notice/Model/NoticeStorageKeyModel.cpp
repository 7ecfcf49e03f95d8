/*
 * Appends the kind of draft to the base key, so that text, title and attachments are kept under
 * separate keys.
 */
#include "NoticeStorageKeyModel.h"

NoticeStorageKeyModel::NoticeStorageKeyModel()
{
    type = 1;
}

NoticeStorageKeyModel::NoticeStorageKeyModel(quint64 kind) : NoticeStorageKeyModel()
{
    storageType = kind;
}

QString NoticeStorageKeyModel::formatKey() const
{
    return PelmoBaseStorageKeyModel::formatKey() + QLatin1Char('+') + QString::number(storageType);
}
