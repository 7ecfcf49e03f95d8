#pragma once

// The member's discussions in groups, shown inside the discussion list:
// by label (1), by department (2) or by creator (3), chosen by three tabs
// and kept in the preferences. Groups come page by page (946); a group
// opens in place and loads its discussions a page at a time (901); a
// top-level department also lists its sub-departments. Each grouping keeps
// its tree while the tabs switch; a status change drops all three.
//
// Answers are matched to what asked for them: a group page for a grouping
// no longer shown is dropped, and a discussion page finds its node's row
// again when it arrives.

#include "Core/Screens/PelmoTableViewCellDelegate.h"
#include "Core/Screens/QVRRefreshBaseViewController.h"

#include <QList>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>

class AlertView;
class Button;
class DiscussGroupLabelData;
class DiscussGroupTableViewCell;
class NavigationController;

class DiscussGroupViewController : public QVRRefreshBaseViewController, public PelmoTableViewCellDelegate {
    Q_OBJECT
    Q_PROPERTY(QString dstatus READ dstatus WRITE setDstatus)
public:
    static inline const QString kIdentifier = QStringLiteral("DiscussGroupViewController");
    static inline const QString kDeleteGroupNotification = QStringLiteral("PelmoDiscussDeleteGroupNotification");
    static constexpr int kByLabel = 1;
    static constexpr int kByDepartment = 2;
    static constexpr int kByCreator = 3;
    static constexpr int kHideMs = 100;

    using Node = std::shared_ptr<DiscussGroupLabelData>;
    using Nodes = QList<Node>;

    explicit DiscussGroupViewController(QWidget *parent = nullptr);
    ~DiscussGroupViewController() override;

    QString dstatus() const { return m_dstatus; }
    void setDstatus(const QString &status) { m_dstatus = status; }
    int dcType() const { return m_dcType; }
    NavigationController *nav() const;
    void setNav(NavigationController *nav);
    bool showing() const { return m_showing; }
    // The grouping's top-level list and display list.
    Nodes &topList(int dcType);
    Nodes &displayList(int dcType);
    int page(int dcType) const;
    Button *tabButton(int dcType) const;
    const Node &pendingDelete() const { return m_discuss; }

    void showInView(QWidget *container, const QRect &frame, std::function<void()> animation);
    void hide(std::function<void()> animation);

    void update() override;
    void setDiscussDtatus(const QString &status);
    void butLabelAvtion();
    void btnDepartmentAction();
    void btnCreatePersonAction();
    void loadDataFromServiceWithPage(int page, std::function<void(const std::optional<Nodes> &)> complete);
    void refreshControlBeginLoad(QVRRefreshControlProtocol *control) override;

    // --- the tree
    void loadDiscussLabelData(const Node &node, std::function<void()> complete);
    void loadDiscussDepartmentData(const Node &department);
    void reloadDataForDisplayArrayChangeAt(int row);
    void reloadDataForDisplayArray();

    // --- row operations
    void tableViewCell(TableViewCell *cell, const QString &operationType, const QVariant &object) override;
    void completeAction(const Node &node);
    void restartAction(const Node &node);
    AlertView *sureDelete();
    void deleteAction(const Node &node);

    // --- table
    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
    // Rows read their newest stored message again (sent or received while
    // another screen was on top).
    void viewWillAppear(bool animated) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void chooseTab(int dcType, bool store);
    void changeStatus(const Node &node, int status);
    void leaveTree(const Node &node);
    void toast(const QString &text);

    QString m_dstatus;
    int m_dcType = kByLabel;
    Nodes m_top[3];
    Nodes m_display[3];
    int m_page[3] = {0, 0, 0};
    Node m_discuss;
    QPointer<NavigationController> m_nav;
    bool m_showing = false;
    QWidget *m_tabs = nullptr;
    Button *m_tabButtons[3] = {nullptr, nullptr, nullptr};
    QWidget *m_indicators[3] = {nullptr, nullptr, nullptr};
    quint64 m_deleteObserver = 0;
};
