#pragma once

// A discussion row inside a group: the list row, reporting its operations
// with the row's tree node rather than the bare discussion.

#include "DiscussCell.h"

class DiscussGroupLabelData;

class DiscussGroupCell : public DiscussCell {
    Q_OBJECT
public:
    static inline const QString kGroupIdentifier = QStringLiteral("DiscussGroupCell");

    explicit DiscussGroupCell(QWidget *parent = nullptr);

    void configuration(const std::shared_ptr<DiscussGroupLabelData> &node);
    const std::shared_ptr<DiscussGroupLabelData> &groupData() const { return m_node; }
    void setGroupData(const std::shared_ptr<DiscussGroupLabelData> &node) { m_node = node; }

protected:
    QVariant operationObject() const override;

private:
    std::shared_ptr<DiscussGroupLabelData> m_node;
};
