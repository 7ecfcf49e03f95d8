#pragma once

// One file of a list: icon (thumbnail for pictures), name, a line with size,
// time and the member who made (or deleted) it, and a bottom line shown on
// the list's last row.

#include "FileBaseTableViewCell.h"

#include <QPointer>
#include <memory>

class Button;
class ImageView;
class Label;
class PelmoFileModel;

class FileSingleTableViewCell : public FileBaseTableViewCell {
    Q_OBJECT
public:
    explicit FileSingleTableViewCell(QWidget *parent = nullptr);

    // itype picks the thumbnail size of pictures; ownerType is the list's.
    void configuration(const std::shared_ptr<PelmoFileModel> &file, bool lastFile, qint64 itype, qint64 ownerType);

    std::shared_ptr<PelmoFileModel> file() const { return m_file; }

    ImageView *mlogo() const { return m_mlogo; }
    Label *name() const { return m_name; }
    Label *size() const { return m_size; }
    ImageView *rightArrow() const { return m_rightArrow; }
    ImageView *rightImage() const { return m_rightImage; }
    Button *selectBtn() const { return m_selectBtn; }
    QWidget *buttonLine() const { return m_buttonLine; }

protected:
    void layoutSubviews() override;
    QVariant pressedObject() const override;
    // Shown again (the list came back, its tab was chosen again): the age
    // ("刚刚", "n分钟前") is told anew.
    void showEvent(QShowEvent *event) override;

private:
    void showSizeLine();

    std::shared_ptr<PelmoFileModel> m_file;
    ImageView *m_mlogo;
    Label *m_name;
    Label *m_size;
    ImageView *m_rightArrow;
    ImageView *m_rightImage;
    Button *m_selectBtn;
    QWidget *m_buttonLine;
};
