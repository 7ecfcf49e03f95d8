/*
 * Pages through a discussion's messages on the server and merges each page into chatArray, the
 * list the base class displays. Opening the screen and both refresh controls go through
 * loadHistoryFromServer, which lets one request run at a time; its answer passes through
 * loadComplete, which rebuilds the list, and only then reaches the caller's callback. A withdrawn
 * message stays in the list as a line, once requestWithdraw has called back. Inputs must be set
 * before the view loads, since viewDidLoad reads them once. Replies hold the screen through
 * QPointer and do nothing when it is gone.
 */
#include "DiscussRemoteProgressViewController.h"

#include "Profession/Chat/Screens/TalkBackgroundStore.h"

#include "DiscussChatSupport.h"

#include "Profession/Discuss/DiscussModule.h"
#include "Profession/Discuss/Model/DiscussData.h"
#include "Profession/Discuss/Model/DiscussProgressData.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/PelmoImage.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "UIKit/QVRAutoRefreshFootControl.h"
#include "UIKit/QVRAutoRefreshHeadControl.h"
#include "UIKit/QVRScrollMetrics.h"

#include "ui/BarButtonItem.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/ProgressHUD.h"
#include "ui/TableView.h"

#include <QIcon>
#include <QPixmap>

using namespace DiscussChatSupport;

DiscussRemoteProgressViewController::DiscussRemoteProgressViewController(QWidget *parent)
    : ChatDisplayBaseViewController(parent)
{
    setObjectName(kIdentifier);
    // Discussion bubbles: received ones belong to members.
    talkType = 1;
}

// Qt deletes child widgets only after this body has run, so a foot view that is still there has to
// drop its pointer to this screen first.
DiscussRemoteProgressViewController::~DiscussRemoteProgressViewController()
{
    if (m_footView)
        m_footView->setDelegate(nullptr);
}

QVariant DiscussRemoteProgressViewController::tkDataValue() const
{
    return QVariant::fromValue(tkData);
}

void DiscussRemoteProgressViewController::setTkDataValue(const QVariant &value)
{
    tkData = discussionFromValue(value);
}

// The foot view exists before the first request goes out, and that request uses prevId: when
// valid, the page before that message, otherwise the latest page.
void DiscussRemoteProgressViewController::viewDidLoad()
{
    ChatDisplayBaseViewController::viewDidLoad();
    setTitleLabelText(tkData);
    m_footView = new QVRAutoRefreshFootControl(QRect(0, 0, width(), 40));
    m_footView->setDelegate(this);
    tableView()->setTableFooterView(m_footView);
    if (couldSearch) {
        const QImage image = PelmoImage::imageNamed(QStringLiteral("search"));
        auto *item = image.isNull() ? new BarButtonItem(QStringLiteral("搜索"), [this] { searchAction(); }, this)
                                    : new BarButtonItem(QIcon(QPixmap::fromImage(image)), [this] { searchAction(); }, this);
        navigationItem()->setRightBarButtonItem(item);
    }
    QPointer<DiscussRemoteProgressViewController> self(this);
    loadHistoryFromServer(kPageSize, prevId, QVariant(), [self](bool ok, const QList<Progress> &messages) {
        if (!self)
            return;
        // loadComplete has already filled chatArray when this callback runs, so the search sees
        // the final rows. Only this first page is searched for selectId; later pages do not look
        // for it. Both ids are compared as 64-bit numbers, whatever type the QVariant carries.
        if (ok && self->selectId.isValid()) {
            const qint64 wanted = self->selectId.toLongLong();
            bool found = false;
            for (const Message &message : std::as_const(self->chatArray)) {
                const auto *progress = dynamic_cast<const DiscussProgressData *>(message.get());
                if (progress && progress->rpId.toLongLong() == wanted) {
                    message->selected = true;
                    found = true;
                    break;
                }
            }
            if (found)
                self->tableView()->reloadData();
            else
                ProgressHUD::showToast(self, kGoneText);
        }
        // A full page is taken to mean that more may follow: 10 messages give true, 9 give false,
        // and so does a failed request. The count is that of the server's page, before repeated
        // messages are dropped.
        if (QVRAutoRefreshHeadControl *head = self->headView())
            head->setHasMore(ok && messages.size() > kPageSize - 1);
    });
}

// The background is read again at each appearance, so a value stored while another screen was on
// top shows on return.
void DiscussRemoteProgressViewController::viewWillAppear(bool animated)
{
    ChatDisplayBaseViewController::viewWillAppear(animated);
    setupBackground();
}

void DiscussRemoteProgressViewController::setTitleLabelText(const std::shared_ptr<DiscussData> &discussion)
{
    navigationItem()->setTitle(discussion ? discussion->getFullTitle() : QStringLiteral("会议进展"));
}

