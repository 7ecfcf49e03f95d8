#pragma once

// One file of a list: icon (thumbnail for pictures), name, a line with size,
// time and the member who made (or deleted) it, and a bottom line shown on
// the list's last row. A long press tells the delegate once, when it begins.

#include "FileBaseTableViewCell.h"

#include <QPointer>
#include <memory>

class Button;
class ImageView;
class Label;
class PelmoFileModel;
class QTimer;

class FileSingleTableViewCell : public FileBaseTableViewCell {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 60;

    explicit FileSingleTableViewCell(QWidget *parent = nullptr);

    // itype picks the thumbnail size of pictures; ownerType is the list's.
    void configuration(const std::shared_ptr<PelmoFileModel> &file, bool lastFile, qint64 itype, qint64 ownerType);

    std::shared_ptr<PelmoFileModel> file() const { return m_file; }
    // Told of long presses when it is a PelmoTableViewCellDelegate.
    QObject *delegate() const { return m_delegate; }
    void setDelegate(QObject *delegate) { m_delegate = delegate; }

    ImageView *mlogo() const { return m_mlogo; }
    Label *name() const { return m_name; }
    Label *size() const { return m_size; }
    ImageView *rightArrow() const { return m_rightArrow; }
    ImageView *rightImage() const { return m_rightImage; }
    Button *selectBtn() const { return m_selectBtn; }
    QWidget *buttonLine() const { return m_buttonLine; }

    // The press recogniser's begin (public for the recogniser and tests).
    void longPressBegan();

protected:
    void layoutSubviews() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::shared_ptr<PelmoFileModel> m_file;
    QPointer<QObject> m_delegate;
    ImageView *m_mlogo;
    Label *m_name;
    Label *m_size;
    ImageView *m_rightArrow;
    ImageView *m_rightImage;
    Button *m_selectBtn;
    QWidget *m_buttonLine;
    QTimer *m_press;
};
