/*
 * Offers the places one piece of content can go to, be it a message, a file record, a link or a
 * path in the share inbox, and hands it to the chosen one. The inputs must be set before
 * viewDidLoad, which works out the action rows from them. The table shows those actions above the
 * recent conversations, or the search matches alone. A link opens the conversation with a card
 * over it, while other content is confirmed in an alert and goes out through sendThrough. Both
 * ways finish in markSentAndLeave, which tells the user and closes.
 */
#include "ExteriorShareRootViewController.h"

#include "Core/App/PelmoAppDelegate.h"
#include "Core/Hub/PelmoMainModule.h"
#include "Core/Model/Contact/ContactData.h"
#include "Core/Model/File/PelmoFileModel.h"
#include "Core/Screens/BaseNavViewController.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/QVRViewControllerCommProtocol.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Core/Storage/ShareInbox.h"
#include "Database/datastorage/db/QVRDBWhere.h"
#include "Foundation/NSStrUtil.h"
#include "Foundation/QVRJsonModel.h"
#include "Profession/Chat/ChatModule.h"
#include "Profession/Message/Model/TalkData.h"
#include "Profession/Chat/Screens/TalkViewController.h"
#include "Profession/Contact/Picker/ContactPickerTools.h"
#include "Profession/Discuss/DiscussModule.h"
#include "Profession/Discuss/Model/DiscussData.h"
#include "Profession/Discuss/Model/DiscussProgressData.h"
#include "Profession/Discuss/Screens/DiscussProgressViewController.h"
#include "Profession/Message/Model/PelmoMsgGroupData.h"
#include "Profession/Message/MsgGroup/PelmoMsgGroupCells.h"
#include "Profession/Public/PelmoURLModel.h"
#include "Profession/Share/Forward/ForwardTool.h"
#include "Profession/Chat/Link/UrlShareViewController.h"
#include "UIKit/DialogUtil.h"
#include "UIKit/QVRScreen.h"

#include "foundation/Dispatch.h"
#include "foundation/Log.h"
#include "foundation/NotificationCenter.h"
#include "ui/AlertView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/SearchBar.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"
#include "ui/Window.h"
#include "utils/ChosenFontScale.h"

#include <QFileInfo>
#include <QLabel>

namespace {

constexpr int kActionHeight = 44;
constexpr int kHeaderHeight = 20;

// The identifier doubles as the cell's reuse identifier and the key of the action. Anything not
// named here gets the enterprise title, so a new action needs its own branch.
QString actionTitle(const QString &identifier)
{
    if (identifier == ExteriorShareRootViewController::kCellContact)
        return QStringLiteral("选择同事");
    if (identifier == ExteriorShareRootViewController::kCellSelectDiscuss)
        return QStringLiteral("选择会议");
    if (identifier == ExteriorShareRootViewController::kCellMyFile)
        return QStringLiteral("我的文件");
    return QStringLiteral("企业文件");
}

// The message must not be null; actionRows tests it before calling.
bool carriesFile(const std::shared_ptr<PelmoIMModel> &message)
{
    const int type = message->contentType;
    return type == PelmoIMModel::Image || type == PelmoIMModel::Video || type == PelmoIMModel::File;
}

}  // namespace

ExteriorShareRootViewController::ExteriorShareRootViewController(QWidget *parent)
    : BaseTableViewController(TableView::Style::Plain, parent)
{
}

// The handlers registered in viewDidLoad would otherwise stay with the notification centre after
// the screen is gone, doing nothing but piling up.
ExteriorShareRootViewController::~ExteriorShareRootViewController()
{
    for (const quint64 token : std::as_const(m_rowTokens))
        NotificationCenter::defaultCenter().removeObserver(token);
}

void ExteriorShareRootViewController::registerScreens()
{
    ControllerManager::registerScreen<ExteriorShareRootViewController>(kIdentifier);
}

// --- action rows

