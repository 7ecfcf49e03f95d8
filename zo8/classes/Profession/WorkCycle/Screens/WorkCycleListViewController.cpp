#include "WorkCycleListViewController.h"

#include "utils/ChosenFontScale.h"

#include "WorkCycleReplyToolBar.h"
#include "../Cells/WorkCycleTableViewCell.h"
#include "../Model/WorkCycleData.h"
#include "../WorkCycleMessageHandle.h"
#include "../WorkCycleModule.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Hub/PelmoRecordChange.h"
#include "Core/Hub/UserModuleProtocol.h"
#include "Core/Model/Account/LoginUserData.h"
#include "Core/Model/Account/UserInfoData.h"
#include "Core/Model/Contact/ContactData.h"
#include "Core/Model/Message/PelmoMsgSenderModel.h"
#include "Core/Model/RecordJson.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/PelmoImage.h"
#include "Core/Screens/PelmoViewControllerUpdateNotification.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Core/Storage/UserDefaultsKeyManager.h"
#include "Database/datastorage/db/QVRDBMapper.h"
#include "Image/CacheImageView.h"
#include "Profession/FileTransfer/PelmoFileUploadModule.h"
#include "Profession/Message/Model/PelmoMsgReceivedModel.h"
#include "Profession/Message/PelmoMsgReceiveModule.h"
#include "Profession/Share/Feed/CellUnreadMsg.h"
#include "Profession/Share/Feed/PelmoShareFeedMetrics.h"
#include "UIKit/QVRAutoRefreshFootControl.h"
#include "UIKit/QVRScreen.h"
#include "component/control/attach/AvatarImageView.h"
#include "foundation/Dispatch.h"
#include "foundation/Log.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/ProgressHUD.h"
#include "ui/TableView.h"

#include <QEvent>
#include <QHash>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace {

QString cycleMember()
{
    return PelmoMainModuleProtocol::currentMid();
}

// The publish button's camera; drawn when the picture set has none.
QImage publishIcon()
{
    const QImage named = PelmoImage::imageNamed(QStringLiteral("icon_fabiao"));
    if (!named.isNull())
        return named;
    // 22 points as the bar's other icons, so the bar keeps its margins
    // above and below it; drawn at twice that for sharp edges.
    QImage icon(44, 44, QImage::Format_ARGB32_Premultiplied);
    icon.setDevicePixelRatio(2.0);
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::white, 1.6));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(1.5, 6, 19, 13), 2.5, 2.5);
    painter.drawRect(QRectF(7.5, 3, 7, 3));
    painter.drawEllipse(QPointF(11, 12.5), 3.75, 3.75);
    return icon;
}

QVRDBMapper *cycleDb()
{
    PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
    return hub ? hub->dbModule() : nullptr;
}

const QString kNoticeTypes = QStringLiteral("(msgType=%1 or msgType=%2)")
                                 .arg(WorkCycleData::kCategory)
                                 .arg(WorkCycleData::kReplyCategory);

// A post rebuilt from its outbox record, with its attachments' upload rows.
std::shared_ptr<WorkCycleData> outboxPost(const std::shared_ptr<PelmoMsgSenderModel> &record)
{
    auto post = std::dynamic_pointer_cast<WorkCycleData>(record ? record->entityObject() : nullptr);
    if (!post)
        return nullptr;
    const QString files = PelmoFileUploadModule::files(record->transportId());
    if (!files.isEmpty())
        post->files = files;
    return post;
}

QImage defaultCover(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 0, height);
    gradient.setColorAt(0, QColor(0x5B8DB8));
    gradient.setColorAt(1, QColor(0x2F4F6F));
    painter.fillRect(image.rect(), gradient);
    return image;
}

}  // namespace

WorkCycleListViewController::WorkCycleListViewController(QWidget *parent) : QVRRefreshBaseViewController(parent) {}

WorkCycleListViewController::~WorkCycleListViewController()
{
    if (m_outboxToken)
        NotificationCenter::defaultCenter().removeObserver(m_outboxToken);
}

