#pragma once

// The last row of a group whose further child tasks can still be loaded:
// "正在加载" with a spinner while they load, "加载更多" otherwise.

#include "component/control/QVRNoneSeparatorCell.h"

#include <memory>

class Label;
class QVRActivityIndicatorView;
class TaskArray;

class TaskLoadMoreTableViewCell : public QVRNoneSeparatorCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("TaskLoadMoreTableViewCell");

    explicit TaskLoadMoreTableViewCell(QWidget *parent = nullptr);

    void configuration(const std::shared_ptr<TaskArray> &group);
    QVRActivityIndicatorView *indicatorView() const { return m_indicatorView; }
    Label *text() const { return m_text; }

protected:
    void layoutSubviews() override;

private:
    QVRActivityIndicatorView *m_indicatorView;
    Label *m_text;
};
