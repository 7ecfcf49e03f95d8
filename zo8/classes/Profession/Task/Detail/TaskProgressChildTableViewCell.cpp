/*
 * Narrows the shared reply row to task replies: measuring and filling go straight to the base
 * class.
 */
#include "TaskProgressChildTableViewCell.h"

#include "Profession/Task/Model/TaskProgressData.h"

TaskProgressChildTableViewCell::TaskProgressChildTableViewCell(QWidget *parent) : WorkProgressChildTableViewCell(kIdentifier, parent) {}

float TaskProgressChildTableViewCell::calculate(const TaskProgressData &reply)
{
    return WorkProgressChildTableViewCell::calculate(reply);
}

void TaskProgressChildTableViewCell::configuration(const std::shared_ptr<TaskProgressData> &reply)
{
    WorkProgressChildTableViewCell::configuration(reply);
}

std::shared_ptr<TaskProgressData> TaskProgressChildTableViewCell::data() const
{
    // The unchecked cast relies on the row having been filled with a TaskProgressData, as
    // configuration's parameter type demands.
    return std::static_pointer_cast<TaskProgressData>(workData());
}
