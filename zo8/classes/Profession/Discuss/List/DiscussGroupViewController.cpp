/*
 * Runs the grouping screen, where three tabs each keep their own top-level nodes, display list and
 * last page, picked by dcType. Choosing a tab or changing the status asks for groups; their answer
 * fills the top list, from which the display list is rebuilt for the table. Tapping a group opens,
 * closes or loads it, and tapping a load-more row hangs the next page below the discussion above
 * it. Row operations come back through tableViewCell, and a discussion leaves its tree only after
 * the operation succeeded. Requests remember the tab they were sent for, because the user may
 * switch before the answer.
 */
#include "DiscussGroupViewController.h"

#include "DiscussCell.h"
#include "DiscussGroupCell.h"
#include "DiscussGroupLoadMoreTableViewCell.h"
#include "DiscussGroupTableViewCell.h"
#include "DiscussGroupTree.h"
#include "DiscussListRequests.h"
#include "DiscussListStore.h"
#include "DiscussViewController.h"

#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Core/Storage/UserDefaultsKeyManager.h"
#include "Profession/Discuss/DiscussModule.h"
#include "Profession/Discuss/DiscussRegistration.h"
#include "Profession/Discuss/Model/DiscussData.h"

#include "UIKit/DialogUtil.h"
#include "UIKit/QVRAutoRefreshFootControl.h"
#include "UIKit/QVRPullRefreshHeadControl.h"
#include "UIKit/QVRRefreshIndicatorView.h"

#include "foundation/NotificationCenter.h"
#include "foundation/UserDefaults.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/NavigationController.h"

#include <QtMath>

namespace {

constexpr int kTabHeight = 40;
// The order matters: the title at index i belongs to dcType i + 1, and the buttons and indicators
// follow the same rule.
const char *const kTabTitles[] = {"标签", "部门", "创建人"};

int slot(int dcType)
{
    // Turns a dcType into an array index and keeps it inside the arrays: 1 gives 0, 3 gives 2, and
    // an outside value such as 7 also gives 2.
    return qBound(1, dcType, 3) - 1;
}

}  // namespace

DiscussGroupViewController::DiscussGroupViewController(QWidget *parent) : QVRRefreshBaseViewController(parent)
{
    setObjectName(kIdentifier);
}

DiscussGroupViewController::~DiscussGroupViewController()
{
    // The observer is registered in viewDidLoad, so there is none to remove when the view was
    // never loaded.
    if (m_deleteObserver)
        NotificationCenter::defaultCenter().removeObserver(m_deleteObserver);
}

NavigationController *DiscussGroupViewController::nav() const
{
    return m_nav;
}

void DiscussGroupViewController::setNav(NavigationController *nav)
{
    m_nav = nav;
}

DiscussGroupViewController::Nodes &DiscussGroupViewController::topList(int dcType)
{
    // Callers get the list itself, not a copy, and change it in place; displayList works the same
    // way.
    return m_top[slot(dcType)];
}

DiscussGroupViewController::Nodes &DiscussGroupViewController::displayList(int dcType)
{
    return m_display[slot(dcType)];
}

int DiscussGroupViewController::page(int dcType) const
{
    return m_page[slot(dcType)];
}

Button *DiscussGroupViewController::tabButton(int dcType) const
{
    return m_tabButtons[slot(dcType)];
}

void DiscussGroupViewController::toast(const QString &text)
{
    DialogUtil::sharedInstance()->showDlgTextOnly(this, text);
}

