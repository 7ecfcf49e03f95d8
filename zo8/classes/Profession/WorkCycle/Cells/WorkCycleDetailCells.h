#pragma once

// The rows of a work-circle post's detail: the head (the post with its
// delete button for the author and a small panel of comment and praise),
// one reply (avatar, name, time, "A回复B:" text) and the praise line.
// Heights come from the records alone.

#include "Profession/Share/Feed/PelmoBaseShareSingleHeadTableViewCell.h"

#include <memory>

class WorkCycleData;
class WorkCycleReplyData;

class WorkCycleDetailHeadTableViewCell : public PelmoBaseShareSingleHeadTableViewCell {
    Q_OBJECT
public:
    static constexpr int kActionRow = 35;

    explicit WorkCycleDetailHeadTableViewCell(QWidget *parent = nullptr);

    static float calculate(const PelmoShareDisplayModelProtocol &post);
    void configurationWith(const std::shared_ptr<WorkCycleData> &post);

    // The panel: open, closed; its buttons report "reply" and "favour".
    void btnReplyAction();
    void hideReply();
    bool isReplyShown() const;
    void btnCommentAction();
    void btnFavourAction();
    // The author's deletion, after the confirmation (request 1414).
    void btnDeleteAction();
    void deletePost();

    Button *btnDelete() const { return m_btnDelete; }
    Button *btnMore() const { return m_btnMore; }
    QWidget *replyView() const { return m_replyView; }
    Button *btnComment() const { return m_btnComment; }
    Button *btnFavour() const { return m_btnFavour; }

protected:
    void layoutSubviews() override;

private:
    std::weak_ptr<WorkCycleData> m_post;
    Button *m_btnDelete;
    Button *m_btnMore;
    QWidget *m_replyView;
    Button *m_btnComment;
    Button *m_btnFavour;
};

class WorkCycleDetailReplyTableViewCell : public QVRCustomSeparatorCell {
    Q_OBJECT
public:
    explicit WorkCycleDetailReplyTableViewCell(QWidget *parent = nullptr);
    static float calculate(const WorkCycleReplyData &reply);
    void configuration(const std::shared_ptr<WorkCycleReplyData> &reply, ViewController *container);

    ImageView *mlogo() const { return m_mlogo; }
    Label *name() const { return m_name; }
    Label *time() const { return m_time; }
    QVRCoreLabel *content() const { return m_content; }

protected:
    void layoutSubviews() override;

private:
    ImageView *m_mlogo;
    Label *m_name;
    Label *m_time;
    QVRCoreLabel *m_content;
    CoreLabelLinkHandle *m_coreLabelHandle = nullptr;
};

class WorkCycleDetailFavourTableViewCell : public QVRCustomSeparatorCell {
    Q_OBJECT
public:
    explicit WorkCycleDetailFavourTableViewCell(QWidget *parent = nullptr);
    static float calculate(const WorkCycleReplyData &praiseLine);
    void configuration(const std::shared_ptr<WorkCycleReplyData> &praiseLine);
    Label *text() const { return m_text; }

protected:
    void layoutSubviews() override;

private:
    ImageView *m_icon;
    Label *m_text;
};
