/*
 * Lists the messages its opener hands over, plays the voice of progress entries in their rows and
 * opens a screen or web page for a tapped message. m_datas is the list the table methods read, so
 * each change to it is followed by a reload. Store notifications lead to followArrivals(), which
 * replaces the list when the conversation row has new messages. A tap goes through openMessage(),
 * which picks the screen by category, and for external messages through openExternal(), which may
 * first ask the server for a ticket. m_playData names the entry being played and ties the player's
 * reports back to it.
 */
#include "PelmoMessageViewController.h"

#include "PelmoMsgCells.h"

#include "Core/Company/PelmoModulePlugData.h"
#include "Core/Company/PelmoWorkPlugs.h"
#include "Core/Hub/PelmoMainModule.h"
#include "Core/Model/WorkProgressData.h"
#include "Core/Network/PelmoBaseRequestConfiguration.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Database/datastorage/db/QVRDBMapper.h"
#include "Core/Model/Contact/ContactData.h"
#include "Profession/Message/Exterior/ExteriorMsgData.h"
#include "Core/Model/Message/PelmoMessageDisplayProtocol.h"
#include "Profession/Message/Model/PelmoMsgGroupData.h"
#include "Profession/Message/Model/PelmoMsgReceivedModel.h"
#include "Profession/Public/BrowseViewController.h"
#include "Profession/Voice/PlayAudio.h"

#include "Core/Database/DatabaseConfiguration.h"
#include "foundation/Dispatch.h"
#include "foundation/Log.h"
#include "ui/ActionSheet.h"
#include "ui/AlertView.h"
#include "ui/ImageView.h"
#include "ui/NavigationController.h"
#include "ui/ProgressHUD.h"
#include "ui/TableView.h"

#include <QPointer>
#include <QUrl>

namespace {

// Null when there is no hub or when the hub is another implementation of the protocol; callers
// check for both at once.
PelmoMainModule *messageCentreHub()
{
    return dynamic_cast<PelmoMainModule *>(PelmoMainModuleProtocol::mainModule());
}

QVRDBMapper *messageCentreDb()
{
    PelmoMainModuleProtocol *h = PelmoMainModuleProtocol::mainModule();
    return h ? h->dbModule() : nullptr;
}

// Empty when the content gives no entity or the entity has no display protocol. The local pointer
// keeps the entity alive while the cast pointer is used.
QString mainKeyOf(const PelmoMsgReceivedModel &message)
{
    const QVRJsonModelPtr entity = message.object();
    const auto *display = dynamic_cast<const PelmoMessageDisplayProtocol *>(entity.get());
    return display ? display->displayMainKey() : QString();
}

QString childKeyOf(const PelmoMsgReceivedModel &message)
{
    const QVRJsonModelPtr entity = message.object();
    const auto *display = dynamic_cast<const PelmoMessageDisplayProtocol *>(entity.get());
    return display ? display->displayChildKey() : QString();
}

// A stored list record of a feature that may not be part of this build.
QVRJsonModelPtr listRecord(const char *table, const char *keyColumn, const QString &key)
{
    // The record class is looked up by table name at run time, so this code needs no header of the
    // feature; an unregistered table gives null.
    const QVRRecordClass *cls = DatabaseConfiguration::recordClass(QString::fromLatin1(table));
    QVRDBMapper *d = messageCentreDb();
    if (!cls || !d || key.isEmpty())
        return nullptr;
    // The column name goes into the SQL text while the member and the key are passed as arguments,
    // so keyColumn must be a fixed name from the code, such as tkId. The member condition keeps
    // out records another login stored in the same table.
    const QVRRecordPtr record = d->searchSingle(
        *cls, QVRDBWhere(QStringLiteral("userMid=? and %1=?").arg(QString::fromLatin1(keyColumn)),
                         {PelmoMainModuleProtocol::currentMid(), key}));
    return std::dynamic_pointer_cast<QVRJsonModel>(record);
}

// A missing record becomes an invalid QVariant, not a valid one holding a null pointer.
QVariant messageCentreRecordValue(const QVRJsonModelPtr &record)
{
    return record ? QVariant::fromValue(record) : QVariant();
}

}  // namespace