void DiscussGroupViewController::viewDidLoad()
{
    QVRRefreshBaseViewController::viewDidLoad();
    setStyleSheet(QStringLiteral("DiscussGroupViewController{background:white;}"));
    // cellForRow casts the dequeued cells without a check, so each identifier must stay registered
    // with exactly the type that is cast to there.
    tableView()->registerCell(DiscussGroupCell::kGroupIdentifier, [] { return new DiscussGroupCell(); });
    tableView()->registerCell(DiscussGroupTableViewCell::kIdentifier, [] { return new DiscussGroupTableViewCell(); });
    tableView()->registerCell(DiscussGroupLoadMoreTableViewCell::kIdentifier,
                              [] { return new DiscussGroupLoadMoreTableViewCell(); });

    m_tabs = new QWidget(this);
    m_tabs->setObjectName(QStringLiteral("lineView"));
    m_tabs->setStyleSheet(QStringLiteral("#lineView{background:white;border-bottom:1px solid #E5E5E5;}"));
    // The callbacks below hold a guarded pointer, which turns null when the screen is destroyed.
    QPointer<DiscussGroupViewController> self(this);
    for (int i = 0; i < 3; ++i) {
        auto *button = new Button(m_tabs);
        button->setObjectName(QStringLiteral("tab%1").arg(i + 1));
        button->setTitle(QString::fromUtf8(kTabTitles[i]));
        button->setTitleColor(QColor(0x66, 0x66, 0x66));
        button->setTitleColor(QColor(0x18, 0x9A, 0xEC), Button::Selected);
        // Each button's handler captures its own copy of the number, as i changes with the loop.
        const int dcType = i + 1;
        connect(button, &Button::clicked, this, [self, dcType] {
            if (self)
                self->chooseTab(dcType, true);
        });
        m_tabButtons[i] = button;
        auto *indicator = new QWidget(m_tabs);
        indicator->setStyleSheet(QStringLiteral("background:#189AEC;"));
        m_indicators[i] = indicator;
    }

    // The last tab is remembered per member. Only "2" and "3" select department and creator; a
    // missing or unknown value falls back to the label tab.
    const QString stored =
        UserDefaults::standardUserDefaults().stringForKey(UserDefaultsKeyManager::getDiscussGroupKey(
            PelmoMainModuleProtocol::currentMid()));
    const int chosen = stored == QStringLiteral("3") ? kByCreator : stored == QStringLiteral("2") ? kByDepartment : kByLabel;
    m_dcType = chosen;
    for (int i = 0; i < 3; ++i) {
        m_tabButtons[i]->setSelected(i + 1 == chosen);
        m_indicators[i]->setVisible(i + 1 == chosen);
    }
    // m_dcType has to be set before this call, because the request and the handling of its answer
    // both depend on it.
    loadDataFromServiceWithPage(1, nullptr);
    // update() here is this class's own method, which asks for the first page of groups again; it
    // is not the repaint of QWidget.
    m_deleteObserver = NotificationCenter::defaultCenter().addObserver(kDeleteGroupNotification, [self](const Notification &) {
        if (self)
            self->update();
    });
}

void DiscussGroupViewController::resizeEvent(QResizeEvent *event)
{
    QVRRefreshBaseViewController::resizeEvent(event);
    // A resize can come before viewDidLoad has made the tab bar and its buttons.
    if (!m_tabs)
        return;
    m_tabs->setGeometry(0, 0, width(), kTabHeight);
    // At a width of 375 each tab is 125 wide. The second indicator then starts at 125 + 31 = 156
    // and is 62 wide, half its tab and roughly centred.
    const int w = width() / 3;
    for (int i = 0; i < 3; ++i) {
        m_tabButtons[i]->setGeometry(i * w, 0, w, kTabHeight - 2);
        m_indicators[i]->setGeometry(i * w + w / 4, kTabHeight - 3, w / 2, 2);
    }
    tableView()->setGeometry(0, kTabHeight, width(), qMax(0, height() - kTabHeight));
}

void DiscussGroupViewController::showInView(QWidget *container, const QRect &frame, std::function<void()> animation)
{
    // The view is loaded first, since the layout and the table reload below need its widgets.
    // Changing the parent hides a widget in Qt, which is why show() has to come after setParent.
    loadViewIfNeeded();
    setParent(container);
    m_showing = true;
    setGeometry(frame);
    if (animation)
        animation();
    show();
    raise();
    tableView()->reloadData();
}

void DiscussGroupViewController::hide(std::function<void()> animation)
{
    if (animation)
        animation();
    m_showing = false;
    // The class name is needed because this class's hide, which takes an animation, covers the one
    // of QWidget. Afterwards the screen has no parent, so destroying the container no longer
    // destroys it; its lists stay for the next showInView.
    QWidget::hide();
    setParent(nullptr);
}

// ---------------------------------------------------------------- groups

void DiscussGroupViewController::update()
{
    // The old groups stay visible until the answer arrives, as the list is emptied only then.
    loadDataFromServiceWithPage(1, nullptr);
}

