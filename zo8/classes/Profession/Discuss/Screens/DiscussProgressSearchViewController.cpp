/*
 * Runs a keyword search over one discussion's messages on the server and shows the result in a
 * table under a search bar. The flag searchComplete decides what the table holds: while it is
 * false there is one row repeating the typed text, and once an answer arrives the rows come from
 * datas. Typing clears the flag and the keyboard's search button starts a request. The discussion
 * must be set before the view loads, since the title is taken from it there. Choosing a result
 * pushes the server history browser, placed at that message.
 */
#include "DiscussProgressSearchViewController.h"

#include "DiscussRemoteProgressViewController.h"
#include "DiscussChatSupport.h"

#include "Profession/Chat/History/TalkSearchTableViewCell.h"
#include "Profession/Discuss/DiscussModule.h"
#include "Profession/Discuss/Model/DiscussData.h"
#include "Profession/Discuss/Model/DiscussProgressData.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Network/NetErrorHandle.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Foundation/NSStrUtil.h"

#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/SearchBar.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"

#include <QVBoxLayout>

using namespace DiscussChatSupport;

namespace {

const QString kInputingCell = QStringLiteral("inputingCell");
const QString kResultCell = TalkSearchTableViewCell::kReuseIdentifier;
constexpr int kInputTag = 100;

}  // namespace

DiscussProgressSearchViewController::DiscussProgressSearchViewController(QWidget *parent) : BaseViewController(parent)
{
    setObjectName(kIdentifier);
}

DiscussProgressSearchViewController::~DiscussProgressSearchViewController()
{
    // The table is a child widget and is destroyed by the base class, after the data source and
    // delegate parts of this object are gone. Cutting the links here keeps it from calling into
    // them.
    if (m_tableView) {
        m_tableView->setDataSource(nullptr);
        m_tableView->setDelegate(nullptr);
    }
}

QVariant DiscussProgressSearchViewController::discussValue() const
{
    return QVariant::fromValue(discuss);
}

void DiscussProgressSearchViewController::setDiscussValue(const QVariant &value)
{
    discuss = discussionFromValue(value);
}

void DiscussProgressSearchViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    UIViewControllerPelmo::setBackButton(this);
    navigationItem()->setTitle(discuss ? discuss->getFullTitle() : QString());
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_searchBar = new SearchBar(this);
    m_searchBar->setStyleSheet(QStringLiteral("SearchBar { border: 0.5px solid #DFDFDD; }"));
    m_searchBar->setShowsCancelButton(true);
    m_searchBar->setTextChangedHandler([this](const QString &text) { searchBarTextDidChange(text); });
    m_searchBar->setSearchButtonHandler([this](const QString &) { searchBarSearchButtonClicked(); });
    m_searchBar->setCancelButtonHandler([this] { backAction(); });
    layout->addWidget(m_searchBar);
    m_tableView = new TableView(TableView::Style::Plain, this);
    // Both cell kinds are registered before the data source is set, because cellForRow dequeues
    // them by these identifiers.
    m_tableView->registerCell(kInputingCell, [] {
        auto *cell = new TableViewCell(TableViewCell::CellStyle::Default, kInputingCell);
        cell->textLabel()->setProperty("tag", kInputTag);
        return cell;
    });
    m_tableView->registerCell(kResultCell, [this] {
        auto *cell = new TalkSearchTableViewCell();
        cell->containerViewController = this;
        return cell;
    });
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    layout->addWidget(m_tableView, 1);
}

void DiscussProgressSearchViewController::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    if (m_searchBar)
        m_searchBar->becomeFirstResponder();
}

// Any edit returns the table to the single pending row. The earlier results stay in datas but are
// not shown while the flag is false.
void DiscussProgressSearchViewController::searchBarTextDidChange(const QString &text)
{
    Q_UNUSED(text)
    searchComplete = false;
    m_tableView->reloadData();
}

void DiscussProgressSearchViewController::searchBarSearchButtonClicked()
{
    loadDatasFromServer(m_searchBar->text());
}