void DiscussRemoteProgressViewController::setupBackground()
{
    showBackground(TalkBackgroundStore::storedValue(tkData ? tkData->dId : QString()));
}

// At most one of preId and next is expected to be valid: preId asks for earlier messages, next for
// later ones, neither for the latest page. When this returns false nothing was sent and complete
// will not be called, so a caller with a running refresh control must finish it itself.
bool DiscussRemoteProgressViewController::loadHistoryFromServer(int size, const QVariant &preId, const QVariant &next,
                                                                Loaded complete)
{
    if (m_downing)
        return false;
    PelmoMainModule *hub = PelmoMainModule::mainModule();
    const auto network = hub ? hub->networkModule() : nullptr;
    if (!network || !tkData)
        return false;
    // Set before sending so that a second call is refused; both reply handlers clear it before
    // calling out, which lets a callback start the next page.
    m_downing = true;
    auto param = ServiceParam::param(DiscussModule::kHistoryCode);
    param->put(QStringLiteral("size"), size);
    if (preId.isValid())
        param->put(QStringLiteral("prevId"), preId.toLongLong());
    if (next.isValid())
        param->put(QStringLiteral("nextId"), next.toLongLong());
    param->put(QStringLiteral("dId"), tkData->dId);
    QPointer<DiscussRemoteProgressViewController> self(this);
    // The direction and coId are copied when the request is sent, because setTkDataValue may
    // replace tkData before the answer arrives.
    const bool older = preId.isValid();
    const bool newer = next.isValid();
    const QString coId = tkData->coId();
    auto request = network->baseNetworkTask(
        param,
        [self, older, newer, coId, complete](const QVRResponsePtr &response) {
            if (!self)
                return;
            self->m_downing = false;
            QList<Progress> messages = messagesOfAnswer(response);
            for (const Progress &message : std::as_const(messages))
                prepareServerMessage(*message, coId);
            const int count = int(messages.size());
            // Earlier messages push the shown rows down by count, so that number goes along as the
            // offset; later ones are added below and need none. A request without an anchor passes
            // first as true, which replaces the list instead of merging.
            if (older)
                self->loadComplete(messages, count, false);
            else if (newer)
                self->loadComplete(messages, 0, false);
            else
                self->loadComplete(messages, count, true);
            if (complete)
                complete(true, messages);
        },
        [self, complete](const QVRResponsePtr &) {
            if (!self)
                return;
            // The rows already shown stay as they were after a failure; the callback gets an empty
            // list.
            self->m_downing = false;
            if (complete)
                complete(false, {});
        });
    UIViewControllerPelmo::setRequest(this, request);
    return true;
}

// The list is rebuilt from the page and, unless first is set, the rows shown so far. Entries of
// chatArray that are not DiscussProgressData are not carried over.
void DiscussRemoteProgressViewController::loadComplete(const QList<Progress> &messages, int offset, bool first)
{
    QList<Progress> merged = messages;
    if (!first) {
        for (const Message &message : std::as_const(chatArray)) {
            if (auto progress = std::dynamic_pointer_cast<DiscussProgressData>(message))
                merged.append(progress);
        }
    }
    // The shown copy of a message wins over a repeated one from the server.
    const qsizetype before = merged.size();
    // Reversing puts the shown rows ahead of the page's in the input of sortedUniqueByRpId. The
    // shown objects matter because they carry state of this screen, such as the selected mark set
    // in viewDidLoad.
    std::reverse(merged.begin(), merged.end());
    merged = sortedUniqueByRpId(merged);
    const int dropped = int(before - merged.size());
    chatArray.clear();
    for (const Progress &message : std::as_const(merged))
        chatArray.append(message);
    // Repeated messages add no row, so they come off the offset: an earlier page of 10 with 2
    // repeats gives 10 - 2 = 8. A later page passes 0, and the lower bound keeps its repeats from
    // making the offset negative.
    reloadData(std::max(0, offset - dropped));
}

void DiscussRemoteProgressViewController::refreshControlBeginLoad(QVRRefreshControlProtocol *control)
{
    ChatDisplayBaseViewController::refreshControlBeginLoad(control);
    const bool head = control == headView();
    if (!head && control != m_footView)
        return;
    // The head control continues from the first row, the foot control from the last. With an empty
    // list the anchor stays invalid and either control loads the latest page.
    QVariant anchor;
    if (!chatArray.isEmpty()) {
        const auto *edge =
            dynamic_cast<const DiscussProgressData *>((head ? chatArray.first() : chatArray.last()).get());
        if (edge)
            anchor = edge->rpId.toLongLong();
    }
    QPointer<DiscussRemoteProgressViewController> self(this);
    // Only the control that asked is finished and updated; the other keeps its own hasMore, since
    // the page says nothing about its direction.
    auto finish = [self, head](bool ok, const QList<Progress> &messages) {
        if (!self)
            return;
        const bool more = ok && messages.size() > kPageSize - 1;
        if (head && self->headView()) {
            self->headView()->loadFinish();
            self->headView()->setHasMore(more);
        } else if (!head && self->m_footView) {
            self->m_footView->loadFinish();
            self->m_footView->setHasMore(more);
        }
    };
    const bool sent = head ? loadHistoryFromServer(kPageSize, anchor, QVariant(), finish)
                           : loadHistoryFromServer(kPageSize, QVariant(), anchor, finish);
    // Refused while another page runs: the control may ask again later.
    if (!sent)
        control->loadFinish();
}

