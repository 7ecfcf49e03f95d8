#pragma once

// The row of one kept visit or communication draft: its time, its
// time-and-place line and whether it is on the server. 55 points high.

#include "Core/Controls/QVRCustomSeparatorCell.h"

#include <QPointer>
#include <memory>

class CRMDraftData;
class Label;
class ViewController;

class CRMListTableViewCell : public QVRCustomSeparatorCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("CRMListTableViewCell");
    static constexpr int kHeight = 55;

    explicit CRMListTableViewCell(QWidget *parent = nullptr);
    ~CRMListTableViewCell() override;

    static int calculate(const std::shared_ptr<CRMDraftData> &) { return kHeight; }
    void configuration(const std::shared_ptr<CRMDraftData> &draft);
    // "%02d-%02d %02d:%02d" of a millisecond time in the device's zone.
    static QString timeText(qint64 milliseconds);

    Label *visitTimeLab() const { return m_time; }
    Label *visitAddLab() const { return m_place; }
    Label *textLab() const { return m_state; }
    QWidget *view() const { return m_panel; }
    void setContainerViewController(ViewController *screen) { m_containerViewController = screen; }

protected:
    void layoutSubviews() override;

private:
    QWidget *m_panel;
    Label *m_time;
    Label *m_place;
    Label *m_state;
    QPointer<ViewController> m_containerViewController;
};
