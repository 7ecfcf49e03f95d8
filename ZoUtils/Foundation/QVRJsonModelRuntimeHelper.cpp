#include "QVRJsonModelRuntimeHelper.h"

#include "QVRJsonModel.h"
#include "QVRModelRegistry.h"

#include <QReadWriteLock>
#include <memory>
#include <unordered_map>

namespace {

struct Cache {
    QReadWriteLock lock;
    // Entries are never removed, so the pointers handed out stay valid.
    std::unordered_map<const QMetaObject *, std::unique_ptr<QVRJsonModelRuntimeHelper::ClassInfo>> classes;
};

Cache &cache()
{
    static Cache c;
    return c;
}

std::unique_ptr<QVRJsonModelRuntimeHelper::ClassInfo> buildClassInfo(const QMetaObject *cls)
{
    auto info = std::make_unique<QVRJsonModelRuntimeHelper::ClassInfo>();
    info->cls = cls;
    for (const QMetaObject *mo = cls; mo && mo != &QVRJsonModel::staticMetaObject; mo = mo->superClass()) {
        for (int i = mo->propertyOffset(); i < mo->propertyCount(); ++i) {
            const QMetaProperty meta = mo->property(i);
            QVRJsonModelRuntimeHelper::Property p;
            p.name = QString::fromLatin1(meta.name());
            p.meta = meta;
            p.type = meta.metaType();
            p.kind = QVRJsonModelRuntimeHelper::kindOfType(p.type);
            p.readOnly = !meta.isWritable();
            if (mo->d.static_metacall) {
                p.staticMetacall = mo->d.static_metacall;
                p.relativeIndex = i - mo->propertyOffset();
            }
            if (p.kind == QVRJsonModelRuntimeHelper::Kind::Model)
                p.modelClass = QVRModelRegistry::classOfPointerType(p.type);
            else if (p.kind == QVRJsonModelRuntimeHelper::Kind::ModelList)
                p.modelClass = QVRModelRegistry::classOfListType(p.type);
            if (!info->indexByName.contains(p.name))
                info->indexByName.insert(p.name, info->properties.size());
            info->names.append(p.name);
            info->properties.append(p);
        }
    }
    return info;
}

}  // namespace

const QVRJsonModelRuntimeHelper::ClassInfo *QVRJsonModelRuntimeHelper::classInfo(const QMetaObject *cls)
{
    if (!cls)
        return nullptr;
    // Records of one class come in runs: the last class a thread asked for
    // is answered without the shared lock (entries live as long as the
    // process).
    thread_local const QMetaObject *lastClass = nullptr;
    thread_local const ClassInfo *lastInfo = nullptr;
    if (cls == lastClass)
        return lastInfo;
    const ClassInfo *info = lookUp(cls);
    lastClass = cls;
    lastInfo = info;
    return info;
}

const QVRJsonModelRuntimeHelper::ClassInfo *QVRJsonModelRuntimeHelper::lookUp(const QMetaObject *cls)
{
    Cache &c = cache();
    {
        QReadLocker locker(&c.lock);
        const auto it = c.classes.find(cls);
        if (it != c.classes.end())
            return it->second.get();
    }
    auto built = buildClassInfo(cls);
    QWriteLocker locker(&c.lock);
    auto &slot = c.classes[cls];
    if (!slot)  // another thread may have built it meanwhile
        slot = std::move(built);
    return slot.get();
}

QStringList QVRJsonModelRuntimeHelper::propertyNames(const QMetaObject *cls)
{
    const ClassInfo *info = classInfo(cls);
    return info ? info->names : QStringList();
}

QMetaType QVRJsonModelRuntimeHelper::propertyTypeForPropertyName(const QString &name, const QMetaObject *cls)
{
    const ClassInfo *info = classInfo(cls);
    const Property *p = info ? info->property(name) : nullptr;
    return p ? p->type : QMetaType();
}

bool QVRJsonModelRuntimeHelper::isPropertyReadOnly(const QMetaObject *cls, const QString &name)
{
    const ClassInfo *info = classInfo(cls);
    const Property *p = info ? info->property(name) : nullptr;
    return !p || p->readOnly;
}

bool QVRJsonModelRuntimeHelper::isPropertyExist(const QMetaObject *cls, const QString &name)
{
    const ClassInfo *info = classInfo(cls);
    return info && info->property(name);
}

QVRJsonModelRuntimeHelper::Kind QVRJsonModelRuntimeHelper::kindOfType(QMetaType type)
{
    switch (type.id()) {
    case QMetaType::QString:
        return Kind::Text;
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Char:
    case QMetaType::SChar:
        return Kind::Int;
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::UChar:
        return Kind::UInt;
    case QMetaType::LongLong:
    case QMetaType::Long:
        return Kind::LongLong;
    case QMetaType::ULongLong:
    case QMetaType::ULong:
        return Kind::ULongLong;
    case QMetaType::Double:
    case QMetaType::Float:
        return Kind::Double;
    case QMetaType::Bool:
        return Kind::Bool;
    case QMetaType::QVariant:
        return Kind::Variant;
    case QMetaType::QVariantMap:
        return Kind::Map;
    case QMetaType::QVariantList:
        return Kind::List;
    case QMetaType::QStringList:
        return Kind::StringList;
    default:
        break;
    }
    if (QVRModelRegistry::classOfPointerType(type))
        return Kind::Model;
    if (QVRModelRegistry::classOfListType(type))
        return Kind::ModelList;
    return Kind::Other;
}
