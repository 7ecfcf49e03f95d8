#pragma once

// The report filter panel: a date range (first day of this month to today
// at first), at most one clock-in status and at most one member of the
// current company found by typing. Confirming hands the owner a dictionary
// ("from", "to" always; "status" and "mid" when chosen) and closes the
// panel; its choices stay for the next opening until reset.

#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

#include <QDateTime>
#include <QPointer>
#include <QVariantMap>
#include <QWidget>
#include <functional>
#include <memory>

class Button;
class ContactData;
class Label;
class SearchBar;
class TableView;
class VNDatePicker;

class AttendFilterTool : public QWidget, public TableViewDataSource, public TableViewDelegate {
    Q_OBJECT
public:
    using FinishCallback = std::function<void(const QVariantMap &filter)>;

    static AttendFilterTool *defaultFilterTool();
    explicit AttendFilterTool(QWidget *parent = nullptr);
    ~AttendFilterTool() override;

    void setFinishCallback(FinishCallback callback) { m_finishCallback = std::move(callback); }
    void hideStatus();

    void confirmAction();
    void resetAction();
    void datepicker1Action();
    void datepicker2Action();
    // Codes 1-7 (late, early, out of range, new device, none, overtime, no clock-out).
    void statusClick(int code);
    void searchTextDidChange(const QString &text);
    void searchCancel();

    int selectStatus() const { return m_selectStatus; }
    QString fromDate() const { return m_fromDate; }
    QString toDate() const { return m_toDate; }
    std::shared_ptr<ContactData> selectContact() const { return m_selectContact; }
    QList<std::shared_ptr<ContactData>> resultArr() const { return m_resultArr; }
    TableView *resultTable() const { return m_resultTable; }
    SearchBar *searchBar() const { return m_searchBar; }
    VNDatePicker *picker() const;
    Button *statusButton(int code) const { return m_statusButtons.value(code - 1); }
    Button *datePicker1() const { return m_datePicker1; }
    Button *datePicker2() const { return m_datePicker2; }

    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override;

private:
    void build();
    void cannelAllButtons();
    void setButtonLook(Button *button, bool selected);
    static QString dayTitle(qint64 ms);

    int m_selectStatus = 0;
    QString m_fromDate;
    QString m_toDate;
    QDateTime m_oringinFromDate;
    QDateTime m_oringinToDate;
    QPointer<VNDatePicker> m_picker;
    QList<std::shared_ptr<ContactData>> m_resultArr;
    std::shared_ptr<ContactData> m_selectContact;
    FinishCallback m_finishCallback;
    SearchBar *m_searchBar = nullptr;
    TableView *m_resultTable = nullptr;
    Button *m_datePicker1 = nullptr;
    Button *m_datePicker2 = nullptr;
    Label *m_statusLabel = nullptr;
    QList<Button *> m_statusButtons;
};
