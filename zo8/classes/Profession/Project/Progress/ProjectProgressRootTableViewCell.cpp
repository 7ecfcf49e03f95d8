#include "ProjectProgressRootTableViewCell.h"

#include "ProjectProgressChildTableViewCell.h"

#include "Profession/Project/Model/ProjectProgressData.h"

#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Core/Model/Place/PelmoAddressModel.h"
#include "Profession/Share/Feed/ReplyFailedTableViewCell.h"
#include "component/control/attach/QVRShowImageControl.h"

#include "UIKit/QVRScreen.h"

#include "ui/ActionSheet.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/TableView.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QtMath>
#include <cmath>

namespace {

std::shared_ptr<ProjectProgressData> asEntry(const PelmoShareDisplayPtr &post)
{
    return std::dynamic_pointer_cast<ProjectProgressData>(post);
}

QList<std::shared_ptr<ProjectProgressData>> repliesOf(const ProjectProgressData &entry)
{
    return entry.replys.value_or(QList<std::shared_ptr<ProjectProgressData>>());
}

// The base rule gives failed uploads their area; sent entries with replies
// get theirs here.
float progressReplyArea(const PelmoShareDisplayModelProtocol &post, double)
{
    const auto *entry = dynamic_cast<const ProjectProgressData *>(&post);
    return entry ? ProjectProgressRootTableViewCell::heightForReply(*entry) : 0;
}

}  // namespace

ProjectProgressRootTableViewCell::ProjectProgressRootTableViewCell(QWidget *parent)
    : PelmoBaseShareTableViewCell(kIdentifier, parent), m_btnPlace(new Button(contentView()))
{
    m_btnPlace->setObjectName(QStringLiteral("btnPlace"));
    m_btnPlace->setBackgroundColor(Qt::transparent);
    m_btnPlace->setAction([this] { placeClickAction(); });
    m_btnPlace->hide();
}

std::shared_ptr<ProjectProgressData> ProjectProgressRootTableViewCell::entry() const
{
    return asEntry(model());
}

float ProjectProgressRootTableViewCell::heightForReply(const ProjectProgressData &entry)
{
    if (entry.isLocal() && entry.uploadFailed())
        return 33;
    const auto replies = repliesOf(entry);
    if (replies.isEmpty())
        return 0;
    float h = kReplyGap;
    for (const auto &reply : replies) {
        if (reply)
            h += ProjectProgressChildTableViewCell::calculate(*reply);
    }
    return h;
}

float ProjectProgressRootTableViewCell::calculate(const ProjectProgressData &entry)
{
    const float base = calculateWith(entry, &progressReplyArea);
    if (!entry.isLocal() && !repliesOf(entry).isEmpty())
        return base + kReplyGap + heightForReply(entry);
    return base;
}

void ProjectProgressRootTableViewCell::clearup(const QList<std::shared_ptr<ProjectProgressData>> &entries)
{
    QList<Post> posts;
    for (const auto &entry : entries) {
        if (!entry)
            continue;
        posts.append(entry);
        ProjectProgressChildTableViewCell::clearup(repliesOf(*entry));
    }
    PelmoBaseShareTableViewCell::clearup(posts);
}

float ProjectProgressRootTableViewCell::rowHeight() const
{
    const auto e = entry();
    return e ? calculate(*e) : kFixed;
}

void ProjectProgressRootTableViewCell::setTableReply(TableView *table)
{
    table->registerCell(ProjectProgressChildTableViewCell::kIdentifier, [] { return new ProjectProgressChildTableViewCell; });
    table->registerCell(QStringLiteral("FailedCell"), [] { return new ReplyFailedTableViewCell; });
    PelmoBaseShareTableViewCell::setTableReply(table);
}

