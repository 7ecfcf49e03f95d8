/*
 * Holds the chosen status of a paged list and the title drop-down that changes it.
 * installStatusTitle takes the first of the subclass's entries and builds the drop-down and the
 * title view; a picked item ends in finishSelectItem, which swaps the status, empties the rows and
 * loads page 1. listStatus serves as the answer key as well, so m_status has to change before the
 * new load starts.
 */
#include "StatusListViewController.h"

#include "Core/Screens/UIViewControllerPelmo.h"
#include "UIKit/QVRScreen.h"
#include "component/control/QVRNavBarTitleSubViewController.h"
#include "component/control/QVRTopPupopTableViewController.h"

#include "ui/Label.h"
#include "ui/NavigationItem.h"

#include <QHBoxLayout>

StatusListViewController::StatusListViewController(QWidget *parent) : PagedRecordListViewController(parent)
{
}

StatusListViewController::~StatusListViewController() = default;

QVRTopPupopTableViewController *StatusListViewController::topPupopView() const
{
    return m_topPupopView;
}

QVRNavBarTitleSubViewController *StatusListViewController::titleView() const
{
    return m_titleView;
}

// An empty m_status reads as the first entry, so the status is usable before installStatusTitle
// has run; with no entries it is empty.
QString StatusListViewController::listStatus() const
{
    return m_status.isEmpty() ? statusEntries().value(0).status : m_status;
}

// An unknown status gets the first entry's title.
QString StatusListViewController::titleOf(const QString &status) const
{
    const QList<StatusEntry> entries = statusEntries();
    for (const StatusEntry &entry : entries)
        if (entry.status == status)
            return entry.title;
    return entries.value(0).title;
}

void StatusListViewController::installStatusTitle()
{
    const QList<StatusEntry> entries = statusEntries();
    m_status = entries.value(0).status;
    QPointer<StatusListViewController> self(this);
    // The drop-down is built once, while the title view below is made anew at each call.
    if (!m_topPupopView) {
        m_topPupopView = new QVRTopPupopTableViewController(this);
        auto section = std::make_shared<QVRTopPupopSection>();
        for (int tag = 0; tag < entries.size(); ++tag) {
            // Copied into the handler, which runs long after the entries list is gone.
            const QString status = entries.at(tag).status;
            section->items.append(std::make_shared<QVRTopPupopItem>(entries.at(tag).title, QImage(),
                                                                     [self, status] {
                                                                         if (!self)
                                                                             return;
                                                                         self->m_topPupopView->hide();
                                                                         self->finishSelectItem(status);
                                                                     },
                                                                     tag));
        }
        section->selectItem = section->items.value(0);
        m_topPupopView->setSections({section});
    }
    m_titleView = new QVRNavBarTitleSubViewController(this);
    QPointer<QVRNavBarTitleSubViewController> title(m_titleView);
    const QString first = entries.value(0).title;
    // Set before loadViewIfNeeded, so that the first title is in place once the view has loaded.
    m_titleView->setViewDidLoadBlock([title, first] {
        if (title)
            title->titleLabel()->setText(first);
    });
    m_titleView->setTapAction([self] {
        if (!self)
            return;
        // The result of show() is taken as whether the drop-down is open, so a second tap closes
        // it.
        if (self->m_topPupopView->show())
            self->m_topPupopView->hide();
        else
            self->m_topPupopView->showInView(self, QPoint(QVRScreen::width() / 2, 0));
    });
    m_titleView->loadViewIfNeeded();
    // The bar sizes a title view by its size hint, which a layout gives.
    auto *holder = new QWidget();
    holder->setObjectName(QStringLiteral("titleHolder"));
    auto *layout = new QHBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    m_titleView->setMinimumSize(120, QVRNavBarTitleSubViewController::kHeight);
    m_titleView->setStyleSheet(QStringLiteral("QVRNavBarTitleSubViewController{background:transparent;}"));
    layout->addWidget(m_titleView);
    navigationItem()->setTitleView(holder);
}

void StatusListViewController::finishSelectItem(const QString &status)
{
    if (status == listStatus())
        return;
    m_status = status;
    UIViewControllerPelmo::setDataSource(this, 0);
    const QString title = titleOf(status);
    // The item to mark is found by its title, so the titles in statusEntries must differ from one
    // another.
    if (const auto section = m_topPupopView ? m_topPupopView->sections().value(0) : nullptr)
        for (const auto &item : section->items)
            if (item->title == title)
                section->selectItem = item;
    if (m_titleView) {
        m_titleView->titleLabel()->setText(title);
        m_titleView->viewDidLayoutSubviews();
    }
    // Emptied and redrawn before the request, so rows of the old status are not shown under the
    // new title while the answer is awaited.
    resetRecords();
    tableView()->reloadData();
    loadDataFromServiceWithPage(1, nullptr);
}
