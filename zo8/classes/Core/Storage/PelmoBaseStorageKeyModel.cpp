/*
 * Joins five fields into one text that names a draft, then hashes it, so a field must have its
 * final value before either method is called.
 */
#include "PelmoBaseStorageKeyModel.h"

#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Foundation/QVRFoundationString.h"

namespace {
QString textOrNull(const QString &text)
{
    return text.isNull() ? QStringLiteral("(null)") : text;
}
}  // namespace

PelmoBaseStorageKeyModel::PelmoBaseStorageKeyModel() : mid(PelmoMainModuleProtocol::currentMid()) {}

PelmoBaseStorageKeyModel::~PelmoBaseStorageKeyModel() = default;

QString PelmoBaseStorageKeyModel::formatKey() const
{
    // Member 7 without a company, type 4, content 1, tag 0 gives "7+(null)+4+1+0".
    return QStringLiteral("%1+%2+%3+%4+%5")
        .arg(textOrNull(mid), textOrNull(coId), QString::number(type), QString::number(contentType),
             QString::number(tag));
}

QString PelmoBaseStorageKeyModel::hashedKey() const
{
    return QVRFoundationString::md5(formatKey());
}
