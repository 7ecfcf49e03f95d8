/*
 * Translates between the codes stored in a cost-consulting project and the names shown for them,
 * and checks the project before it is sent. A code is the name's position in its list plus one,
 * kept as text, so the order of both lists is part of the stored data. The getters and setters
 * share these lists, which the picker screens also display.
 */
#include "CostConsultProjectData.h"

#include "Core/Database/DatabaseConfiguration.h"
#include "Foundation/NSStrUtil.h"

QVR_MODEL_DEFINE(CostConsultProjectData)
PELMO_DATABASE_TABLE(CostConsultProjectData)

namespace {

// Turns a code counted from 1 into a name, ignoring blanks around it. Among the 11 professions,
// "4" gives names[3], "园林", while "0", "12" or text that is not a whole number gives an empty
// string.
QString costNameOf(const QStringList &names, const QString &code)
{
    if (code.isNull())
        return {};
    bool ok = false;
    const int value = code.trimmed().toInt(&ok);
    if (!ok || value < 1 || value > names.size())
        return {};
    return names.at(value - 1);
}

}  // namespace

CostConsultProjectData::CostConsultProjectData() = default;
CostConsultProjectData::~CostConsultProjectData() = default;

// Append new names at the end only: inserting one would shift the meaning of each stored code
// after it. The service-type picker also splits this list after the seventh name.
const QStringList &CostConsultProjectData::serviceTypes()
{
    static const QStringList names{
        QStringLiteral("预算编制"),     QStringLiteral("工程结算编制"), QStringLiteral("投标报价编制"),
        QStringLiteral("清单及控制价编制"), QStringLiteral("清单编制"),     QStringLiteral("概算编制"),
        QStringLiteral("估算编制"),     QStringLiteral("预算审核"),     QStringLiteral("工程结算审核"),
        QStringLiteral("投标报价审核"), QStringLiteral("清单及控制价审核"), QStringLiteral("清单审核"),
        QStringLiteral("概算审核"),     QStringLiteral("估算审核")};
    return names;
}

const QStringList &CostConsultProjectData::professions()
{
    static const QStringList names{QStringLiteral("市政"),     QStringLiteral("建筑"),     QStringLiteral("安装"),
                                   QStringLiteral("园林"),     QStringLiteral("水利"),     QStringLiteral("交通"),
                                   QStringLiteral("市政道路"), QStringLiteral("市政桥梁"), QStringLiteral("其它"),
                                   QStringLiteral("精装"),     QStringLiteral("幕墙")};
    return names;
}

QString CostConsultProjectData::getServStr() const
{
    return costNameOf(serviceTypes(), serv);
}

QString CostConsultProjectData::getProfStr() const
{
    return costNameOf(professions(), prof);
}

// Stores the position plus one, so "预算审核" at index 7 becomes "8". An empty or unknown name leaves
// the previous code as it was.
void CostConsultProjectData::setServWithStr(const QString &name)
{
    const qsizetype index = name.isEmpty() ? -1 : serviceTypes().indexOf(name);
    if (index >= 0)
        serv = QString::number(index + 1);
}

void CostConsultProjectData::setProfWthStr(const QString &name)
{
    const qsizetype index = name.isEmpty() ? -1 : professions().indexOf(name);
    if (index >= 0)
        prof = QString::number(index + 1);
}

// Stops at the first problem and describes it in error, which may be null if the caller needs just
// the result.
bool CostConsultProjectData::validation(QString *error) const
{
    if (NSStrUtil::isEmptyOrNull(title)) {
        if (error)
            *error = QStringLiteral("项目名称不能为空");
        return false;
    }
    // The figures are amounts and counts: what is typed there must read as a
    // number (left empty, they are not sent).
    static const struct {
        const char *field;
        const char *caption;
    } kFigures[] = {{"inve", "总投资"}, {"secu", "控制价"},   {"pjCnt", "项目数量"}, {"floo", "建筑面积"},
                    {"ttCost", "总造价"}, {"smCost", "送审金额"}, {"arCost", "审定金额"}};
    for (const auto &figure : kFigures) {
        // Fields are read by name, so the strings in kFigures must match the model's property
        // names. Blanks around a number are accepted, but units and thousands separators are not:
        // "1200.5" passes, while "1,200" in "inve" gives "总投资请填写数字".
        const QString text = valueForKey(QLatin1String(figure.field)).toString().trimmed();
        bool number = false;
        text.toDouble(&number);
        if (!text.isEmpty() && !number) {
            if (error)
                *error = QStringLiteral("%1请填写数字").arg(QString::fromUtf8(figure.caption));
            return false;
        }
    }
    return true;
}