void WorkCycleListViewController::viewDidLoad()
{
    QVRRefreshBaseViewController::viewDidLoad();
    UIViewControllerPelmo::setBackButton(this);
    setTitle(QStringLiteral("工作圈"));
    tableView()->setSeparatorStyle(TableView::SeparatorStyle::None);
    tableView()->registerCell(QStringLiteral("unreadMsg"), [] { return new CellUnreadMsg(); });
    tableView()->registerCell(QStringLiteral("WorkCycleTableViewCell"), [] { return new WorkCycleTableViewCell(); });
    m_ready = true;
    tableView()->setBackgroundColor(QColor(0xF8F8F8));
    configureHeader();
    QPointer<WorkCycleListViewController> self(this);
    // The header shows the member's own name, avatar and signature.
    m_memberFollower = std::make_unique<PelmoRecordChangeFollower>(
        this, QList<PelmoRecordChange::Kind>{PelmoRecordChange::Kind::Member}, nullptr, [self] {
            if (self)
                self->showOwnRecord();
        });
    if (ImageView *empty = UIViewControllerPelmo::noDataView(this)) {
        empty->setParent(tableView()->viewport());
        empty->setGeometry(empty->x(), empty->y() + 110, 123, 138);
        empty->hide();
    }
    loadCover();

    m_toolBar = WorkCycleReplyToolBar::newToolBar();
    m_toolBar->setParent(this);
    m_toolBar->setDelegate(this);
    m_toolBar->hide();

    m_outboxToken = NotificationCenter::defaultCenter().addObserver(
        PelmoViewControllerUpdate::transportStatusNotificationName(), [self](const Notification &n) {
            if (self)
                self->uploadStatusChanged(n);
        });
    loadDataFromDB(QVariant(), [self](const QVariant &) {
        if (self)
            self->loadDataFromService(QVariant(), nullptr);
    });
    // Publishing lands with its own screens; until then there is no button
    // that would open nothing.
    if (ControllerManager::contains(QString::fromLatin1(WorkCycleModule::kCreateScreen))
        || ControllerManager::contains(QString::fromLatin1(WorkCycleModule::kCreateTextScreen))) {
        UIViewControllerPelmo::setRightBtnImage(this, publishIcon(), [self] {
            if (self)
                self->createAction();
        });
    }
    // A tap anywhere closes the reply bar and open praise panels first.
    installEventFilter(this);
    tableView()->viewport()->installEventFilter(this);
}

void WorkCycleListViewController::viewWillAppear(bool animated)
{
    QVRRefreshBaseViewController::viewWillAppear(animated);
    // A detail opened from elsewhere (the message list) keeps the stored
    // feed copy in step, not the rows shown here.
    if (m_appeared) {
        refreshShownFromStore();
        showOwnRecord();
        // Notices read on a screen opened from elsewhere take the banner.
        if (storedUnreadCount() != m_unreadCount)
            tableView()->reloadData();
    }
    m_appeared = true;
}

void WorkCycleListViewController::refreshShownFromStore()
{
    QVRDBMapper *db = cycleDb();
    if (!db || m_datas.isEmpty())
        return;
    QStringList marks;
    QVariantList values{cycleMember()};
    for (const auto &post : std::as_const(m_datas)) {
        if (post->msgId.isEmpty())
            continue;
        marks << QStringLiteral("?");
        values << post->msgId;
    }
    if (marks.isEmpty())
        return;
    const auto copies = db->search<WorkCycleData>(
        QVRDBWhere(QStringLiteral("userMid=? and temp=0 and msgId in (%1)").arg(marks.join(QLatin1Char(','))), values),
        QString(), 0, int(marks.size()), true);
    QHash<QString, std::shared_ptr<WorkCycleData>> byId;
    for (const auto &copy : copies)
        byId.insert(copy->msgId, copy);
    bool changed = false;
    for (auto &post : m_datas) {
        const auto copy = byId.value(post->msgId);
        if (!copy || copy == post || copy->toDictionary() == post->toDictionary())
            continue;
        WorkCycleTableViewCell::calculate(*copy);
        if (m_currentData == post)
            m_currentData = copy;
        post = copy;
        changed = true;
    }
    if (changed)
        tableView()->reloadData();
}

