/*
 * Fills a row from a label, blanking the text for a null one so that a reused row keeps no old
 * name, and fixes the order of the swipe buttons.
 */
#include "DiscussLabelTableViewCell.h"

#include "Profession/Discuss/Model/DiscussData.h"

#include "ui/Label.h"

DiscussLabelTableViewCell::DiscussLabelTableViewCell(QWidget *parent)
    : QVRCustomSeparatorCell(CellStyle::Default, kIdentifier, parent)
{
    textLabel()->setObjectName(QStringLiteral("label"));
}

void DiscussLabelTableViewCell::configuration(const std::shared_ptr<DiscussGroupLabelData> &label)
{
    textLabel()->setText(label ? label->classifyName : QString());
}

QStringList DiscussLabelTableViewCell::rightButtonTitles()
{
    return {QStringLiteral("编辑"), QStringLiteral("删除")};
}