void DiscussGroupViewController::setDiscussDtatus(const QString &status)
{
    m_dstatus = status;
    // The status filters the groups of every tab, so all three are emptied. Only the current tab
    // is loaded now; the others are fetched by chooseTab, which finds them empty.
    for (int i = 0; i < 3; ++i) {
        m_top[i].clear();
        m_display[i].clear();
        m_page[i] = 0;
    }
    tableView()->reloadData();
    loadDataFromServiceWithPage(1, nullptr);
}

void DiscussGroupViewController::butLabelAvtion()
{
    chooseTab(kByLabel, true);
}

void DiscussGroupViewController::btnDepartmentAction()
{
    chooseTab(kByDepartment, true);
}

void DiscussGroupViewController::btnCreatePersonAction()
{
    chooseTab(kByCreator, true);
}

void DiscussGroupViewController::chooseTab(int dcType, bool store)
{
    for (int i = 0; i < 3; ++i) {
        m_tabButtons[i]->setSelected(i + 1 == dcType);
        m_indicators[i]->setVisible(i + 1 == dcType);
    }
    if (store) {
        UserDefaults &defaults = UserDefaults::standardUserDefaults();
        defaults.setString(UserDefaultsKeyManager::getDiscussGroupKey(PelmoMainModuleProtocol::currentMid()),
                           QString::number(dcType));
        defaults.synchronize();
    }
    if (dcType != kByLabel && footView())
        footView()->setHasMore(true);
    // This must come before the load below, which reads the tab from m_dcType. A tab that already
    // has groups is shown from memory without a request, keeping its open and closed nodes.
    m_dcType = dcType;
    if (!topList(dcType).isEmpty())
        tableView()->reloadData();
    else
        loadDataFromServiceWithPage(1, nullptr);
}

// Asks for one page of groups of the current tab. The callback gets the groups of that page, or
// nullopt when the request failed or the tab was changed meanwhile; it is not called once the
// screen is gone.
void DiscussGroupViewController::loadDataFromServiceWithPage(int page,
                                                             std::function<void(const std::optional<Nodes> &)> complete)
{
    const QString coId = UIViewControllerPelmo::coId(this);
    const int size = DiscussListStore::pageSize();
    // Copied so that the answer can be matched with the tab it was asked for, even if m_dcType has
    // moved on.
    const int dcType = m_dcType;
    auto param = ServiceParam::param(DiscussListRequests::kGroupsCode, coId);
    param->put(QStringLiteral("dstatus"), m_dstatus);
    param->put(QStringLiteral("mid"), PelmoMainModuleProtocol::currentMid());
    param->put(QStringLiteral("page"), QString::number(page));
    param->put(QStringLiteral("dcType"), QString::number(dcType));
    param->put(QStringLiteral("show"), QStringLiteral("1"));
    param->put(QStringLiteral("size"), QString::number(size));
    param->put(QStringLiteral("way"), coId.isEmpty() ? QStringLiteral("2") : QStringLiteral("1"));
    QPointer<DiscussGroupViewController> self(this);
    auto request = DiscussListRequests::send(
        param,
        [self, page, size, dcType, complete](const QVRResponsePtr &answer) {
            if (!self)
                return;
            // The user chose another grouping meanwhile: this page is not shown.
            if (dcType != self->m_dcType) {
                if (complete)
                    complete(std::nullopt);
                return;
            }
            UIViewControllerPelmo::setDataSource(self, UIViewControllerPelmo::kDataSourceServer);
            const Nodes groups = DiscussListRequests::groups(answer);
            // A page counts once it arrived: a failed load-more is asked again.
            self->m_page[slot(dcType)] = page;
            Nodes &top = self->topList(dcType);
            // Page 1 replaces the list, while later pages are added at its end.
            if (page == 1)
                top.clear();
            for (const Node &group : groups) {
                // The tree and the table tell rows apart by type and indent them by level, so both
                // are set before the node is added.
                group->type = DiscussGroupTree::kGroup;
                group->level = 1;
                top.append(group);
            }
            // A full page is taken to mean that more follow: with a size of 20, 20 groups keep the
            // footer loading and 19 end it.
            if (self->footView())
                self->footView()->setHasMore(groups.size() == size);
            // The callback runs before the display list is rebuilt, so it finds the new top list
            // next to the old rows.
            if (complete)
                complete(groups);
            self->reloadDataForDisplayArray();
        },
        [self, complete](const QVRResponsePtr &error) {
            if (!self)
                return;
            self->toast(DiscussListRequests::failureMessage(error));
            if (complete)
                complete(std::nullopt);
        });
    UIViewControllerPelmo::setRequest(this, request);
}

