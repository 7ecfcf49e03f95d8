/*
 * Keeps the pending applications in m_applyDatas and serves them to the table. A load changes the
 * list and then calls back, and it is the caller that reloads the table. A decision goes from a
 * cell's button through a confirmation alert to the server, and the row leaves list and table only
 * after a successful answer. Row count, cells and paging cursor are read from the same list, so
 * list and table have to change together.
 */
#include "DiscussApplyViewHandle.h"

#include "utils/ChosenFontScale.h"

#include <QFontMetrics>

#include "DiscussApplyListTableViewCell.h"
#include "DiscussScreenSupport.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Model/Contact/ContactData.h"
#include "Profession/Discuss/Model/DiscussData.h"

#include "ui/AlertView.h"
#include "ui/TableView.h"
#include "ui/Window.h"

using namespace DiscussScreenSupport;

namespace {

constexpr int kListCode = 928;
constexpr int kDecideCode = 929;

}  // namespace

DiscussApplyViewHandle::DiscussApplyViewHandle(QObject *parent) : QObject(parent) {}

DiscussApplyViewHandle::~DiscussApplyViewHandle() = default;

TableView *DiscussApplyViewHandle::tableView() const
{
    return m_tableView;
}

void DiscussApplyViewHandle::setTableView(TableView *tableView)
{
    m_tableView = tableView;
    if (tableView)
        tableView->registerCell(kCellIdentifier, [] { return new DiscussApplyListTableViewCell(); });
}

void DiscussApplyViewHandle::loadApplysDatasFromService(const QVariant &nextId, PageLoaded complete)
{
    const auto network = PelmoMainModule::mainModule()->networkModule();
    if (!network) {
        if (complete)
            complete(std::nullopt);
        return;
    }
    auto param = ServiceParam::param(kListCode);
    if (nextId.isValid() && !nextId.isNull())
        param->setNextId(nextId);
    param->setSize(kPageSize);
    QPointer<DiscussApplyViewHandle> self(this);
    // The same test that puts nextId into the request decides later whether the answer is appended
    // or replaces the list.
    const bool nextPage = nextId.isValid() && !nextId.isNull();
    network->downloadDataFromServer(
        param, nullptr,
        [self, nextPage, complete](const QVRResponsePtr &answer, const QByteArray &) {
            const Applications page = listOf<DiscussApplyData>(answer);
            if (self) {
                // Starts empty for a first page, which is how a refresh drops the old rows: with
                // 20 held, a first page of 10 leaves 10, a next page of 10 leaves 30. Ids are not
                // checked for duplicates.
                Applications merged;
                if (nextPage && self->m_applyDatas)
                    merged = *self->m_applyDatas;
                merged.append(page);
                self->m_applyDatas = merged;
            }
            // Runs after the list is stored, because callers redraw from it. It runs even when the
            // handle is gone, so the callback has to guard what it touches.
            if (complete)
                complete(page);
        },
        [complete](const QVRResponsePtr &error) {
            // The list stays as it was; the empty optional lets the caller tell a failure from a
            // page without rows.
            toast(Window::keyWindow(), serverMessage(error));
            if (complete)
                complete(std::nullopt);
        });
}

QVariant DiscussApplyViewHandle::nextPageCursor() const
{
    std::optional<qint64> smallest;
    for (const auto &apply : m_applyDatas.value_or(Applications())) {
        if (apply->local)
            continue;
        // Compared as numbers, whatever the order of the list: 120, 95 and 101 give 95, while as
        // text "101" would come first.
        const qint64 id = apply->jId.toLongLong();
        if (!smallest || id < *smallest)
            smallest = id;
    }
    return smallest ? QVariant(*smallest) : QVariant();
}

void DiscussApplyViewHandle::agreeAction(const std::shared_ptr<DiscussApplyData> &apply)
{
    decide(apply, true);
}

void DiscussApplyViewHandle::refuseAction(const std::shared_ptr<DiscussApplyData> &apply)
{
    decide(apply, false);
}

