/*
 * Shows one progress entry with a nested table below it, holding either its replies or a single
 * failure row. The static height methods work from the entry alone, so the feed can size a row
 * before its cell exists. The nested table's methods distinguish the same cases (failed upload,
 * other local entry, entry on the server), and the two sides must change together. Each callback
 * casts the current model afresh through workEntry(), so a reused cell answers for the entry it
 * shows now. Taps on replies leave through replyAction or moreReplyAction().
 */
#include "WorkProgressRootTableViewCell.h"

#include "ReplyFailedTableViewCell.h"
#include "WorkProgressChildTableViewCell.h"

#include "Core/Model/Place/PelmoAddressModel.h"
#include "Core/Model/WorkProgressData.h"
#include "component/control/attach/QVRShowImageControl.h"

#include "UIKit/QVRScreen.h"

#include "ui/ActionSheet.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/TableView.h"

#include <QtMath>

namespace {

std::shared_ptr<WorkProgressData> asWorkEntry(const PelmoShareDisplayPtr &post)
{
    return std::dynamic_pointer_cast<WorkProgressData>(post);
}

bool failedUpload(const WorkProgressData &entry)
{
    // Both conditions count: a local entry still on its way is not a failure, nor is one that is
    // no longer local.
    return entry.isLocal() && entry.uploadFailed();
}

// The base rule gives failed uploads their area; sent entries with replies
// get theirs here, as the base reads no replies from a progress entry.
float progressReplyArea(const PelmoShareDisplayModelProtocol &post, double)
{
    const auto *entry = dynamic_cast<const WorkProgressData *>(&post);
    return entry ? WorkProgressRootTableViewCell::heightForReply(*entry) : 0;
}

}  // namespace

WorkProgressRootTableViewCell::WorkProgressRootTableViewCell(const QString &identifier, const QString &childIdentifier,
                                                             MakeChild makeChild, QWidget *parent)
    : PelmoBaseShareTableViewCell(identifier, parent), m_childIdentifier(childIdentifier),
      m_makeChild(std::move(makeChild)), m_btnPlace(new Button(contentView()))
{
    m_btnPlace->setObjectName(QStringLiteral("btnPlace"));
    // A transparent tap area over the place label; layoutSubviews() puts it there.
    m_btnPlace->setBackgroundColor(Qt::transparent);
    m_btnPlace->setAction([this] { placeClickAction(); });
    m_btnPlace->hide();
}

WorkProgressRootTableViewCell::WorkEntry WorkProgressRootTableViewCell::workEntry() const
{
    return asWorkEntry(model());
}

// A failed upload gets a fixed 33, no replies give 0, and otherwise one gap is added to the sum of
// the replies: heights of 40.5 and 30 make kReplyGap + 70.5. Null replies add nothing, in line
// with their height of 0 in heightForRow().
float WorkProgressRootTableViewCell::heightForReply(const WorkProgressData &entry)
{
    if (failedUpload(entry))
        return 33;
    const auto replies = entry.childEntries();
    if (replies.isEmpty())
        return 0;
    float h = kReplyGap;
    for (const auto &reply : replies) {
        if (reply)
            h += WorkProgressChildTableViewCell::calculate(*reply);
    }
    return h;
}

float WorkProgressRootTableViewCell::calculate(const WorkProgressData &entry)
{
    const float base = calculateWith(entry, &progressReplyArea);
    // The gap enters twice for a sent entry with replies, once here and once inside
    // heightForReply(). Replies of 40 and 30 thus add 2 * kReplyGap + 70 to the base.
    if (!entry.isLocal() && !entry.childEntries().isEmpty())
        return base + kReplyGap + heightForReply(entry);
    return base;
}

void WorkProgressRootTableViewCell::clearup(const QList<WorkEntry> &entries)
{
    QList<Post> posts;
    for (const auto &entry : entries) {
        if (!entry)
            continue;
        posts.append(entry);
        // Replies have layouts of their own, held by the child class, so they are dropped
        // separately from the roots.
        WorkProgressChildTableViewCell::clearup(entry->childEntries());
    }
    PelmoBaseShareTableViewCell::clearup(posts);
}

float WorkProgressRootTableViewCell::rowHeight() const
{
    const auto e = workEntry();
    return e ? calculate(*e) : kFixed;
}

void WorkProgressRootTableViewCell::setTableReply(TableView *table)
{
    // Registered before the base takes over the table, so both identifiers are known by the time
    // it asks for rows. cellForRow() relies on exactly these two.
    table->registerCell(m_childIdentifier, [make = m_makeChild] { return make(); });
    table->registerCell(QStringLiteral("FailedCell"), [] { return new ReplyFailedTableViewCell; });
    PelmoBaseShareTableViewCell::setTableReply(table);
}

void WorkProgressRootTableViewCell::prepareImageContent(const Post &post)
{
    // The voice cell is made with these: set later, it would play nothing.
    const auto e = asWorkEntry(post);
    imageContent()->tableView = tableView();
    imageContent()->player = palyaudio;
    imageContent()->data = e;
    imageContent()->voiceController = voiceController;
}