void DiscussGroupViewController::refreshControlBeginLoad(QVRRefreshControlProtocol *control)
{
    QPointer<DiscussGroupViewController> self(this);
    // The result is ignored on purpose: the control is told it has finished after a page, a
    // failure or a change of tab alike, so that it does not keep spinning.
    DiscussListRequests::loadPageFor(this, control, page(m_dcType), [self](int page, std::function<void()> finished) {
        if (self)
            self->loadDataFromServiceWithPage(page, [finished](const std::optional<Nodes> &) { finished(); });
    });
}

// ---------------------------------------------------------------- tree

void DiscussGroupViewController::reloadDataForDisplayArray()
{
    // Open nodes keep their flag, so a rebuild after a further page of groups leaves them open.
    displayList(m_dcType) = DiscussGroupTree::rebuild(topList(m_dcType));
    tableView()->reloadData();
}

void DiscussGroupViewController::reloadDataForDisplayArrayChangeAt(int row)
{
    Nodes &display = displayList(m_dcType);
    // A row outside the list yields a null node and nothing happens.
    const Node node = display.value(row);
    if (!node)
        return;
    DiscussGroupTree::openAndClose(display, node, row);
    tableView()->reloadData();
}

// Loads one page of discussions below the node, which is either a group or the discussion just
// above a load-more row. The new rows become children of that node, so a second page hangs below
// the last row of the first and the third below the last of the second. The callback runs after
// success and after failure, but not once the screen is gone.
void DiscussGroupViewController::loadDiscussLabelData(const Node &node, std::function<void()> complete)
{
    const int dcType = m_dcType;
    const int size = DiscussListStore::pageSize();
    const QString coId = UIViewControllerPelmo::coId(this);
    auto param = ServiceParam::param(DiscussListRequests::kListCode);
    param->put(QStringLiteral("dstatus"), m_dstatus);
    param->put(QStringLiteral("size"), QString::number(size));
    param->put(QStringLiteral("dcType"), QString::number(dcType));
    if (dcType == kByDepartment) {
        // A code with exactly one bar, such as "a|b", splits into two parts. Such a node, like one
        // with id "0", is asked for by classifyId; other departments go by their code.
        if (node->code.split(QLatin1Char('|')).size() == 2 || node->classifyId == QStringLiteral("0"))
            param->put(QStringLiteral("classifyId"), node->classifyId);
        else
            param->put(QStringLiteral("departmentCode"), node->code);
        param->put(QStringLiteral("mCoId"), node->coId());
    } else {
        param->put(QStringLiteral("classifyId"), node->classifyId);
        param->put(QStringLiteral("mCoId"), coId);
    }
    param->put(QStringLiteral("way"), coId.isEmpty() ? QStringLiteral("2") : QStringLiteral("1"));
    // The anchor of a load-more row pages after its own discussion; a group
    // with children after its last discussion.
    Node loadMore;
    if (node->type == DiscussGroupTree::kRow && node->nodeData) {
        param->put(QStringLiteral("nextId"), node->nodeData->dId);
        // The load-more row is looked up as the next sibling in the tree, not in the display list,
        // because didSelectRow has already taken it off the screen.
        const Node parent = DiscussGroupTree::parentOf(topList(dcType), node);
        if (parent) {
            const int at = int(parent->sonNodes.indexOf(node));
            const Node next = parent->sonNodes.value(at + 1);
            if (DiscussGroupTree::isLoadMore(next)) {
                loadMore = next;
                // While the request runs the placeholder no longer counts as a load-more node, so
                // a second request does not pick it up; the failure handler sets the flag back.
                loadMore->nodeData->hasMore = false;
            }
        }
    } else if (!node->sonNodes.isEmpty() && node->sonNodes.last()->nodeData) {
        param->put(QStringLiteral("nextId"), node->sonNodes.last()->nodeData->dId);
    }
    DiscussListRequests::Done ok = [self = QPointer<DiscussGroupViewController>(this), node, loadMore, size, dcType,
                                    complete](const QVRResponsePtr &answer) {
        if (!self)
            return;
        const auto records = DiscussListRequests::discussions(answer);
        Nodes &top = self->topList(dcType);
        Nodes &display = self->displayList(dcType);
        // The chosen load-more row is done with once its page is here.
        if (loadMore) {
            // It has to leave the tree as well as the display list, or the next rebuild would
            // bring it back.
            if (const Node parent = DiscussGroupTree::parentOf(top, loadMore))
                parent->sonNodes.removeAll(loadMore);
            display.removeAll(loadMore);
        }
        DiscussGroupTree::appendDiscussions(node, records, size);
        // The position is looked up now, because rows may have moved while the request ran. At -1
        // the node is not on display and only the tree has received the records.
        const int row = int(display.indexOf(node));
        if (!records.isEmpty() && row >= 0 && !node->isExpanded) {
            // A closed node is opened, which inserts all its children below it.
            DiscussGroupTree::openAndClose(display, node, row);
        } else if (!records.isEmpty() && row >= 0) {
            // An open node cannot go through openAndClose, which would close it, so the list is
            // rebuilt to take in the new children.
            display = DiscussGroupTree::rebuild(top);
        } else if (records.isEmpty() && row >= 0) {
            // With no records there is nothing to insert, but a closed group still becomes open:
            // its arrow stays turned, and sub-departments loaded next appear at once.
            node->isExpanded = !node->isExpanded;
        }
        // The lists of the asked tab are updated in any case, but the table is reloaded only while
        // it shows that tab.
        if (dcType == self->m_dcType)
            self->tableView()->reloadData();
        if (complete)
            complete();
    };
    DiscussListRequests::Done failed = [self = QPointer<DiscussGroupViewController>(this), node, loadMore, dcType,
                                        complete](const QVRResponsePtr &error) {
        if (!self)
            return;
        if (loadMore) {
            // The row comes back to be chosen again.
            loadMore->nodeData->hasMore = true;
            // The tree still holds the load-more node, so rebuilding puts it back at its old
            // place.
            self->displayList(dcType) = DiscussGroupTree::rebuild(self->topList(dcType));
        } else {
            // didSelectRow turned the arrow before the answer; with the flag cleared, the reload
            // turns it back.
            node->isExpanded = false;
        }
        if (dcType == self->m_dcType)
            self->tableView()->reloadData();
        self->toast(DiscussListRequests::failureMessage(error));
        if (complete)
            complete();
    };
    auto request = DiscussListRequests::send(param, ok, failed, this);
    UIViewControllerPelmo::setRequest(this, request);
}

