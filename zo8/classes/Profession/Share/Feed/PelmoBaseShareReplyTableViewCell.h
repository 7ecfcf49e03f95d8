#pragma once

// One row under a feed post: the praise line (type 1: icon and the names of
// those who praised) or an ordinary reply (rich text after a title naming
// who replies to whom). The praise line takes no touches.

#include "Core/Model/PelmoShareReplyModelProtocol.h"

#include "ui/TableViewCell.h"

#include <QPointer>

class ImageView;
class Label;
class QVRCoreLabel;
class TableView;

class PelmoBaseShareReplyTableViewCell : public TableViewCell {
    Q_OBJECT
public:
    explicit PelmoBaseShareReplyTableViewCell(QWidget *parent = nullptr);

    // Row height of a reply, without a row.
    static float calculate(const PelmoShareReplyModelProtocol &reply);
    static float calculate(const PelmoShareReplyModelProtocol &reply, double fontSize);
    // Drops the cached layouts of the replies' texts.
    static void clearup(const QList<PelmoShareReplyPtr> &replies);

    // Text widths: ordinary replies, and the praise line's names.
    static double replyWidth();
    static double praiseWidth();

    void configuration(const PelmoShareReplyPtr &reply);
    PelmoShareReplyPtr reply() const { return m_reply; }
    // False for the praise line.
    bool takesTouches() const { return m_takesTouches; }
    // The praise line's top offset (5 × chosen size / 16).
    double favourTopConstraint() const { return m_favourTop; }

    TableView *tableView() const;
    void setTableView(TableView *table);
    QVRCoreLabel *label() const { return m_label; }
    Label *favourLabel() const { return m_favourLabel; }
    ImageView *favourImage() const { return m_favourImage; }
    QWidget *separator() const { return m_separator; }

protected:
    void layoutSubviews() override;

private:
    QPointer<TableView> m_tableView;
    QVRCoreLabel *m_label;
    Label *m_favourLabel;
    ImageView *m_favourImage;
    QWidget *m_separator;
    PelmoShareReplyPtr m_reply;
    bool m_takesTouches = true;
    double m_favourTop = 0;
};
