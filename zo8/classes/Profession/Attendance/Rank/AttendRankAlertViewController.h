#pragma once

// "提醒设置": the login member's two ranking reminders in one company, the
// clock-in ranking messages ("rankRemind") and the praise messages
// ("praiseRemind"), read with 1908 and each saved with 1907 as it is
// flipped. A refused save turns the switch back, so it shows what the
// server keeps.

#include "Core/Screens/BaseTableViewController.h"

class Switch;

class AttendRankAlertViewController : public BaseTableViewController {
    Q_OBJECT
    Q_PROPERTY(QString coId READ screenCoId WRITE setScreenCoId)
public:
    static inline const QString kIdentifier = QStringLiteral("AttendRankAlertViewController");
    static constexpr qint64 kOff = 2;

    explicit AttendRankAlertViewController(QWidget *parent = nullptr);
    ~AttendRankAlertViewController() override;

    QString screenCoId() const;
    void setScreenCoId(const QString &coId);

    Switch *rankSwitch() const { return m_rankSwitch; }
    Switch *praiseSwitch() const { return m_praiseSwitch; }

    void loadSettingData();
    void setRankRemind(bool on);
    void setPraiseRemind(bool on);

    int numberOfSections(TableView *tableView) override;
    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForHeaderInSection(TableView *tableView, int section) override;

protected:
    void viewDidLoad() override;

private:
    void save(const QString &key, bool on, Switch *control);
    // Moves a switch without it counting as the member's flip.
    void place(Switch *control, bool on);

    Switch *m_rankSwitch = nullptr;
    Switch *m_praiseSwitch = nullptr;
    TableViewCell *m_rankRow = nullptr;
    TableViewCell *m_praiseRow = nullptr;
    bool m_placing = false;
};
