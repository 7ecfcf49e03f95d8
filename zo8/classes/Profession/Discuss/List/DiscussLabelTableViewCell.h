#pragma once

// A row of the discussion labels screen: the label's name; swiping shows
// "编辑" and "删除".

#include "Core/Controls/QVRCustomSeparatorCell.h"

#include <memory>

class DiscussGroupLabelData;
class Label;

class DiscussLabelTableViewCell : public QVRCustomSeparatorCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("DiscussLabelTableViewCell");
    static constexpr int kHeight = 55;
    static constexpr int kEditColor = 0x189AEC;

    explicit DiscussLabelTableViewCell(QWidget *parent = nullptr);

    void configuration(const std::shared_ptr<DiscussGroupLabelData> &label);
    static QStringList rightButtonTitles();
    static int calculate() { return kHeight; }
    Label *label() const { return textLabel(); }
};