void WorkCycleListViewController::configureHeader()
{
    const int width = QVRScreen::width();
    m_header = new QWidget;
    const int signHeight = ChosenFontScale::grown(20, 12);
    // As wide as the table: it lays the cover out again when that width
    // changes, so the avatar keeps its margin at the right edge.
    m_header->setFixedHeight(260 + signHeight - 20);
    m_header->resize(width, m_header->height());
    m_header->installEventFilter(this);
    m_cover = new ImageView(m_header);
    m_cover->setContentMode(ImageView::ContentMode::AspectFill);
    m_cover->setImage(defaultCover(width, 220));
    m_avatar = new ImageView(m_header);
    m_name = new Label(m_header);
    m_name->setTextColor(Qt::white);
    m_name->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_name->setTextFont(PelmoShareFeedMetrics::font(17));
    m_sign = new Label(m_header);
    m_sign->setTextColor(QColor(0x999999));
    m_sign->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_sign->setTextFont(PelmoShareFeedMetrics::font(12));
    layoutHeader();
    showOwnRecord();
    tableView()->setTableHeaderView(m_header);
}

void WorkCycleListViewController::layoutHeader()
{
    const int width = m_header->width();
    // The name grows upwards over the cover, the signature downwards with
    // the header.
    const int nameHeight = ChosenFontScale::grown(24, 17);
    const int signHeight = ChosenFontScale::grown(20, 12);
    m_cover->setGeometry(0, 0, width, 220);
    m_avatar->setGeometry(width - 90, 175, 75, 75);
    m_name->setGeometry(10, 209 - nameHeight, qMax(0, width - 110), nameHeight);
    m_sign->setGeometry(10, 228, qMax(0, width - 110), signHeight);
}

void WorkCycleListViewController::showOwnRecord()
{
    if (!m_header)
        return;
    if (const auto me = ContactData::getContact(cycleMember())) {
        m_name->setText(me->displayName());
        m_sign->setText(me->mSignValue());
        // The avatar opens the member's own album.
        if (ControllerManager::contains(QStringLiteral("WorkCycleAlbumViewController")))
            AvatarImageView::setMlogo(m_avatar, me, this, QStringLiteral("WorkCycleAlbumViewController"));
        else
            AvatarImageView::setMlogo(m_avatar, me, this);
    } else if (const auto user = PelmoMainModule::mainModule()->loginUser()) {
        m_name->setText(user->mName);
    }
    // The signature is the one his profile keeps: his own contact record
    // may carry none, or an older one.
    const auto users = PelmoMainModule::mainModule()->userModuleProtocol();
    if (!users)
        return;
    QPointer<WorkCycleListViewController> self(this);
    const QString mid = cycleMember();
    users->loadUserInfo([self, mid](const std::shared_ptr<UserInfoData> &profile) {
        if (self && self->m_sign && profile && profile->mid == mid && mid == cycleMember())
            self->m_sign->setText(profile->mSign);
    });
}

void WorkCycleListViewController::loadCover()
{
    const auto showCover = [this](const QString &photo) {
        if (!photo.isEmpty() && m_cover)
            CacheImageView::setImageWithURL(m_cover, photo, defaultCover(m_cover->width(), m_cover->height()));
    };
    const auto network = PelmoMainModule::mainModule()->networkModule();
    if (!network)
        return;
    QPointer<WorkCycleListViewController> self(this);
    const auto request = network->baseNetworkTask(
        ServiceParam::param(kCoverRequest),
        [self, showCover](const QVRResponsePtr &response) {
            const auto answer = std::dynamic_pointer_cast<PelmoResponseModel>(response);
            if (!self || !answer)
                return;
            const QString photo = answer->object.toMap().value(QStringLiteral("photo")).toString();
            showCover(photo);
        },
        nullptr);
    UIViewControllerPelmo::setRequest(this, request);
}

void WorkCycleListViewController::toast(const QString &text)
{
    ProgressHUD::showToast(this, text);
}

void WorkCycleListViewController::sortDatas()
{
    // Local posts (by transport id, newest first) before the server's (by id).
    std::stable_sort(m_datas.begin(), m_datas.end(), [](const auto &a, const auto &b) {
        if (a->relateTransportId != b->relateTransportId)
            return a->relateTransportId > b->relateTransportId;
        return a->msgNumber() > b->msgNumber();
    });
}

