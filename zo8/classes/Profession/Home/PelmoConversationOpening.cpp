/*
 * Turns a conversation row into an open screen: the row's kind picks the identifier, the screen is
 * made, given its data by property name and pushed. What follows depends on the kind: chats and
 * discussions are marked read on the way back, task, project and approval rows are only recounted
 * then, and most others are marked read at once. Redraws go to the hosting table while there is
 * one, else to the list. The screen classes are not known here, only their identifiers, property
 * names and the back-callback protocol.
 */
#include "PelmoConversationOpening.h"

#include "PelmoViewController.h"

#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/QVRViewControllerCommProtocol.h"
#include "Database/datastorage/db/QVRDBMapper.h"
#include "Profession/Message/Model/ConversationDiscussion.h"
#include "Profession/Message/Model/PelmoMsgGroupData.h"
#include "Profession/Message/Model/PelmoMsgReceivedModel.h"

#include "foundation/Log.h"
#include "ui/NavigationController.h"
#include "ui/TableView.h"
#include "ui/ViewController.h"

namespace {
using Row = std::shared_ptr<PelmoMsgGroupData>;

// The received messages a message-centre or CRM screen lists, newest first.
QVariant messagesOf(const Row &row)
{
    QVariantList list;
    PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
    const auto where = row->whereForDataType();
    if (!hub || !hub->dbModule() || !where)
        return list;
    const auto records = hub->dbModule()->search(QVRRecordClass::of<PelmoMsgReceivedModel>(), *where,
                                                 QStringLiteral("gmtCreate desc"), 0, 1000);
    for (const auto &record : records)
        if (auto message = std::dynamic_pointer_cast<PelmoMsgReceivedModel>(record))
            list.append(QVariant::fromValue(QVRJsonModelPtr(message)));
    return list;
}
}  // namespace

QString PelmoConversationOpening::screenIdentifier(quint64 dataType, bool fromSearch)
{
    switch (dataType) {
    case PelmoMsgGroupData::kTypeChat: return QStringLiteral("TalkViewController");
    case PelmoMsgGroupData::kTypeTask: return QStringLiteral("TaskNewMsgGroupViewController");
    case PelmoMsgGroupData::kTypeDiscuss: return QStringLiteral("DiscussProgressViewController");
    case PelmoMsgGroupData::kTypeProject: return QStringLiteral("ProjectNewMsgGroupViewController");
    case PelmoMsgGroupData::kTypeCostProject: return QStringLiteral("CostProjectNewMsgGroupViewController");
    case PelmoMsgGroupData::kTypeNotice: return QStringLiteral("NoticeMessageViewController");
    case PelmoMsgGroupData::kTypeMessageCentre: return QStringLiteral("PelmoMessageViewController");
    case PelmoMsgGroupData::kTypeInvite: return QStringLiteral("InviteEntry");
    case PelmoMsgGroupData::kTypeCRM: return QStringLiteral("CRMMsgGroupViewController");
    case PelmoMsgGroupData::kTypeApproval: return QStringLiteral("ApprovalMsgGroupViewController");
    // The search opens these two like the list.
    case PelmoMsgGroupData::kTypeAttendance: return QStringLiteral("AttendRankMsgViewController");
    case PelmoMsgGroupData::kTypeWallet: return QStringLiteral("WalletNewMsgViewController");
    // An empty identifier makes open return null before anything is made. No kind's screen depends
    // on fromSearch.
    default: Q_UNUSED(fromSearch) return {};
    }
}

