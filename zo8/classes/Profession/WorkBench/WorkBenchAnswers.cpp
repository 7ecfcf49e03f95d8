/*
 * Turns the parts of a network answer into plain values; a null answer gives an empty list or text
 * instead of being dereferenced.
 */
#include "WorkBenchAnswers.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Network/PelmoResponseModel.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace WorkBenchAnswers {

QVariantList list(const QVRResponsePtr &response)
{
    auto *answer = dynamic_cast<PelmoResponseModel *>(response.get());
    if (!answer)
        return {};
    if (answer->list.typeId() == QMetaType::QVariantList)
        return answer->list.toList();
    // Text that isn't a JSON array also gives an empty list, so a caller can't tell it from an
    // answer without entries.
    return QJsonDocument::fromJson(answer->list.toString().toUtf8()).array().toVariantList();
}

QString objectText(const QVRResponsePtr &response)
{
    auto *answer = dynamic_cast<PelmoResponseModel *>(response.get());
    return answer ? answer->object.toString() : QString();
}

QString errorText(const QVRResponsePtr &response)
{
    return response ? response->getErrorObject().toString() : QString();
}

PelmoMainModule *hub()
{
    return dynamic_cast<PelmoMainModule *>(PelmoMainModuleProtocol::mainModule());
}

}