PelmoMessageViewController::PelmoMessageViewController(QWidget *parent)
    : BaseTableViewController(TableView::Style::Plain, parent), m_player(PlayAudio::sharePlayAudio())
{
    setObjectName(QStringLiteral("PelmoMessageViewController"));
    // Before the table first lays out its rows.
    tableView()->registerCell(QStringLiteral("PelmoMsgWithDetailTableViewCell"),
                              [] { return new PelmoMsgWithDetailTableViewCell(); });
    tableView()->registerCell(QStringLiteral("PelmoMsgTableViewCell"), [] { return new PelmoMsgTableViewCell(); });
}

// The observers are registered with the centre, not owned by this widget, so they are removed by
// token here.
PelmoMessageViewController::~PelmoMessageViewController()
{
    for (const NotificationCenter::Token &token : std::as_const(m_tokens))
        NotificationCenter::defaultCenter().removeObserver(token);
}

QVariant PelmoMessageViewController::msgGroupValue() const
{
    // Wrapped as the base pointer type, because the setter unpacks exactly QVRJsonModelPtr; a
    // variant of the derived pointer type would not be the same type.
    return m_msgGroup ? QVariant::fromValue(QVRJsonModelPtr(m_msgGroup)) : QVariant();
}

void PelmoMessageViewController::setMsgGroupValue(const QVariant &value)
{
    // A value of another type ends as null, which turns followArrivals() off.
    m_msgGroup = std::dynamic_pointer_cast<PelmoMsgGroupData>(value.value<QVRJsonModelPtr>());
}

// Reads the conversation row's messages again and takes them over only if one of them is not
// listed yet. With a and b shown, a store of a, b and c replaces the list; a store of only a
// leaves it as it is.
void PelmoMessageViewController::followArrivals()
{
    QVRDBMapper *d = messageCentreDb();
    // A value here implies m_msgGroup is set, which the last line of this method relies on.
    const auto where = m_msgGroup ? m_msgGroup->whereForDataType() : std::nullopt;
    // A hidden centre must not go on, since going on would mark messages read that nobody has
    // seen.
    if (!d || !where || !isVisible())
        return;
    QList<Message> now;
    // Newest first, and at most the latest 1000.
    for (const auto &record : d->search(QVRRecordClass::of<PelmoMsgReceivedModel>(), *where,
                                        QStringLiteral("gmtCreate desc"), 0, 1000))
        if (auto message = std::dynamic_pointer_cast<PelmoMsgReceivedModel>(record))
            now.append(message);
    // Compared by primary key, because the search may give new objects for messages already shown.
    QSet<QString> shown;
    for (const Message &m : std::as_const(m_datas))
        shown.insert(m->primaryKeyValue());
    bool arrived = false;
    for (const Message &m : std::as_const(now))
        arrived = arrived || !shown.contains(m->primaryKeyValue());
    // Notifications that bring nothing new for this row end here, without a redraw and without
    // marking anything read.
    if (!arrived)
        return;
    m_datas = now;
    tableView()->reloadData();
    // Seen as it is listed: the row's badge does not count it.
    m_msgGroup->markReadedAlready();
}

QVariant PelmoMessageViewController::datasValue() const
{
    QVariantList out;
    for (const Message &m : m_datas)
        out.append(QVariant::fromValue(std::static_pointer_cast<QVRJsonModel>(m)));
    return out;
}

// Replaces the list; items that are not received messages are dropped, and a value that is no list
// empties it. The table is not reloaded, so a caller that sets it on a shown screen has to do
// that.
void PelmoMessageViewController::setDatasValue(const QVariant &value)
{
    m_datas.clear();
    for (const QVariant &item : value.toList()) {
        if (auto m = std::dynamic_pointer_cast<PelmoMsgReceivedModel>(item.value<QVRJsonModelPtr>()))
            m_datas.append(m);
    }
}

