/*
 * Narrows the shared reply row to ProjectProgressData by handing measuring and filling straight to
 * the base.
 */
#include "ProjectProgressChildTableViewCell.h"

#include "Profession/Project/Model/ProjectProgressData.h"

ProjectProgressChildTableViewCell::ProjectProgressChildTableViewCell(QWidget *parent) : WorkProgressChildTableViewCell(kIdentifier, parent) {}

float ProjectProgressChildTableViewCell::calculate(const ProjectProgressData &reply)
{
    return WorkProgressChildTableViewCell::calculate(reply);
}

void ProjectProgressChildTableViewCell::configuration(const std::shared_ptr<ProjectProgressData> &reply)
{
    WorkProgressChildTableViewCell::configuration(reply);
}

std::shared_ptr<ProjectProgressData> ProjectProgressChildTableViewCell::data() const
{
    // The cast is unchecked; it relies on the row having been filled through configuration(),
    // which accepts ProjectProgressData only.
    return std::static_pointer_cast<ProjectProgressData>(workData());
}
