#include "PelmoModulePlugData.h"

#include "Core/Database/DatabaseConfiguration.h"

#include <QHash>

PELMO_DATABASE_TABLE(PelmoModulePlugData)

PelmoModulePlugData::PelmoModulePlugData() = default;
PelmoModulePlugData::~PelmoModulePlugData() = default;

std::shared_ptr<PelmoModulePlugData> PelmoModulePlugData::plugData(qint64 moduleType, qint64 plugSource)
{
    auto plug = std::make_shared<PelmoModulePlugData>();
    plug->setModuleType(moduleType);
    plug->plugSource = plugSource;
    return plug;
}

qint64 PelmoModulePlugData::moduleTypeForPlugNo(const QString &plugNo)
{
    static const QHash<QString, qint64> known = {
        {QStringLiteral("talk"), 8},      {QStringLiteral("create_company"), 13}, {QStringLiteral("meeting"), 2},
        {QStringLiteral("notice"), 9},    {QStringLiteral("weibo"), 1},           {QStringLiteral("project"), 4},
        {QStringLiteral("sign"), 5},      {QStringLiteral("file"), 6},            {QStringLiteral("cost_project"), 7},
        {QStringLiteral("task"), 3},      {QStringLiteral("stats"), 14},          {QStringLiteral("approval"), 16},
        {QStringLiteral("approve"), 21},  {QStringLiteral("track"), 23},
    };
    return known.value(plugNo, 0);
}

qint64 PelmoModulePlugData::moduleType() const
{
    const qint64 known = moduleTypeForPlugNo(plugNo);
    return known ? known : m_moduleType;
}

QString PelmoModulePlugData::createPrimaryKey() const
{
    return QStringLiteral("%1+%2+%3").arg(userMid(), coId(), plugNo);
}