QStringList ExteriorShareRootViewController::actionRows(const Item &item, bool hasLink, const QString &filePath,
                                                        qint64 role)
{
    const bool highRole = role >= 3;
    // The tests run in order of precedence: file record, path, message with a file, message with a
    // readId, then the rest. For a record, role 3 with type "3" gives four rows, while role 2 or
    // type "1" gives three.
    if (const auto file = std::dynamic_pointer_cast<PelmoFileModel>(item)) {
        QStringList rows{kCellContact, kCellSelectDiscuss, kCellMyFile};
        if (highRole && (file->type == QLatin1String("3") || file->type == QLatin1String("4")))
            rows << kCellEnterpriseFile;
        return rows;
    }
    const auto message = std::dynamic_pointer_cast<PelmoIMModel>(item);
    // A path gets the same three rows for any role; the enterprise row is not offered for it.
    if (NSStrUtil::notEmptyOrNull(filePath))
        return {kCellContact, kCellSelectDiscuss, kCellMyFile};
    if (message && carriesFile(message)) {
        QStringList rows{kCellContact, kCellSelectDiscuss, kCellMyFile};
        if (highRole)
            rows << kCellEnterpriseFile;
        return rows;
    }
    // The test is for null and not for empty, so an empty but non-null readId still restricts the
    // rows to discussions. loadRecent narrows the recent list by the same test.
    if (message && !message->readId.isNull())
        return {kCellSelectDiscuss};
    // No file to keep: text, voice, place and link messages, and links.
    Q_UNUSED(hasLink)
    return {kCellContact, kCellSelectDiscuss};
}

// --- inputs

QVariant ExteriorShareRootViewController::sendTalkDataValue() const
{
    return QVariant::fromValue(sendTalkData);
}

void ExteriorShareRootViewController::setSendTalkDataValue(const QVariant &value)
{
    sendTalkData = QVRJsonModel::modelFromValue(value);
}

QVariant ExteriorShareRootViewController::sendURLModelValue() const
{
    return QVariant::fromValue(sendURLModel);
}

void ExteriorShareRootViewController::setSendURLModelValue(const QVariant &value)
{
    // Takes the link either as its own pointer type or as a general model that is then cast down.
    // A model of another kind leaves sendURLModel null, and the screen then behaves as if no link
    // had been given.
    if (value.canConvert<std::shared_ptr<PelmoURLModel>>())
        sendURLModel = value.value<std::shared_ptr<PelmoURLModel>>();
    else
        sendURLModel = std::dynamic_pointer_cast<PelmoURLModel>(QVRJsonModel::modelFromValue(value));
}

QString ExteriorShareRootViewController::safeFilePath() const
{
    // The path is tested at each use and not just once in viewDidLoad. An empty result means there
    // is nothing to send, whether no path was set or it was refused.
    if (sendFilePath.isEmpty())
        return {};
    if (!ShareInbox::contains(sendFilePath)) {
        Log::warning(QStringLiteral("share: a file outside the inbox was refused"));
        return {};
    }
    // Resolves symbolic links and dot segments. For a path that does not exist Qt returns an empty
    // string, which callers treat like a refused one.
    return QFileInfo(sendFilePath).canonicalFilePath();
}

// --- loading

void ExteriorShareRootViewController::viewDidLoad()
{
    BaseTableViewController::viewDidLoad();
    setTitle(kTitle);
    UIViewControllerPelmo::setBackButton(this);
    // A path from outside the inbox is dropped before anything offers it.
    if (!sendFilePath.isEmpty() && !ShareInbox::contains(sendFilePath)) {
        Log::warning(QStringLiteral("share: a file outside the inbox was refused"));
        sendFilePath.clear();
    }
    PelmoMainModule *hub = PelmoMainModule::mainModule();
    // Without a hub the role is 1, below the 3 that the enterprise row asks for.
    const qint64 role = hub ? hub->userRoleId(hub->coId()) : 1;
    // Worked out once, after a refused path has been cleared, so that such a path adds no rows.
    // update rereads the conversations but not these, so inputs changed later do not show here.
    m_actions = actionRows(sendTalkData, bool(sendURLModel), sendFilePath, role);
    m_searchBar = new SearchBar(this);
    m_searchBar->setPlaceholder(QStringLiteral("搜索"));
    m_searchBar->setTextChangedHandler([this](const QString &text) { searchBarTextDidChange(text); });
    m_searchBar->resize(width(), 44);
    tableView()->setTableHeaderView(m_searchBar);
    loadRecent();
    Sent = false;
    tableView()->reloadData();
    // A row made or rewritten outside a pull (a new partner's first message,
    // a discussion renamed): read again, as the conversation list does.
    QPointer<ExteriorShareRootViewController> self(this);
    // The work is queued on the main queue instead of running inside the notification, because it
    // touches the table. The pointer is tested when the block runs, as the screen may have closed
    // in between.
    const auto reread = [self](const Notification &) {
        DispatchQueue::mainQueue()->async([self] {
            if (self)
                self->update();
        });
    };
    NotificationCenter &centre = NotificationCenter::defaultCenter();
    m_rowTokens.append(centre.addObserver(PelmoMsgGroupData::kAddNotification, reread));
    m_rowTokens.append(centre.addObserver(DiscussModule::kMsgGroupNotification, reread));
}

