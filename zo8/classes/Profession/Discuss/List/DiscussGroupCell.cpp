/*
 * Shows a tree node's discussion through the base row and keeps the node itself, which
 * operationObject sends with an operation; without a node the base gets null.
 */
#include "DiscussGroupCell.h"

#include "Profession/Discuss/Model/DiscussData.h"

DiscussGroupCell::DiscussGroupCell(QWidget *parent) : DiscussCell(kGroupIdentifier, parent) {}

void DiscussGroupCell::configuration(const std::shared_ptr<DiscussGroupLabelData> &node)
{
    DiscussCell::configuration(node ? node->nodeData : nullptr);
    m_node = node;
}

QVariant DiscussGroupCell::operationObject() const
{
    return QVariant::fromValue(m_node);
}
