#pragma once

// One notice as a card: the date badge centred above a card holding the
// notice's picture with the title on a dark strip along its lower edge and
// the summary below. The row height follows the summary's length.
// A press held half a second reports a long press to `onLongPress`.

#include "ui/TableViewCell.h"

#include <QPoint>
#include <QPointer>
#include <functional>
#include <utility>

class ImageView;
class Label;
class NoticeData;
class ViewController;

class NoticeTableViewCell : public TableViewCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("NoticeTableViewCell");
    static inline const QString kDefaultPicture = QStringLiteral("notice_default_bg.png");

    explicit NoticeTableViewCell(QWidget *parent = nullptr);
    ~NoticeTableViewCell() override;

    // 215 plus the summary's height wrapped in bold 15 at the screen width
    // less 38.
    static int calculate(const NoticeData &notice, int screenWidth);
    // The picture's address for a notice: "&th=1" for a pending notice, 2 else.
    static QString pictureUrl(const NoticeData &notice);
    void configuration(const NoticeData &notice);
    void setCellSelect(bool selected);
    void cancelCurrentImageLoad();
    void prepareForReuse() override;

    QPointer<ViewController> containerViewController;
    // A press-and-hold on the card; its release is then no tap.
    std::function<void()> onLongPress;

    Label *dateLabel() const { return m_date; }
    Label *titleLabel() const { return m_title; }
    Label *abstractLabel() const { return m_abstract; }
    QWidget *dateBackView() const { return m_dateBackView; }
    ImageView *backView() const { return m_backView; }
    ImageView *image() const { return m_image; }

protected:
    void layoutSubviews() override;
    bool pressHeld(const QPoint &pos) override;

private:
    static QImage defaultPicture();

    QWidget *m_dateBackView;
    Label *m_date;
    ImageView *m_backView;
    ImageView *m_image;
    QWidget *m_shadow;
    Label *m_title;
    Label *m_abstract;
};