// Adds a department's sub-departments after the discussions it already holds. didSelectRow calls
// it when the discussion request has ended, so that the two kinds of children keep this order.
void DiscussGroupViewController::loadDiscussDepartmentData(const Node &department)
{
    const QString coId = UIViewControllerPelmo::coId(this);
    const int size = DiscussListStore::pageSize();
    auto param = ServiceParam::param(DiscussListRequests::kGroupsCode, department->coId());
    param->put(QStringLiteral("dstatus"), m_dstatus);
    param->put(QStringLiteral("mid"), PelmoMainModuleProtocol::currentMid());
    param->put(QStringLiteral("dcType"), QString::number(kByDepartment));
    param->put(QStringLiteral("show"), QStringLiteral("1"));
    param->put(QStringLiteral("size"), QString::number(size));
    param->put(QStringLiteral("departmentCode"), department->code);
    param->put(QStringLiteral("way"), coId.isEmpty() ? QStringLiteral("2") : QStringLiteral("1"));
    param->setNextId(department->classifyId.toLongLong());
    QPointer<DiscussGroupViewController> self(this);
    auto request = DiscussListRequests::send(
        param,
        [self, department, size](const QVRResponsePtr &answer) {
            if (!self)
                return;
            DiscussGroupTree::appendSubDepartments(department, DiscussListRequests::groups(answer), size);
            // The department tab's lists are named outright, since another tab may be showing when
            // the answer comes.
            self->displayList(kByDepartment) = DiscussGroupTree::rebuild(self->topList(kByDepartment));
            if (self->m_dcType == kByDepartment)
                self->tableView()->reloadData();
        },
        [self](const QVRResponsePtr &error) {
            if (self)
                self->toast(DiscussListRequests::serverMessage(error));
        });
    UIViewControllerPelmo::setRequest(this, request);
}

// ---------------------------------------------------------------- table

int DiscussGroupViewController::numberOfRowsInSection(TableView *tableView, int section)
{
    Q_UNUSED(tableView) Q_UNUSED(section)
    return int(displayList(m_dcType).size());
}

