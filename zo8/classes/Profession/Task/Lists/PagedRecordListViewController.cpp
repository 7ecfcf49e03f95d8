/*
 * Loads server records page by page into m_records and feeds the table, the footer and the empty
 * picture from them. Pulls, load-mores and followed changes all go through
 * loadDataFromServiceWithPage, which gets its request from the subclass hooks and hands the answer
 * to pageAnswered, where rows are added. The callbacks hold the screen by QPointer because an
 * answer can land after it was destroyed.
 */
#include "PagedRecordListViewController.h"

#include "TaskListRequests.h"

#include "Core/Model/BaseData.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "UIKit/QVRAutoRefreshFootControl.h"
#include "UIKit/QVRPullRefreshHeadControl.h"
#include "UIKit/QVRRefreshIndicatorView.h"
#include "UIKit/QVRScreen.h"

#include "ui/ImageView.h"
#include "ui/NavigationController.h"

#include <QPointer>

PagedRecordListViewController::PagedRecordListViewController(QWidget *parent) : QVRRefreshBaseViewController(parent)
{
}

PagedRecordListViewController::~PagedRecordListViewController() = default;

int PagedRecordListViewController::pageSize() const
{
    // The width must match exactly: 414 gives 20, while 413 or 430 gives 14.
    return QVRScreen::width() == 414 ? 20 : 14;
}

void PagedRecordListViewController::followChanges(const QList<PelmoRecordChange::Kind> &kinds)
{
    QPointer<PagedRecordListViewController> self(this);
    m_follower = std::make_unique<PelmoRecordChangeFollower>(this, kinds, nullptr, [self] {
        // Until a first answer has come, or after resetRecords, a change starts no load of its
        // own.
        if (self && self->m_answered)
            self->loadDataFromServiceWithPage(1, nullptr);
    });
}

void PagedRecordListViewController::installEmptyPicture()
{
    if (ImageView *empty = UIViewControllerPelmo::noDataView(this)) {
        empty->setParent(tableView()->viewport());
        empty->hide();
    }
}

void PagedRecordListViewController::loadDataFromServiceWithPage(int page, PageLoaded complete)
{
    const int size = pageSize();
    const std::shared_ptr<ServiceParam> param = pageRequest(page, size);
    if (!param) {
        if (complete)
            complete(std::nullopt);
        return;
    }
    // Company and key are read when the request goes out, so the answer is stamped with and
    // checked against what was asked, not what the screen holds later.
    const QString coId = stampsCompany() ? UIViewControllerPelmo::coId(this) : QString();
    const QMetaObject *cls = recordClass();
    const QString asked = answerKey();
    QPointer<PagedRecordListViewController> self(this);
    UIViewControllerPelmo::setRequest(
        this, TaskListRequests::send(
                  param, coversWhileLoading() && m_records.isEmpty() ? this : nullptr,
                  [self, complete, page, size, coId, cls, asked](const QVRResponsePtr &response) {
                      // An answer without a readable array counts as an empty page, so on page 1
                      // it clears the rows.
                      const auto objects = response ? response->getArrayObjects(cls) : std::nullopt;
                      const Records records = objects.value_or(Records());
                      if (!coId.isEmpty())
                          for (const QVRJsonModelPtr &record : records)
                              if (auto *stamped = dynamic_cast<BaseData *>(record.get()))
                                  stamped->setCoId(coId);
                      if (!self || asked != self->answerKey())
                          return;
                      self->pageAnswered(page, size, records);
                      if (complete)
                          complete(records);
                  },
                  [self, complete](const QVRResponsePtr &error) {
                      // Rows and m_currentPage stay untouched here. The completion gets nullopt,
                      // which tells a failure from an answered page with no records.
                      if (!self)
                          return;
                      TaskListRequests::toast(self->failureToastView(), TaskListRequests::failureMessage(error));
                      if (complete)
                          complete(std::nullopt);
                  }));
}

void PagedRecordListViewController::pageAnswered(int page, int size, const Records &records)
{
    // Set before reloadData, because the row count asked for there decides through
    // showsEmptyPicture whether the picture shows.
    UIViewControllerPelmo::setDataSource(this, UIViewControllerPelmo::kDataSourceServer);
    m_currentPage = page;
    m_answered = true;
    if (page == 1)
        m_records.clear();
    for (const QVRJsonModelPtr &record : records)
        if (showsRecord(record))
            m_records.append(record);
    tableView()->reloadData();
    // Counts the records received, not the rows kept: with a size of 14, 14 received and 10 shown
    // still means more by default, while 9 received ends the list.
    if (footView())
        footView()->setHasMore(pageHasMore(int(records.size()), size));
}

QWidget *PagedRecordListViewController::failureToastView()
{
    return this;
}

void PagedRecordListViewController::refreshControlBeginLoad(QVRRefreshControlProtocol *control)
{
    // Needed before the comparisons: the footer can be null too, and a null control would then
    // pass for it.
    if (!control)
        return;
    // Both sides are compared as the protocol base, so the pointers refer to the same subobject.
    const bool more = control == static_cast<QVRRefreshControlProtocol *>(footView());
    if (!more && control != static_cast<QVRRefreshControlProtocol *>(headView()))
        return;
    QPointer<PagedRecordListViewController> self(this);
    loadDataFromServiceWithPage(more ? m_currentPage + 1 : 1, [self, more](const auto &) {
        if (!self)
            return;
        // The control asked again: a screen may have replaced the footer meanwhile.
        QVRRefreshControlProtocol *ended = more ? static_cast<QVRRefreshControlProtocol *>(self->footView())
                                                : static_cast<QVRRefreshControlProtocol *>(self->headView());
        if (ended)
            self->refreshEnded(ended);
    });
}

void PagedRecordListViewController::refreshEnded(QVRRefreshControlProtocol *control)
{
    control->loadFinish();
}

bool PagedRecordListViewController::showsEmptyPicture() const
{
    return UIViewControllerPelmo::dataSource(this) == UIViewControllerPelmo::kDataSourceServer && m_records.isEmpty();
}

// Also refreshes the empty picture, so its visibility follows each time the table asks for its row
// count.
int PagedRecordListViewController::numberOfRowsInSection(TableView *, int)
{
    if (ImageView *empty = UIViewControllerPelmo::noDataView(this))
        empty->setVisible(showsEmptyPicture());
    return int(m_records.size());
}

// Leaves m_currentPage and the table's display alone; the next answered page 1 brings both up to
// date.
void PagedRecordListViewController::resetRecords()
{
    m_records.clear();
    m_answered = false;
}

// Changes only m_records. The caller has to update the table with the returned index: if the
// second of three records matches, it is removed and 1 comes back. Later matches stay.
int PagedRecordListViewController::removeRecordWhere(const std::function<bool(const QVRJsonModelPtr &)> &matches)
{
    for (int row = 0; row < m_records.size(); ++row)
        if (matches(m_records.at(row))) {
            m_records.removeAt(row);
            return row;
        }
    return -1;
}

void PagedRecordListViewController::updateScreenBelow()
{
    NavigationController *nav = navigationController();
    const QList<ViewController *> stack = nav ? nav->viewControllers() : QList<ViewController *>();
    const qsizetype at = stack.indexOf(this);
    // Index 0 has no screen below and -1 means this screen is not on the stack, so both are left
    // out.
    if (at > 0)
        UIViewControllerPelmo::update(stack.at(at - 1));
}
