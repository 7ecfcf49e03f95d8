/*
 * Runs a keyword search over one chat and shows either a prompt row or the hits in the same table.
 * The flag searchComplete decides which: typing clears it, a successful answer sets it together
 * with datas, and the row count, height, cell and tap handlers all read it. The search button
 * sends the typed text to the server, and the answer replaces the hits and reloads the table.
 * friendMid has to be set before the view loads, because the title is looked up there and the
 * request is limited to that chat.
 */
#include "TalkSearchViewController.h"

#include "Profession/Chat/History/TalkSearchTableViewCell.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Profession/Message/Model/TalkData.h"
#include "Core/Model/Contact/ContactData.h"
#include "UIKit/DialogUtil.h"

#include "ui/Label.h"
#include "ui/TableViewCell.h"
#include "ui/NavigationController.h"
#include "ui/SearchBar.h"

#include <QPointer>

namespace {
// Hit rows here are taller than the history's own.
constexpr int kHitHeight = 65;
}

TalkSearchViewController::TalkSearchViewController(QWidget *parent)
    : BaseTableViewController(TableView::Style::Plain, parent)
{
}

TalkSearchViewController::~TalkSearchViewController() = default;

void TalkSearchViewController::viewDidLoad()
{
    BaseTableViewController::viewDidLoad();
    UIViewControllerPelmo::setBackButton(this);
    m_searchBar = new SearchBar(this);
    m_searchBar->setStyleSheet(QStringLiteral("SearchBar { border: 0.5px solid rgb(223, 223, 221); }"));
    m_searchBar->setShowsCancelButton(true);
    // The handlers capture the bare this, so the bar must not outlive the screen; it is created as
    // the screen's child.
    m_searchBar->setTextChangedHandler([this](const QString &text) { searchBarTextDidChange(text); });
    m_searchBar->setSearchButtonHandler([this](const QString &) { searchBarSearchButtonClicked(); });
    m_searchBar->setCancelButtonHandler([this] { searchBarCancelButtonClicked(); });
    tableView()->setTableHeaderView(m_searchBar);
    const auto contact = ContactData::getContact(friendMid);
    setTitle(contact ? contact->displayName() : QString());
}

// Runs on each appearance, so the keyboard focus also returns to the bar when the user comes back
// from an opened hit.
void TalkSearchViewController::viewWillAppear(bool animated)
{
    BaseTableViewController::viewWillAppear(animated);
    if (m_searchBar)
        m_searchBar->becomeFirstResponder();
}

// Switches back to the prompt row. The old hits stay in datas but are neither counted nor tappable
// while searchComplete is false.
void TalkSearchViewController::searchBarTextDidChange(const QString &)
{
    searchComplete = false;
    tableView()->reloadData();
}

void TalkSearchViewController::searchBarSearchButtonClicked()
{
    loadDatasFromServer(m_searchBar ? m_searchBar->text() : QString());
}

void TalkSearchViewController::searchBarCancelButtonClicked()
{
    backAction();
}

