#include "NoticeViewController.h"

#include "NoticeTableViewCell.h"
#include "NoticeTypeViewController.h"

#include "Profession/Notice/Model/NoticeData.h"
#include "Profession/Notice/Model/NoticeTypeData.h"

#include "Core/Hub/PelmoRecordChange.h"
#include "Core/Hub/PelmoMainModule.h"
#include "Core/Model/Account/LoginUserData.h"
#include "Core/Model/Message/PelmoMsgSenderModel.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/BaseNavViewController.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/PelmoImage.h"
#include "Core/Screens/PelmoViewControllerUpdateNotification.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Core/Storage/UserDefaultsKeyManager.h"
#include "Database/datastorage/db/QVRDBMapper.h"
#include "UIKit/QVRAutoRefreshFootControl.h"
#include "UIKit/QVRScreen.h"
#include "foundation/Log.h"
#include "foundation/UserDefaults.h"
#include "utils/ChosenFontScale.h"

#include "ui/ActionSheet.h"
#include "ui/AlertView.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/ProgressHUD.h"
#include "ui/TableView.h"
#include "ui/Window.h"

#include <algorithm>

namespace {

QVRDBMapper *listStore()
{
    const PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
    return hub ? hub->dbModule() : nullptr;
}

QString loginMember()
{
    return PelmoMainModuleProtocol::currentMid();
}

// The category toggle's picture at the button's size.
QPixmap togglePicture(const QString &name)
{
    return QPixmap::fromImage(PelmoImage::imageNamed(name).scaled(31, 19, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

QString failureText(const QVRResponsePtr &error)
{
    const auto answer = std::dynamic_pointer_cast<PelmoResponseModel>(error);
    return answer ? answer->msg : QString();
}

// The failed-sends row: "N条发送失败" and a button to the pending sends.
class NoticeUploadFailedCell : public TableViewCell {
public:
    NoticeUploadFailedCell(int count, std::function<void()> open) : TableViewCell(CellStyle::Default, QString())
    {
        setSelectionStyle(SelectionStyle::None);
        m_message = new Label(QStringLiteral("%1条发送失败").arg(count), contentView());
        m_message->setTextFont(ChosenFontScale::font(15));
        m_message->setTextColor(QColor(0xE6, 0x4A, 0x3C));
        m_button = new Button(QStringLiteral("查看"), contentView());
        QObject::connect(m_button, &QAbstractButton::clicked, m_button, [open] {
            if (open)
                open();
        });
        m_line = new QWidget(contentView());
        m_line->setAttribute(Qt::WA_StyledBackground);
        m_line->setStyleSheet(QStringLiteral("background-color: #dddddd;"));
    }
    Label *message() const { return m_message; }
    Button *button() const { return m_button; }

protected:
    void layoutSubviews() override
    {
        TableViewCell::layoutSubviews();
        const int w = contentView()->width();
        m_message->setGeometry(15, 0, w - 100, 59);
        // 65 × 30 at the standard size, grown around its centre with the title.
        const int width = m_button->fittingWidth(65);
        const int height = ChosenFontScale::grown(30, 17);
        m_button->setGeometry(w - 15 - width, 30 - height / 2, width, height);
        m_line->setGeometry(0, 59, w, 1);
    }

private:
    Label *m_message;
    Button *m_button;
    QWidget *m_line;
};

}  // namespace

NoticeViewController::NoticeViewController(QWidget *parent) : QVRRefreshBaseViewController(parent) {}

NoticeViewController::~NoticeViewController()
{
    if (m_outboxToken)
        NotificationCenter::defaultCenter().removeObserver(m_outboxToken);
}

QVariant NoticeViewController::typeValue() const
{
    return QVariant::fromValue(QVRJsonModelPtr(m_type));
}

void NoticeViewController::setTypeValue(const QVariant &value)
{
    m_type = std::dynamic_pointer_cast<NoticeTypeData>(QVRJsonModel::modelFromValue(value));
}

int NoticeViewController::noticePageSize()
{
    return QVRScreen::width() == 414 ? 20 : 14;
}

QString NoticeViewController::company() const
{
    // Opened from the work bench without one: the member's current company.
    const QString own = UIViewControllerPelmo::coId(this);
    const PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
    return own.isEmpty() && hub ? hub->coId() : own;
}

QString NoticeViewController::overlayKey() const
{
    return UserDefaultsKeyManager::getNoticeTypeDataKey(loginMember(), company());
}

bool NoticeViewController::canManage() const
{
    auto *hub = PelmoMainModule::mainModule();
    const auto user = hub ? hub->loginUser() : nullptr;
    const PelmoMainModuleProtocol *roles = PelmoMainModuleProtocol::mainModule();
    return user && user->joinStatus == 1 && roles && roles->userRoleId(company()) > 1;
}

bool NoticeViewController::overlayShown() const
{
    return m_subController && m_subController->showing();
}

void NoticeViewController::toast(const QString &text)
{
    ProgressHUD::showToast(this, text);
}

void NoticeViewController::viewDidLoad()
{
    QVRRefreshBaseViewController::viewDidLoad();
    tableView()->setSeparatorStyle(TableView::SeparatorStyle::None);
    tableView()->registerCell(NoticeTableViewCell::kIdentifier, [] { return new NoticeTableViewCell(); });
    UIViewControllerPelmo::setBackButton(this);
    if (!m_type)
        m_subViewShouldShow = UserDefaults::standardUserDefaults().boolForKey(overlayKey());
    QPointer<NoticeViewController> self(this);
    if (canManage()) {
        UIViewControllerPelmo::setRightBtnImage(this, PelmoImage::imageNamed(QStringLiteral("addicon_type1")), [self] {
            if (self)
                self->releaseAction();
        });
        UIViewControllerPelmo::setRightBtnType(this, 1);
    }
    m_subController = qobject_cast<NoticeTypeViewController *>(
        ControllerManager::instantiateViewControllerWithIdentifier(NoticeTypeViewController::kIdentifier));
    if (m_subController) {
        m_subController->setParent(this);
        m_subController->QWidget::hide();
        m_subController->setCoId(company());
    }
    if (ImageView *empty = UIViewControllerPelmo::noDataView(this)) {
        empty->setParent(tableView()->viewport());
        empty->hide();
    }
    m_outboxToken = NotificationCenter::defaultCenter().addObserver(
        PelmoViewControllerUpdate::transportStatusNotificationName(), [self](const Notification &n) {
            if (self)
                self->uploadStatusChanged(n);
        });
    loadDataFromDB(QVariant(), [self](const QVariant &) {
        if (self)
            self->loadDataFromService(QVariant(), nullptr);
    });
    // A colleague's new notice is stored by its message: the list re-reads.
    m_follower = std::make_unique<PelmoRecordChangeFollower>(
        this, QList<PelmoRecordChange::Kind>{PelmoRecordChange::Kind::Notice}, nullptr, [self] {
            if (self)
                self->update();
        });
    if (m_type) {
        setTitle(m_type->name);
        return;
    }
    setTitle(QStringLiteral("公告"));
    m_toggle = new Button();
    m_toggle->setFixedSize(31, 19);
    m_toggle->setImage(togglePicture(m_subViewShouldShow ? QStringLiteral("view_category") : QStringLiteral("view_all")));
    QObject::connect(m_toggle, &QAbstractButton::clicked, this, [self] {
        if (self)
            self->rightBarItemAction();
    });
    QList<BarButtonItem *> items = navigationItem()->rightBarButtonItems();
    items.append(new BarButtonItem(m_toggle));
    navigationItem()->setRightBarButtonItems(items);
    if (m_subViewShouldShow) {
        m_subViewShouldShow = false;
        showSubController();
    }
}

QList<std::shared_ptr<NoticeData>> NoticeViewController::pendingNotices() const
{
    QList<std::shared_ptr<NoticeData>> out;
    QVRDBMapper *db = listStore();
    if (!db)
        return out;
    const auto sends = db->search<PelmoMsgSenderModel>(
        QVRDBWhere(QStringLiteral("userMid=? and coId=? and msgType=? and transportStatus=1"),
                   {loginMember(), company(), kOutboxType}),
        QString(), 0, 10000, true);
    for (const auto &send : sends) {
        const auto notice = std::dynamic_pointer_cast<NoticeData>(send->entityObject());
        if (!notice)
            continue;
        notice->setupFromSenderModel();
        if (m_type && notice->clId.toLongLong() != m_type->clId.toLongLong())
            continue;
        out.append(notice);
    }
    return out;
}

void NoticeViewController::sortDatas()
{
    std::stable_sort(m_datas.begin(), m_datas.end(), [](const auto &a, const auto &b) {
        if (a->relateTransportId != b->relateTransportId)
            return a->relateTransportId > b->relateTransportId;
        return a->id > b->id;
    });
}

void NoticeViewController::loadDataFromService(const QVariant &nextId, Completion complete)
{
    const auto network = PelmoMainModule::mainModule()->networkModule();
    if (!network)
        return;
    const int size = noticePageSize();
    auto param = ServiceParam::param(kListRequest, company());
    if (nextId.isValid() && !nextId.isNull())
        param->put(QStringLiteral("nextId"), QString::number(nextId.toLongLong()));
    param->setSize(size);
    if (m_type)
        param->put(QStringLiteral("clId"), m_type->clId);
    QPointer<NoticeViewController> self(this);
    const bool paging = nextId.isValid() && !nextId.isNull();
    const auto request = network->baseNetworkTask(
        param,
        [self, paging, size, complete](const QVRResponsePtr &response) {
            if (!self)
                return;
            UIViewControllerPelmo::setDataSource(self, UIViewControllerPelmo::kDataSourceServer);
            const auto answer = std::dynamic_pointer_cast<PelmoResponseModel>(response);
            const auto page = answer ? RecordJson::decodeList<NoticeData>(answer->list) : QList<NoticeDataPtr>();
            if (!page.isEmpty()) {
                if (paging && !self->m_datas.isEmpty()) {
                    self->m_datas.append(page);
                } else {
                    // A first page replaces every stored list copy of the company.
                    if (QVRDBMapper *db = listStore())
                        db->deleteWithClass(QVRRecordClass::of<NoticeData>(),
                                            QVRDBWhere(QStringLiteral("userMid=? and coId=? and temp=0"),
                                                       {loginMember(), self->company()}));
                    self->m_datas = page;
                    self->m_datas.append(self->pendingNotices());
                }
                QList<QVRRecordPtr> rows;
                for (const auto &notice : page) {
                    notice->setUserMid(loginMember());
                    notice->setCoId(self->company());
                    notice->temp = false;
                    notice->setPrimaryKey(QString());
                    rows.append(notice);
                }
                if (QVRDBMapper *db = listStore())
                    db->insertArrayToDB(rows);
                self->sortDatas();
            }
            if (self->footView())
                self->footView()->setHasMore(page.size() >= size);
            if (complete) {
                QVariantList records;
                for (const auto &notice : page)
                    records.append(QVariant::fromValue(QVRJsonModelPtr(notice)));
                complete(records);
            }
            self->tableView()->reloadData();
        },
        [self, complete](const QVRResponsePtr &error) {
            if (!self)
                return;
            self->toast(failureText(error));
            if (complete)
                complete(QVariant());
        });
    UIViewControllerPelmo::setRequest(this, request);
}

void NoticeViewController::loadDataFromDB(const QVariant &, Completion complete)
{
    UIViewControllerPelmo::setDataSource(this, UIViewControllerPelmo::kDataSourceLocal);
    m_datas.clear();
    if (QVRDBMapper *db = listStore()) {
        QString where = QStringLiteral("coId=? and userMid=? and temp=0");
        QVariantList values{company(), loginMember()};
        if (m_type) {
            where += QStringLiteral(" and clId=?");
            values.append(m_type->clId);
        }
        // The store is a cache of the server's list: a bounded read.
        m_datas = db->search<NoticeData>(QVRDBWhere(where, values), QStringLiteral("id+0 desc"), 0, 1000);
    }
    m_datas.append(pendingNotices());
    sortDatas();
    tableView()->reloadData();
    if (complete) {
        QVariantList records;
        for (const auto &notice : std::as_const(m_datas))
            records.append(QVariant::fromValue(QVRJsonModelPtr(notice)));
        complete(records);
    }
}

QVariant NoticeViewController::nextId()
{
    if (m_datas.isEmpty())
        return {};
    return QVariant::fromValue(m_datas.last()->id);
}

void NoticeViewController::update()
{
    loadDataFromDB(QVariant(), nullptr);
}

void NoticeViewController::uploadStatusChanged(const Notification &notification)
{
    const auto send = std::dynamic_pointer_cast<PelmoMsgSenderModel>(QVRJsonModel::modelFromValue(notification.object));
    if (!send || send->msgType != kOutboxType)
        return;
    // A send that begins shows at once as a pending notice, read from the
    // store with the others.
    if (send->transportStatus() == 3)
        loadDataFromService(QVariant(), nullptr);
    else
        loadDataFromDB(QVariant(), nullptr);
}

int NoticeViewController::numberOfSections(TableView *)
{
    return 2;
}

int NoticeViewController::numberOfRowsInSection(TableView *, int section)
{
    if (section == 0) {
        QVRDBMapper *db = listStore();
        m_failedCount = db ? db->rowCount<PelmoMsgSenderModel>(QVRDBWhere(
                                 QStringLiteral("userMid=? and coId=? and msgType=? and transportStatus=?"),
                                 {loginMember(), company(), kOutboxType, 2}))
                           : 0;
        return m_failedCount > 0 ? 1 : 0;
    }
    if (ImageView *empty = UIViewControllerPelmo::noDataView(this))
        empty->setVisible(UIViewControllerPelmo::dataSource(this) == UIViewControllerPelmo::kDataSourceServer
                          && m_datas.isEmpty());
    return int(m_datas.size());
}

TableViewCell *NoticeViewController::cellForRow(TableView *table, const IndexPath &indexPath)
{
    if (indexPath.section == 0) {
        QPointer<NoticeViewController> self(this);
        return new NoticeUploadFailedCell(m_failedCount, [self] {
            if (self)
                self->uploadFailedCenterAction();
        });
    }
    auto *cell = static_cast<NoticeTableViewCell *>(table->dequeueReusableCell(NoticeTableViewCell::kIdentifier));
    if (indexPath.row < 0 || indexPath.row >= m_datas.size())
        return cell;
    const auto notice = m_datas.at(indexPath.row);
    cell->configuration(*notice);
    QPointer<NoticeViewController> self(this);
    cell->onLongPress = [self, notice] {
        if (self)
            self->longPressAt(int(self->m_datas.indexOf(notice)));
    };
    return cell;
}

int NoticeViewController::heightForRow(TableView *, const IndexPath &indexPath)
{
    if (indexPath.section == 0)
        return 61;
    if (indexPath.row < 0 || indexPath.row >= m_datas.size())
        return 0;
    return NoticeTableViewCell::calculate(*m_datas.at(indexPath.row), QVRScreen::width());
}

void NoticeViewController::didSelectRow(TableView *, const IndexPath &indexPath)
{
    if (indexPath.section != 1 || indexPath.row < 0 || indexPath.row >= m_datas.size())
        return;
    const auto notice = m_datas.at(indexPath.row);
    if (notice->id < 1) {
        toast(kPendingText);
        return;
    }
    ViewController *detail = ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("NoticeDetailViewController"));
    if (!detail) {
        Log::info(QStringLiteral("the notice detail screen is not part of this build; the card opens nothing"));
        return;
    }
    detail->setProperty("id", QVariant::fromValue(notice->id));
    UIViewControllerPelmo::setCoId(detail, company());
    if (NavigationController *navigation = navigationController())
        navigation->pushViewController(detail);
}

void NoticeViewController::longPressAt(int row)
{
    if (!canManage() || row < 0 || row >= m_datas.size() || m_datas.at(row)->local)
        return;
    const auto notice = m_datas.at(row);
    auto *cell = dynamic_cast<NoticeTableViewCell *>(tableView()->cellForRow({1, row}));
    if (cell)
        cell->setCellSelect(true);
    QPointer<NoticeViewController> self(this);
    QPointer<NoticeTableViewCell> pressed(cell);
    auto *sheet = new ActionSheet(QString(), QStringLiteral("取消"), QStringLiteral("删除"), {QStringLiteral("克隆")},
                                  [self, notice, pressed](int, const QString &title) {
                                      // The highlight goes when the sheet closes.
                                      if (pressed)
                                          pressed->setCellSelect(false);
                                      if (!self)
                                          return;
                                      if (title == QStringLiteral("删除"))
                                          self->deleteNotice(notice);
                                      else if (title == QStringLiteral("克隆"))
                                          self->cloneNotice(notice);
                                  });
    sheet->show(Window::keyWindow());
}

void NoticeViewController::deleteNotice(const std::shared_ptr<NoticeData> &notice)
{
    QPointer<NoticeViewController> self(this);
    auto *alert = new AlertView(QStringLiteral("删除公告"), QString(), QStringLiteral("取消"), {QStringLiteral("确定")},
                                [self, notice](int, const QString &title) {
                                    if (!self || title != QStringLiteral("确定"))
                                        return;
                                    const auto network = PelmoMainModule::mainModule()->networkModule();
                                    if (!network)
                                        return;
                                    auto param = ServiceParam::param(kDeleteRequest, self->company());
                                    param->put(QStringLiteral("noId"), QString::number(notice->id));
                                    network->baseNetworkTask(
                                        param,
                                        [self, notice](const QVRResponsePtr &) {
                                            if (!self)
                                                return;
                                            if (QVRDBMapper *db = listStore())
                                                db->deleteToDB(notice);
                                            // Only while the list still shows that notice.
                                            for (qsizetype i = 0; i < self->m_datas.size(); ++i) {
                                                if (self->m_datas.at(i)->id == notice->id) {
                                                    self->m_datas.removeAt(i);
                                                    self->tableView()->deleteRows({IndexPath{1, int(i)}});
                                                    break;
                                                }
                                            }
                                        },
                                        [self](const QVRResponsePtr &error) {
                                            if (self)
                                                self->toast(failureText(error));
                                        });
                                });
    alert->show(this);
}

void NoticeViewController::cloneNotice(const std::shared_ptr<NoticeData> &notice)
{
    const auto network = PelmoMainModule::mainModule()->networkModule();
    if (!network)
        return;
    auto param = ServiceParam::param(kLoadRequest, company());
    param->put(QStringLiteral("noId"), QString::number(notice->id));
    QPointer<NoticeViewController> self(this);
    const auto request = network->baseNetworkTask(
        param,
        [self](const QVRResponsePtr &response) {
            if (!self)
                return;
            const auto answer = std::dynamic_pointer_cast<PelmoResponseModel>(response);
            const auto loaded = answer ? RecordJson::decode<NoticeData>(answer->object) : nullptr;
            ViewController *form = ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("NoticeReleaseViewController"));
            if (!form || !loaded) {
                Log::info(QStringLiteral("the notice form is not part of this build; the copy opens nothing"));
                delete form;
                return;
            }
            form->setProperty("editNotice", QVariant::fromValue(QVRJsonModelPtr(loaded)));
            UIViewControllerPelmo::setCoId(form, self->company());
            self->presentViewController(new BaseNavViewController(form), true);
        },
        [self](const QVRResponsePtr &error) {
            if (self)
                self->toast(failureText(error));
        },
        this);
    UIViewControllerPelmo::setRequest(this, request);
}

void NoticeViewController::releaseAction()
{
    ViewController *form = ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("NoticeReleaseViewController"));
    if (!form) {
        Log::info(QStringLiteral("the notice form is not part of this build; publishing opens nothing"));
        return;
    }
    form->setProperty("type", typeValue());
    UIViewControllerPelmo::setCoId(form, company());
    presentViewController(new BaseNavViewController(form), true);
}