bool ExteriorShareRootViewController::shouldUpdateForPushData(qint64)
{
    // Any stored message may change a recent row or bring a new one.
    return true;
}

void ExteriorShareRootViewController::update()
{
    // The order matters: loadRecent empties the matches along with the rows, so the filter has to
    // run again on the new rows before the table reads either list.
    loadRecent();
    filterSearch();
    tableView()->reloadData();
}

void ExteriorShareRootViewController::viewWillAppear(bool animated)
{
    BaseTableViewController::viewWillAppear(animated);
    if (m_searchBar && !m_searchText.isEmpty()) {
        // Coming back to the screen starts without a search. The handler is called directly, so
        // the stored text and the table are reset whether or not setText reports the change.
        m_searchBar->setText(QString());
        searchBarTextDidChange(QString());
    }
}

void ExteriorShareRootViewController::resizeEvent(QResizeEvent *event)
{
    BaseTableViewController::resizeEvent(event);
    if (m_searchBar)
        m_searchBar->resize(width(), 44);
}

void ExteriorShareRootViewController::loadRecent()
{
    // Both lists are emptied first, so without a hub or database the screen shows no conversations
    // instead of old ones.
    datas.clear();
    searchDatas.clear();
    PelmoMainModule *hub = PelmoMainModule::mainModule();
    QVRDBHelper *db = hub ? hub->dbModule() : nullptr;
    if (!db)
        return;
    const auto message = std::dynamic_pointer_cast<PelmoIMModel>(sendTalkData);
    const bool noticeOnly = message && !message->readId.isNull();
    // Type 3 is a discussion and type 1 a chat, as didSelectRow treats them. A message with a
    // readId may go to discussions alone, so chats are left out of its query. The bound values
    // follow the order of the question marks.
    const QVRDBWhere where = noticeOnly
                                 ? QVRDBWhere(QStringLiteral("userMid=? and dataType=?"), {hub->mid(), 3})
                                 : QVRDBWhere(QStringLiteral("userMid=? and (dataType=? or dataType=?)"),
                                              {hub->mid(), 3, 1});
    datas = db->search<PelmoMsgGroupData>(where, QStringLiteral("sortIndex desc, currentTime desc"), 0, kRecentLimit);
    PelmoMsgGroupData::calculateUnReadCounts(datas);
}

void ExteriorShareRootViewController::searchBarTextDidChange(const QString &text)
{
    m_searchText = text;
    filterSearch();
    tableView()->reloadData();
}

void ExteriorShareRootViewController::filterSearch()
{
    searchDatas.clear();
    // An empty text matches nothing.
    if (m_searchText.isEmpty())
        return;
    // The matches keep the order of datas, and the search covers just the rows loaded there, at
    // most kRecentLimit of them.
    for (const Row &row : std::as_const(datas))
        if (row->isMatchForText(m_searchText))
            searchDatas.append(row);
}

// --- table

int ExteriorShareRootViewController::numberOfSections(TableView *)
{
    // While searching, section 0 holds the matches; otherwise it holds the actions and section 1
    // the conversations. Code that reads an index path must therefore ask searching() before it
    // looks at the section.
    return searching() ? 1 : 2;
}

int ExteriorShareRootViewController::numberOfRowsInSection(TableView *, int section)
{
    if (searching())
        return searchDatas.size();
    return section == 0 ? m_actions.size() : datas.size();
}