void WorkCycleListViewController::loadDataFromDB(const QVariant &nextId, Completion complete)
{
    UIViewControllerPelmo::setDataSource(this, UIViewControllerPelmo::kDataSourceLocal);
    const bool first = !nextId.isValid() || nextId.isNull();
    QVRDBMapper *db = cycleDb();
    if (!db) {
        mergeStorePage({}, first, complete);
        return;
    }
    const QVRDBWhere where = first ? QVRDBWhere(QStringLiteral("userMid=? and temp=0"), {cycleMember()})
                                   : QVRDBWhere(QStringLiteral("userMid=? and msgId+0<? and temp=0"),
                                                {cycleMember(), nextId.toLongLong()});
    QPointer<WorkCycleListViewController> self(this);
    // Read and measured on the database's queue, merged on the main thread.
    db->searchCallback(QVRRecordClass::of<WorkCycleData>(), where, QStringLiteral("msgId+0 desc"), 0, kPageSize,
                       [self, first, complete](const QVRDBMapper::Records &records) {
                           QList<std::shared_ptr<WorkCycleData>> page;
                           for (const auto &record : records) {
                               if (auto post = std::dynamic_pointer_cast<WorkCycleData>(record)) {
                                   WorkCycleTableViewCell::calculate(*post);
                                   page.append(post);
                               }
                           }
                           dispatchMainAsync([self, page, first, complete] {
                               if (self)
                                   self->mergeStorePage(page, first, complete);
                           });
                       });
}

void WorkCycleListViewController::mergeStorePage(const QList<std::shared_ptr<WorkCycleData>> &page, bool first,
                                                 Completion complete)
{
    if (first) {
        m_datas.clear();
        addLocalDatas();
    }
    m_datas.append(page);
    sortDatas();
    tableView()->reloadData();
    if (complete) {
        QVariantList records;
        for (const auto &post : page)
            records.append(QVariant::fromValue(QVRJsonModelPtr(post)));
        complete(records);
    }
}

void WorkCycleListViewController::loadDataFromService(const QVariant &nextId, Completion complete)
{
    requestPage(nextId, std::move(complete), kPageRetries);
}

namespace {

struct CyclePage {
    QList<std::shared_ptr<WorkCycleData>> posts;
    // Messages were taken while the page came: what it wrote may have
    // undone them (a new post dropped, a deleted one back).
    bool overtaken = false;
};

}  // namespace

void WorkCycleListViewController::requestPage(const QVariant &nextId, Completion complete, int retries)
{
    const auto network = PelmoMainModule::mainModule()->networkModule();
    if (!network)
        return;
    const bool first = !nextId.isValid() || nextId.isNull();
    auto param = ServiceParam::param(kPageRequest);
    param->setSize(kPageSize);
    if (!first)
        param->put(QStringLiteral("nextId"), QString::number(nextId.toLongLong()));
    param->put(QStringLiteral("forReply"), QStringLiteral("1"));
    const QString me = cycleMember();
    const quint64 taken = WorkCycleMessageHandle::takenCount();
    QPointer<WorkCycleListViewController> self(this);
    const auto request = network->baseNetworkTaskPreComplete(
        param,
        // On the request's thread: the page replaces the stored feed copies
        // (first page) and every row is measured once.
        [first, me, taken](const QVRResponsePtr &response) -> std::any {
            const auto answer = std::dynamic_pointer_cast<PelmoResponseModel>(response);
            QList<std::shared_ptr<WorkCycleData>> page =
                answer ? RecordJson::decodeList<WorkCycleData>(answer->list) : QList<std::shared_ptr<WorkCycleData>>();
            QList<QVRRecordPtr> rows;
            for (const auto &post : page) {
                post->setUserMid(me);
                post->temp = false;
                post->setPrimaryKey(QString());
                rows.append(post);
                WorkCycleTableViewCell::calculate(*post);
            }
            if (QVRDBMapper *db = cycleDb()) {
                if (first)
                    db->deleteWithClass(QVRRecordClass::of<WorkCycleData>(),
                                        QVRDBWhere(QStringLiteral("userMid=? and temp=0"), {me}));
                if (!rows.isEmpty())
                    db->insertArrayToDB(rows);
            }
            // Read after the writes: a message taken later writes over them.
            return CyclePage{page, WorkCycleMessageHandle::takenCount() != taken};
        },
        [self, nextId, first, complete, retries](const QVRResponsePtr &, const std::any &result) {
            if (!self)
                return;
            const auto *answered = std::any_cast<CyclePage>(&result);
            if (answered && answered->overtaken && retries > 0) {
                self->requestPage(nextId, complete, retries - 1);
                return;
            }
            const QList<std::shared_ptr<WorkCycleData>> page = answered ? answered->posts : QList<std::shared_ptr<WorkCycleData>>();
            UIViewControllerPelmo::setDataSource(self, UIViewControllerPelmo::kDataSourceServer);
            TableView *table = self->tableView();
            const int shown = table->numberOfRowsInSection(1);
            if (first) {
                self->m_datas.clear();
                self->addLocalDatas();
                self->sortDatas();
            }
            if (!page.isEmpty()) {
                self->m_datas.append(page);
                if (!first && shown + page.size() == self->m_datas.size()) {
                    QList<IndexPath> rows;
                    for (int i = shown; i < self->m_datas.size(); ++i)
                        rows.append(IndexPath{1, i});
                    table->insertRows(rows);
                } else {
                    table->reloadData();
                }
            } else {
                table->reloadData();
            }
            if (complete) {
                QVariantList records;
                for (const auto &post : page)
                    records.append(QVariant::fromValue(QVRJsonModelPtr(post)));
                complete(records);
            }
        },
        [self](const QVRResponsePtr &error) {
            if (self)
                self->toast(error ? error->getErrorObject().toString() : QString());
        });
    UIViewControllerPelmo::setRequest(this, request);
}

