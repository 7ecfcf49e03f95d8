#pragma once

// The information tab of a project's detail: the title and the target, the
// start and end dates, the visibility, the member's mute switch, the
// linked CRM client or the company, and the buttons that complete or
// restart and delete the project. The creator or the principal edits; every
// member mutes and reads the target. Each change goes to the server at
// once; afterwards the container reloads the project and, a second later,
// the screen under the detail refreshes.

#include "Core/Screens/BaseTableViewController.h"
#include "ProjectDetailTab.h"

#include <QPointer>
#include <functional>

class Switch;
class ProjectDetailViewController;

class ProjectDetailInfoViewController : public BaseTableViewController, public ProjectDetailProjectTab {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("ProjectDetailInfoViewController");
    static constexpr qint64 kFieldRequest = 829;
    static constexpr qint64 kMuteRequest = 854;
    static constexpr qint64 kClientRequest = 855;

    explicit ProjectDetailInfoViewController(QWidget *parent = nullptr);
    ~ProjectDetailInfoViewController() override;

    void setProject(const ProjectDataPtr &project) override;
    ProjectDataPtr project() const { return m_project; }
    bool shouldUpdateForPushData(qint64 kinds) override { return kinds & 16; }
    void update() override;

    // The cell identifier of a row; empty for none.
    QString identifierAt(const IndexPath &indexPath) const;
    // Section 2 offers the linked client when the member is a colleague of
    // the project's company.
    bool showsClient() const;

    using Answered = std::function<void()>;
    void updateInfoToServer(const QString &field, const QString &value, Answered complete);
    void UpDataAction();
    void completeAction();
    void restartAction();
    void deleteAction();
    void messageAlert(bool on);
    void linkClient(const QString &customerId, const QString &customerName);
    // This project's unread alerting notices.
    QVRDBWhere where() const;
    Switch *muteSwitch() const;

    int numberOfSections(TableView *tableView) override;
    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForHeaderInSection(TableView *tableView, int section) override;
    int heightForFooterInSection(TableView *, int) override { return 0; }
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;

private:
    ProjectDetailViewController *container() const;
    QString containerCoId() const;
    void sendStatus(bool restart);
    void openClientPicker();
    void pushEditor(ViewController *screen);
    int measuredHeight(const QString &text, int width) const;

    ProjectDataPtr m_project;
    QPointer<Switch> m_messageAlert;
};
