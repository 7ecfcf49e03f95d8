#include "TaskProgressRootTableViewCell.h"

#include "TaskProgressChildTableViewCell.h"

#include "Profession/Task/Model/TaskProgressData.h"

#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Core/Model/Place/PelmoAddressModel.h"
#include "Profession/Share/Feed/ReplyFailedTableViewCell.h"
#include "component/control/attach/QVRShowImageControl.h"

#include "UIKit/QVRScreen.h"

#include "ui/ActionSheet.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/TableView.h"

#include <QPainter>
#include <QPolygonF>
#include <QtMath>
#include <cmath>

namespace {

std::shared_ptr<TaskProgressData> asEntry(const PelmoShareDisplayPtr &post)
{
    return std::dynamic_pointer_cast<TaskProgressData>(post);
}

QList<std::shared_ptr<TaskProgressData>> repliesOf(const TaskProgressData &entry)
{
    return entry.replys.value_or(QList<std::shared_ptr<TaskProgressData>>());
}

// The base rule gives failed uploads their area; sent entries with replies
// get theirs here, as the base reads no replies from a task entry.
// A five-pointed star, filled in the colour given.
QPixmap starPicture(const QColor &colour)
{
    QPixmap picture(QSize(28, 28));
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QPolygonF star;
    for (int i = 0; i < 10; ++i) {
        const double radius = i % 2 == 0 ? 13 : 5.5;
        const double angle = M_PI / 2 + i * M_PI / 5;
        star << QPointF(14 + radius * std::cos(angle), 14 - radius * std::sin(angle));
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawPolygon(star);
    picture.setDevicePixelRatio(2);
    return picture;
}

float progressReplyArea(const PelmoShareDisplayModelProtocol &post, double)
{
    const auto *entry = dynamic_cast<const TaskProgressData *>(&post);
    return entry ? TaskProgressRootTableViewCell::heightForReply(*entry) : 0;
}

}  // namespace

TaskProgressRootTableViewCell::TaskProgressRootTableViewCell(QWidget *parent)
    : PelmoBaseShareTableViewCell(kIdentifier, parent), m_scoreView(new QWidget(contentView())),
      m_btnPlace(new Button(contentView()))
{
    m_scoreView->setObjectName(QStringLiteral("scoreView"));
    for (int i = 0; i < 5; ++i) {
        auto *star = new Button(m_scoreView);
        star->setObjectName(QStringLiteral("btnScore_%1").arg(i + 1));
        star->setBackgroundColor(Qt::transparent);
        star->setAttribute(Qt::WA_TransparentForMouseEvents);
        star->setGeometry(i * 16, 0, 16, 16);
        m_stars.append(star);
    }
    m_scoreView->hide();
    m_btnPlace->setObjectName(QStringLiteral("btnPlace"));
    m_btnPlace->setBackgroundColor(Qt::transparent);
    m_btnPlace->setAction([this] { placeClickAction(); });
    m_btnPlace->hide();
}

std::shared_ptr<TaskProgressData> TaskProgressRootTableViewCell::entry() const
{
    return asEntry(model());
}

float TaskProgressRootTableViewCell::heightForReply(const TaskProgressData &entry)
{
    if (entry.isLocal() && entry.uploadFailed())
        return 33;
    const auto replies = repliesOf(entry);
    if (replies.isEmpty())
        return 0;
    float h = kReplyGap;
    for (const auto &reply : replies) {
        if (reply)
            h += TaskProgressChildTableViewCell::calculate(*reply);
    }
    return h;
}

float TaskProgressRootTableViewCell::calculate(const TaskProgressData &entry)
{
    const float base = calculateWith(entry, &progressReplyArea);
    if (!entry.isLocal() && !repliesOf(entry).isEmpty())
        return base + kReplyGap + heightForReply(entry);
    return base;
}

void TaskProgressRootTableViewCell::clearup(const QList<std::shared_ptr<TaskProgressData>> &entries)
{
    QList<Post> posts;
    for (const auto &entry : entries) {
        if (!entry)
            continue;
        posts.append(entry);
        TaskProgressChildTableViewCell::clearup(repliesOf(*entry));
    }
    PelmoBaseShareTableViewCell::clearup(posts);
}

float TaskProgressRootTableViewCell::rowHeight() const
{
    const auto e = entry();
    return e ? calculate(*e) : kFixed;
}

void TaskProgressRootTableViewCell::setTableReply(TableView *table)
{
    table->registerCell(TaskProgressChildTableViewCell::kIdentifier, [] { return new TaskProgressChildTableViewCell; });
    table->registerCell(QStringLiteral("FailedCell"), [] { return new ReplyFailedTableViewCell; });
    PelmoBaseShareTableViewCell::setTableReply(table);
}

void TaskProgressRootTableViewCell::customConfiguration(const Post &post)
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
    if (e->starLevel == 0) {
        m_scoreView->hide();
    } else if (e->starLevel >= 1 && e->starLevel <= 5) {
        m_scoreView->show();
        for (int i = 0; i < m_stars.size(); ++i) {
            const bool on = i < e->starLevel;
            m_stars[i]->setProperty("selected", on);
            static const QPixmap lit = starPicture(QColor(0xFF, 0xB4, 0x00));
            static const QPixmap unlit = starPicture(QColor(0xDD, 0xDD, 0xDD));
            m_stars[i]->setImage(on ? lit : unlit);
        }
    }
}