void NoticeViewController::uploadFailedCenterAction()
{
    QVariantList failed;
    if (QVRDBMapper *db = listStore()) {
        for (const auto &send : db->search<PelmoMsgSenderModel>(
                 QVRDBWhere(QStringLiteral("userMid=? and coId=? and msgType=1 and transportStatus=2"), {loginMember(), company()}),
                 QStringLiteral("transportId+0 desc"), 0, 1000, true))
            failed.append(QVariant::fromValue(QVRJsonModelPtr(send)));
    }
    ViewController *pending = ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("PelmoUploadFailedViewController"));
    if (!pending) {
        Log::info(QStringLiteral("the pending sends screen is not part of this build; the row opens nothing"));
        return;
    }
    pending->setProperty("datas", failed);
    UIViewControllerPelmo::setCoId(pending, company());
    if (NavigationController *navigation = navigationController())
        navigation->pushViewController(pending);
}

void NoticeViewController::showSubController()
{
    if (!m_subController)
        return;
    QPointer<NoticeViewController> self(this);
    m_subController->setFinishActionCallback([self](const QVariant &object) {
        const auto category = std::dynamic_pointer_cast<NoticeTypeData>(QVRJsonModel::modelFromValue(object));
        if (!self || !category)
            return;
        auto *list = qobject_cast<NoticeViewController *>(ControllerManager::instantiateViewControllerWithIdentifier(kIdentifier));
        if (!list)
            return;
        list->setType(category);
        UIViewControllerPelmo::setCoId(list, self->company());
        if (NavigationController *navigation = self->navigationController())
            navigation->pushViewController(list);
    });
    m_subController->showInView(this, QRect(0, 0, width(), height()), nullptr);
}

void NoticeViewController::rightBarItemAction()
{
    UserDefaults &defaults = UserDefaults::standardUserDefaults();
    if (overlayShown()) {
        defaults.setBool(overlayKey(), false);
        defaults.synchronize();
        if (m_toggle) {
            m_toggle->setProperty("tag", 101);
            m_toggle->setImage(togglePicture(QStringLiteral("view_all")));
        }
        m_subController->hide(nullptr);
        return;
    }
    defaults.setBool(overlayKey(), true);
    defaults.synchronize();
    if (m_toggle) {
        m_toggle->setProperty("tag", 102);
        m_toggle->setImage(togglePicture(QStringLiteral("view_category")));
    }
    showSubController();
}

void NoticeViewController::showTotalAction()
{
    ViewController *list = ControllerManager::instantiateViewControllerWithIdentifier(kIdentifier);
    if (!list)
        return;
    UIViewControllerPelmo::setCoId(list, company());
    if (NavigationController *navigation = navigationController())
        navigation->pushViewController(list);
}

void NoticeViewController::backAction()
{
    QVRRefreshBaseViewController::backAction();
    if (const auto callback = backActionCallback())
        callback(QVariant());
}
