/*
 * Drives one table through two states held in m_searchComplete: while it is false the table shows
 * at most a single prompt row echoing the typed text, and once an answer arrives it shows the rows
 * of m_datas. Typing drops back to the prompt state, and the search button or a preset m_dId
 * starts a request whose success handler switches to the results. Taps and long presses on result
 * rows lead to further screens, an application or a deletion, and their callbacks change the
 * shared result objects or the list in place. Network and module callbacks hold the screen through
 * a QPointer, because it may be closed before they run.
 */
#include "DiscussSearchViewController.h"

#include "DiscussScreenSupport.h"
#include "DiscussSearchCells.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Foundation/NSStrUtil.h"
#include "Profession/Discuss/DiscussRegistration.h"
#include "Profession/Discuss/DiscussModule.h"
#include "Profession/Discuss/Model/DiscussData.h"

#include "ui/AlertView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/SearchBar.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"

#include <QVBoxLayout>

using namespace DiscussScreenSupport;

namespace {

// Registration, dequeueing and the cell's own constructor must use the same string, so it is kept
// in one place.
const QString kPromptIdentifier = QStringLiteral("inputingCell");

}  // namespace

DiscussSearchViewController::DiscussSearchViewController(QWidget *parent) : BaseViewController(parent)
{
    setObjectName(QStringLiteral("DiscussSearchViewController"));
}

DiscussSearchViewController::~DiscussSearchViewController() = default;

// The table asks this object for its rows, so both cell kinds are registered before the data
// source is set. Input properties such as dId have to be in place before this runs, since they are
// read here once.
void DiscussSearchViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    UIViewControllerPelmo::setBackButton(this);
    navigationItem()->setTitle(QStringLiteral("会议搜索"));
    m_searchBar = new SearchBar(this);
    m_searchBar->setShowsCancelButton(true);
    m_searchBar->setStyleSheet(QStringLiteral("SearchBar{border:0.5px solid #DFDFDD;}"));
    m_tableView = new TableView(TableView::Style::Plain, this);
    m_tableView->setTableFooterView(new QWidget());
    m_tableView->registerCell(DiscussSearchCell::kIdentifier, [] { return new DiscussSearchCell(); });
    m_tableView->registerCell(kPromptIdentifier, [] { return new TableViewCell(TableViewCell::CellStyle::Default, kPromptIdentifier); });
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_searchBar);
    layout->addWidget(m_tableView, 1);
    m_searchBar->setTextChangedHandler([this](const QString &text) { searchBarTextDidChange(text); });
    m_searchBar->setSearchButtonHandler([this](const QString &text) { loadDatasFromServer(text); });
    // Cancel leaves the whole screen, by the same path as the back action; it does not merely
    // clear the text.
    m_searchBar->setCancelButtonHandler([this] { backAction(); });
    // With a preset id the search starts by itself. The null text is harmless because no keyword
    // is built while m_dId is set.
    if (!m_dId.isEmpty())
        loadDatasFromServer(QString());
}

void DiscussSearchViewController::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    // The keyboard comes up only for a typed search. Both outcomes of a request by id clear m_dId,
    // so a later return to this screen does focus the bar.
    if (m_dId.isEmpty() && m_searchBar)
        m_searchBar->becomeFirstResponder();
}

void DiscussSearchViewController::backAction()
{
    if (m_searchBar)
        m_searchBar->resignFirstResponder();
    BaseViewController::backAction();
}

// Runs a search either by id or by keyword, depending on whether m_dId is set at the time of the
// call. Without a network module nothing is sent and the table stays as it is.
void DiscussSearchViewController::loadDatasFromServer(const QString &text)
{
    const auto network = PelmoMainModule::mainModule()->networkModule();
    if (!network)
        return;
    auto param = ServiceParam::param(kSearchCode, UIViewControllerPelmo::coId(this));
    // The text is wrapped in percent signs, so "abc" is sent as "%abc%". The dId entry below is
    // sent in both cases and is empty for a typed search.
    if (m_dId.isEmpty())
        param->put(QStringLiteral("keyword"), QStringLiteral("%") + text + QStringLiteral("%"));
    param->put(QStringLiteral("dId"), m_dId);
    param->setSize(100);
    QPointer<DiscussSearchViewController> self(this);
    network->downloadDataFromServer(
        param, nullptr,
        [self](const QVRResponsePtr &answer, const QByteArray &) {
            if (!self)
                return;
            self->m_datas = listOf<DiscussSearchResultData>(answer);
            // Has to be set before reloadData, since the row count and the cell kind both depend
            // on it.
            self->m_searchComplete = true;
            // The id serves one request only. If it stayed set, the next typed search would leave
            // out its keyword and ask for the same discussion again.
            self->m_dId.clear();
            self->m_tableView->reloadData();
        },
        [self](const QVRResponsePtr &error) {
            if (!self)
                return;
            // A failure also uses up the id, so the user can go on by typing. m_datas and
            // m_searchComplete are left alone, and the table keeps what it showed.
            self->m_dId.clear();
            toast(self, serverMessage(error));
        });
}

// Any edit makes the shown results outdated, so the table returns to the prompt without sending a
// request. m_datas keeps its old entries meanwhile, which is why the other methods test
// m_searchComplete before using them.
void DiscussSearchViewController::searchBarTextDidChange(const QString &)
{
    m_searchComplete = false;
    m_tableView->reloadData();
}

