/*
 * Keeps process-wide hash tables that lead from a meta-object to its registered entry, and from
 * the type ids of a class's pointer and list types back to the class and its converters.
 * registerClass fills the three tables under one write lock; the lookups take the read lock and
 * return copies, so nothing handed out depends on the lock. QVRJsonModelPtr and its list type are
 * answered in code, without a table. The two methods that unpack a QVariant pick a converter by
 * type id and then run it.
 */
#include "QVRModelRegistry.h"

#include "QVRJsonModel.h"

#include <QHash>
#include <QReadWriteLock>

namespace {

// Found by type id. The null defaults are what QHash::value returns for an unknown id, and the
// lookups pass that on as "not registered".
struct PointerEntry {
    const QMetaObject *cls = nullptr;
    QVRModelRegistry::FromPointer fromPointer = nullptr;
};

struct ListEntry {
    const QMetaObject *cls = nullptr;
    QVRModelRegistry::FromList fromList = nullptr;
};

struct Registry {
    QReadWriteLock lock;
    QHash<const QMetaObject *, QVRModelRegistry::Entry> classes;
    QHash<int, PointerEntry> pointers;
    QHash<int, ListEntry> lists;
};

// Filled during static initialisation of the libraries and programs, so it
// must exist before any other static object asks for it.
Registry &registry()
{
    static Registry r;
    return r;
}

}  // namespace

void QVRModelRegistry::registerClass(const Entry &entry)
{
    Registry &r = registry();
    QWriteLocker locker(&r.lock);
    // insert replaces the value under an equal key, so registering a class again keeps the later
    // entry.
    r.classes.insert(entry.cls, entry);
    r.pointers.insert(entry.pointerType.id(), PointerEntry{entry.cls, entry.fromPointer});
    r.lists.insert(entry.listType.id(), ListEntry{entry.cls, entry.fromList});
}

QVRModelRegistry::Entry QVRModelRegistry::entry(const QMetaObject *cls)
{
    Registry &r = registry();
    QReadLocker locker(&r.lock);
    return r.classes.value(cls);
}

QVRModelRegistry::Factory QVRModelRegistry::factory(const QMetaObject *cls)
{
    Registry &r = registry();
    QReadLocker locker(&r.lock);
    return r.classes.value(cls).factory;
}

const QMetaObject *QVRModelRegistry::classOfPointerType(QMetaType type)
{
    if (!type.isValid())
        return nullptr;
    if (type == QMetaType::fromType<QVRJsonModelPtr>())
        return &QVRJsonModel::staticMetaObject;
    Registry &r = registry();
    QReadLocker locker(&r.lock);
    return r.pointers.value(type.id()).cls;
}

const QMetaObject *QVRModelRegistry::classOfListType(QMetaType type)
{
    if (!type.isValid())
        return nullptr;
    if (type == QMetaType::fromType<QList<QVRJsonModelPtr>>())
        return &QVRJsonModel::staticMetaObject;
    Registry &r = registry();
    QReadLocker locker(&r.lock);
    return r.lists.value(type.id()).cls;
}

QMetaType QVRModelRegistry::pointerTypeOfClass(const QMetaObject *cls)
{
    Registry &r = registry();
    QReadLocker locker(&r.lock);
    return r.classes.value(cls).pointerType;
}

QMetaType QVRModelRegistry::listTypeOfClass(const QMetaObject *cls)
{
    Registry &r = registry();
    QReadLocker locker(&r.lock);
    return r.classes.value(cls).listType;
}

std::shared_ptr<QVRJsonModel> QVRModelRegistry::modelFromPointerValue(const QVariant &value)
{
    const QMetaType type = value.metaType();
    if (!type.isValid())
        return nullptr;
    if (type == QMetaType::fromType<QVRJsonModelPtr>())
        return value.value<QVRJsonModelPtr>();
    FromPointer fn = nullptr;
    {
        // Only the function pointer is fetched under the lock. The converter runs after this block
        // has released it, so a converter that uses the registry cannot block on it.
        Registry &r = registry();
        QReadLocker locker(&r.lock);
        fn = r.pointers.value(type.id()).fromPointer;
    }
    return fn ? fn(value) : nullptr;
}

// Writes to out only when it answers true; on false the caller's list stays as it was.
bool QVRModelRegistry::modelListFromValue(const QVariant &value, QVariantList *out)
{
    const QMetaType type = value.metaType();
    if (!type.isValid())
        return false;
    if (type == QMetaType::fromType<QList<QVRJsonModelPtr>>()) {
        const auto list = value.value<QList<QVRJsonModelPtr>>();
        out->clear();
        for (const auto &item : list)
            out->append(QVariant::fromValue(item));
        return true;
    }
    FromList fn = nullptr;
    {
        Registry &r = registry();
        QReadLocker locker(&r.lock);
        fn = r.lists.value(type.id()).fromList;
    }
    if (!fn)
        return false;
    *out = fn(value);
    return true;
}