QVariant WorkCycleListViewController::nextId()
{
    if (m_datas.isEmpty())
        return {};
    return QVariant::fromValue(m_datas.last()->msgNumber());
}

void WorkCycleListViewController::update()
{
    loadDataFromDB(QVariant(), nullptr);
}

void WorkCycleListViewController::clear()
{
    QList<PelmoShareDisplayPtr> posts;
    for (const auto &post : std::as_const(m_datas))
        posts.append(post);
    WorkCycleTableViewCell::clearup(posts);
    m_datas.clear();
}

void WorkCycleListViewController::addLocalDatas()
{
    QVRDBMapper *db = cycleDb();
    if (!db)
        return;
    const auto records = db->search<PelmoMsgSenderModel>(
        QVRDBWhere(QStringLiteral("userMid=? and msgType=? and transportStatus!=?"),
                   {cycleMember(), WorkCycleData::kOutboxType, 3}),
        QString(), 0, 10000, true);
    for (const auto &record : records) {
        if (auto post = outboxPost(record))
            m_datas.append(post);
    }
}

void WorkCycleListViewController::uploadStatusChanged(const Notification &notification)
{
    const auto record = std::dynamic_pointer_cast<PelmoMsgSenderModel>(QVRJsonModel::modelFromValue(notification.object));
    if (!record || record->msgType != WorkCycleData::kOutboxType)
        return;
    append(record);
}

void WorkCycleListViewController::append(const std::shared_ptr<PelmoMsgSenderModel> &record)
{
    const auto post = outboxPost(record);
    if (!post)
        return;
    if (record->transportStatus() == 3) {
        post->setUserMid(cycleMember());
        post->temp = false;
        post->setPrimaryKey(QString());
        post->inserToStorage();
    }
    for (const auto &entry : std::as_const(m_datas)) {
        if (entry->relateTransportId != 0 && entry->relateTransportId == post->relateTransportId) {
            entry->copyData(*post);
            tableView()->reloadData();
            return;
        }
    }
    m_datas.prepend(post);
    if (ImageView *empty = UIViewControllerPelmo::noDataView(this))
        empty->hide();
    tableView()->reloadData();
}

void WorkCycleListViewController::createAction()
{
    const auto module = PelmoMainModule::mainModule()->workCycleModule();
    if (module)
        module->createWorkCycle(this, nullptr);
}

void WorkCycleListViewController::msgCenterAction()
{
    QVRDBMapper *db = cycleDb();
    if (!db)
        return;
    const QVRDBWhere unread(QStringLiteral("readed=0 and userMid=? and ") + kNoticeTypes, {cycleMember()});
    const auto messages = db->search<PelmoMsgReceivedModel>(unread, QStringLiteral("gmtCreate+0 desc"), 0, 1000);
    if (ViewController *centre =
            ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("PelmoMessageViewController"))) {
        QVariantList datas;
        for (const auto &message : messages)
            datas.append(QVariant::fromValue(QVRJsonModelPtr(message)));
        centre->setProperty("datas", datas);
        if (NavigationController *navigation = navigationController())
            navigation->pushViewController(centre, true);
    }
    PelmoMainModule *hub = PelmoMainModule::mainModule();
    if (const auto receive = std::dynamic_pointer_cast<PelmoMsgReceiveModule>(hub->msgReceiveModule()))
        receive->readMessagesForWhere(unread);
    tableView()->reloadData();
}

