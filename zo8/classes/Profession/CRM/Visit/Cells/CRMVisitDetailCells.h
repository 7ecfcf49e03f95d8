#pragma once

// The rows of a visit record's detail: the head (the record with its client
// and business status, its delete button for the writer and a small panel of
// comment and like), one reply (avatar, name, time, "A回复B:" text) and the
// likes row. Heights come from the records alone.

#include "Profession/Share/Feed/PelmoBaseShareSingleHeadTableViewCell.h"

#include <memory>

class CRMVisitData;
class CRMVisitReplyData;

class CRMVisitDetailHeadTableViewCell : public PelmoBaseShareSingleHeadTableViewCell {
    Q_OBJECT
public:
    static constexpr int kActionRow = 35;

    explicit CRMVisitDetailHeadTableViewCell(QWidget *parent = nullptr);

    static float calculate(const PelmoShareDisplayModelProtocol &post);
    void configurationWith(const std::shared_ptr<CRMVisitData> &post);

    // The panel: open, closed; its buttons report "reply" and "favour".
    void btnReplyAction();
    void hideReply();
    bool isReplyShown() const;
    void btnCommentAction();
    void btnFavourAction();
    // The writer's deletion, after the confirmation (request 1515).
    void btnDeleteAction();
    void deletePost();

    // Reports "companyClickAction" with the record.
    void companyAction();

    Button *btnDelete() const { return m_btnDelete; }
    Button *companyBut() const { return m_companyBut; }
    Label *planLab() const { return m_planLab; }
    Button *btnMore() const { return m_btnMore; }
    QWidget *replyView() const { return m_replyView; }
    Button *btnComment() const { return m_btnComment; }
    Button *btnFavour() const { return m_btnFavour; }

protected:
    void layoutSubviews() override;

private:
    std::weak_ptr<CRMVisitData> m_post;
    Button *m_btnDelete;
    Button *m_companyBut;
    Label *m_planLab;
    Button *m_btnMore;
    QWidget *m_replyView;
    Button *m_btnComment;
    Button *m_btnFavour;
};

class CRMVisitDetailReplyTableViewCell : public QVRCustomSeparatorCell {
    Q_OBJECT
public:
    explicit CRMVisitDetailReplyTableViewCell(QWidget *parent = nullptr);
    static float calculate(const CRMVisitReplyData &reply);
    void configuration(const std::shared_ptr<CRMVisitReplyData> &reply, ViewController *container);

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

class CRMVisitDetailFavourTableViewCell : public QVRCustomSeparatorCell {
    Q_OBJECT
public:
    explicit CRMVisitDetailFavourTableViewCell(QWidget *parent = nullptr);
    static float calculate(const CRMVisitReplyData &praiseLine);
    void configuration(const std::shared_ptr<CRMVisitReplyData> &praiseLine);
    Label *text() const { return m_text; }

protected:
    void layoutSubviews() override;

private:
    ImageView *m_icon;
    Label *m_text;
};
