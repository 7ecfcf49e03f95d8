/*
 * Adapts the shared WorkCycleDetailScreen to work-circle posts by supplying the reply bar, the
 * request numbers, the draft key and the loading and praising of the post. The base screen holds
 * the post: loading hands it over through setData, and praising works on that same object before
 * the table is redrawn.
 */
#include "WorkCycleDetailViewController.h"

#include "WorkCycleReplyToolBar.h"
#include "../Cells/WorkCycleDetailCells.h"
#include "../Model/WorkCycleData.h"
#include "../Model/WorkCycleReplyData.h"
#include "../Model/WorkCycleReplyStorageKeyModel.h"
#include "../WorkCycleRequests.h"

WorkCycleDetailViewController::WorkCycleDetailViewController(QWidget *parent)
    : WorkCycleDetailScreen({QStringLiteral("工作圈详情"), QStringLiteral("msId"), false}, parent)
{
}

WorkCycleDetailViewController::~WorkCycleDetailViewController() = default;

WeiboToolBar *WorkCycleDetailViewController::newReplyBar()
{
    return WorkCycleReplyToolBar::newToolBar();
}

// Null if the base screen has no bar or one of another type, so callers have to check the result.
WorkCycleReplyToolBar *WorkCycleDetailViewController::toolBar() const
{
    return qobject_cast<WorkCycleReplyToolBar *>(replyBar());
}

// Anything other than Reply is sent as a reply deletion, so a new Request value would need its own
// case here.
void WorkCycleDetailViewController::sendRequest(Request request, const QVariantMap &fields, QWidget *overlay,
                                                Success success, Failure failure)
{
    const qint64 itype = request == Request::Reply ? WorkCycleRequests::kReply : WorkCycleRequests::kDeleteReply;
    WorkCycleRequests::send(this, itype, fields, overlay, std::move(success), std::move(failure));
}

// The key combines post and reply ids, so drafts for two replies under one post are kept apart.
std::shared_ptr<PelmoBaseStorageKeyModel> WorkCycleDetailViewController::draftKey(const QString &replyId) const
{
    return std::make_shared<WorkCycleReplyStorageKeyModel>(postId(), replyId);
}

void WorkCycleDetailViewController::loadDataFromServer()
{
    if (msgId().isEmpty())
        return;
    QPointer<WorkCycleDetailViewController> self(this);
    WorkCycleRequests::send(
        this, WorkCycleRequests::kPost, {{QStringLiteral("msId"), msgId()}}, this,
        [self](const std::shared_ptr<PelmoResponseModel> &answer) {
            if (!self)
                return;
            const auto post = answer ? RecordJson::decode<WorkCycleData>(answer->object) : nullptr;
            if (post) {
                // The member's feed copy is the row this screen keeps in step.
                post->temp = false;
                post->setPrimaryKey(QString());
            }
            // An answer that cannot be decoded passes null here, after which favourAction does
            // nothing.
            self->setData(post);
            if (self->tableView())
                self->tableView()->reloadData();
        },
        [self](const QString &message) {
            if (self)
                self->toast(message);
        });
}

// Needs a loaded post. The table is redrawn only after the toggle succeeds; a failure shows just
// the message.
void WorkCycleDetailViewController::favourAction()
{
    if (!data())
        return;
    QPointer<WorkCycleDetailViewController> self(this);
    WorkCycleRequests::togglePraise(
        this, data(),
        [self] {
            if (self && self->tableView())
                self->tableView()->reloadData();
        },
        [self](const QString &message) {
            if (self)
                self->toast(message);
        });
}
