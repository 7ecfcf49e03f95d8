/*
 * Shows a conversation from the server as a list that grows by pages at both ends. Pages go
 * through loadDatasFromService(), which drops messages already listed, sorts the new ones in by
 * msgId and reloads the table; the first load, the head control and the foot control differ in the
 * ids they pass and in what they do afterwards. chatArray is the shared state: its first and last
 * entries supply the ids for the next earlier and later page. Page callbacks hold the screen by
 * QPointer, so a reply that comes after the screen is gone is dropped.
 */
#include "TalkRemoteHistoryViewController.h"

#include "Profession/Chat/Screens/TalkBackgroundStore.h"

#include "Profession/Chat/Actions/ChatMessageActions.h"
#include "Profession/Chat/ChatModule.h"
#include "Profession/Chat/ChatRegistration.h"
#include "Profession/Message/Model/TalkData.h"
#include "Core/Model/Contact/ContactData.h"

#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/PelmoImage.h"
#include "UIKit/DialogUtil.h"
#include "UIKit/QVRAutoRefreshFootControl.h"
#include "UIKit/QVRAutoRefreshHeadControl.h"
#include "UIKit/QVRScreen.h"
#include "UIKit/QVRScrollTableView.h"
#include "UIKit/QVRScrollMetrics.h"

#include "foundation/Log.h"
#include "ui/BarButtonItem.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/TableView.h"

#include <QIcon>
#include <QPixmap>
#include <QPointer>
#include <QSet>
#include <algorithm>

namespace Actions = ChatMessageActions;

// Outside any namespace: the resource's initialiser is a global function.
static void registerHistoryResources()
{
    // The initialiser of a function's static runs once, so the resource is registered for the
    // first screen that offers the search and later calls do nothing.
    static const bool registered = [] {
        Q_INIT_RESOURCE(chat_history);
        return true;
    }();
    Q_UNUSED(registered)
}

namespace {
QString msgIdOf(const KDTalkTableCellDelegate::Message &message)
{
    // An entry of another class gives an empty id. toLongLong() reads that as 0, so such an entry
    // sorts ahead of positive ids.
    const auto *remote = dynamic_cast<const RemoteTalkData *>(message.get());
    return remote ? remote->msgId : QString();
}
}  // namespace

TalkRemoteHistoryViewController::TalkRemoteHistoryViewController(QWidget *parent)
    : ChatDisplayBaseViewController(parent)
{
    setObjectName(kIdentifier);
}

TalkRemoteHistoryViewController::~TalkRemoteHistoryViewController() = default;

void TalkRemoteHistoryViewController::viewDidLoad()
{
    ChatDisplayBaseViewController::viewDidLoad();
    // friendMid has to be set before the view loads, as the title and the first page request both
    // use it here.
    const auto contact = ContactData::getContact(friendMid);
    setTitle(contact ? contact->displayName() : QString());
    m_footView = new QVRAutoRefreshFootControl(QRect(0, 0, QVRScreen::width(), 40));
    m_footView->setDelegate(this);
    tableView()->setTableFooterView(m_footView);
    if (couldSearch) {
        registerHistoryResources();
        auto *item = new BarButtonItem(QIcon(QPixmap::fromImage(PelmoImage::imageNamed(QStringLiteral("search.png")))),
                                       [this] { searchAction(); }, this);
        navigationItem()->setRightBarButtonItem(item);
    }
    loadFirstPage();
}

void TalkRemoteHistoryViewController::setupBackground()
{
    showBackground(TalkBackgroundStore::storedValue(friendMid));
}

// The index must be valid, so callers first rule out an empty list or a failed search. An entry
// that is not a TalkData gives an empty string.
QString TalkRemoteHistoryViewController::sendNoAt(qsizetype index) const
{
    const auto *talk = dynamic_cast<const TalkData *>(chatArray.at(index).get());
    return talk ? talk->sendNo : QString();
}