void PelmoMessageViewController::viewDidLoad()
{
    BaseTableViewController::viewDidLoad();
    UIViewControllerPelmo::setBackButton(this);
    setTitle(QStringLiteral("消息"));
    tableView()->setTableFooterView(new QWidget());
    QPointer<PelmoMessageViewController> self(this);
    UIViewControllerPelmo::setRightBtn(this, QStringLiteral("清空"), Qt::white, Qt::white, [self] {
        if (self)
            self->clearAction();
    });
    tableView()->reloadData();
    // The player is shared between screens and reports to one delegate, so the play and stop
    // methods take that place again before they use it.
    if (m_player)
        m_player->setDelegate(this);
    // A new message of the row tells the conversation list; the centre
    // over it lists the message too.
    NotificationCenter &centre = NotificationCenter::defaultCenter();
    // The observers do not look at what the notification carries: followArrivals() finds out from
    // the store whether it concerns this row.
    for (const QString &name : {PelmoMsgGroupData::kAddNotification, PelmoMsgGroupData::kUpdateNotification,
                                 PelmoMainModule::kViewControllerUpdateNotification})
        m_tokens.append(centre.addObserver(name, [self](const Notification &) {
            // Queued to the main queue, as the table may only be touched there. The screen can be
            // gone by the time the block runs, so the pointer is tested inside it.
            DispatchQueue::mainQueue()->async([self] {
                if (self)
                    self->followArrivals();
            });
        }));
}

void PelmoMessageViewController::viewWillAppear(bool animated)
{
    BaseTableViewController::viewWillAppear(animated);
    // Each row reads the record it refers to as it is drawn: a post the
    // member deleted on a screen a row opened is gone from its row as he
    // comes back.
    if (isViewLoaded())
        tableView()->reloadData();
}

// Voice belongs to the visible screen: playing stops and the current entry is forgotten before the
// screen is left, also when another screen is pushed over it.
void PelmoMessageViewController::viewWillDisappear(bool animated)
{
    if (m_player)
        m_player->stopPlay();
    m_playData.reset();
    BaseTableViewController::viewWillDisappear(animated);
}

// ---- deleting ----

void PelmoMessageViewController::clearAction()
{
    QPointer<PelmoMessageViewController> self(this);
    auto *alert = new AlertView(QStringLiteral("清空消息列表"), QStringLiteral("清空之后历史消息将会消失，是否确定要清空?"),
                                QStringLiteral("取消"), {QStringLiteral("确定")},
                                [self](int, const QString &title) {
                                    // The buttons are told apart by title, so this text must stay
                                    // the same as the confirm button's above.
                                    if (!self || title != QStringLiteral("确定"))
                                        return;
                                    for (const Message &m : std::as_const(self->m_datas))
                                        m->deleteToStorage();
                                    // Called after the deletions, so an opener that reads the
                                    // store again in its callback no longer finds these messages.
                                    if (const auto finish = self->finishActionCallback())
                                        finish(QVariant());
                                    self->m_datas.clear();
                                    self->tableView()->reloadData();
                                });
    alert->show();
}

void PelmoMessageViewController::longPressBegan(const Message &message)
{
    QPointer<PelmoMessageViewController> self(this);
    // The action holds the message by value; it stays valid if the list is replaced while the
    // sheet is open.
    auto *sheet = new ActionSheet(QString(), QStringLiteral("取消"), QStringLiteral("删除"), {},
                                  [self, message](int, const QString &title) {
                                      if (self && title == QStringLiteral("删除"))
                                          self->deleteMessage(message);
                                  });
    sheet->show();
}

void PelmoMessageViewController::deleteMessage(const Message &message)
{
    message->deleteToStorage();
    // Removes by pointer. If the list was read again in the meantime, the held message may be a
    // different object from the listed one.
    m_datas.removeAll(message);
    tableView()->reloadData();
}

// ---- table ----

int PelmoMessageViewController::numberOfRowsInSection(TableView *, int)
{
    // The table asks for the row count on a reload, so the empty picture follows the list without
    // a call of its own.
    if (ImageView *empty = UIViewControllerPelmo::noDataView(this))
        empty->setVisible(m_datas.isEmpty());
    return int(m_datas.size());
}