TableViewCell *ExteriorShareRootViewController::cellForRow(TableView *tableView, const IndexPath &indexPath)
{
    if (!searching() && indexPath.section == 0) {
        // value gives an empty string for a row out of range, where an index operator would assert
        // or read past the end.
        const QString identifier = m_actions.value(indexPath.row);
        TableViewCell *cell = tableView->dequeueReusableCell(identifier);
        if (!cell)
            cell = new TableViewCell(TableViewCell::CellStyle::Default, identifier, tableView);
        cell->textLabel()->setText(actionTitle(identifier));
        cell->setAccessoryType(TableViewCell::AccessoryType::DisclosureIndicator);
        return cell;
    }
    const QList<Row> &rows = searching() ? searchDatas : datas;
    const Row row = rows.value(indexPath.row);
    const bool chat = row && row->dataType == 1;
    const QString identifier = chat ? QStringLiteral("ChatMsgGroupTableViewCell") : QStringLiteral("DiscussMsgGroupTableViewCell");
    // The cast is unchecked, so these two identifiers must stay reserved for cells of this base
    // class. An absent row falls to the discussion kind and is returned unconfigured.
    auto *cell = static_cast<PelmoBaseMsgGroupTableViewCell *>(tableView->dequeueReusableCell(identifier));
    if (!cell) {
        if (chat)
            cell = new ChatMsgGroupTableViewCell(tableView);
        else
            cell = new DiscussMsgGroupTableViewCell(tableView);
    }
    if (row)
        cell->configuration(row);
    // Hidden after configuration, so whatever that did with the badge, a list of targets shows
    // none. It is repeated for reused cells too.
    if (cell->unreadView())
        cell->unreadView()->hide();
    return cell;
}

int ExteriorShareRootViewController::heightForRow(TableView *, const IndexPath &indexPath)
{
    if (!searching() && indexPath.section == 0)
        return kActionHeight;
    // A conversation row as high as its cell lays itself out at the chosen size.
    const Row row = (searching() ? searchDatas : datas).value(indexPath.row);
    // The table takes whole pixels, so 63.5 becomes 64.
    return qRound(PelmoBaseMsgGroupTableViewCell::calculate(row));
}

int ExteriorShareRootViewController::heightForHeaderInSection(TableView *, int section)
{
    return !searching() && section == 1 ? ChosenFontScale::grown(kHeaderHeight, 12) : 0;
}

QWidget *ExteriorShareRootViewController::viewForHeaderInSection(TableView *tableView, int section)
{
    if (searching() || section != 1)
        return nullptr;
    auto *header = new QWidget(tableView);
    header->setAutoFillBackground(true);
    header->setStyleSheet(QStringLiteral("background:#E6E6E7;"));
    auto *label = new QLabel(kRecentHeader, header);
    label->setObjectName(QStringLiteral("recentHeader"));
    label->setStyleSheet(QStringLiteral("color:#909095;font-size:%1px;background:transparent;")
                             .arg(ChosenFontScale::rounded(12)));
    // Takes its height from the same method the table asks, so the label fills the header at any
    // chosen font size.
    label->setGeometry(10, 0, tableView->width() - 10, heightForHeaderInSection(tableView, section));
    return header;
}

void ExteriorShareRootViewController::didSelectRow(TableView *tableView, const IndexPath &indexPath)
{
    tableView->deselectRow(indexPath, true);
    if (!searching() && indexPath.section == 0) {
        // The handler goes by identifier and not by row number, since the rows differ with content
        // and role. "1" opens the user's own files and "2" the enterprise files.
        const QString identifier = m_actions.value(indexPath.row);
        if (identifier == kCellContact)
            friendContactsSelect();
        else if (identifier == kCellSelectDiscuss)
            jumpToDiscussViewController();
        else if (identifier == kCellMyFile)
            jumpToFileSystemViewController(QStringLiteral("1"));
        else if (identifier == kCellEnterpriseFile)
            jumpToFileSystemViewController(QStringLiteral("2"));
        return;
    }
    const Row row = (searching() ? searchDatas : datas).value(indexPath.row);
    if (!row)
        return;
    // Chats are opened by the partner's id, discussions by the whole record. Another data type
    // does nothing.
    if (row->dataType == 1)
        jumpToTalkViewController(row->friendId, navigationController());
    else if (row->dataType == 3)
        jumpToDiscussProgressViewController(row);
}