void TalkRemoteHistoryViewController::loadFirstPage()
{
    QPointer<TalkRemoteHistoryViewController> self(this);
    // Copied so that the reply is matched against the id that was wanted when the request went
    // out.
    const QVariant select = selectId;
    loadDatasFromService(QVariant(), prevId, [self, select](const Page &page, bool ok) {
        if (!self || !ok)
            return;
        if (select.isValid() && !select.isNull()) {
            const qint64 wanted = select.toLongLong();
            const auto found = std::find_if(page.cbegin(), page.cend(), [wanted](const auto &talk) {
                return talk->sendNo.toLongLong() == wanted;
            });
            if (found != page.cend()) {
                (*found)->selected = true;
                // The merge has already reloaded the table by the time this callback runs, so the
                // highlight set on the message needs a reload of its own.
                self->tableView()->reloadData();
            } else {
                DialogUtil::sharedInstance()->showDlgTextOnly(self, kMissingText);
            }
        }
        QVRScrollTableView::scrollToBottom(self->tableView(), false);
    });
}

void TalkRemoteHistoryViewController::loadDatasFromService(const QVariant &nextId, const QVariant &preId,
                                                           std::function<void(const Page &, bool)> complete)
{
    // Without a module the callback still gets its failure, at once, so a waiting refresh control
    // can stop.
    const auto module = ChatRegistration::chatModule();
    if (!module) {
        if (complete)
            complete({}, false);
        return;
    }
    QPointer<TalkRemoteHistoryViewController> self(this);
    const bool earlier = preId.isValid() && !preId.isNull();
    module->loadDatasFromService(friendMid, nextId, preId, [self, earlier, complete](const Page &page,
                                                                                     const QVRResponsePtr &answer) {
        if (!self)
            return;
        // No answer at all counts as a failure with an empty text. The list stays as it was.
        if (!answer || !answer->isSuccess()) {
            DialogUtil::sharedInstance()->showDlgTextOnly(self, answer ? answer->getErrorObject().toString() : QString());
            if (complete)
                complete({}, false);
            return;
        }
        // Pages may overlap the shown messages: each message is listed once.
        QSet<QString> shown;
        for (const Message &message : std::as_const(self->chatArray))
            shown.insert(msgIdOf(message));
        QList<Message> merged;
        int added = 0;
        // With 5, 6 and 7 listed, a page of 3, 4 and 5 adds 3 and 4, and the merged list runs from
        // 3 to 7. Adding each id to the set also catches a message that comes twice within one
        // page.
        for (const auto &talk : page) {
            if (shown.contains(talk->msgId))
                continue;
            shown.insert(talk->msgId);
            merged.append(talk);
            ++added;
        }
        merged += self->chatArray;
        // Ids are compared as numbers, since as text "10" would come before "9". The stable sort
        // keeps entries with equal ids in the order they had.
        std::stable_sort(merged.begin(), merged.end(), [](const Message &a, const Message &b) {
            return msgIdOf(a).toLongLong() < msgIdOf(b).toLongLong();
        });
        // The new list must be in place before the callback runs, because the head control's
        // callback looks through it for the rows that were added.
        self->chatArray = merged;
        self->reloadData(earlier ? 0 : added);
        if (complete)
            complete(page, true);
    });
}

void TalkRemoteHistoryViewController::refreshControlBeginLoad(QVRRefreshControlProtocol *control)
{
    ChatDisplayBaseViewController::refreshControlBeginLoad(control);
    QPointer<TalkRemoteHistoryViewController> self(this);
    // With nothing listed there is no id to page from, so the control is released without a
    // request.
    if (chatArray.isEmpty()) {
        control->loadFinish();
        return;
    }
    if (control == headView()) {
        // After the merge new and old rows sit in one list. The ids listed before the request are
        // kept so that the callback can tell them apart.
        const QSet<QString> before = [this] {
            QSet<QString> ids;
            for (const Message &message : std::as_const(chatArray))
                ids.insert(msgIdOf(message));
            return ids;
        }();
        loadDatasFromService(QVariant(), sendNoAt(0).toLongLong(), [self, before](const Page &page, bool) {
            if (!self || !self->headView())
                return;
            self->headView()->loadFinish();
            // A page of 10 or more says there may be more to fetch, one of 9 or fewer that the
            // beginning is reached.
            self->headView()->setHasMore(page.size() > kFullPage - 1);
            // The newest message of the page that is new goes to the top.
            qsizetype last = -1;
            // Earlier messages sort to the front, so the new ones form an unbroken run there and
            // the scan can stop at the first old one. With 3 and 4 new ahead of 5, last ends as 1;
            // with nothing new it stays -1 and the table is not scrolled.
            for (qsizetype i = 0; i < self->chatArray.size(); ++i) {
                if (!before.contains(msgIdOf(self->chatArray.at(i))))
                    last = i;
                else
                    break;
            }
            if (last >= 0)
                self->tableView()->scrollToRow(IndexPath{0, int(last)}, TableView::ScrollPosition::Top, false);
        });
    } else if (control == m_footView) {
        // The last row has the highest id, so its sendNo asks for what follows. No preId is
        // passed, so the merge gives reloadData() the number of rows added instead of 0.
        loadDatasFromService(sendNoAt(chatArray.size() - 1).toLongLong(), QVariant(), [self](const Page &page, bool) {
            if (!self || !self->m_footView)
                return;
            self->m_footView->loadFinish();
            self->m_footView->setHasMore(page.size() > kFullPage - 1);
        });
    }
}

