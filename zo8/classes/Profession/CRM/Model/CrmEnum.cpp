#include "CrmEnum.h"

QString CrmEnum::getCrmBusiStatus(quint64 code)
{
    switch (code) {
    case 1: return QStringLiteral("潜在");
    case 2: return QStringLiteral("意向");
    case 3: return QStringLiteral("报价");
    case 4: return QStringLiteral("成交");
    case 5: return QStringLiteral("暂缓");
    default: return QString(QLatin1String(""));
    }
}

QString CrmEnum::getCrmStatiscalDetailsTitl(quint64 code)
{
    switch (code) {
    case 1: return QStringLiteral("昨日新增客户");
    case 2: return QStringLiteral("昨日拜访客户");
    case 3: return QStringLiteral("昨日成交客户");
    case 4: return QStringLiteral("本周新增客户");
    case 5: return QStringLiteral("本周拜访客户");
    case 6: return QStringLiteral("本周成交客户");
    case 7: return QStringLiteral("本月新增客户");
    case 8: return QStringLiteral("本月拜访客户");
    case 9: return QStringLiteral("本月成交客户");
    case 10: return QStringLiteral("潜在客户");
    case 11: return QStringLiteral("意向客户");
    case 12: return QStringLiteral("报价客户");
    case 13: return QStringLiteral("成交客户");
    // 14 has no title; on hold is 15.
    case 15: return QStringLiteral("暂缓客户");
    default: return QString(QLatin1String(""));
    }
}

QString CrmEnum::getCrmSortDataType(quint64 code)
{
    switch (code) {
    case 1: return QStringLiteral("最新创建");
    case 2: return QStringLiteral("最近更新");
    case 3: return QStringLiteral("附近的客户");
    default: return QString(QLatin1String(""));
    }
}

quint64 CrmEnum::code(const QString &text)
{
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    return ok && value > 0 ? quint64(value) : 0;
}