// --- targets

void ExteriorShareRootViewController::friendContactsSelect()
{
    auto tool = std::make_shared<SelectSingleContactTool>();
    setControlTool(tool);
    QPointer<ExteriorShareRootViewController> self(this);
    tool->operate(
        this, [](SelectSingleContactInitObject &options) { options.showType = 3; },
        [self](const SelectSingleContactTool::Person &person, NavContactViewController *picker) {
            if (!self)
                return;
            // Leaving the picker without a choice closes just the picker; this screen stays for
            // another target.
            if (!person) {
                if (picker)
                    picker->dismissViewController(true);
                return;
            }
            // The picker is passed on as the navigation controller, so the chat or the question
            // works on its stack. It stays presented until markSentAndLeave takes it down.
            self->jumpToTalkViewController(person->mid, picker);
        });
}

void ExteriorShareRootViewController::jumpToTalkViewController(const QString &mid, NavigationController *nav)
{
    // A row naming nobody (a message that named no partner) has no chat to
    // send through; a screen made for it first was never freed.
    if (mid.isEmpty())
        return;
    // A conversation screen already open for this person is used again, so the message goes
    // through the one the user knows. When none fits, a new one is made, and comparing it with
    // open later tells confirmSend which case it was.
    auto *open = qobject_cast<TalkViewController *>(controller.data());
    TalkViewController *screen = open && open->mid == mid ? open : nullptr;
    if (!screen)
        screen = qobject_cast<TalkViewController *>(
            ControllerManager::instantiateViewControllerWithIdentifier(TalkViewController::kIdentifier));
    if (!screen)
        return;
    screen->setProperty("mid", mid);
    QPointer<ExteriorShareRootViewController> self(this);
    if (sendURLModel) {
        // The callback is in place before the screen is pushed, and the card follows the push. The
        // share counts as sent once the screen calls back.
        screen->setBackActionCallback(sentCallback());
        if (nav)
            nav->pushViewController(screen, true);
        showLinkCard(screen);
        return;
    }
    const auto contact = ContactData::getContact(mid, QString());
    // An unknown contact is named by its mid, so the question still says who is meant.
    confirmSend(QStringLiteral("是否发送给:%1").arg(contact ? contact->displayName() : mid), screen, screen != open,
                false, nav);
}

void ExteriorShareRootViewController::jumpToDiscussProgressViewController(const Row &record)
{
    auto *open = qobject_cast<DiscussProgressViewController *>(controller.data());
    DiscussProgressViewController *screen = open && open->dId() == record->entityId ? open : nullptr;
    if (!screen)
        screen = qobject_cast<DiscussProgressViewController *>(
            ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("DiscussProgressViewController")));
    if (!screen)
        return;
    // Set even on a reused screen and before any sending, because sendThrough reads the target's
    // dId to address the message.
    screen->setProperty("dId", record->entityId);
    screen->setProperty("coId", record->coId());
    QPointer<ExteriorShareRootViewController> self(this);
    if (sendURLModel) {
        // Unlike the chat, the card waits until the discussion screen has appeared. The callback
        // must be set before the push that brings the screen up.
        screen->setViewDidAppearCallback([self](const QVariant &object) {
            if (auto *appeared = qobject_cast<ChatBaseViewController *>(object.value<QObject *>()); self && appeared)
                self->showLinkCard(appeared);
        });
        screen->setBackActionCallback(sentCallback());
        if (navigationController())
            navigationController()->pushViewController(screen, true);
        return;
    }
    const QString title = record->title.isNull() ? QStringLiteral("会议") : record->title;
    confirmSend(QStringLiteral("确定发送到:%1").arg(title), screen, screen != open, true, navigationController());
}