qint64 WorkCycleListViewController::storedUnreadCount() const
{
    QVRDBMapper *db = cycleDb();
    return db ? db->rowCount<PelmoMsgReceivedModel>(QVRDBWhere(
                    QStringLiteral("userMid=? and warn_type=1 and readed=0 and ") + kNoticeTypes, {cycleMember()}))
              : 0;
}

int WorkCycleListViewController::numberOfSections(TableView *)
{
    // The banner's count is read once a layout, as the table reads the
    // sections first: read at every row count, it fell to none while the
    // banner was laid out (the notices read on another screen), and the
    // table asked for a row the list no longer had.
    if (m_ready)
        m_unreadCount = storedUnreadCount();
    return 2;
}

int WorkCycleListViewController::numberOfRowsInSection(TableView *, int section)
{
    // The base lays the table out before the rows are registered.
    if (!m_ready)
        return 0;
    if (section == 0)
        return m_unreadCount >= 1 ? 1 : 0;
    if (section != 1)
        return 0;
    if (ImageView *empty = UIViewControllerPelmo::noDataView(this)) {
        const bool shown = m_datas.isEmpty()
            && UIViewControllerPelmo::dataSource(this) == UIViewControllerPelmo::kDataSourceServer;
        if (shown)
            empty->resize(123, 138);
        empty->setVisible(shown);
    }
    return m_datas.size();
}

TableViewCell *WorkCycleListViewController::cellForRow(TableView *table, const IndexPath &indexPath)
{
    if (indexPath.section == 0) {
        auto *cell = static_cast<CellUnreadMsg *>(table->dequeueReusableCell(QStringLiteral("unreadMsg")));
        cell->setContainerViewController(this);
        QVRDBMapper *db = cycleDb();
        const auto newest = db ? db->searchSingle<PelmoMsgReceivedModel>(
                                     QVRDBWhere(QStringLiteral("userMid=? and warn_type=1 and readed=0 and ") + kNoticeTypes,
                                                {cycleMember()}),
                                     QStringLiteral("gmtCreate+0 desc"))
                               : nullptr;
        cell->configuration(newest);
        cell->msgCount()->setText(QStringLiteral("%1条新消息").arg(m_unreadCount));
        QPointer<WorkCycleListViewController> self(this);
        cell->button()->setAction([self] {
            if (self)
                self->msgCenterAction();
        });
        return cell;
    }
    auto *cell = static_cast<WorkCycleTableViewCell *>(table->dequeueReusableCell(QStringLiteral("WorkCycleTableViewCell")));
    cell->setTableView(table);
    cell->setContainerViewController(this);
    cell->setDelegate(this);
    if (indexPath.row >= 0 && indexPath.row < m_datas.size())
        cell->configuration(m_datas.at(indexPath.row));
    return cell;
}

int WorkCycleListViewController::heightForRow(TableView *table, const IndexPath &indexPath)
{
    // Asked again whenever the table's width changes.
    if (indexPath.section == 0)
        return qRound(60.0 * ChosenFontScale::factor());
    if (indexPath.section == 1 && indexPath.row >= 0 && indexPath.row < m_datas.size())
        return qCeil(WorkCycleTableViewCell::calculate(*m_datas.at(indexPath.row), table->viewport()->width()));
    return 0;
}

bool WorkCycleListViewController::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_header && event->type() == QEvent::Resize)
        layoutHeader();
    if (event->type() == QEvent::MouseButtonPress) {
        bool panelOpen = false;
        for (TableViewCell *cell : tableView()->visibleCells()) {
            if (auto *row = qobject_cast<WorkCycleTableViewCell *>(cell))
                panelOpen = panelOpen || row->isPanelOpen();
        }
        const bool barShown = m_toolBar && m_toolBar->isShowing();
        auto *press = static_cast<QMouseEvent *>(event);
        const bool onBar = m_toolBar && m_toolBar->isVisible()
            && m_toolBar->rect().contains(m_toolBar->mapFromGlobal(press->globalPosition().toPoint()));
        if ((panelOpen || barShown) && !onBar)
            hideTools();
    }
    return QVRRefreshBaseViewController::eventFilter(watched, event);
}