ViewController *PelmoConversationOpening::open(const Row &row) const
{
    if (!row)
        return nullptr;
    const quint64 kind = row->dataType;
    const QString identifier = screenIdentifier(kind, fromSearch);
    if (identifier.isEmpty())
        return nullptr;
    // Tested before the screen is made, so that no screen comes into being without a navigation
    // controller to take it.
    if (!nav)
        return nullptr;
    ViewController *screen = ControllerManager::instantiateViewControllerWithIdentifier(identifier);
    if (!screen) {
        Log::info(QStringLiteral("conversation list: no screen \"%1\" for a row of kind %2; nothing opened")
                      .arg(identifier)
                      .arg(kind));
        return nullptr;
    }
    // A screen without this protocol is still pushed, only without a back callback.
    auto *comm = dynamic_cast<QVRViewControllerCommProtocol *>(screen);
    // The callbacks below run after open has returned, when this struct may be gone (didSelectRow
    // keeps it as a local), so they hold their own guarded copies instead of this.
    const QPointer<PelmoViewController> listScreen = list;
    const QPointer<TableView> hostTable = table;
    const bool search = fromSearch;
    const QPointer<ViewController> opened(screen);
    auto redraw = [listScreen, hostTable] {
        if (hostTable)
            hostTable->reloadData();
        else if (listScreen)
            listScreen->reloadData();
    };
    // Chats and discussions pop themselves through the callback and are
    // read once the user leaves them.
    auto leaveChat = [row, listScreen, hostTable, search, opened, redraw](const QVariant &) {
        if (opened && opened->navigationController())
            opened->navigationController()->popViewController(true);
        row->markReadedAlready();
        // The list recounts and sorts itself in update. From the search only a chat redraws the
        // result table; a discussion is just marked read.
        if (!search && listScreen)
            listScreen->update();
        else if (search && row->dataType == PelmoMsgGroupData::kTypeChat)
            redraw();
    };
    // Leaving one of these screens need not mean that everything in it was read, so the count is
    // taken from the messages again instead of being cleared.
    auto recount = [row, redraw](const QVariant &) {
        row->calculateUnReadCount();
        redraw();
    };
    // Holding this is fine here, since push is only called before open returns.
    auto push = [this, screen] { nav->pushViewController(screen, true); };
    switch (kind) {
    case PelmoMsgGroupData::kTypeChat:
        // Set before the push, so the screen has its key by the time it is shown.
        screen->setProperty("mid", row->friendId);
        push();
        if (comm)
            comm->setBackActionCallback(leaveChat);
        break;
    case PelmoMsgGroupData::kTypeDiscuss:
        // The whole record goes along when the row has it; otherwise the screen gets the id alone.
        if (row->entity())
            screen->setProperty("tkData", QVariant::fromValue(row->entity()));
        else
            screen->setProperty("dId", row->entityId);
        // The row's company, not the current one.
        screen->setProperty("coId", row->coId());
        push();
        if (comm)
            comm->setBackActionCallback(leaveChat);
        break;
    case PelmoMsgGroupData::kTypeTask:
    case PelmoMsgGroupData::kTypeProject:
    case PelmoMsgGroupData::kTypeCostProject:
        if (comm)
            comm->setBackActionCallback(recount);
        push();
        break;
    case PelmoMsgGroupData::kTypeApproval:
        if (comm)
            comm->setBackActionCallback(recount);
        push();
        // Redrawn right after the push and, with a new count, again on the way back.
        redraw();
        break;
    case PelmoMsgGroupData::kTypeNotice:
        push();
        row->markReadedAlready();
        break;
    case PelmoMsgGroupData::kTypeMessageCentre:
    case PelmoMsgGroupData::kTypeCRM:
        screen->setProperty("datas", messagesOf(row));
        // The row also travels as the base model pointer.
        screen->setProperty("msgGroup", QVariant::fromValue(QVRJsonModelPtr(row)));
        push();
        row->markReadedAlready();
        redraw();
        break;
    case PelmoMsgGroupData::kTypeInvite: {
        push();
        PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
        // The current company here, unlike a discussion, which takes the row's; empty without a
        // hub. The row is not marked read.
        screen->setProperty("coId", hub ? hub->coId() : QString());
        break;
    }
    case PelmoMsgGroupData::kTypeAttendance:
    case PelmoMsgGroupData::kTypeWallet:
        push();
        row->markReadedAlready();
        redraw();
        break;
    // Each kind with an identifier has its case above. A new kind needs an entry in both switches,
    // or its screen would be made but not pushed.
    default:
        break;
    }
    return screen;
}
