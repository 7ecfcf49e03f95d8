/*
 * Fills the rows of a post's detail from its records and sends the head's delete request. The
 * shared base classes do the drawing and measuring; these cells pass on the fields they need.
 * After a successful deletion the stored record is dropped before the screen is left.
 */
#include "WorkCycleDetailCells.h"

#include "../Model/WorkCycleData.h"
#include "../Model/WorkCycleReplyData.h"
#include "../WorkCycleRequests.h"

#include "Core/Network/PelmoResponseModel.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

// ---- head ----

WorkCycleDetailHeadTableViewCell::WorkCycleDetailHeadTableViewCell(QWidget *parent)
    : PelmoShareAuthorHeadTableViewCell(QStringLiteral("WorkCycleDetailHeadTableViewCell"), parent)
{
}

void WorkCycleDetailHeadTableViewCell::configurationWith(const std::shared_ptr<WorkCycleData> &post)
{
    // Held weakly, so the cell does not keep the post alive; deletePost does nothing once the post
    // is gone.
    m_post = post;
    configurationDetail(post);
    if (post)
        layoutSubviews();
}

void WorkCycleDetailHeadTableViewCell::deletePost()
{
    const auto post = m_post.lock();
    ViewController *container = containerViewController();
    if (!post || !container)
        return;
    // The answer comes later: the guarded pointer turns null if the screen is destroyed meanwhile,
    // while the captured post stays alive so that its msgId can still be read.
    QPointer<ViewController> screen(container);
    WorkCycleRequests::send(
        container, WorkCycleRequests::kDeletePost, {{QStringLiteral("msId"), post->msgId}}, Window::keyWindow(),
        [screen, post](const std::shared_ptr<PelmoResponseModel> &) {
            forgetStored(QVRRecordClass::of<WorkCycleData>(), post->msgId);
            leaveDeleted(screen);
        },
        &showDeleteFailure);
}

// ---- reply ----

WorkCycleDetailReplyTableViewCell::WorkCycleDetailReplyTableViewCell(QWidget *parent)
    : PelmoShareDetailReplyTableViewCell(QStringLiteral("WorkCycleDetailReplyTableViewCell"), kDetailLayout, parent)
{
    // Posts are friends' posts across companies.
    setRepliersFromAnyCompany();
}

void WorkCycleDetailReplyTableViewCell::configuration(const std::shared_ptr<WorkCycleReplyData> &reply,
                                                      ViewController *container)
{
    // A null reply is passed on as a null pointer with an empty time.
    showReply(reply.get(), reply ? reply->gmtCreate : QString(), container);
}

// ---- praise line ----

WorkCycleDetailFavourTableViewCell::WorkCycleDetailFavourTableViewCell(QWidget *parent)
    : PelmoShareDetailFavourTableViewCell(QStringLiteral("WorkCycleDetailFavourTableViewCell"), parent)
{
    setSelectionStyle(SelectionStyle::None);
}

float WorkCycleDetailFavourTableViewCell::calculate(const WorkCycleReplyData &praiseLine)
{
    // The praise line's content is the joined names, so measuring needs nothing but that text and
    // the margin.
    return PelmoShareDetailFavourTableViewCell::calculate(praiseLine.content, kMarginBelow);
}

void WorkCycleDetailFavourTableViewCell::configuration(const std::shared_ptr<WorkCycleReplyData> &praiseLine)
{
    showNames(praiseLine ? praiseLine->content : QString());
}
