#pragma once

// "ProjectNewOrEditViewController": the form that publishes a new project
// or changes one ("project" set by the opener, with its company). Name,
// goal, start and end date, visibility and, with a company, the linked
// CRM client. "发布" hands the request and the project to the outbox and
// closes at once; the project module hears of the answer.

#include "Core/Screens/BaseTableViewController.h"
#include "Core/Model/Project/ProjectData.h"

#include <QPointer>

class DateInputTableViewCell;
class Label;
class TextView;
class ServiceParam;

class ProjectNewOrEditViewController : public BaseTableViewController {
    Q_OBJECT
    Q_PROPERTY(QVariant project READ projectValue WRITE setProjectValue)
    // A form: what it shows waits on its own save, never on the server's copy.
    Q_PROPERTY(bool unsavedInput READ holdsInput CONSTANT)
public:
    static inline const QString kIdentifier = QStringLiteral("ProjectNewOrEditViewController");
    static constexpr qint64 kLoadRequest = 807;
    static constexpr qint64 kNewRequest = 806;
    static constexpr qint64 kEditRequest = 809;
    static constexpr qint64 kNewMsgType = 2;
    static constexpr qint64 kEditMsgType = 3;
    static constexpr qint64 kWeekMs = 604800000LL;

    explicit ProjectNewOrEditViewController(QWidget *parent = nullptr);
    ~ProjectNewOrEditViewController() override;

    QVariant projectValue() const;
    void setProjectValue(const QVariant &value);
    ProjectDataPtr project() const { return m_project; }
    bool beNew() const { return m_beNew; }
    bool holdsInput() const { return true; }

    // The next provisional id of a new project in the company: the highest
    // stored id plus one ("1" without any).
    static QString provisionalPjId(const QString &coId);

    void loadProject();
    void configuration(const ProjectDataPtr &project);
    void btnPublishAction();
    // The request the inputs make now; null when the name is empty.
    std::shared_ptr<ServiceParam> publishRequest();

    TextView *textName() const { return m_textName; }
    TextView *textDetail() const { return m_textDetail; }
    DateInputTableViewCell *cellBeginTime() const { return m_cellBeginTime; }
    DateInputTableViewCell *cellEndTime() const { return m_cellEndTime; }
    Label *labelVisual() const { return m_labelVisual; }
    Label *relationClientLab() const { return m_relationClientLab; }

    int numberOfSections(TableView *tableView) override;
    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForHeaderInSection(TableView *, int) override { return 20; }
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;

private:
    void build();
    void openClientPicker();
    void textHeightChanged(TextView *view, int &stored);

    ProjectDataPtr m_project;
    bool m_beNew = false;
    TableViewCell *m_cellName = nullptr;
    TableViewCell *m_cellDetail = nullptr;
    TableViewCell *m_cellVisual = nullptr;
    TableViewCell *m_cellClient = nullptr;
    TextView *m_textName = nullptr;
    TextView *m_textDetail = nullptr;
    DateInputTableViewCell *m_cellBeginTime = nullptr;
    DateInputTableViewCell *m_cellEndTime = nullptr;
    Label *m_labelVisual = nullptr;
    Label *m_relationClientLab = nullptr;
    int m_cellNameHeight = 50;
    int m_cellDetailHeight = 50;
};