void TaskProgressRootTableViewCell::layoutSubviews()
{
    PelmoBaseShareTableViewCell::layoutSubviews();
    m_btnPlace->setGeometry(labelPlace()->geometry());
    m_btnPlace->raise();
    // The stars sit at the right of the name line.
    m_scoreView->setGeometry(QVRScreen::width() - 10 - 80, 10, 80, 16);
    m_scoreView->raise();
}

int TaskProgressRootTableViewCell::numberOfRowsInSection(TableView *, int)
{
    const auto e = entry();
    if (!e)
        return 0;
    if (e->isLocal() && e->uploadFailed())
        return 1;
    return e->isLocal() ? 0 : int(repliesOf(*e).size());
}

int TaskProgressRootTableViewCell::heightForRow(TableView *, const IndexPath &indexPath)
{
    const auto e = entry();
    if (!e)
        return 0;
    if (e->isLocal() && e->uploadFailed())
        return kFailedRow;
    const auto replies = repliesOf(*e);
    if (indexPath.row < 0 || indexPath.row >= replies.size() || !replies.at(indexPath.row))
        return 0;
    return qCeil(TaskProgressChildTableViewCell::calculate(*replies.at(indexPath.row)));
}

TableViewCell *TaskProgressRootTableViewCell::cellForRow(TableView *table, const IndexPath &indexPath)
{
    const auto e = entry();
    if (e && e->isLocal() && e->uploadFailed())
        return table->dequeueReusableCell(QStringLiteral("FailedCell"));
    auto *row = static_cast<TaskProgressChildTableViewCell *>(table->dequeueReusableCell(TaskProgressChildTableViewCell::kIdentifier));
    const auto replies = e ? repliesOf(*e) : QList<std::shared_ptr<TaskProgressData>>();
    if (indexPath.row < replies.size()) {
        row->controller = containerViewController();
        row->voiceController = voiceController;
        row->tableView = tableView();
        row->player = palyaudio;
        row->configuration(replies.at(indexPath.row));
    }
    return row;
}

void TaskProgressRootTableViewCell::didSelectRow(TableView *table, const IndexPath &indexPath)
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
    if (!mayDelete && !canReply)
        return;
    auto *sheet = new ActionSheet(QString(), QStringLiteral("取消"), mayDelete ? QStringLiteral("删除") : QString(),
                                  canReply ? QStringList{QStringLiteral("回复")} : QStringList());
    QPointer<TaskProgressRootTableViewCell> self(this);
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
        }
    });
    sheet->show(QVRScreen::keyWindow());
}
