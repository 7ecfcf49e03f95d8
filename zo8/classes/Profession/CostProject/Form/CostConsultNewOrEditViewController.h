#pragma once

// "CostConsultNewOrEditViewController": the form that creates a
// cost-consulting project (1014) or edits one (1009, "project" set by the
// opener). Name, person in charge, visibility, dates, service type, the
// contract's numbers and figures, engineers, site address, profession, the
// two notes and the six parties. "发布" sends through the outbox and closes
// once the server took it; a failure keeps the form with what was typed,
// and publishing again sends that same outbox entry again. A second tap
// while sending is refused.

#include "Core/Screens/BaseTableViewController.h"
#include "Profession/Profile/InputAdressDelegate.h"

#include <QHash>
#include <QPointer>

class CostConsultProjectData;
class DateInputTableViewCell;
class Label;
class ServiceParam;
class TextView;

class CostConsultNewOrEditViewController : public BaseTableViewController, public InputAdressDelegate {
    Q_OBJECT
    Q_PROPERTY(QVariant project READ projectValue WRITE setProjectValue)
    Q_PROPERTY(bool bModify MEMBER m_bModify)
public:
    static inline const QString kIdentifier = QStringLiteral("CostConsultNewOrEditViewController");
    static constexpr qint64 kLoadRequest = 1001;
    static constexpr qint64 kNewRequest = 1014;
    static constexpr qint64 kEditRequest = 1009;
    static constexpr qint64 kNewMsgType = 11;
    static constexpr qint64 kEditMsgType = 12;

    // Rows of section 0 the taps depend on.
    enum Row {
        RowName = 0,
        RowPrincipal = 1,
        RowVisibility = 2,
        RowBegin = 3,
        RowEnd = 4,
        RowService = 5,
        RowEngineer = 16,
        RowAssigned = 17,
        RowAddress = 18,
        RowProfession = 21,
        RowIssues = 22,
        RowEmphasis = 23,
    };

    explicit CostConsultNewOrEditViewController(QWidget *parent = nullptr);
    ~CostConsultNewOrEditViewController() override;

    QVariant projectValue() const;
    void setProjectValue(const QVariant &value);
    std::shared_ptr<CostConsultProjectData> project() const { return m_project; }
    bool bModify() const { return m_bModify; }
    bool submitting() const { return m_submitting; }

    // The highest stored id of the member's projects in the company, plus one.
    static QString provisionalPjId(const QString &coId);
    // What a row shows and takes: the value view of a row, or the date of a
    // date row as milliseconds ("%lld" of whole seconds times 1000).
    static QString getText(TableViewCell *cell);
    static void setText(TableViewCell *cell, const QVariant &value);

    TableViewCell *cellAt(const IndexPath &indexPath) const;
    void getProjectDetail();
    void initViewWithData(const std::shared_ptr<CostConsultProjectData> &record);
    void publicAction();
    void tapAction();
    // The request the rows make now, the rows copied into the project; null
    // when the project fails its check (the alert is shown).
    std::shared_ptr<ServiceParam> preparedRequest();

    void inputDetailAdress(ViewController *editor, int cityId, int provId, const QString &address) override;

    int numberOfSections(TableView *) override { return 3; }
    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForHeaderInSection(TableView *, int) override;
    int heightForFooterInSection(TableView *, int) override { return 0; }
    QWidget *viewForHeaderInSection(TableView *tableView, int section) override;
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;

private:
    struct Person {
        QString mid;
    };
    void build();
    void pickPerson(int row);
    void pushPicker(const QString &identifier, const char *key, const QString &current, int row);
    void editUnit(int unit);
    void showPerson(int row, const QString &mid);
    void textHeightChanged(TextView *view, int &stored);
    void send(const std::shared_ptr<ServiceParam> &param);
    QString formCoId() const;

    std::shared_ptr<CostConsultProjectData> m_project;
    bool m_bModify = false;
    bool m_submitting = false;
    QHash<int, QString> m_people;  // row -> member id
    int m_provId = 0;
    int m_cityId = 0;
    int m_nameHeight = 50;
    int m_issuesHeight = 50;
    int m_emphasisHeight = 50;
    // The outbox entry of the last publish that failed, and what it sent.
    qint64 m_transportId = 0;
    QVariantMap m_sentParams;
    QList<QList<TableViewCell *>> m_rows;
    QList<TextView *> m_texts;  // name, issues, emphasis
    QPointer<QWidget> m_keeper;
};