// Asks for a single page and returns before the answer is there. Without a network module nothing
// is sent and the screen does not change.
void TalkSearchViewController::loadDatasFromServer(const QString &keyword)
{
    PelmoMainModule *hub = PelmoMainModule::mainModule();
    const auto network = hub->networkModule();
    if (!network)
        return;
    auto param = ServiceParam::param(kHistoryCode);
    param->setSize(kPageSize);
    param->put(QStringLiteral("keyword"), keyword);
    param->put(QStringLiteral("toMan"), friendMid);
    // The answer can arrive after the screen is gone, so both callbacks hold a guarded pointer and
    // test it before touching the screen.
    QPointer<TalkSearchViewController> self(this);
    auto request = network->baseNetworkTask(
        param,
        [self](const QVRResponsePtr &response) {
            if (!self || !response)
                return;
            const QString me = PelmoMainModule::mainModule()->mid();
            QList<std::shared_ptr<RemoteTalkData>> hits;
            // An answer without a usable list counts as an empty one: the search is complete with
            // zero rows, and the prompt does not come back.
            for (const auto &item : response->getArrayObjects(&RemoteTalkData::staticMetaObject).value_or(QList<QVRJsonModelPtr>())) {
                auto hit = std::dynamic_pointer_cast<RemoteTalkData>(item);
                if (!hit)
                    continue;
                hit->configureContentType();
                hit->fromSelf = hit->me_id == me;
                // friendId gets the sender here, not the chat partner. With login member "7", a
                // hit whose me_id is "12" gets fromSelf false and friendId "12"; one whose me_id
                // is "7" gets fromSelf true, and mid "7" names its sender.
                hit->friendId = hit->me_id;
                hit->mid = me;
                hits.append(hit);
            }
            // The hits are replaced, not appended, and set before the reload because the table
            // reads datas and searchComplete while it reloads.
            self->datas = hits;
            self->searchComplete = true;
            self->tableView()->reloadData();
        },
        [self](const QVRResponsePtr &response) {
            // A failure of another response type carries no msg here, so the dialog gets an empty
            // text.
            const auto answer = std::dynamic_pointer_cast<PelmoResponseModel>(response);
            if (self)
                DialogUtil::sharedInstance()->showDlgTextOnly(self, answer ? answer->msg : QString());
        });
    UIViewControllerPelmo::setRequest(this, request);
}

int TalkSearchViewController::numberOfRowsInSection(TableView *, int)
{
    if (searchComplete)
        return int(datas.size());
    // Before a search the table has one prompt row, or none while the bar is empty.
    return m_searchBar && !m_searchBar->text().isEmpty() ? 1 : 0;
}

int TalkSearchViewController::heightForRow(TableView *, const IndexPath &)
{
    return searchComplete ? kHitHeight : 60;
}

TableViewCell *TalkSearchViewController::cellForRow(TableView *tableView, const IndexPath &indexPath)
{
    if (!searchComplete) {
        // The prompt repeats the text being typed. Tapping it does nothing, since didSelectRow
        // returns until a search is complete.
        auto *prompt = new TableViewCell(TableViewCell::CellStyle::Default, QStringLiteral("inputingCell"));
        prompt->setSelectionStyle(TableViewCell::SelectionStyle::None);
        prompt->textLabel()->setText(QStringLiteral("搜索：“%1”").arg(m_searchBar ? m_searchBar->text() : QString()));
        return prompt;
    }
    auto *cell = qobject_cast<TalkSearchTableViewCell *>(tableView->dequeueReusableCell(TalkSearchTableViewCell::kReuseIdentifier));
    if (!cell)
        cell = new TalkSearchTableViewCell;
    // A row outside datas still gets a cell, but one that is not filled.
    if (indexPath.row >= 0 && indexPath.row < datas.size())
        {
        cell->containerViewController = this;
        cell->configuration(datas.at(indexPath.row));
    }
    return cell;
}

void TalkSearchViewController::didSelectRow(TableView *tableView, const IndexPath &indexPath)
{
    if (!searchComplete || indexPath.row < 0 || indexPath.row >= datas.size())
        return;
    tableView->deselectRow(indexPath, true);
    ViewController *history =
        ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("TalkRemoteHistoryViewController"));
    if (!history || !navigationController()) {
        // The new screen has no owner until it is pushed, so it is freed here when there is no
        // navigation controller to take it.
        delete history;
        return;
    }
    const qint64 sendNo = datas.at(indexPath.row)->sendNo.toLongLong();
    history->setProperty("friendMid", friendMid);
    // prevId is one past the hit so that the history ending there still contains it: sendNo 41
    // gives prevId 42 and selectId 41. Both are set before the push, so they are in place when the
    // screen loads.
    history->setProperty("prevId", sendNo + 1);
    history->setProperty("selectId", sendNo);
    navigationController()->pushViewController(history, true);
}
