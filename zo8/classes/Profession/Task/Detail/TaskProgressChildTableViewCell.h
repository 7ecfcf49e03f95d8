#pragma once

// One reply under a task progress entry: the title naming who replies to
// whom, the text, the place line (a tap opens the map) and the attachment
// grid, whose voice plays through the entry's owner. Heights come from the
// reply alone (calculate).

#include "Profession/Share/Feed/WorkProgressChildTableViewCell.h"

#include <memory>

class TaskProgressData;

class TaskProgressChildTableViewCell : public WorkProgressChildTableViewCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("TaskProgressChildTableViewCell");

    explicit TaskProgressChildTableViewCell(QWidget *parent = nullptr);

    static float calculate(const TaskProgressData &reply);
    void configuration(const std::shared_ptr<TaskProgressData> &reply);
    std::shared_ptr<TaskProgressData> data() const;
};