void DiscussRemoteProgressViewController::scrollViewDidScroll(TableView *tableView)
{
    ChatDisplayBaseViewController::scrollViewDidScroll(tableView);
    // The foot control hears about scrolling only while it has more.
    if (m_footView && m_footView->hasMore())
        m_footView->scrollViewDidScroll(QVRScrollMetrics::from(tableView));
}

TableViewCell *DiscussRemoteProgressViewController::cellForRow(TableView *table, const IndexPath &indexPath)
{
    TableViewCell *cell = ChatDisplayBaseViewController::cellForRow(table, indexPath);
    if (indexPath.row >= 0 && indexPath.row < chatArray.size())
        showSender(cell, *chatArray.at(indexPath.row), tkData ? tkData->coId() : QString(), this);
    return cell;
}

bool DiscussRemoteProgressViewController::couldDeleteForData(const Message &message) const
{
    return message && couldDelete(*message, tkData.get());
}

void DiscussRemoteProgressViewController::talkTableCellDeleteAction(KDTalkTableViewCell *, const Message &message)
{
    withdrawOrDelete(message);
}

void DiscussRemoteProgressViewController::talkTableCellChehuiAction(KDTalkTableViewCell *, const Message &message)
{
    withdrawOrDelete(message);
}

// The callback holds the message by shared pointer, so it stays valid even if loadComplete
// rebuilds the list while the request runs.
void DiscussRemoteProgressViewController::withdrawOrDelete(const Message &message)
{
    const auto progress = std::dynamic_pointer_cast<DiscussProgressData>(message);
    if (!progress)
        return;
    QPointer<DiscussRemoteProgressViewController> self(this);
    requestWithdraw(*progress, this, [self, progress] {
        if (self)
            self->_deleteProgress(progress);
    });
}

// The row is looked up by rpId because the list may have changed since the request was sent. If
// the message is no longer listed, nothing is changed or stored.
void DiscussRemoteProgressViewController::_deleteProgress(const Progress &message)
{
    if (!message)
        return;
    const qint64 id = message->rpId.toLongLong();
    for (const Message &row : std::as_const(chatArray)) {
        auto *entry = dynamic_cast<DiscussProgressData *>(row.get());
        if (!entry || entry->rpId.toLongLong() != id)
            continue;
        // Read before turnIntoLine works on the row, because entry and message can be the same
        // object.
        const bool own = message->fromSelf;
        turnIntoLine(*entry, own);
        storeLine(*message, own);
        reloadData(0);
        return;
    }
}

void DiscussRemoteProgressViewController::talkTableCellCreateTaskFor(KDTalkTableViewCell *, const Message &message)
{
    if (message)
        createTask(this, *message, tkData ? tkData->dId : QString(), QString());
}

// Opens a second instance of this screen with the search button, starting at the messages before
// the first row shown here. The properties are set before the push because viewDidLoad reads them;
// with an empty list prevId stays unset and the browser starts at the latest page.
void DiscussRemoteProgressViewController::lookRemoteHistoryRecords()
{
    ViewController *browser = ControllerManager::instantiateViewControllerWithIdentifier(kIdentifier);
    // Without a navigation controller nobody would take over the new screen, so it is deleted
    // here; deleting a null pointer is harmless.
    if (!browser || !navigationController()) {
        delete browser;
        return;
    }
    browser->setProperty("tkData", QVariant::fromValue(tkData));
    browser->setProperty("couldSearch", true);
    if (!chatArray.isEmpty()) {
        if (const auto *first = dynamic_cast<const DiscussProgressData *>(chatArray.first().get()))
            browser->setProperty("prevId", first->rpId.toLongLong());
    }
    navigationController()->pushViewController(browser, true);
}

void DiscussRemoteProgressViewController::searchAction()
{
    ViewController *search =
        ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("DiscussProgressSearchViewController"));
    if (!search || !navigationController()) {
        delete search;
        return;
    }
    search->setProperty("discuss", QVariant::fromValue(tkData));
    navigationController()->pushViewController(search, true);
}