bool PelmoMessageViewController::pressHeldOnRow(TableView *, const IndexPath &indexPath)
{
    // value() gives a null message for a row outside the list instead of asserting, and false
    // tells the table the press was not taken.
    const Message message = m_datas.value(indexPath.row);
    if (!message)
        return false;
    longPressBegan(message);
    return true;
}

template <class Cell>
Cell *PelmoMessageViewController::dequeueCell(TableView *table, const QString &identifier, const Message &message)
{
    auto *cell = static_cast<Cell *>(table->dequeueReusableCell(identifier));
    // Set before configuration(), so the cell is filled with this row's table, player and current
    // playing entry, not with what a reused cell held before.
    cell->context = {this, table, this, m_player, m_playData};
    cell->configuration(message);
    return cell;
}

TableViewCell *PelmoMessageViewController::cellForRow(TableView *table, const IndexPath &indexPath)
{
    const Message message = m_datas.value(indexPath.row);
    // heightForRow() makes the same choice by objectRedundancy(); the two must change together, or
    // a row gets the height of the other cell.
    if (message && message->objectRedundancy())
        return dequeueCell<PelmoMsgWithDetailTableViewCell>(table, QStringLiteral("PelmoMsgWithDetailTableViewCell"),
                                                            message);
    return dequeueCell<PelmoMsgTableViewCell>(table, QStringLiteral("PelmoMsgTableViewCell"), message);
}

int PelmoMessageViewController::heightForRow(TableView *, const IndexPath &indexPath)
{
    const Message message = m_datas.value(indexPath.row);
    if (!message)
        return 0;
    // Rounded up, so a calculated 61.2 becomes 62 and the last line of text is not cut.
    if (message->objectRedundancy())
        return qCeil(PelmoMsgWithDetailTableViewCell::calculate(message));
    return qCeil(PelmoMsgTableViewCell::calculate(message));
}

void PelmoMessageViewController::didSelectRow(TableView *table, const IndexPath &indexPath)
{
    table->deselectRow(indexPath, true);
    if (const Message message = m_datas.value(indexPath.row))
        openMessage(message);
}

// ---- opening ----

void PelmoMessageViewController::push(ViewController *screen)
{
    // Null is allowed, so that openMessage() can pass on the factory's result unchecked.
    if (!screen)
        return;
    if (navigationController())
        navigationController()->pushViewController(screen, true);
    else
        delete screen;
}

