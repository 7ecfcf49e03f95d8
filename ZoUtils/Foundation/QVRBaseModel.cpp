/*
 * Gives records do-nothing storage and service operations, so a subclass overrides just those it
 * supports, and implements property copying between related records. The copy walks the source's
 * properties, looks up each one by name in the target's class, asks propertyCouldCopy for
 * permission, then writes through the meta property and tells observers.
 */
#include "QVRBaseModel.h"

#include "QVRJsonModelRuntimeHelper.h"
#include "QVRPropertyObservationTable.h"

QVR_MODEL_DEFINE(QVRBaseModel)

QVRBaseModel::QVRBaseModel() = default;
QVRBaseModel::~QVRBaseModel() = default;
QVRBaseModel::QVRBaseModel(const QVRBaseModel &other) = default;
QVRBaseModel &QVRBaseModel::operator=(const QVRBaseModel &other) = default;

QString QVRBaseModel::description() const
{
    return m_description.isNull() ? QStringLiteral("  ") : m_description;
}

void QVRBaseModel::setDescription(const QString &description)
{
    m_description = description;
}

QString QVRBaseModel::primaryKey() const
{
    return QString();
}

bool QVRBaseModel::inserToStorage()
{
    return false;
}

bool QVRBaseModel::deleteToStorage()
{
    return false;
}

bool QVRBaseModel::updateToStorage()
{
    return false;
}

// These defaults drop the completion uncalled, so a caller must not rely on being called back
// unless the record's class overrides the operation.
void QVRBaseModel::inserToStorageAsync(Completion) {}
void QVRBaseModel::updateToStorageAsync(Completion) {}
void QVRBaseModel::deleteToStorageAsync(Completion) {}
void QVRBaseModel::updateToService(Completion) {}
void QVRBaseModel::inserToService(Completion) {}
void QVRBaseModel::deleteToService(Completion) {}

bool QVRBaseModel::validation(QString *) const
{
    return true;
}

void QVRBaseModel::calculate() {}

bool QVRBaseModel::propertyCouldCopy(const QString &) const
{
    return true;
}

void QVRBaseModel::copyData(const QVRJsonModel &other)
{
    // Copying a record onto itself would still write its properties and notify observers.
    if (&other == this)
        return;
    const QMetaObject *mine = metaObject();
    const QMetaObject *theirs = other.metaObject();
    // Siblings that share only a common base are turned away here; one class has to be the other's
    // ancestor, or both must have the same name.
    if (qstrcmp(mine->className(), theirs->className()) != 0 && !mine->inherits(theirs) && !theirs->inherits(mine))
        return;
    using Helper = QVRJsonModelRuntimeHelper;
    const Helper::ClassInfo *myInfo = Helper::classInfo(mine);
    const Helper::ClassInfo *theirInfo = Helper::classInfo(theirs);
    for (const Helper::Property &source : theirInfo->properties) {
        // Properties found only in the target are not visited and keep their values; those found
        // only in the source are skipped.
        const Helper::Property *target = myInfo->property(source.name);
        if (!target || target->readOnly || !propertyCouldCopy(source.name))
            continue;
        QVariant value = source.meta.readOnGadget(&other);
        if (!value.isValid()) {
            setNilValueForKey(source.name);
            continue;
        }
        // Observers hear of a property after its write has succeeded. The old value is not
        // compared, so writing an equal one is reported too.
        if (target->meta.writeOnGadget(this, std::move(value))) {
            if (QVRPropertyObservationTable *table = observationTable(false))
                table->propertyChanged(source.name);
        }
    }
}
