#pragma once

// How one exception of a day was handled through an approval: the reason
// (with the hours for a leave), the member who handled it last and the
// approval's state as a stamp.

#include "Core/Controls/QVRCustomSeparatorCell.h"

class AttendHandleData;
class ImageView;
class Label;

class AttendDetialHandleRusultCell : public QVRCustomSeparatorCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("AttendDetialHandleRusultCell");
    static constexpr int kHeight = 80;  // at the standard size
    // Higher by what its two lines grow at the chosen size.
    static int height();

    explicit AttendDetialHandleRusultCell(QWidget *parent = nullptr);

    // `coId`: the shown company, where the handler is a colleague.
    void configuration(const AttendHandleData &handle, const QString &coId = QString());

    // "外出", "出差", "请假", "其他" for 1 to 4, "未知" otherwise.
    static QString reasonText(const QString &reason);
    // The stamp of a state; empty for a state without one.
    static QString stampName(const QString &aStatus);

    Label *reasonLabel() const { return m_reason; }
    Label *timeLabel() const { return m_time; }
    Label *manLabel() const { return m_man; }
    ImageView *handledImage() const { return m_handled; }

protected:
    void layoutSubviews() override;

private:
    Label *m_reason;
    Label *m_time;
    Label *m_man;
    ImageView *m_handled;
};
