#pragma once

// "同事圈提醒": the member's colleague-circle reminders in one company, on
// or off. The setting lives on the server: read when the screen opens
// (517), written at each flip (518, "wType" 2 on, 1 off). The switch can
// be flipped only once the reading has answered or failed; a refused
// write puts the switch back.

#include "Core/Screens/BaseViewController.h"

class Label;
class Switch;

class WeiboAlertSettingViewController : public BaseViewController {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("WeiboAlertSettingViewController");
    static constexpr int kOff = 1;
    static constexpr int kOn = 2;

    explicit WeiboAlertSettingViewController(QWidget *parent = nullptr);

    Switch *alert() const { return m_alert; }
    // The setting as last answered or written; 0 before any.
    int wType() const { return m_wType; }
    QString company() const;

    void loadSetting();
    void alertChange(bool on);

protected:
    void viewDidLoad() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void place(bool on);

    QWidget *m_row = nullptr;
    Label *m_label = nullptr;
    Switch *m_alert = nullptr;
    int m_wType = 0;
    quint64 m_flips = 0;  // a refusal restores only the newest flip
    bool m_placing = false;
};