TableViewCell *DiscussGroupViewController::cellForRow(TableView *tableView, const IndexPath &indexPath)
{
    // A row outside the list gives a null node, which is neither group nor load-more and so ends
    // up as an empty discussion row.
    const Node node = displayList(m_dcType).value(indexPath.row);
    if (DiscussGroupTree::isGroup(node)) {
        auto *cell = static_cast<DiscussGroupTableViewCell *>(tableView->dequeueReusableCell(DiscussGroupTableViewCell::kIdentifier));
        // Cells are reused, so angle and indent are set each time; otherwise a closed group could
        // show the arrow of the open one that used the cell before.
        cell->setArrowAngle(node->isExpanded ? M_PI_2 : 0);
        cell->setRunLeftInterval(node->level == 2 ? 31 : 12);
        cell->configuration(node);
        return cell;
    }
    if (DiscussGroupTree::isLoadMore(node))
        return tableView->dequeueReusableCell(DiscussGroupLoadMoreTableViewCell::kIdentifier);
    auto *cell = static_cast<DiscussGroupCell *>(tableView->dequeueReusableCell(DiscussGroupCell::kGroupIdentifier));
    cell->setController(this);
    cell->setDelegate(this);
    // Discussions are indented further than their group: 31 under a group at 12, and 50 under a
    // sub-department at 31.
    cell->setMLogoLeftConstraint(node && node->level == 2 ? 50 : 31);
    cell->configuration(node);
    return cell;
}

int DiscussGroupViewController::heightForRow(TableView *tableView, const IndexPath &indexPath)
{
    Q_UNUSED(tableView)
    const Node node = displayList(m_dcType).value(indexPath.row);
    // The tests must match those in cellForRow, or a row would get the height of another kind.
    if (DiscussGroupTree::isGroup(node))
        return DiscussGroupTableViewCell::kHeight;
    if (DiscussGroupTree::isLoadMore(node))
        return DiscussGroupLoadMoreTableViewCell::kHeight;
    return DiscussCell::height();
}

void DiscussGroupViewController::didSelectRow(TableView *tableView, const IndexPath &indexPath)
{
    tableView->deselectRow(indexPath, true);
    const int row = indexPath.row;
    Nodes &display = displayList(m_dcType);
    const Node node = display.value(row);
    if (!node)
        return;
    if (DiscussGroupTree::isGroup(node)) {
        auto *cell = dynamic_cast<DiscussGroupTableViewCell *>(tableView->cellForRow(indexPath));
        // A closed group without children has not been loaded yet or was empty last time, so it is
        // asked for again. Other groups open or close from memory.
        if (!node->isExpanded && node->sonNodes.isEmpty()) {
            if (cell)
                cell->setArrowAngle(M_PI_2);
            const bool department = m_dcType == kByDepartment;
            QPointer<DiscussGroupViewController> self(this);
            loadDiscussLabelData(node, [self, node, department] {
                // Only a top-level department goes on to load sub-departments: level 1, an id
                // other than "0" and no parent id. Sub-departments are level 2, so tapping one
                // loads just its discussions.
                if (self && department && node->level == 1 && node->classifyId != QStringLiteral("0")
                    && node->parentId.isEmpty())
                    self->loadDiscussDepartmentData(node);
            });
            return;
        }
        if (cell)
            cell->setArrowAngle(0);
        reloadDataForDisplayArrayChangeAt(row);
        return;
    }
    if (DiscussGroupTree::isLoadMore(node)) {
        // The anchor is read before the row is removed; for row 0 it would be null and no request
        // is sent.
        const Node anchor = display.value(row - 1);
        // Only the display list loses the row here. The tree keeps it, so that it can return if
        // the request fails.
        display.removeAt(row);
        tableView->reloadData();
        if (anchor)
            loadDiscussLabelData(anchor, nullptr);
        return;
    }
    // The receiver gets the bare discussion, not the tree node, unlike the row operations.
    if (const auto finish = finishActionCallback())
        finish(QVariant::fromValue(node->nodeData));
}

// ---------------------------------------------------------------- operations

