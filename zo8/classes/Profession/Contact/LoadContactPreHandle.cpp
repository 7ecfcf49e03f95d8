#include "LoadContactPreHandle.h"

#include "Core/Network/PelmoResponseModel.h"
#include "Core/Network/ServiceParam.h"
#include "Foundation/QVRJsonReader.h"
#include "Profession/Contact/ContactModule.h"
#include "Core/Model/Contact/ContactData.h"

namespace {

// The member and friend list loads fill the store themselves.
bool isListLoad(qint64 itype)
{
    return itype == 801 || itype == 1250 || itype == 357 || itype == 1251;
}

}  // namespace

LoadContactPreHandle::LoadContactPreHandle(ContactModule *module)
    : m_module(module)
{
}

ContactModule *LoadContactPreHandle::module() const
{
    return m_module ? m_module : ContactModule::shared();
}

bool LoadContactPreHandle::_isMid(const QString &text)
{
    if (text.size() != 32)
        return false;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (!((u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'z')))
            return false;
    }
    return true;
}

bool LoadContactPreHandle::handle(const QVRResponsePtr &response, const QVRJsonModelPtr &param)
{
    if (const auto *request = dynamic_cast<const ServiceParam *>(param.get()); request && isListLoad(request->itype()))
        return false;
    const auto *answer = dynamic_cast<const PelmoResponseModel *>(response.get());
    if (!answer)
        return false;
    ContactModule *contacts = module();
    const QString text = answer->responseString();
    if (contacts && !text.isEmpty()) {
        QStringList mids;
        addMid(QVRJsonReader::parse(QStringView(text)), mids);
        contacts->loadCacheContacts(mids);
    }
    return true;
}

void LoadContactPreHandle::addMid(const QVariant &value, QStringList &mids) const
{
    addMid(value, QString(), mids);
}

void LoadContactPreHandle::addMid(const QVariant &value, const QString &coId, QStringList &mids) const
{
    ContactModule *contacts = module();
    if (!contacts)
        return;
    if (value.typeId() == QMetaType::QVariantMap) {
        const QVariantMap map = value.toMap();
        QVariant company = map.value(QStringLiteral("coId"));
        if (!company.isValid() || company.isNull())
            company = map.value(QStringLiteral("gCoId"));
        const QString inner = company.typeId() == QMetaType::QString ? company.toString()
                            : company.isValid() && !company.isNull() ? company.toString()
                                                                     : QString();
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            addMid(it.value(), inner, mids);
        return;
    }
    if (value.typeId() == QMetaType::QVariantList) {
        for (const QVariant &element : value.toList())
            addMid(element, QString(), mids);
        return;
    }
    if (value.typeId() != QMetaType::QString)
        return;
    const QString mid = value.toString();
    if (!_isMid(mid) || mids.contains(mid) || contacts->isKnownMissing(mid))
        return;
    if (!contacts->contact(mid, coId, false))
        mids.append(mid);
}
