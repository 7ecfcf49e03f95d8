#pragma once

// The rows of a work-circle post's detail: the head (the post with its
// delete button for the author and a small panel of comment and praise),
// one reply (avatar, name, time, "A回复B:" text) and the praise line.
// Heights come from the records alone.

#include "Profession/Share/Feed/PelmoShareDetailCells.h"

#include <memory>

class WorkCycleData;
class WorkCycleReplyData;

class WorkCycleDetailHeadTableViewCell : public PelmoShareAuthorHeadTableViewCell {
    Q_OBJECT
public:
    explicit WorkCycleDetailHeadTableViewCell(QWidget *parent = nullptr);

    void configurationWith(const std::shared_ptr<WorkCycleData> &post);
    // The author's deletion, after the confirmation (request 1414).
    void deletePost() override;

private:
    std::weak_ptr<WorkCycleData> m_post;
};

class WorkCycleDetailReplyTableViewCell : public PelmoShareDetailReplyTableViewCell {
    Q_OBJECT
public:
    explicit WorkCycleDetailReplyTableViewCell(QWidget *parent = nullptr);
    void configuration(const std::shared_ptr<WorkCycleReplyData> &reply, ViewController *container);
};

class WorkCycleDetailFavourTableViewCell : public PelmoShareDetailFavourTableViewCell {
    Q_OBJECT
public:
    // The praise line's margin under the names.
    static constexpr int kMarginBelow = 10;

    explicit WorkCycleDetailFavourTableViewCell(QWidget *parent = nullptr);
    static float calculate(const WorkCycleReplyData &praiseLine);
    void configuration(const std::shared_ptr<WorkCycleReplyData> &praiseLine);
};
