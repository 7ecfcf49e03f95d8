// An answer of the service endpoint from any bytes: read like the network
// module reads it, then its records made the way callers make them.

#include "FuzzSupport.h"

#include "Core/Network/PelmoResponseModel.h"
#include "Core/Model/Account/LoginUserData.h"

#include "Foundation/QVRJsonReader.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzzInitialiseApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QVariant json =
        QVRJsonReader::parse(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    if (json.typeId() != QMetaType::QVariantMap)
        return 0;
    const auto answer = QVRJsonModel::objectFromDictionary<PelmoResponseModel>(json.toMap());
    if (answer->isMalformed())
        fuzzCheck(!answer->isSuccess(), "a malformed answer is never a success");
    answer->isSystemError();
    answer->getErrorObject();
    for (const QMetaObject *cls : {&BaseData::staticMetaObject, &LoginUserData::staticMetaObject}) {
        if (const auto record = answer->getSingleObject(cls))
            record->toDictionary();
        if (const auto records = answer->getArrayObjects(cls))
            for (const auto &record : *records)
                record->toDictionary();
    }
    answer->toDictionary();
    return 0;
}
