/*
 * Lists a change log page by page, one table section per entry: the first row shows who made the
 * change, the rows below show its details. loadDataFromService fetches a page into m_datas and
 * reloads the table, whose data source methods read only that list. nextId supplies the key for
 * the following page from the last entry held.
 */
#include "CRMPurviewHistoryViewController.h"

#include "Profession/CRM/Cells/CRMAmendManTableViewCell.h"
#include "Profession/CRM/Cells/CRMHistoryAmendLogTableViewCell.h"
#include "Profession/CRM/Model/CRMHistoryAmendLogData.h"
#include "Profession/CRM/Model/CRMPurviewData.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "UIKit/QVRAutoRefreshFootControl.h"
#include "UIKit/QVRScreen.h"

#include "ui/ImageView.h"
#include "ui/ProgressHUD.h"

#include <QPointer>

CRMPurviewHistoryViewController::CRMPurviewHistoryViewController(QWidget *parent) : QVRRefreshBaseViewController(parent)
{
    setHidesBottomBarWhenPushed(true);
}

CRMPurviewHistoryViewController::~CRMPurviewHistoryViewController() = default;

int CRMPurviewHistoryViewController::pageSize() const
{
    // The same number is sent as the page size and later used to judge whether a page was full, so
    // both must come from here.
    return QVRScreen::width() == 414 ? 20 : 14;
}

void CRMPurviewHistoryViewController::viewDidLoad()
{
    QVRRefreshBaseViewController::viewDidLoad();
    UIViewControllerPelmo::setBackButton(this);
    setTitle(QStringLiteral("历史修改日志"));
    tableView()->registerCell(CRMHistoryAmendLogTableViewCell::kIdentifier, [] { return new CRMHistoryAmendLogTableViewCell(); });
    tableView()->registerCell(CRMAmendManTableViewCell::kIdentifier, [] { return new CRMAmendManTableViewCell(); });
    if (ImageView *empty = UIViewControllerPelmo::noDataView(this)) {
        empty->setParent(tableView()->viewport());
        // Hidden at first, because an empty list means nothing until the server has answered;
        // numberOfSections shows it later.
        empty->hide();
    }
    loadDataFromService(QVariant(), nullptr);
}

// Without a nextId this loads the first page and replaces the list, otherwise it appends. complete
// receives the page's records, or an invalid QVariant on failure, so an empty page and a failed
// one can be told apart.
void CRMPurviewHistoryViewController::loadDataFromService(const QVariant &nextId, Completion complete)
{
    PelmoMainModule *hub = PelmoMainModule::mainModule();
    const auto network = hub ? hub->networkModule() : nullptr;
    if (!network) {
        if (complete)
            complete(QVariant());
        return;
    }
    auto param = pageParam();
    param->setSize(pageSize());
    const bool first = !nextId.isValid() || nextId.isNull();
    if (!first)
        param->put(QStringLiteral("nextId"), nextId);
    QPointer<CRMPurviewHistoryViewController> self(this);
    const auto request = network->baseNetworkTask(
        param,
        [self, first, complete](const QVRResponsePtr &response) {
            // Once the screen is gone, complete is not called either.
            if (!self)
                return;
            // Must come before reloadData, since numberOfSections reads this mark to decide on the
            // empty view.
            UIViewControllerPelmo::setDataSource(self, UIViewControllerPelmo::kDataSourceServer);
            const auto answer = std::dynamic_pointer_cast<PelmoResponseModel>(response);
            const auto entries = answer ? CRMPurviewData::fromList(answer->list) : QList<std::shared_ptr<CRMPurviewData>>();
            // Cleared only when the answer is here, so the old entries stay visible during a
            // refresh and survive a failed one.
            if (first)
                self->m_datas.clear();
            self->m_datas.append(entries);
            self->tableView()->reloadData();
            // A full page suggests more: with a size of 14, 14 entries keep the footer going and 9
            // end it. If the total is an exact multiple, one further empty page ends it.
            if (self->footView())
                self->footView()->setHasMore(entries.size() >= self->pageSize());
            if (complete) {
                QVariantList records;
                for (const auto &entry : entries)
                    records.append(QVariant::fromValue(entry));
                complete(records);
            }
        },
        [self, complete](const QVRResponsePtr &error) {
            if (!self)
                return;
            const auto answer = std::dynamic_pointer_cast<PelmoResponseModel>(error);
            if (answer && !answer->msg.isEmpty())
                ProgressHUD::showToast(self, answer->msg);
            if (complete)
                complete(QVariant());
        });
    UIViewControllerPelmo::setRequest(this, request);
}

QVariant CRMPurviewHistoryViewController::nextId()
{
    // The invalid value returned here makes loadDataFromService ask for the first page.
    if (m_datas.isEmpty())
        return {};
    // Entry ids are 64-bit: never cut them to 32 bits.
    return QVariant::fromValue(m_datas.last()->historyId.toLongLong());
}

int CRMPurviewHistoryViewController::numberOfSections(TableView *)
{
    // An answered empty log says so.
    if (ImageView *empty = UIViewControllerPelmo::noDataView(this))
        empty->setVisible(m_datas.isEmpty() && UIViewControllerPelmo::dataSource(this) == UIViewControllerPelmo::kDataSourceServer);
    return int(m_datas.size());
}

int CRMPurviewHistoryViewController::numberOfRowsInSection(TableView *, int section)
{
    const auto entry = m_datas.value(section);
    const auto lines = entry ? entry->getDeatils() : nullptr;
    // An entry with three detail lines has four rows; one without details still has its editor's
    // row.
    return 1 + (lines ? int(lines->size()) : 0);
}

TableViewCell *CRMPurviewHistoryViewController::cellForRow(TableView *table, const IndexPath &indexPath)
{
    const auto entry = m_datas.value(indexPath.section);
    if (indexPath.row == 0) {
        auto *cell = static_cast<CRMAmendManTableViewCell *>(table->dequeueReusableCell(CRMAmendManTableViewCell::kIdentifier));
        cell->configuration(entry);
        return cell;
    }
    auto *cell =
        static_cast<CRMHistoryAmendLogTableViewCell *>(table->dequeueReusableCell(CRMHistoryAmendLogTableViewCell::kIdentifier));
    const auto lines = entry ? entry->getDeatils() : nullptr;
    // Row 0 is the editor, so details are shifted by one: row 3 shows the line at index 2.
    cell->configuration(lines ? lines->value(indexPath.row - 1) : nullptr);
    return cell;
}

int CRMPurviewHistoryViewController::heightForRow(TableView *, const IndexPath &indexPath)
{
    // The editor's row keeps 54: its one line fits at every size.
    return indexPath.row == 0 ? 54 : CRMHistoryAmendLogTableViewCell::height();
}

int CRMPurviewHistoryViewController::heightForHeaderInSection(TableView *, int)
{
    return 18;
}
