#pragma once

// One root progress entry of a task on the progress row base, which draws
// the entry, its place line and its replies. A task entry may come with the
// score the member gave the work it reports: five stars at the right of the
// name line.

#include "Profession/Share/Feed/WorkProgressRootTableViewCell.h"

#include <QList>
#include <memory>

class Button;
class TaskProgressData;

class TaskProgressRootTableViewCell : public WorkProgressRootTableViewCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("TaskProgressRootTableViewCell");

    explicit TaskProgressRootTableViewCell(QWidget *parent = nullptr);

    static float calculate(const TaskProgressData &entry);
    static float heightForReply(const TaskProgressData &entry);

    std::shared_ptr<TaskProgressData> entry() const;
    QWidget *scoreView() const { return m_scoreView; }
    QList<Button *> stars() const { return m_stars; }

protected:
    void customConfiguration(const Post &post) override;
    void layoutSubviews() override;

private:
    QWidget *m_scoreView;
    QList<Button *> m_stars;
};