void TalkRemoteHistoryViewController::scrollViewDidScroll(TableView *table)
{
    ChatDisplayBaseViewController::scrollViewDidScroll(table);
    // The foot control is null until viewDidLoad() has made it; before that a scroll goes to the
    // base class only.
    if (m_footView)
        m_footView->scrollViewDidScroll(QVRScrollMetrics::from(table));
}

void TalkRemoteHistoryViewController::searchAction()
{
    NavigationController *navigation = navigationController();
    ViewController *search = ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("TalkSearchViewController"));
    if (!search || !navigation) {
        // One branch serves both failures: deleting null does nothing, and a search screen that
        // was made without a navigation controller to take it would otherwise leak.
        delete search;
        Log::info(QStringLiteral("chat history: the history search is not in this build"));
        return;
    }
    // The search screen is known here only as a ViewController, so the partner is passed as a
    // named property, before the push so that it is set when the screen is shown.
    search->setProperty("friendMid", friendMid);
    navigation->pushViewController(search, true);
}

void TalkRemoteHistoryViewController::talkTableCellChehuiAction(KDTalkTableViewCell *, const Message &message)
{
    // The withdrawal works on the entry in chatArray, so that the reload in the callback shows its
    // new state. A message no longer listed is ignored.
    const qsizetype index = Actions::find(chatArray, message, false);
    const auto talk = index < 0 ? nullptr : std::dynamic_pointer_cast<TalkData>(chatArray.at(index));
    if (!talk)
        return;
    QPointer<TalkRemoteHistoryViewController> self(this);
    Actions::withdraw(talk, this, [self, talk](const QString &me) {
        // The stored copy is dealt with before the screen is checked, as that step does not need
        // the screen. The captured pointer keeps the message alive until then.
        Actions::withdrawStoredCopy(talk->sendNo, me);
        if (self)
            self->reloadData(0);
    });
}

void TalkRemoteHistoryViewController::talkTableCellDeleteAction(KDTalkTableViewCell *, const Message &message)
{
    const qsizetype index = Actions::find(chatArray, message, false);
    if (index < 0)
        return;
    QPointer<TalkRemoteHistoryViewController> self(this);
    // Read before the request, because pages merged while it runs can shift the index. For the
    // same reason the callback removes the entry by its message and not by its position.
    const QString sendNo = sendNoAt(index);
    Actions::deleteOnServer(
        sendNo, this,
        [self, message] {
            if (!self)
                return;
            self->chatArray.removeOne(message);
            self->reloadData(0);
        },
        [self](const QString &error) {
            if (self)
                DialogUtil::sharedInstance()->showDlgTextOnly(self, error);
        });
}

void TalkRemoteHistoryViewController::talkTableCellCreateTaskFor(KDTalkTableViewCell *, const Message &message)
{
    const auto *talk = dynamic_cast<const TalkData *>(message.get());
    if (!talk)
        return;
    // The origin names who really sent it, as the chat screen does.
    const QString me = PelmoMainModuleProtocol::currentMid();
    Actions::openTaskForm(this, *talk, talk->fromSelf ? me : friendMid, talk->fromSelf ? friendMid : me, talk->sendNo);
}