void ProjectProgressRootTableViewCell::customConfiguration(const Post &post)
{
    const auto e = asEntry(post);
    if (!e)
        return;
    m_replyAreaConstant = int(heightForReply(*e)) + 59;
    if (!canReply)
        btnReply()->hide();
    if (!e->isLocal() && !repliesOf(*e).isEmpty()) {
        back()->show();
        tableReply()->show();
    }
    if (QVRShowImageControl::keptHeightForFileStr(e->files) > 0) {
        imageContent()->tableView = tableView();
        imageContent()->player = palyaudio;
        imageContent()->data = e;
        imageContent()->voiceController = voiceController;
    }
    const auto place = e->address();
    const bool hasPlace = place && !place->addrDescription().isEmpty();
    labelPlace()->setVisible(hasPlace);
    m_btnPlace->setVisible(hasPlace);
    if (hasPlace)
        labelPlace()->setText(place->addrDescription());
    lockView()->setVisible(!e->isOpen());
}

void ProjectProgressRootTableViewCell::layoutSubviews()
{
    PelmoBaseShareTableViewCell::layoutSubviews();
    m_btnPlace->setGeometry(labelPlace()->geometry());
    m_btnPlace->raise();
}

int ProjectProgressRootTableViewCell::numberOfRowsInSection(TableView *, int)
{
    const auto e = entry();
    if (!e)
        return 0;
    if (e->isLocal() && e->uploadFailed())
        return 1;
    return e->isLocal() ? 0 : int(repliesOf(*e).size());
}

int ProjectProgressRootTableViewCell::heightForRow(TableView *, const IndexPath &indexPath)
{
    const auto e = entry();
    if (!e)
        return 0;
    if (e->isLocal() && e->uploadFailed())
        return kFailedRow;
    const auto replies = repliesOf(*e);
    if (indexPath.row < 0 || indexPath.row >= replies.size() || !replies.at(indexPath.row))
        return 0;
    return qCeil(ProjectProgressChildTableViewCell::calculate(*replies.at(indexPath.row)));
}

TableViewCell *ProjectProgressRootTableViewCell::cellForRow(TableView *table, const IndexPath &indexPath)
{
    const auto e = entry();
    if (e && e->isLocal() && e->uploadFailed())
        return table->dequeueReusableCell(QStringLiteral("FailedCell"));
    auto *row = static_cast<ProjectProgressChildTableViewCell *>(table->dequeueReusableCell(ProjectProgressChildTableViewCell::kIdentifier));
    const auto replies = e ? repliesOf(*e) : QList<std::shared_ptr<ProjectProgressData>>();
    if (indexPath.row < replies.size()) {
        row->controller = containerViewController();
        row->voiceController = voiceController;
        row->tableView = tableView();
        row->player = palyaudio;
        row->configuration(replies.at(indexPath.row));
    }
    return row;
}

void ProjectProgressRootTableViewCell::didSelectRow(TableView *table, const IndexPath &indexPath)
{
    const auto e = entry();
    if (!e || (e->isLocal() && e->uploadFailed())) {
        PelmoBaseShareTableViewCell::didSelectRow(table, indexPath);
        return;
    }
    table->deselectRow(indexPath, true);
    const auto replies = repliesOf(*e);
    if (indexPath.row < 0 || indexPath.row >= replies.size() || !replies.at(indexPath.row))
        return;
    const auto reply = replies.at(indexPath.row);
    const bool mayDelete = reply->couldDeleteIn(e->coId());
    if (!mayDelete && !canReply && !canCopy)
        return;
    QStringList titles;
    if (canReply)
        titles.append(QStringLiteral("回复"));
    if (canCopy)
        titles.append(QStringLiteral("复制"));
    auto *sheet = new ActionSheet(QString(), QStringLiteral("取消"), mayDelete ? QStringLiteral("删除") : QString(), titles);
    QPointer<ProjectProgressRootTableViewCell> self(this);
    sheet->setHandler([self, reply, e](int, const QString &title) {
        if (!self || !self->replyAction)
            return;
        if (title == QStringLiteral("删除")) {
            self->confirm(QStringLiteral("删除"), QStringLiteral("确认"), [self, reply, e] {
                if (self->replyAction)
                    self->replyAction(reply, e, QStringLiteral("删除"));
            });
        } else if (title == QStringLiteral("回复")) {
            self->replyAction(reply, e, title);
        } else if (title == QStringLiteral("复制") && !reply->content.isEmpty()) {
            QGuiApplication::clipboard()->setText(reply->contentValue());
        }
    });
    sheet->show(QVRScreen::keyWindow());
}
