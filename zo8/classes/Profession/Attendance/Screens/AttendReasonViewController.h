#pragma once

// One punch's explanation, read only: its kind as the title ("迟到说明",
// "早退说明", "加班说明", "范围外说明", else "打卡说明"), the punch's time and
// place, and the text.

#include "Core/Screens/BaseViewController.h"

class Label;
class QTextEdit;

class AttendReasonViewController : public BaseViewController {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("AttendReasonViewController");

    explicit AttendReasonViewController(QWidget *parent = nullptr);
    ~AttendReasonViewController() override;

    QString reason;
    qint64 type = 0;
    QString addr;
    // Milliseconds since 1970 as text.
    QString time;

    static QString titleFor(qint64 type);
    Label *timeAndPlace() const { return m_timeAndPlace; }
    QTextEdit *detialTextView() const { return m_detialTextView; }

protected:
    void viewDidLoad() override;

private:
    Label *m_timeAndPlace = nullptr;
    QTextEdit *m_detialTextView = nullptr;
};