// Picks the screen by category. Screens are made by name and filled through properties, so this
// code does not depend on their classes; the property names are a contract with those screens that
// the compiler does not check. Properties are set before push(), because push() may show or delete
// the screen. Unknown categories do nothing.
void PelmoMessageViewController::openMessage(const Message &message)
{
    const auto make = [](const char *identifier) {
        // A feature not part of this build opens nothing (the factory logs it).
        return ControllerManager::instantiateViewControllerWithIdentifier(QString::fromLatin1(identifier));
    };
    switch (message->msgType) {
    case 1:
    case 2:
        if (ViewController *next = make("WeiboDetailViewController")) {
            UIViewControllerPelmo::setCoId(next, message->coId());
            next->setProperty("msgId", mainKeyOf(*message));
            push(next);
        }
        return;
    case 18:
    case 19:
        if (ViewController *next = make("WorkCycleDetailViewController")) {
            next->setProperty("msgId", mainKeyOf(*message));
            push(next);
        }
        return;
    case 3:
    case 4: {
        // Looked up before the screen is made, since a task that is no longer stored gets a toast
        // instead of a screen.
        const QVRJsonModelPtr task = listRecord("TaskMsgGroupData", "tkId", mainKeyOf(*message));
        if (!task) {
            ProgressHUD::showToast(this, QStringLiteral("任务不存在或已被删除~"));
            // The row draws the record it refers to, so it is drawn again now that the record is
            // known to be gone.
            tableView()->reloadData();
            return;
        }
        if (ViewController *next = make("TaskDetailViewController")) {
            next->setProperty("task", messageCentreRecordValue(task));
            push(next);
        }
        return;
    }
    case 7:
        if (ViewController *next = make("ProjectDetailViewController")) {
            next->setProperty("firstToProgress", true);
            // A project that is not stored is passed as an invalid value, and the screen is opened
            // all the same.
            next->setProperty("project", messageCentreRecordValue(listRecord("ProjectMsgGroupData", "pjId", mainKeyOf(*message))));
            push(next);
        }
        return;
    case 8:
        if (ViewController *next = make("ProjectSingleDetailProgressViewController")) {
            next->setProperty("pjId", mainKeyOf(*message));
            next->setProperty("rpId", childKeyOf(*message));
            push(next);
        }
        return;
    case 9:
        if (ViewController *next = make("CostConsultProjectDetailViewController")) {
            // Kept in a variable because both the project and its company come from it; without a
            // record the company is an empty string.
            const QVRJsonModelPtr project = listRecord("CostProjectMsgGroupData", "pjId", mainKeyOf(*message));
            next->setProperty("project", messageCentreRecordValue(project));
            UIViewControllerPelmo::setCoId(next, project ? project->valueForKey(QStringLiteral("coId")).toString() : QString());
            push(next);
        }
        return;
    case 10:
        if (ViewController *next = make("CostConsultSingleDetailProgressViewController")) {
            next->setProperty("pjId", mainKeyOf(*message));
            next->setProperty("rpId", childKeyOf(*message));
            push(next);
        }
        return;
    case 11:
        if (ViewController *next = make("NewContactViewController")) {
            UIViewControllerPelmo::setCoId(next, message->coId());
            push(next);
        }
        return;
    case PelmoMsgReceivedModel::kCategoryExterior:
        openExternal(message);
        return;
    case 16:
    case 17:
        push(make("DiscussApplyListViewController"));
        return;
    case 20:
        push(make("FriendNewsViewController"));
        return;
    case 21:
        if (ViewController *next = make("FriendDetailInfoViewController")) {
            // Names the entity type to read the content as; when that fails the screen gets an
            // empty friendMid.
            const QVRJsonModelPtr person = message->object(&ContactData::staticMetaObject);
            next->setProperty("friendMid", person ? person->valueForKey(QStringLiteral("mid")).toString() : QString());
            push(next);
        }
        return;
    default:
        return;
    }
}

// Collected anew on each call, as the company's web applications depend on the hub's current
// company. Hosts are stored in lower case, the form isTrusted() looks up, and empty ones are left
// out.
QSet<QString> PelmoMessageViewController::trustedHosts()
{
    QSet<QString> hosts;
    const QString own = QUrl(PelmoBaseRequestConfiguration::baseURL()).host().toLower();
    if (!own.isEmpty())
        hosts.insert(own);
    if (PelmoMainModule *h = messageCentreHub()) {
        for (const auto &plug : PelmoWorkPlugs(h).workPlugs(h->coId())) {
            if (plug && plug->plugType == PelmoModulePlugData::kTypeWebApplication) {
                const QString host = QUrl(plug->plugUrl.trimmed()).host().toLower();
                if (!host.isEmpty())
                    hosts.insert(host);
            }
        }
    }
    return hosts;
}

bool PelmoMessageViewController::isTrusted(const QString &clickUrl, const QSet<QString> &trustedHosts)
{
    const QUrl url(clickUrl.trimmed());
    // The whole host has to match: a subdomain of a listed host is a different host and does not
    // count.
    return !url.host().isEmpty() && trustedHosts.contains(url.host().toLower());
}

