#pragma once

// "打卡提醒设置": automatic clock-in and the four reminders with their
// minutes. The screen edits its own copy of the opener's setting; leaving
// after an edit saves it (1907) and only a saved copy reaches the opener
// (backActionCallback with "isOn" and "data"), is stored and rebuilds the
// reminders. A failed save closes the screen, then shows the server's
// message. Opened without a setting it loads one (1908).
//
// Sections: 0 automatic clock-in; 1 on duty and the first off duty (noon's
// on a two-shift rule, else the day's); 2 on duty after noon and the day's
// off duty, left out for one shift (`type` other than 2).

#include "Core/Screens/BaseTableViewController.h"

#include <QStringList>
#include <memory>

class AttendPickerPane;
class AttendSettingData;
class Label;
class OptionPicker;
class Switch;
class TableViewCell;

class AttendKuaijieViewController : public BaseTableViewController {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("AttendKuaijieViewController");
    static constexpr int kSaveSetting = 1907;
    static constexpr int kLoadSetting = 1908;

    explicit AttendKuaijieViewController(QWidget *parent = nullptr);
    ~AttendKuaijieViewController() override;

    // The opener's setting: the screen works on a copy of it.
    void setSettingData(const std::shared_ptr<AttendSettingData> &setting);
    std::shared_ptr<AttendSettingData> settingData() const { return m_setting; }
    void setType(qint64 type) { m_type = type; }
    qint64 type() const { return m_type; }
    bool dataChanged() const { return m_dataChanged; }

    // The rows' switches and minute labels (tests).
    Switch *zidongdakaSwitch() const { return m_auto; }
    Switch *remindSwitch(int target) const;
    Label *timeLabel(int target) const;
    // 1 section 1 row 0, 2 section 1 row 1, 3 section 2 row 0, 4 section 2 row 1.
    void showPicker(int target);
    bool pickerShown() const;
    OptionPicker *pickerView() const;
    void chooseTime();
    void hidePicker();
    static const QStringList &minuteArr();

    void backAction() override;

    int numberOfSections(TableView *tableView) override;
    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForHeaderInSection(TableView *tableView, int section) override;
    int heightForFooterInSection(TableView *tableView, int section) override;
    QWidget *viewForFooterInSection(TableView *tableView, int section) override;
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;

private:
    void buildCells();
    void showSetting();
    void switched(int target, bool on);
    qint64 *minutesOf(int target) const;
    void save();
    QString company() const;

    std::shared_ptr<AttendSettingData> m_setting;
    qint64 m_type = 1;
    bool m_dataChanged = false;
    int m_chooseRTime = 0;
    TableViewCell *m_autoCell = nullptr;
    Switch *m_auto = nullptr;
    QList<TableViewCell *> m_cells;  // targets 1 to 4
    QList<Switch *> m_switches;
    QList<Label *> m_labels;
    AttendPickerPane *m_pane;
};
