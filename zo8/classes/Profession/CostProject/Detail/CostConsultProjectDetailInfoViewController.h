#pragma once

// "CostConsultProjectDetailInfoViewController": the information tab of a
// cost-consulting project, every contract field read-only in 18 sections.
// People are named from the contact store of the screen's company (else
// the project's). A refresh of kind 32 shows the record again. Below the
// rows, "编辑项目" opens the form when it is part of the build.

#include "Core/Hub/PelmoRecordChange.h"
#include "Core/Screens/BaseTableViewController.h"
#include "Profession/Project/Detail/ProjectDetailTab.h"

class CostConsultProjectData;

class CostConsultProjectDetailInfoViewController : public BaseTableViewController, public ProjectDetailProjectTab {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("CostConsultProjectDetailInfoViewController");
    static constexpr int kSections = 18;

    explicit CostConsultProjectDetailInfoViewController(QWidget *parent = nullptr);
    ~CostConsultProjectDetailInfoViewController() override;

    void setProject(const ProjectDataPtr &project) override;
    std::shared_ptr<CostConsultProjectData> project() const { return m_project; }
    bool shouldUpdateForPushData(qint64 kinds) override { return (kinds & 32) != 0; }
    void update() override;

    QString coId() const;
    // The cell identifier and the shown value of a row.
    static QString identifierAt(const IndexPath &indexPath);
    QString valueAt(const IndexPath &indexPath) const;

    int numberOfSections(TableView *tableView) override;
    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForHeaderInSection(TableView *, int) override { return 16; }
    int heightForFooterInSection(TableView *, int) override { return 0; }

protected:
    void viewDidLoad() override;

private:
    std::shared_ptr<CostConsultProjectData> m_project;
    std::unique_ptr<PelmoRecordChangeFollower> m_peopleFollower;  // the rows that name people
};
