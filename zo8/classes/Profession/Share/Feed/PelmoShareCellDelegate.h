#pragma once

// What the feed cells report to the screen that lists them. Every callback
// is optional: the defaults do nothing, so a screen answers only what it
// handles. The first argument is the reporting cell; a post argument is the
// cell's post.

#include "Core/Model/PelmoShareDisplayModelProtocol.h"

#include <memory>

class PelmoBaseShareTableViewCell;
class PelmoURLModel;

class PelmoShareCellDelegate {
public:
    using Post = PelmoShareDisplayPtr;
    using Reply = PelmoShareReplyPtr;

    virtual ~PelmoShareCellDelegate() = default;

    virtual void shareCellReplyForShare(PelmoBaseShareTableViewCell *cell, const Post &post) { Q_UNUSED(cell) Q_UNUSED(post) }
    virtual void shareCellReplyForReply(PelmoBaseShareTableViewCell *cell, const Reply &reply, const Post &post)
    {
        Q_UNUSED(cell) Q_UNUSED(reply) Q_UNUSED(post)
    }
    virtual void shareCellDeleteShare(PelmoBaseShareTableViewCell *cell, const Post &post) { Q_UNUSED(cell) Q_UNUSED(post) }
    virtual void shareCellDeleteReply(PelmoBaseShareTableViewCell *cell, const Reply &reply, const Post &post)
    {
        Q_UNUSED(cell) Q_UNUSED(reply) Q_UNUSED(post)
    }
    virtual void shareCellFailedToResend(PelmoBaseShareTableViewCell *cell, const Post &post) { Q_UNUSED(cell) Q_UNUSED(post) }
    virtual void shareCellHideTool(PelmoBaseShareTableViewCell *cell) { Q_UNUSED(cell) }
    virtual void shareCellFavour(PelmoBaseShareTableViewCell *cell, const Post &post) { Q_UNUSED(cell) Q_UNUSED(post) }
    virtual void shareCellLookURLAction(PelmoBaseShareTableViewCell *cell, const std::shared_ptr<PelmoURLModel> &link)
    {
        Q_UNUSED(cell) Q_UNUSED(link)
    }
    virtual void shareCellTapEmptyAction(PelmoBaseShareTableViewCell *cell, const Post &post) { Q_UNUSED(cell) Q_UNUSED(post) }
};
