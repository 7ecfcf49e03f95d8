#pragma once

// "分组": moves one member (`moveData`, a tree node standing for him) into
// another department of the company with request 368. The company's
// departments show as a collapsible tree without members; each row's
// button moves him there at once. On success his record follows, the
// opener hears of it (finishActionCallback) and the screen leaves; a
// refusal shows the server's message and stays. "新建" opens a new
// top-level department and reloads the tree. A node without a member
// moves nobody.

#include "Core/Screens/BaseViewController.h"
#include "Core/Screens/PelmoTableViewCellDelegate.h"

#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

#include <QList>
#include <QVariant>
#include <memory>

class CompanyContactData;
class DepartmentData;
class TableView;

class DepartmentMoveViewController : public BaseViewController,
                                     public TableViewDataSource,
                                     public TableViewDelegate,
                                     public PelmoTableViewCellDelegate {
    Q_OBJECT
    Q_PROPERTY(QVariant moveData READ moveDataValue WRITE setMoveDataValue)
public:
    static inline const QString kIdentifier = QStringLiteral("DepartmentMoveViewController");
    static constexpr int kRequest = 368;
    static constexpr int kHeaderHeight = 35;
    using Node = std::shared_ptr<DepartmentData>;

    explicit DepartmentMoveViewController(QWidget *parent = nullptr);
    ~DepartmentMoveViewController() override;

    QVariant moveDataValue() const;
    void setMoveDataValue(const QVariant &value);
    std::shared_ptr<CompanyContactData> member() const;
    const QList<Node> &departments() const { return m_departments; }
    const QList<Node> &showDepartment() const { return m_showDepartment; }
    TableView *tableView() const { return m_tableView; }

    void loadData();
    void update() override;
    void createAction();
    void moveTo(const Node &department);

    void tableViewCell(TableViewCell *cell, const QString &operationType, const QVariant &object) override;
    int numberOfSections(TableView *tableView) override;
    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForHeaderInSection(TableView *tableView, int section) override;
    QWidget *viewForHeaderInSection(TableView *tableView, int section) override;
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;

private:
    QString screenCoId() const;

    Node m_moveData;
    QList<Node> m_departments;
    QList<Node> m_showDepartment;
    TableView *m_tableView = nullptr;
};
