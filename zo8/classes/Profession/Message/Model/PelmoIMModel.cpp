#include "PelmoIMModel.h"

#include "Core/Model/File/PelmoFileModel.h"
#include "Profession/Public/PelmoURLModel.h"

#include "Foundation/QVRJSONDeserializingString.h"
#include "foundation/Dispatch.h"
#include "foundation/NotificationCenter.h"

QVR_MODEL_DEFINE(PelmoIMModel)

PelmoIMModel::PelmoIMModel() = default;
PelmoIMModel::~PelmoIMModel()
{
    // Another message may take this one's place at its address.
    noteHeightsChanged();
}

void PelmoIMModel::announce(const QString &name)
{
    // Screens observe on the main thread; the post never blocks the caller.
    const QVariant object =
        QVariant::fromValue(std::dynamic_pointer_cast<QVRJsonModel>(weak_from_this().lock()));
    if (isMainThread())
        NotificationCenter::defaultCenter().post(name, object);
    else
        dispatchMainAsync([name, object] { NotificationCenter::defaultCenter().post(name, object); });
}

void PelmoIMModel::setDataStatuWithKVO(int value)
{
    dataStatu = value;
    // Stored before it is announced: observers read the row.
    updateToStorage();
    announce(kStatuChangeNotification);
}

void PelmoIMModel::setReachStatuWithKVO(int value)
{
    reachStatu = value;
    // Stored before it is announced: observers read the row.
    updateToStorage();
    announce(kReachStatuChangeNotification);
}

bool PelmoIMModel::couldInsertToDb(const QString &name) const
{
    // The display answers are derived (a system line's text asks the
    // contact store, which must not be read while a row is being written).
    return name != QLatin1String("displayText") && name != QLatin1String("displayType")
        && BaseData::couldInsertToDb(name);
}

float PelmoIMModel::getImageHeight() const
{
    const float ratio = getPicRadio();
    return ratio <= 1 ? 150.0f : 200.0f / ratio;
}

namespace {
template <class T>
std::shared_ptr<T> recordFromJSON(const QString &text)
{
    const QVariant object = QVRJSONDeserializingString::objectFromJSONString(text);
    if (object.typeId() != QMetaType::QVariantMap)
        return nullptr;
    auto record = std::make_shared<T>();
    record->initWithDictionary(object.toMap());
    return record;
}
}  // namespace

std::shared_ptr<PelmoURLModel> PelmoIMModel::urlModel() const
{
    return recordFromJSON<PelmoURLModel>(urlModelText());
}

std::shared_ptr<PelmoFileModel> PelmoIMModel::fileFileModel() const
{
    return recordFromJSON<PelmoFileModel>(content);
}