// Null stands for an address that must not be opened, such as one with another scheme or without a
// host. For a listed host, an address ending in ?id=5 and a ticket t=9 give an ending of
// ?id=5&t=9; an address without a query ends in ?t=9. An empty ticket or an unlisted host gives
// the trimmed address unchanged.
QString PelmoMessageViewController::externalAddress(const QString &clickUrl, const QString &ticket,
                                                    const QSet<QString> &trustedHosts)
{
    const QString address = clickUrl.trimmed();
    const QUrl url(address);
    const QString scheme = url.scheme().toLower();
    if (address.isEmpty() || !url.isValid() || url.host().isEmpty()
        || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return QString();
    if (ticket.isEmpty() || !isTrusted(address, trustedHosts))
        return address;
    const QString joined = address.contains(QLatin1Char('?')) ? QStringLiteral("%1&%2").arg(address, ticket)
                                                              : QStringLiteral("%1?%2").arg(address, ticket);
    return joined.trimmed();
}

// Opens the page in up to three steps: check the address, open it plainly if its host is not
// listed, else fetch the ticket and open with it.
void PelmoMessageViewController::openExternal(const Message &message)
{
    const auto entity = std::dynamic_pointer_cast<ExteriorMsgData>(message->object());
    const QString clickUrl = entity ? entity->clickUrl.trimmed() : QString();
    const QSet<QString> hosts = trustedHosts();
    // Called with no ticket, this only tests whether the address may be opened at all.
    if (externalAddress(clickUrl, QString(), hosts).isEmpty()) {
        if (!clickUrl.isEmpty())
            Log::info(QStringLiteral("message centre: an external message's address is not http or https; not opened"));
        return;
    }
    QPointer<PelmoMessageViewController> self(this);
    // Shared by the direct path and the network answer; the answer can come after the screen is
    // closed, and then nothing is opened.
    const auto open = [self](const QString &address) {
        if (self && !address.isEmpty())
            BrowseViewController::pushWithoutMenu(self, address);
    };
    if (!isTrusted(clickUrl, hosts)) {
        // The ticket is the member's credential: it never goes to another host.
        Log::info(QStringLiteral("message centre: an external message's host is not the service's; opened without ticket"));
        open(externalAddress(clickUrl, QString(), hosts));
        return;
    }
    PelmoMainModule *h = messageCentreHub();
    const auto network = h ? h->networkModule() : nullptr;
    if (!network)
        return;
    // Only a listed host gets this far. The host set is captured, so the answer is judged by the
    // same hosts as the request, even if the company changes in between. An answer without a
    // ticket opens the plain address; a failed request shows its error and opens nothing.
    network->baseNetworkTask(
        ServiceParam::param(kTicketRequest, message->coId()),
        [open, clickUrl, hosts](const QVRResponsePtr &response) {
            const auto *answer = dynamic_cast<const PelmoResponseModel *>(response.get());
            open(externalAddress(clickUrl, answer ? answer->object.toString() : QString(), hosts));
        },
        [self](const QVRResponsePtr &error) {
            if (self)
                ProgressHUD::showToast(self, error ? error->getErrorObject().toString() : QString());
        });
}

// ---- voice ----

void PelmoMessageViewController::voicePlayViewPalySoundAction(QWidget *, const std::shared_ptr<WorkProgressData> &data,
                                                              ReadyCallback readyCallback)
{
    if (!m_player || !data)
        return;
    m_player->stopPlay();
    m_player->setDelegate(this);
    if (m_playData && m_playData != data)
        m_playData->soundStatu = 0;
    m_player->play(data->voiceKeyFilesDescription(), readyCallback);
    m_playData = data;
}

void PelmoMessageViewController::voicePlayViewStopPalySoundAction(QWidget *, const std::shared_ptr<WorkProgressData> &)
{
    if (!m_player)
        return;
    m_player->setDelegate(this);
    m_player->stopPlay();
    // With no current entry, a later report from the player changes no entry and just redraws the
    // rows.
    m_playData.reset();
}

// The row's choice of play mode needs nothing from this screen; the interface demands the method.
void PelmoMessageViewController::voicePlayViewPlayModeChange(QWidget *, const std::shared_ptr<WorkProgressData> &) {}

void PelmoMessageViewController::PlayStatus(int status)
{
    // Proximity darkening is a phone's; the desktop has no sensor.
    if (status == 0)
        return;
    // For a status other than 0 the entry goes back to soundStatu 0, also in the store, so that
    // rows reading the stored record show it as not playing. The reload comes after the update for
    // that reason.
    if (m_playData) {
        m_playData->soundStatu = 0;
        m_playData->updateToStorage();
    }
    tableView()->reloadData();
}
