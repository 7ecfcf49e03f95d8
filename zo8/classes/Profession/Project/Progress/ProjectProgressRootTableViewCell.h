#pragma once

// One root progress entry of a project on the progress row base, which
// draws the entry, its place line and its replies. The single-entry screen
// lets a reply's text be copied from its sheet.

#include "Profession/Share/Feed/WorkProgressRootTableViewCell.h"

#include <memory>

class ProjectProgressData;

class ProjectProgressRootTableViewCell : public WorkProgressRootTableViewCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("ProjectProgressRootTableViewCell");

    explicit ProjectProgressRootTableViewCell(QWidget *parent = nullptr);

    static float calculate(const ProjectProgressData &entry);
    static float heightForReply(const ProjectProgressData &entry);

    // Whether a reply's sheet offers copying its text.
    bool canCopy = false;

    std::shared_ptr<ProjectProgressData> entry() const;

protected:
    QStringList moreReplyTitles() const override;
    void moreReplyAction(const WorkEntry &reply, const QString &title) override;
};