void WorkProgressRootTableViewCell::customConfiguration(const Post &post)
{
    const auto e = asWorkEntry(post);
    if (!e)
        return;
    // The fraction is cut off before 59 is added: no replies give 59, a failed upload 33 + 59 =
    // 92, and a height of 70.5 gives 129.
    m_replyAreaConstant = int(heightForReply(*e)) + 59;
    if (!canReply)
        btnReply()->hide();
    if (!e->isLocal() && !e->childEntries().isEmpty()) {
        back()->show();
        tableReply()->show();
    }
    const auto place = e->address();
    // An address without a description counts as no place. Label and button are set either way,
    // because a reused cell may still show those of its last entry.
    const bool hasPlace = place && !place->addrDescription().isEmpty();
    labelPlace()->setVisible(hasPlace);
    m_btnPlace->setVisible(hasPlace);
    if (hasPlace)
        labelPlace()->setText(place->addrDescription());
    lockView()->setVisible(!e->isOpen());
}

void WorkProgressRootTableViewCell::layoutSubviews()
{
    // The base goes first, as the button copies the label's final position; raising it then keeps
    // the label from taking the taps.
    PelmoBaseShareTableViewCell::layoutSubviews();
    m_btnPlace->setGeometry(labelPlace()->geometry());
    m_btnPlace->raise();
}

int WorkProgressRootTableViewCell::numberOfRowsInSection(TableView *, int)
{
    const auto e = workEntry();
    if (!e)
        return 0;
    if (failedUpload(*e))
        return 1;
    // A local entry that has not failed shows no rows, even if it has replies.
    return e->isLocal() ? 0 : int(e->childEntries().size());
}

int WorkProgressRootTableViewCell::heightForRow(TableView *, const IndexPath &indexPath)
{
    const auto e = workEntry();
    if (!e)
        return 0;
    if (failedUpload(*e))
        return kFailedRow;
    const auto replies = e->childEntries();
    // A null reply still has its row, as numberOfRowsInSection() counts it, but with no height.
    if (indexPath.row < 0 || indexPath.row >= replies.size() || !replies.at(indexPath.row))
        return 0;
    return qCeil(WorkProgressChildTableViewCell::calculate(*replies.at(indexPath.row)));
}

TableViewCell *WorkProgressRootTableViewCell::cellForRow(TableView *table, const IndexPath &indexPath)
{
    const auto e = workEntry();
    if (e && failedUpload(*e))
        return table->dequeueReusableCell(QStringLiteral("FailedCell"));
    // The unchecked cast holds because m_makeChild is the factory registered under this
    // identifier.
    auto *row = static_cast<WorkProgressChildTableViewCell *>(table->dequeueReusableCell(m_childIdentifier));
    const auto replies = e ? e->childEntries() : QList<WorkEntry>();
    if (indexPath.row < replies.size()) {
        // Set before configuration(), so that the row has its player and controllers when it
        // builds its content.
        row->controller = containerViewController();
        row->voiceController = voiceController;
        row->tableView = tableView();
        row->player = palyaudio;
        row->configuration(replies.at(indexPath.row));
    }
    return row;
}

void WorkProgressRootTableViewCell::didSelectRow(TableView *table, const IndexPath &indexPath)
{
    const auto e = workEntry();
    // The failure row is no reply, so its tap is left to the base.
    if (!e || failedUpload(*e)) {
        PelmoBaseShareTableViewCell::didSelectRow(table, indexPath);
        return;
    }
    table->deselectRow(indexPath, true);
    const auto replies = e->childEntries();
    if (indexPath.row < 0 || indexPath.row >= replies.size() || !replies.at(indexPath.row))
        return;
    const auto reply = replies.at(indexPath.row);
    // The sheet can outlast the cell. Its handlers also hold the reply and its entry, so a choice
    // still concerns the reply tapped after the cell has been reused for another entry.
    QPointer<WorkProgressRootTableViewCell> self(this);
    if (reply->isLocal() && reply->uploadFailed()) {
        // The member's reply the server never took: sent again or let go.
        auto *sheet = new ActionSheet(QStringLiteral("发送失败"), QStringLiteral("取消"), QStringLiteral("删除"),
                                      {QStringLiteral("重新发送")});
        sheet->setHandler([self, reply, e](int, const QString &title) {
            // Only these two titles pass: the feed takes any other one as a reply, so a cancel let
            // through would open the composer.
            if (self && self->replyAction && (title == QStringLiteral("删除") || title == QStringLiteral("重新发送")))
                self->replyAction(reply, e, title);
        });
        sheet->show(QVRScreen::keyWindow());
        return;
    }
    // The right to delete depends on the root entry's coId() as well as on the reply.
    const bool mayDelete = reply->couldDeleteIn(e->coId());
    QStringList titles;
    if (canReply)
        titles.append(QStringLiteral("回复"));
    titles += moreReplyTitles();
    // With nothing to offer, no sheet opens that would hold just the cancel button.
    if (!mayDelete && titles.isEmpty())
        return;
    auto *sheet = new ActionSheet(QString(), QStringLiteral("取消"), mayDelete ? QStringLiteral("删除") : QString(), titles);
    sheet->setHandler([self, reply, e](int, const QString &title) {
        if (!self || !self->replyAction)
            return;
        // Deleting asks for confirmation first, whereas a reply goes out at once.
        if (title == QStringLiteral("删除")) {
            self->confirm(QStringLiteral("删除"), QStringLiteral("确认"), [self, reply, e] {
                if (self->replyAction)
                    self->replyAction(reply, e, QStringLiteral("删除"));
            });
        } else if (title == QStringLiteral("回复")) {
            self->replyAction(reply, e, title);
        } else {
            self->moreReplyAction(reply, title);
        }
    });
    sheet->show(QVRScreen::keyWindow());
}

// Does nothing by default; a subclass that offers titles through moreReplyTitles() handles them
// here.
void WorkProgressRootTableViewCell::moreReplyAction(const WorkEntry &, const QString &) {}