void ExteriorShareRootViewController::jumpToDiscussViewController()
{
    ViewController *list = ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("DiscussViewController"));
    auto *comm = dynamic_cast<QVRViewControllerCommProtocol *>(list);
    // The list must also offer the callback interface, as the choice made in it comes back that
    // way. Deleting a null list does nothing, so one branch covers all three failures.
    if (!list || !comm || !navigationController()) {
        Log::info(QStringLiteral("share: the discussion list is not in this build"));
        delete list;
        return;
    }
    QPointer<ExteriorShareRootViewController> self(this);
    QPointer<ViewController> listScreen(list);
    comm->setViewDidAppearCallback([self, listScreen](const QVariant &object) {
        auto *appeared = qobject_cast<DiscussProgressViewController *>(object.value<QObject *>());
        if (!self || !appeared)
            return;
        auto *open = qobject_cast<DiscussProgressViewController *>(self->controller.data());
        // When the discussion chosen in the list is the one already open beneath, the open screen
        // is the target, otherwise the one that just appeared. They are compared by dId, and both
        // need their data for that.
        DiscussProgressViewController *target =
            open && open->tkData && appeared->tkData && open->tkData->dId == appeared->tkData->dId ? open : appeared;
        if (self->sendURLModel) {
            // The callback goes to the list, not to the discussion screen, because the list is
            // what was pushed from here.
            if (auto *listComm = dynamic_cast<QVRViewControllerCommProtocol *>(listScreen.data()))
                listComm->setBackActionCallback(self->sentCallback());
            self->showLinkCard(target);
            return;
        }
        QString title = appeared->tkData ? appeared->tkData->getFullTitle() : QString();
        if (title.isEmpty())
            title = QStringLiteral("会议");
        // Passed as not created: the target belongs to a navigation stack and must outlive the
        // alert.
        self->confirmSend(QStringLiteral("确定发送到:%1").arg(title), target, false, true,
                          self->navigationController());
    });
    navigationController()->pushViewController(list, true);
}

void ExteriorShareRootViewController::jumpToFileSystemViewController(const QString &ownType)
{
    ViewController *files =
        ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("FileSystemViewController"));
    if (!files || !navigationController()) {
        Log::info(QStringLiteral("share: the file system is not in this build"));
        delete files;
        return;
    }
    files->setProperty("ownType", ownType);
    // relayType tells the file screen how to read sendFilePath: "2" for a path on this machine,
    // "1" for content taken from a message or record.
    if (const QString path = safeFilePath(); !path.isEmpty()) {
        files->setProperty("sendFilePath", path);
        files->setProperty("relayType", QStringLiteral("2"));
    } else {
        files->setProperty("relayType", QStringLiteral("1"));
        const auto message = std::dynamic_pointer_cast<PelmoIMModel>(sendTalkData);
        // Under relayType "1" the property holds either a model or an address as text. A file
        // record goes as it is, a discussion message gives its record's url, and a chat image
        // gives its content, which is already the address. Other messages give the record made by
        // fileFileModel.
        if (std::dynamic_pointer_cast<PelmoFileModel>(sendTalkData))
            files->setProperty("sendFilePath", QVariant::fromValue(sendTalkData));
        else if (std::dynamic_pointer_cast<DiscussProgressData>(sendTalkData)) {
            if (const auto file = message->fileFileModel())
                files->setProperty("sendFilePath", file->url);
        } else if (message && message->contentType == PelmoIMModel::Image)
            files->setProperty("sendFilePath", message->content);
        else if (message)
            files->setProperty("sendFilePath", QVariant::fromValue<QVRJsonModelPtr>(message->fileFileModel()));
    }
    files->setTitle(ownType == QLatin1String("1") ? QStringLiteral("我的文件") : QStringLiteral("企业文件"));
    navigationController()->pushViewController(files, true);
}

// --- sending

