#include "FileSystemAuthData.h"

#include "Core/Model/Contact/ContactData.h"
#include "Core/Model/Contact/DepartmentData.h"
#include "Core/Model/RecordJson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

QVR_MODEL_DEFINE(FileSystemAuthData)

namespace {

// A number or numeric text as its decimal text, every digit kept.
QString authTextOf(const QVariant &value)
{
    if (value.typeId() == QMetaType::Double) {
        const double d = value.toDouble();
        return d == double(qint64(d)) ? QString::number(qint64(d)) : QString::number(d);
    }
    return value.toString();
}

}  // namespace

FileSystemAuthData::Entry FileSystemAuthData::entryOf(const QVariant &element)
{
    Entry entry;
    const QVariantMap map = element.toMap();
    if (map.isEmpty())
        return entry;
    entry.type = authTextOf(map.value(QStringLiteral("type"))).trimmed().toInt();
    entry.mid = authTextOf(map.value(QStringLiteral("mid")));
    entry.coId = authTextOf(map.value(QStringLiteral("coId")));
    entry.dpId = authTextOf(map.value(QStringLiteral("dpId")));
    return entry;
}

FileSystemAuthDataPtr FileSystemAuthData::fromObject(const QVariant &object)
{
    QVariant value = object;
    if (value.typeId() == QMetaType::QString)
        value = QJsonDocument::fromJson(value.toString().toUtf8()).toVariant();
    if (value.typeId() != QMetaType::QVariantMap)
        return nullptr;
    return std::dynamic_pointer_cast<FileSystemAuthData>(RecordJson::decode(&staticMetaObject, value, {}));
}

QString FileSystemAuthData::rightsText(const QList<std::shared_ptr<BaseData>> &members, const QString &allFlag)
{
    QJsonArray out;
    for (const auto &member : members) {
        if (const auto department = std::dynamic_pointer_cast<DepartmentData>(member))
            out.append(QJsonObject{{"dpId", double(department->departmentId)}, {"type", Department}});
        else if (const auto person = std::dynamic_pointer_cast<ContactData>(member))
            out.append(QJsonObject{{"mid", person->mid}, {"type", Person}});
    }
    if (out.isEmpty() && allFlag == kYes)
        out.append(QJsonObject{{"type", Everyone}});
    return QString::fromUtf8(QJsonDocument(out).toJson(QJsonDocument::Indented));
}

QString FileSystemAuthData::managersText(const QList<std::shared_ptr<ContactData>> &managers)
{
    QString out;
    for (const auto &manager : managers) {
        if (manager)
            out += manager->mid + QLatin1Char(',');
    }
    return out;
}
