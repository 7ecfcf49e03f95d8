#pragma once

// A group row of the grouping screen: the arrow, then the group's name and
// count ("parent>name(total)" for a sub-department).

#include "Core/Controls/QVRCustomSeparatorCell.h"

#include <memory>

class DiscussGroupLabelData;
class ImageView;
class Label;

class DiscussGroupTableViewCell : public QVRCustomSeparatorCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("DiscussGroupTableViewCell");
    static constexpr int kHeight = 44;

    explicit DiscussGroupTableViewCell(QWidget *parent = nullptr);

    void configuration(const std::shared_ptr<DiscussGroupLabelData> &group);
    static QString titleFor(const DiscussGroupLabelData &group);
    static int calculate() { return 55; }

    const std::shared_ptr<DiscussGroupLabelData> &groupData() const { return m_group; }
    ImageView *runImage() const { return m_arrow; }
    Label *title() const { return m_title; }
    int runLeftInterval() const { return m_left; }
    void setRunLeftInterval(int left);
    // Radians; a quarter turn marks an open group.
    double arrowAngle() const { return m_angle; }
    void setArrowAngle(double angle);

protected:
    void layoutSubviews() override;

private:
    std::shared_ptr<DiscussGroupLabelData> m_group;
    ImageView *m_arrow;
    Label *m_title;
    int m_left = 12;
    double m_angle = 0;
};