void ExteriorShareRootViewController::sendThrough(ChatBaseViewController *screen, bool discuss)
{
    if (!screen)
        return;
    // A path rules out the message: once one is set, sendTalkData is not considered, even when
    // safeFilePath returns nothing.
    if (!sendFilePath.isEmpty()) {
        if (const QString path = safeFilePath(); !path.isEmpty())
            screen->sendFileMessage(path);
        return;
    }
    if (!sendTalkData)
        return;
    // The flag picks the builder and must agree with the screen's class. If the cast fails, or the
    // builder returns null, nothing is sent.
    if (discuss) {
        auto *target = qobject_cast<DiscussProgressViewController *>(screen);
        if (const auto out = target ? ForwardTool::forwardMessageToDiscuss(sendTalkData, target->dId()) : nullptr)
            screen->sendMessage(out);
        return;
    }
    auto *target = qobject_cast<TalkViewController *>(screen);
    if (const auto out = target ? ForwardTool::forwardMessageToFriend(sendTalkData, target->mid) : nullptr) {
        // The conversation list learns of the message before it goes out. ForwardTool's own send
        // does this in its completion instead.
        ChatModule::updatePelmoList(out);
        screen->sendMessage(out);
    }
}

void ExteriorShareRootViewController::showLinkCard(ChatBaseViewController *screen)
{
    if (!screen || !sendURLModel)
        return;
    auto *card = new UrlShareViewController(sendURLModel, QVRScreen::keyWindow());
    screen->setShareController(card);
}

QVRViewControllerCommProtocol::Callback ExteriorShareRootViewController::sentCallback()
{
    // The callback is stored in other screens that may outlive this one, so it holds a guarded
    // pointer and does nothing once this screen is gone.
    QPointer<ExteriorShareRootViewController> self(this);
    return [self](const QVariant &) {
        if (self)
            self->markSentAndLeave();
    };
}

void ExteriorShareRootViewController::confirmSend(const QString &title, ChatBaseViewController *screen, bool created,
                                                  bool discuss, NavigationController *nav)
{
    // The alert is answered later, and by then any of the three may have been destroyed, so each
    // is held by a guarded pointer and tested before use.
    QPointer<ExteriorShareRootViewController> self(this);
    QPointer<ChatBaseViewController> target(screen);
    QPointer<NavigationController> navigation(nav);
    auto *alert = new AlertView(title, QString(), QStringLiteral("取消"), {QStringLiteral("确定")});
    // A screen made only to send is never shown: it goes with the question,
    // however that closes (a new root of the window dismisses it unanswered).
    if (created)
        QObject::connect(alert, &QObject::destroyed, [target] { delete target.data(); });
    alert->setHandler([self, target, discuss, navigation](int, const QString &button) {
        const bool confirmed = button == QStringLiteral("确定");
        // Sending comes before leaving, while the target still exists: a screen created for this
        // question is deleted together with the alert.
        if (self && target && confirmed)
            self->sendThrough(target, discuss);
        if (!self)
            return;
        if (confirmed && target) {
            self->markSentAndLeave();
            return;
        }
        // Cancelling steps back one screen on the stack the question belongs to. With a single
        // screen left the stack stays as it is.
        if (navigation && navigation->viewControllers().size() > 1)
            navigation->popViewController(true);
    });
    alert->show();
}

void ExteriorShareRootViewController::markSentAndLeave()
{
    // Sent from the colleagues' picker presented over this screen: asked from
    // here, a dismissal would take only that picker and leave this one open.
    NavigationController *nav = navigationController();
    ViewController *under = nav ? nav->presentingViewController() : nullptr;
    // True when this screen's stack was itself presented and now presents the picker. Dismissing
    // from the controller under both closes them together; the toast is shown here because
    // backAction is not run.
    if (under && nav->presentedViewController()) {
        DialogUtil::sharedInstance()->showDlgTextOnly(QVRScreen::keyWindow(), kSentText);
        under->dismissViewController(true);
        return;
    }
    // Tells backAction to show the toast. It clears the flag at once, so an ordinary step back
    // later stays silent.
    Sent = true;
    backAction();
}

void ExteriorShareRootViewController::backAction()
{
    if (Sent) {
        Sent = false;
        DialogUtil::sharedInstance()->showDlgTextOnly(QVRScreen::keyWindow(), kSentText);
    }
    NavigationController *nav = navigationController();
    Window *window = Window::keyWindow();
    // When this stack is the window's root there is nothing beneath to return to, so the main
    // screen becomes the new root. If that screen can't be made, the present one stays.
    if (nav && window && window->rootViewController() == nav) {
        if (ViewController *main = ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("MainViewController")))
            PelmoAppDelegate::App()->setRootViewController(main);
        return;
    }
    BaseTableViewController::backAction();
}
