/*
 * Binds the shared progress row to project entries: the base measures and draws, while this class
 * supplies the reply row type and the copy item of a reply's sheet.
 */
#include "ProjectProgressRootTableViewCell.h"

#include "ProjectProgressChildTableViewCell.h"

#include "Profession/Project/Model/ProjectProgressData.h"

#include <QClipboard>
#include <QGuiApplication>

ProjectProgressRootTableViewCell::ProjectProgressRootTableViewCell(QWidget *parent)
    : WorkProgressRootTableViewCell(kIdentifier, ProjectProgressChildTableViewCell::kIdentifier,
                                    [] { return new ProjectProgressChildTableViewCell; }, parent)
{
}

std::shared_ptr<ProjectProgressData> ProjectProgressRootTableViewCell::entry() const
{
    // A checked cast: the result is null when the row has no entry or holds one of another type.
    return std::dynamic_pointer_cast<ProjectProgressData>(workEntry());
}

float ProjectProgressRootTableViewCell::calculate(const ProjectProgressData &entry)
{
    return WorkProgressRootTableViewCell::calculate(entry);
}

float ProjectProgressRootTableViewCell::heightForReply(const ProjectProgressData &entry)
{
    return WorkProgressRootTableViewCell::heightForReply(entry);
}

QStringList ProjectProgressRootTableViewCell::moreReplyTitles() const
{
    return canCopy ? QStringList{QStringLiteral("复制")} : QStringList();
}

void ProjectProgressRootTableViewCell::moreReplyAction(const WorkEntry &reply, const QString &title)
{
    // The title is the only link to moreReplyTitles(), so both literals must stay equal. An empty
    // reply leaves the clipboard as it was.
    if (title == QStringLiteral("复制") && reply && !reply->content.isEmpty())
        QGuiApplication::clipboard()->setText(reply->contentValue());
}
