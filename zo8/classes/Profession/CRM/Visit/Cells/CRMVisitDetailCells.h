#pragma once

// The rows of a visit record's detail: the head (the record with its client
// and business status, its delete button for the writer and a small panel of
// comment and like), one reply (avatar, name, time, "A回复B:" text) and the
// likes row. Heights come from the records alone.

#include "Profession/Share/Feed/PelmoShareDetailCells.h"

#include <memory>

class CRMVisitData;
class CRMVisitReplyData;

class CRMVisitDetailHeadTableViewCell : public PelmoShareAuthorHeadTableViewCell {
    Q_OBJECT
public:
    explicit CRMVisitDetailHeadTableViewCell(QWidget *parent = nullptr);

    void configurationWith(const std::shared_ptr<CRMVisitData> &post);
    // The writer's deletion, after the confirmation (request 1515).
    void deletePost() override;

    // Reports "companyClickAction" with the record.
    void companyAction();

    Button *companyBut() const { return m_companyBut; }
    Label *planLab() const { return m_planLab; }

protected:
    // The client and its status lead the action row; the delete follows them.
    void layoutSubviews() override;

private:
    std::weak_ptr<CRMVisitData> m_post;
    Button *m_companyBut;
    Label *m_planLab;
};

class CRMVisitDetailReplyTableViewCell : public PelmoShareDetailReplyTableViewCell {
    Q_OBJECT
public:
    explicit CRMVisitDetailReplyTableViewCell(QWidget *parent = nullptr);
    void configuration(const std::shared_ptr<CRMVisitReplyData> &reply, ViewController *container);
};

class CRMVisitDetailFavourTableViewCell : public PelmoShareDetailFavourTableViewCell {
    Q_OBJECT
public:
    // The likes row's margin under the names.
    static constexpr int kMarginBelow = 13;

    explicit CRMVisitDetailFavourTableViewCell(QWidget *parent = nullptr);
    static float calculate(const CRMVisitReplyData &praiseLine);
    void configuration(const std::shared_ptr<CRMVisitReplyData> &praiseLine);
};
