#pragma once

// One reply under a project progress entry: the title naming who replies to
// whom, the text, the place line (a tap opens the map) and the attachment
// grid, whose voice plays through the entry's owner. Heights come from the
// reply alone (calculate).

#include "Profession/Share/Feed/WorkProgressChildTableViewCell.h"

#include <memory>

class ProjectProgressData;

class ProjectProgressChildTableViewCell : public WorkProgressChildTableViewCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("ProjectProgressChildTableViewCell");

    explicit ProjectProgressChildTableViewCell(QWidget *parent = nullptr);

    static float calculate(const ProjectProgressData &reply);
    void configuration(const std::shared_ptr<ProjectProgressData> &reply);
    std::shared_ptr<ProjectProgressData> data() const;
};