void DiscussApplyViewHandle::decide(const std::shared_ptr<DiscussApplyData> &apply, bool agree)
{
    // Also catches a cell object that was not an application, which tableViewCell passes on as
    // null.
    if (!apply)
        return;
    const auto applicant = DiscussData::contactOf(apply->mid, apply->coId());
    const QString name = applicant ? applicant->displayName() : QString();
    const QString title = agree ? QStringLiteral("同意%1加入会议？").arg(name) : QStringLiteral("拒绝%1加入会议？").arg(name);
    QPointer<DiscussApplyViewHandle> self(this);
    // The callback gets the text of the pressed button, so cancelling ends at the comparison. The
    // captured pointer keeps the application alive even if a refresh replaces the list while the
    // alert is open.
    auto *alert = new AlertView(title, QString(), QStringLiteral("取消"), {QStringLiteral("确定")},
                                [self, apply, agree](int, const QString &button) {
                                    if (!self || button != QStringLiteral("确定"))
                                        return;
                                    const auto network = PelmoMainModule::mainModule()->networkModule();
                                    if (!network)
                                        return;
                                    auto param = ServiceParam::param(kDecideCode);
                                    param->put(QStringLiteral("joinId"), apply->jId);
                                    param->put(QStringLiteral("dstatus"), agree ? QStringLiteral("2") : QStringLiteral("3"));
                                    network->baseNetworkTask(
                                        param,
                                        [self, apply](const QVRResponsePtr &) {
                                            // The row goes only once the server has taken the
                                            // decision; after an error it stays and can be decided
                                            // again.
                                            if (self)
                                                self->_removeApplyData(apply);
                                        },
                                        [](const QVRResponsePtr &error) {
                                            toast(Window::keyWindow(), serverMessage(error));
                                        });
                                });
    alert->show();
}

void DiscussApplyViewHandle::_removeApplyData(const std::shared_ptr<DiscussApplyData> &apply)
{
    if (!apply || !m_applyDatas)
        return;
    // Looks the row up again by id, since a reload between the alert and the answer may have moved
    // it or put a new object in its place.
    const qint64 id = apply->jId.toLongLong();
    for (int i = 0; i < m_applyDatas->size(); ++i) {
        if (m_applyDatas->at(i)->jId.toLongLong() != id)
            continue;
        // The list shrinks before the table is told, so numberOfRowsInSection already gives the
        // new count when deleteRows runs.
        m_applyDatas->removeAt(i);
        if (m_tableView)
            m_tableView->deleteRows({IndexPath{0, i}});
        return;
    }
}

int DiscussApplyViewHandle::numberOfRowsInSection(TableView *, int)
{
    return m_applyDatas ? int(m_applyDatas->size()) : 0;
}

TableViewCell *DiscussApplyViewHandle::cellForRow(TableView *tableView, const IndexPath &indexPath)
{
    auto *cell = dynamic_cast<DiscussApplyListTableViewCell *>(tableView->dequeueReusableCell(kCellIdentifier));
    if (!cell)
        cell = new DiscussApplyListTableViewCell();
    cell->setDelegate(this);
    // A row beyond the list still gets a cell, only without new content, because the table needs
    // one back.
    if (m_applyDatas && indexPath.row < m_applyDatas->size())
        cell->configuration(m_applyDatas->at(indexPath.row));
    return cell;
}

int DiscussApplyViewHandle::heightForRow(TableView *, const IndexPath &)
{
    // The title (17) and the reason (12) grow with the chosen size; at a
    // grown size the row holds both lines' glyphs whole besides its margins.
    const int grown = ChosenFontScale::grown(ChosenFontScale::grown(kRowHeight, 17.0), 12.0);
    if (ChosenFontScale::factor() <= 1.0)
        return grown;
    const QFontMetrics title(ChosenFontScale::font(17));
    const QFontMetrics reason(ChosenFontScale::font(12));
    // The fixed part is 22; with glyph heights of 34 and 24 the row is at least 80, and a larger
    // grown height wins.
    return qMax(grown, 2 * 10 + 2 + title.ascent() + title.descent() + reason.ascent() + reason.descent());
}

void DiscussApplyViewHandle::scrollViewDidScroll(TableView *tableView)
{
    if (m_delegate)
        m_delegate->scrollViewDidScroll(tableView);
}

void DiscussApplyViewHandle::scrollViewDidEndDragging(TableView *tableView, bool willDecelerate)
{
    if (m_delegate)
        m_delegate->scrollViewDidEndDragging(tableView, willDecelerate);
}

void DiscussApplyViewHandle::tableViewCell(TableViewCell *, const QString &operationType, const QVariant &object)
{
    // An object of another type becomes null here and is dropped in decide; an unknown operation
    // does nothing.
    const auto apply = std::dynamic_pointer_cast<DiscussApplyData>(unwrap(object));
    if (operationType == kAgreeOperation)
        agreeAction(apply);
    else if (operationType == kRefuseOperation)
        refuseAction(apply);
}
