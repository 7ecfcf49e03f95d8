/*
 * Builds label records from JSON text and copies them together with the people list they hold in
 * memory. ContactLabels sits in front of that parser: the first read that yields an array is kept,
 * and later reads return it. Both classes guard their list with a mutex, which cannot be copied,
 * hence the hand-written copy operations. Copied lists share the same record objects.
 */
#include "FriendLabelData.h"

#include "Core/Database/DatabaseConfiguration.h"
#include "Foundation/QVRJsonReader.h"
#include "Core/Hub/ContactModuleProtocol.h"

QVR_MODEL_DEFINE(FriendLabelData)

PELMO_DATABASE_TABLE(FriendLabelData)

FriendLabelData::FriendLabelData() = default;
FriendLabelData::~FriendLabelData() = default;

FriendLabelData::FriendLabelData(const FriendLabelData &other)
    : BaseData(other)
    , title(other.title)
    , lid(other.lid)
    , fCount(other.fCount)
    , selected(other.selected)
    , friends(other.friends)
    , m_friendDatas(other.friendDatas())
{
}

FriendLabelData &FriendLabelData::operator=(const FriendLabelData &other)
{
    if (this == &other)
        return *this;
    BaseData::operator=(other);
    title = other.title;
    lid = other.lid;
    fCount = other.fCount;
    selected = other.selected;
    friends = other.friends;
    // Read under the other label's lock and stored under this one's, never holding both, so two
    // labels assigned to each other from two threads cannot deadlock.
    const auto people = other.friendDatas();
    std::lock_guard<std::mutex> guard(m_peopleLock);
    m_friendDatas = people;
    return *this;
}

QString FriendLabelData::createPrimaryKey() const
{
    return QStringLiteral("%1+%2").arg(userMid()).arg(quint64(lid));
}

bool FriendLabelData::couldInsertToDb(const QString &name) const
{
    return BaseData::couldInsertToDb(name) && name != QLatin1String("selected");
}

std::optional<FriendLabelList> FriendLabelData::labelsFromJson(const QString &text)
{
    if (text.trimmed().isEmpty())
        return std::nullopt;
    const QVariant value = QVRJsonReader::parse(QStringView(text));
    if (value.typeId() != QMetaType::QVariantList)
        return std::nullopt;
    // An array without objects, such as [], gives an empty list rather than nullopt; [{"lid":3},5]
    // gives one label.
    FriendLabelList labels;
    for (const QVariant &element : value.toList()) {
        if (element.typeId() != QMetaType::QVariantMap)
            continue;
        labels.append(QVRJsonModel::objectFromDictionary<FriendLabelData>(element.toMap()));
    }
    return labels;
}

std::optional<QList<std::shared_ptr<ContactData>>> FriendLabelData::friendDatas() const
{
    std::lock_guard<std::mutex> guard(m_peopleLock);
    return m_friendDatas;
}

void FriendLabelData::setFriendDatas(const QList<std::shared_ptr<ContactData>> &people)
{
    std::lock_guard<std::mutex> guard(m_peopleLock);
    m_friendDatas = people;
}

void FriendLabelData::loadFriends(const std::function<void(const QList<std::shared_ptr<ContactData>> &,
                                                           const std::shared_ptr<FriendLabelData> &)> &callback)
{
    // shared_from_this needs the label to be owned by a shared_ptr already. Without a contact
    // module the callback is not run.
    if (ContactModuleProtocol *module = ContactModuleProtocol::shared())
        module->loadLabelFriends(std::static_pointer_cast<FriendLabelData>(shared_from_this()), callback);
}

ContactLabels::ContactLabels(const ContactLabels &other)
{
    std::lock_guard<std::mutex> guard(other.m_lock);
    m_labels = other.m_labels;
}

ContactLabels &ContactLabels::operator=(const ContactLabels &other)
{
    if (this == &other)
        return *this;
    std::optional<FriendLabelList> labels;
    {
        std::lock_guard<std::mutex> guard(other.m_lock);
        labels = other.m_labels;
    }
    std::lock_guard<std::mutex> guard(m_lock);
    m_labels = labels;
    return *this;
}

FriendLabelList ContactLabels::get(const std::function<QString()> &labelList) const
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (m_labels)
            return *m_labels;
    }
    // Runs outside the lock, because labelList is the caller's function and would deadlock if it
    // came back to this object. Simultaneous first readers may each parse.
    const auto parsed = FriendLabelData::labelsFromJson(labelList());
    std::lock_guard<std::mutex> guard(m_lock);
    // A list stored meanwhile by set or another reader wins over this parse. A failed parse is not
    // held, so the next read calls labelList again.
    if (!m_labels && parsed)
        m_labels = *parsed;
    return m_labels.value_or(FriendLabelList());
}

void ContactLabels::set(const FriendLabelList &labels)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_labels = labels;
}
