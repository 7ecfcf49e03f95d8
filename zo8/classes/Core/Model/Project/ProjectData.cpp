/*
 * Builds the project's row key, names the fields a copy must leave alone, and turns visibility
 * into text and back. Both directions use ProjectEnum's wording, so they stay in step.
 */
#include "ProjectData.h"

#include "ProjectEnum.h"

#include "Core/Database/DatabaseConfiguration.h"

QVR_MODEL_DEFINE(ProjectData)
PELMO_DATABASE_TABLE(ProjectData)

ProjectData::ProjectData() = default;
ProjectData::~ProjectData() = default;

QStringList ProjectData::jsonKeys()
{
    return {QStringLiteral("mans")};
}

QString ProjectData::createPrimaryKey() const
{
    // Empty parts drop out together with their plus sign: owner 7 and project 42 give "7+42+0",
    // while a missing owner gives "42+0".
    QString key;
    if (!userMid().isEmpty())
        key += userMid() + QLatin1Char('+');
    if (!pjId.isEmpty())
        key += pjId + QLatin1Char('+');
    return key + QLatin1String(temp ? "1" : "0");
}

bool ProjectData::propertyCouldCopy(const QString &name) const
{
    return name != QLatin1String("mid") && name != QLatin1String("show") && name != QLatin1String("primaryKey")
        && name != QLatin1String("getDetail");
}

QString ProjectData::getVbStr() const
{
    const QString text = ProjectEnum::getProjectVisual(vb);
    return text.isEmpty() ? QString() : text;
}

void ProjectData::setVbWithStr(const QString &text)
{
    if (text == ProjectEnum::getProjectVisual(kMembersOnly))
        vb = kMembersOnly;
    else if (text == ProjectEnum::getProjectVisual(kAllColleagues))
        vb = kAllColleagues;
}
