#include "NoticeMessageViewController.h"

#include "NoticeTableViewCell.h"

#include "Profession/Notice/Model/NoticeData.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/BaseNavViewController.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Database/datastorage/db/QVRDBMapper.h"
#include "foundation/Log.h"

#include "ui/ActionSheet.h"
#include "ui/AlertView.h"
#include "ui/ImageView.h"
#include "ui/NavigationController.h"
#include "ui/ProgressHUD.h"
#include "ui/TableView.h"

#include <QPointer>

NoticeMessageViewController::NoticeMessageViewController(QWidget *parent) : BaseTableViewController(TableView::Style::Plain, parent)
{
}

NoticeMessageViewController::~NoticeMessageViewController() = default;

void NoticeMessageViewController::viewDidLoad()
{
    BaseTableViewController::viewDidLoad();
    UIViewControllerPelmo::setBackButton(this);
    setTitle(QStringLiteral("公告"));
    PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
    if (QVRDBMapper *db = hub ? hub->dbModule() : nullptr)
        m_datas = db->search<NoticeData>(QVRDBWhere(QStringLiteral("userMid=? and temp=1"), {hub->mid()}),
                                         QStringLiteral("gmtCreate desc"), 0, kMaxRows);
    tableView()->registerCell(NoticeTableViewCell::kIdentifier, [] { return new NoticeTableViewCell(); });
    QPointer<NoticeMessageViewController> self(this);
    UIViewControllerPelmo::setRightBtn(this, QStringLiteral("清空"), [self] {
        if (self)
            self->clearAction();
    });
    tableView()->setSeparatorStyle(TableView::SeparatorStyle::None);
    if (ImageView *empty = UIViewControllerPelmo::noDataView(this)) {
        empty->setParent(tableView()->viewport());
        empty->hide();
    }
    tableView()->reloadData();
}

int NoticeMessageViewController::numberOfRowsInSection(TableView *, int)
{
    if (ImageView *empty = UIViewControllerPelmo::noDataView(this))
        empty->setVisible(m_datas.isEmpty());
    return int(m_datas.size());
}

TableViewCell *NoticeMessageViewController::cellForRow(TableView *table, const IndexPath &indexPath)
{
    auto *cell = static_cast<NoticeTableViewCell *>(table->dequeueReusableCell(NoticeTableViewCell::kIdentifier));
    if (indexPath.row < 0 || indexPath.row >= m_datas.size())
        return cell;
    cell->containerViewController = this;
    cell->configuration(*m_datas.at(indexPath.row));
    // The sheet acts on the notice the cell shows when pressed.
    QPointer<NoticeMessageViewController> self(this);
    const std::shared_ptr<NoticeData> notice = m_datas.at(indexPath.row);
    cell->onLongPress = [self, notice] {
        if (self)
            self->longPressAt(int(self->m_datas.indexOf(notice)));
    };
    return cell;
}

int NoticeMessageViewController::heightForRow(TableView *, const IndexPath &indexPath)
{
    if (indexPath.row < 0 || indexPath.row >= m_datas.size())
        return 0;
    return NoticeTableViewCell::calculate(*m_datas.at(indexPath.row), window() ? window()->width() : width());
}

void NoticeMessageViewController::didSelectRow(TableView *, const IndexPath &indexPath)
{
    if (indexPath.row < 0 || indexPath.row >= m_datas.size())
        return;
    const auto notice = m_datas.at(indexPath.row);
    ViewController *detail = ControllerManager::instantiateViewControllerWithIdentifier(kDetailIdentifier);
    if (!detail) {
        Log::info(QStringLiteral("the notice detail screen is not part of this build; the card opens nothing"));
        return;
    }
    detail->setProperty("id", QVariant::fromValue(notice->id));
    UIViewControllerPelmo::setCoId(detail, notice->coId());
    if (NavigationController *navigation = navigationController())
        navigation->pushViewController(detail);
}

void NoticeMessageViewController::longPressAt(int row)
{
    if (row < 0 || row >= m_datas.size())
        return;
    const auto notice = m_datas.at(row);
    QPointer<NoticeMessageViewController> self(this);
    auto *sheet = new ActionSheet(QString(), QStringLiteral("取消"), QStringLiteral("删除"), {QStringLiteral("克隆")},
                                  [self, notice](int, const QString &title) {
                                      if (!self)
                                          return;
                                      if (title == QStringLiteral("删除"))
                                          self->deleteAt(int(self->m_datas.indexOf(notice)));
                                      else if (title == QStringLiteral("克隆"))
                                          self->cloneNotice(notice);
                                  });
    sheet->show(this);
}

void NoticeMessageViewController::deleteAt(int row)
{
    if (row < 0 || row >= m_datas.size())
        return;
    m_datas.at(row)->deleteToStorage();
    m_datas.removeAt(row);
    tableView()->deleteRows({IndexPath{0, row}});
}

void NoticeMessageViewController::cloneNotice(const std::shared_ptr<NoticeData> &notice)
{
    const auto network = PelmoMainModule::mainModule()->networkModule();
    if (!notice || !network)
        return;
    auto param = ServiceParam::param(402, notice->coId());
    param->put(QStringLiteral("noId"), QString::number(notice->id));
    QPointer<NoticeMessageViewController> self(this);
    const QString coId = notice->coId();
    const auto request = network->baseNetworkTask(
        param,
        [self, coId](const QVRResponsePtr &response) {
            if (!self)
                return;
            const auto answer = std::dynamic_pointer_cast<PelmoResponseModel>(response);
            const auto loaded = answer ? RecordJson::decode<NoticeData>(answer->object) : nullptr;
            ViewController *form = ControllerManager::instantiateViewControllerWithIdentifier(kReleaseIdentifier);
            if (!form || !loaded) {
                Log::info(QStringLiteral("the notice form is not part of this build; the copy opens nothing"));
                delete form;
                return;
            }
            form->setProperty("editNotice", QVariant::fromValue(QVRJsonModelPtr(loaded)));
            UIViewControllerPelmo::setCoId(form, coId);
            self->presentViewController(new BaseNavViewController(form), true);
        },
        [self](const QVRResponsePtr &error) {
            const auto answer = std::dynamic_pointer_cast<PelmoResponseModel>(error);
            if (self)
                ProgressHUD::showToast(self, answer ? answer->msg : QString());
        },
        this);
    UIViewControllerPelmo::setRequest(this, request);
}

void NoticeMessageViewController::clearAction()
{
    QPointer<NoticeMessageViewController> self(this);
    auto *alert = new AlertView(QStringLiteral("清空消息列表"), QStringLiteral("清空之后历史消息将会消失，是否确定要清空?"),
                                QStringLiteral("取消"), {QStringLiteral("确定")}, [self](int, const QString &title) {
                                    if (!self || title != QStringLiteral("确定"))
                                        return;
                                    for (const auto &notice : std::as_const(self->m_datas))
                                        notice->deleteToStorage();
                                    if (const auto callback = self->finishActionCallback())
                                        callback(QVariant());
                                    self->m_datas.clear();
                                    self->tableView()->reloadData();
                                });
    alert->show(this);
}
