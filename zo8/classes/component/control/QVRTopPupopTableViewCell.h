#pragma once

// A row of the title drop-down: the title, the chosen-row mark and an
// optional image 15 points after the title text.

#include "ui/TableViewCell.h"

class ImageView;
class Label;

class QVRTopPupopTableViewCell : public TableViewCell {
    Q_OBJECT
public:
    explicit QVRTopPupopTableViewCell(QWidget *parent = nullptr);

    Label *titleLabel() const { return m_titleLabel; }
    // The chosen-row mark.
    QWidget *backView() const { return m_backView; }
    ImageView *image() const { return m_image; }
    // The title at 14 points × the chosen scale.
    void takeChosenSize();

protected:
    void layoutSubviews() override;

private:
    Label *m_titleLabel;
    QWidget *m_backView;
    ImageView *m_image;
};
