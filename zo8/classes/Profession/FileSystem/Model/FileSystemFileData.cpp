#include "FileSystemFileData.h"

#include "Core/Model/RecordJson.h"

#include <QJsonDocument>

QVR_MODEL_DEFINE(FileSystemFileData)

QList<FileSystemFileDataPtr> FileSystemFileData::fromList(const QVariant &list)
{
    QList<FileSystemFileDataPtr> out;
    for (const QVariant &item : RecordJson::list(list)) {
        if (auto entry = fromObject(item))
            out.append(entry);
    }
    return out;
}

FileSystemFileDataPtr FileSystemFileData::fromObject(const QVariant &object)
{
    const QVariantMap map = object.typeId() == QMetaType::QString
                                ? QJsonDocument::fromJson(object.toString().toUtf8()).toVariant().toMap()
                                : object.toMap();
    if (map.isEmpty())
        return nullptr;
    auto entry = std::dynamic_pointer_cast<FileSystemFileData>(RecordJson::decode(&staticMetaObject, map, {}));
    // The object's own "name" may differ from its docName; docName wins.
    if (entry)
        entry->setDocName(map.value(QStringLiteral("docName")).toString());
    return entry;
}