void DiscussGroupViewController::tableViewCell(TableViewCell *cell, const QString &operationType,
                                               const QVariant &object)
{
    Q_UNUSED(cell)
    const Node node = object.value<Node>();
    if (!node || !node->nodeData)
        return;
    if (operationType == DiscussCell::kOperationComplete) {
        completeAction(node);
    } else if (operationType == DiscussCell::kOperationRestart) {
        restartAction(node);
    } else if (operationType == DiscussCell::kOperationDelete) {
        // The node is kept in a member because the question is answered later, after this method
        // has returned.
        m_discuss = node;
        sureDelete();
    } else if (operationType == DiscussCell::kOperationLabel) {
        ViewController *labels =
            ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("DiscussLabelViewController"));
        if (!labels || !m_nav) {
            // Without a navigation controller the new screen has no one to show it, so it is
            // deleted here; deleting null does nothing.
            delete labels;
            return;
        }
        labels->setProperty("dId", node->nodeData->dId);
        if (auto *comm = dynamic_cast<QVRViewControllerCommProtocol *>(labels)) {
            QPointer<DiscussGroupViewController> self(this);
            comm->setFinishActionCallback([self](const QVariant &) {
                if (!self)
                    return;
                // A changed label makes the label groups out of date. If that tab is showing it is
                // asked for again now; otherwise its lists are emptied, and chooseTab loads them
                // when it is next chosen.
                if (self->m_dcType == kByLabel) {
                    self->loadDataFromServiceWithPage(1, nullptr);
                } else {
                    self->topList(kByLabel).clear();
                    self->displayList(kByLabel).clear();
                }
            });
        }
        m_nav->pushViewController(labels, true);
    }
}

void DiscussGroupViewController::completeAction(const Node &node)
{
    changeStatus(node, DiscussViewController::kStatusCompleted);
}

void DiscussGroupViewController::restartAction(const Node &node)
{
    changeStatus(node, DiscussViewController::kStatusInProgress);
}

void DiscussGroupViewController::changeStatus(const Node &node, int status)
{
    QPointer<DiscussGroupViewController> self(this);
    // The row stays in the tree until the change is confirmed, and a failure shows only a message.
    // The callback holds the node, so it lives as long as the request.
    DiscussListRequests::changeStatus(node->nodeData, status, [self, node](bool ok, const QVRResponsePtr &answer) {
        if (!self)
            return;
        if (ok)
            self->leaveTree(node);
        else
            self->toast(DiscussListRequests::failureMessage(answer));
    });
}

void DiscussGroupViewController::leaveTree(const Node &node)
{
    for (int dcType = kByLabel; dcType <= kByCreator; ++dcType) {
        Nodes &top = topList(dcType);
        // Nodes are compared by pointer, so a tab whose tree does not hold this very node is left
        // as it is.
        if (!DiscussGroupTree::parentOf(top, node))
            continue;
        DiscussGroupTree::remove(top, displayList(dcType), node);
        // Rows copy classifyId from the node they were loaded under, so a discussion from a later
        // page still finds its group.
        DiscussGroupTree::countDown(top, node->classifyId);
    }
    tableView()->reloadData();
}

AlertView *DiscussGroupViewController::sureDelete()
{
    // Returns null when no discussion was chosen, so a caller must be ready for that.
    if (!m_discuss || !m_discuss->nodeData)
        return nullptr;
    QPointer<DiscussGroupViewController> self(this);
    auto *alert = new AlertView(DiscussViewController::deleteQuestion(*m_discuss->nodeData), QString(),
                                QStringLiteral("取消"), {QStringLiteral("确定")}, [self](int index, const QString &) {
                                    // Index 1 is the confirming button; any other answer leaves
                                    // the discussion alone.
                                    if (self && index == 1 && self->m_discuss)
                                        self->deleteAction(self->m_discuss);
                                });
    alert->show();
    return alert;
}

void DiscussGroupViewController::deleteAction(const Node &node)
{
    const auto module = DiscussRegistration::discussModule();
    if (!module || !node || !node->nodeData)
        return;
    QPointer<DiscussGroupViewController> self(this);
    module->deleteDiscuss(node->nodeData, [self, node](bool ok, const std::shared_ptr<PelmoResponseModel> &) {
        // The stored copy and the row go only after the module reports success, so a failed
        // deletion changes nothing here.
        if (!ok || !self)
            return;
        DiscussListStore::deleteStored(node->nodeData);
        self->leaveTree(node);
    });
}

void DiscussGroupViewController::viewWillAppear(bool animated)
{
    QVRRefreshBaseViewController::viewWillAppear(animated);
    // No request is sent; the visible rows are just filled again from their nodes, so a change
    // made to those discussions on another screen can show.
    tableView()->reloadData();
}