bool DiscussSearchViewController::showsPrompt() const
{
    return m_searchBar && NSStrUtil::notEmptyOrNull(m_searchBar->text());
}

int DiscussSearchViewController::numberOfRowsInSection(TableView *, int)
{
    // A finished search without hits gives 0 rows, not the prompt. Before that, typing "ab" gives
    // 1 row and emptying the bar gives 0.
    if (m_searchComplete)
        return int(m_datas.size());
    return showsPrompt() ? 1 : 0;
}

TableViewCell *DiscussSearchViewController::cellForRow(TableView *tableView, const IndexPath &indexPath)
{
    if (!m_searchComplete) {
        TableViewCell *prompt = tableView->dequeueReusableCell(kPromptIdentifier);
        prompt->textLabel()->setText(QStringLiteral("搜索：“%1”").arg(m_searchBar->text()));
        return prompt;
    }
    // The static_cast relies on kIdentifier being registered with a factory that makes
    // DiscussSearchCell; change the two together.
    auto *cell = static_cast<DiscussSearchCell *>(tableView->dequeueReusableCell(DiscussSearchCell::kIdentifier));
    cell->setDelegate(this);
    cell->configuration(m_datas.value(indexPath.row));
    return cell;
}

int DiscussSearchViewController::heightForRow(TableView *, const IndexPath &)
{
    // Prompt and result rows share this height, 60 at the standard text size.
    return DiscussSearchCell::rowHeight(kRowHeight);
}

void DiscussSearchViewController::didSelectRow(TableView *tableView, const IndexPath &indexPath)
{
    tableView->deselectRow(indexPath, true);
    m_searchBar->resignFirstResponder();
    // The prompt row is row 0 too, and m_datas may still hold earlier results, so without this
    // test a tap on the prompt could open an old one.
    if (!m_searchComplete)
        return;
    // value() gives a null pointer for a row outside the list, which the test below catches.
    const Result result = m_datas.value(indexPath.row);
    NavigationController *navigation = navigationController();
    if (!result || !navigation)
        return;
    QPointer<DiscussSearchViewController> self(this);
    // Status 3 asks for a reason and 1 opens the chat; a row with another status, such as the 2
    // set by apply(), does not react to a tap.
    if (result->joinStatus == 3) {
        auto *reason = ControllerManager::instantiateViewControllerWithIdentifier(
            QStringLiteral("DiscussInputVerificationViewController"));
        auto *comm = dynamic_cast<QVRViewControllerCommProtocol *>(reason);
        if (!reason || !comm)
            return;
        // The callback keeps the result alive by its shared pointer, so it applies for the tapped
        // discussion even if m_datas has been replaced by then.
        comm->setFinishActionCallback([self, result](const QVariant &text) {
            if (self)
                self->apply(result, text.toString());
        });
        navigation->pushViewController(reason, true);
    } else if (result->joinStatus == 1) {
        ViewController *chat = ControllerManager::instantiateViewControllerWithIdentifier(
            QStringLiteral("DiscussProgressViewController"));
        if (!chat)
            return;
        chat->setProperty("dId", result->dId);
        // The chat gets the company of the result itself, which need not be the one this screen
        // was opened with.
        UIViewControllerPelmo::setCoId(chat, result->coId());
        navigation->pushViewController(chat, true);
    }
}

void DiscussSearchViewController::apply(const Result &result, const QString &reason)
{
    const auto network = PelmoMainModule::mainModule()->networkModule();
    if (!network || !result)
        return;
    auto param = ServiceParam::param(kApplyCode, UIViewControllerPelmo::coId(this));
    param->put(QStringLiteral("dId"), result->dId);
    param->put(QStringLiteral("joinReason"), reason);
    QPointer<DiscussSearchViewController> self(this);
    // The screen stays open so that the waiting state or the failure shows.
    network->baseNetworkTask(
        param,
        [self, result](const QVRResponsePtr &) {
            // The object is shared with m_datas, so this one write changes the row as well. A row
            // that went from 3 to 2 cannot be applied for again by tapping it. It is done even
            // when the screen has closed, as the result is held by the callback.
            result->joinStatus = 2;
            if (self)
                self->m_tableView->reloadData();
        },
        [self](const QVRResponsePtr &error) {
            if (self)
                toast(self, serverMessage(error));
        });
}

void DiscussSearchViewController::tableViewCell(TableViewCell *, const QString &operationType, const QVariant &object)
{
    // Cells report their operations by name, and operations other than deletion are ignored here.
    if (operationType != kDeleteOperation)
        return;
    const auto result = std::dynamic_pointer_cast<DiscussSearchResultData>(unwrap(object));
    const auto module = DiscussRegistration::discussModule();
    if (!result || !module)
        return;
    QPointer<DiscussSearchViewController> self(this);
    module->deleteDiscuss(result, [self, result](bool ok, const auto &) {
        if (!ok || !self)
            return;
        // The position is looked up when the answer comes, since a new search may have replaced
        // the list meanwhile. The comparison is by pointer: the same discussion fetched again is a
        // different object, gives -1 and is left in place.
        const int index = int(self->m_datas.indexOf(result));
        if (index < 0)
            return;
        // The entry leaves m_datas before the table is told, so that the row count already agrees
        // with the removed row.
        self->m_datas.removeAt(index);
        self->m_tableView->deleteRows({IndexPath{0, index}});
    });
}