// Asks the server for up to kSearchSize (100) messages holding the keyword. Without a network
// module or a discussion nothing is sent and the table stays as it is.
void DiscussProgressSearchViewController::loadDatasFromServer(const QString &keyword)
{
    PelmoMainModule *hub = PelmoMainModule::mainModule();
    const auto network = hub ? hub->networkModule() : nullptr;
    if (!network || !discuss)
        return;
    auto param = ServiceParam::param(DiscussModule::kHistoryCode);
    param->put(QStringLiteral("size"), kSearchSize);
    param->put(QStringLiteral("keyword"), keyword);
    param->put(QStringLiteral("dId"), discuss->dId);
    // Numbers the searches. If search 1 is slow and search 2 starts meanwhile, m_searchSerial is 2
    // when answer 1 arrives, and its captured 1 no longer matches, so it is dropped.
    const quint64 serial = ++m_searchSerial;
    QPointer<DiscussProgressSearchViewController> self(this);
    const QString coId = discuss->coId();
    auto request = network->baseNetworkTask(
        param,
        [self, serial, coId](const QVRResponsePtr &response) {
            // A slower answer to an earlier search must not replace this one.
            if (!self || serial != self->m_searchSerial)
                return;
            QList<std::shared_ptr<DiscussProgressData>> found = messagesOfAnswer(response);
            // The answer's messages are completed for display here: their content type is worked
            // out, the discussion's company is set, and sender and login user are compared to tell
            // own messages from others'. friendId is filled for others' messages only.
            for (const auto &message : std::as_const(found)) {
                message->configureContentType();
                message->setCoId(coId);
                message->fromSelf = message->mid == PelmoMainModuleProtocol::currentMid();
                if (!message->fromSelf)
                    message->friendId = message->mid;
            }
            // The list and the flag are set before the reload, because the table's row count,
            // cells and heights are read from them.
            self->datas = found;
            self->searchComplete = true;
            self->m_tableView->reloadData();
        },
        [self, serial](const QVRResponsePtr &error) {
            // A failed earlier search is dropped as well, so its message does not appear over a
            // newer search. A failure leaves datas and searchComplete untouched.
            if (!self || serial != self->m_searchSerial)
                return;
            const auto failure = std::dynamic_pointer_cast<PelmoResponseModel>(error);
            if (failure && !failure->msg.isEmpty())
                NetErrorHandle::showToastOnKeyWindow(failure->msg);
        });
    UIViewControllerPelmo::setRequest(this, request);
}

// Before a search has completed there is one row if text was typed and none if the bar is empty.
// Afterwards there is one row per message, so an empty answer gives an empty table.
int DiscussProgressSearchViewController::numberOfRowsInSection(TableView *, int)
{
    if (!searchComplete)
        return m_searchBar && NSStrUtil::notEmptyOrNull(m_searchBar->text()) ? 1 : 0;
    return int(datas.size());
}

TableViewCell *DiscussProgressSearchViewController::cellForRow(TableView *table, const IndexPath &indexPath)
{
    // The row count is 0 in this state unless the search bar exists and holds text, so the bar can
    // be used here without a check.
    if (!searchComplete) {
        TableViewCell *cell = table->dequeueReusableCell(kInputingCell);
        cell->textLabel()->setText(QStringLiteral("搜索：“%1”").arg(m_searchBar->text()));
        return cell;
    }
    auto *cell = qobject_cast<TalkSearchTableViewCell *>(table->dequeueReusableCell(kResultCell));
    cell->configuration(datas.at(indexPath.row));
    return cell;
}

int DiscussProgressSearchViewController::heightForRow(TableView *, const IndexPath &)
{
    return searchComplete ? 65 : 60;
}

// Opens the browser at the tapped message. A tap on the pending row is just deselected; the search
// itself starts from the search button.
void DiscussProgressSearchViewController::didSelectRow(TableView *table, const IndexPath &indexPath)
{
    table->deselectRow(indexPath, true);
    if (!searchComplete || indexPath.row < 0 || indexPath.row >= datas.size() || !navigationController())
        return;
    ViewController *browser =
        ControllerManager::instantiateViewControllerWithIdentifier(DiscussRemoteProgressViewController::kIdentifier);
    if (!browser)
        return;
    // For message 500 the browser gets prevId 501 and selectId 500. In the chat's history requests
    // prevId is the message that the wanted page comes before, so one more than the chosen id
    // keeps the chosen message inside the page.
    const qint64 id = datas.at(indexPath.row)->rpId.toLongLong();
    browser->setProperty("tkData", QVariant::fromValue(discuss));
    browser->setProperty("prevId", id + 1);
    browser->setProperty("selectId", id);
    navigationController()->pushViewController(browser, true);
}
