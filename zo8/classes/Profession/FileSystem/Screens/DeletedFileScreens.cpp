#include "DeletedFileScreens.h"

#include "FileSystemLists.h"
#include "FileSystemViewController.h"

#include "Profession/FileSystem/Cells/FileGroupTableViewCell.h"
#include "Profession/FileTransfer/Cells/FileSingleTableViewCell.h"
#include "Profession/FileSystem/Model/FileSystemFileData.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "UIKit/QVRAutoRefreshFootControl.h"
#include "UIKit/QVRPullRefreshHeadControl.h"
#include "UIKit/QVRRefreshIndicatorView.h"
#include "UIKit/QVRScreen.h"
#include "foundation/NotificationCenter.h"
#include "utils/ChangeFontLabel.h"

#include "ui/ImageView.h"
#include "ui/NavigationController.h"
#include "ui/ProgressHUD.h"
#include "ui/TableViewCell.h"

#include <QPointer>

namespace {

QString deletedFailureText(const QVRResponsePtr &error)
{
    const auto answer = std::dynamic_pointer_cast<PelmoResponseModel>(error);
    return answer ? answer->msg : QString();
}

}  // namespace

// --- ManageViewController

ManageViewController::ManageViewController(QWidget *parent) : BaseTableViewController(TableView::Style::Grouped, parent)
{
    setHidesBottomBarWhenPushed(true);
}

void ManageViewController::viewDidLoad()
{
    BaseTableViewController::viewDidLoad();
    setTitle(QStringLiteral("管理"));
    UIViewControllerPelmo::setBackButton(this);
}

int ManageViewController::numberOfRowsInSection(TableView *, int)
{
    return 1;
}

TableViewCell *ManageViewController::cellForRow(TableView *, const IndexPath &)
{
    auto *cell = new TableViewCell(TableViewCell::CellStyle::Default, QStringLiteral("deleteFileCell"));
    cell->textLabel()->setText(QStringLiteral("已删除文件"));
    cell->setAccessoryType(TableViewCell::AccessoryType::DisclosureIndicator);
    ChangeFontLabel::applySelectedFontSize(cell);
    return cell;
}

int ManageViewController::heightForRow(TableView *, const IndexPath &)
{
    return 44;
}

void ManageViewController::didSelectRow(TableView *table, const IndexPath &indexPath)
{
    table->deselectRow(indexPath, true);
    openDeletedFiles();
}

void ManageViewController::openDeletedFiles()
{
    ViewController *list = ControllerManager::instantiateViewControllerWithIdentifier(DeletedFileListViewController::kIdentifier);
    if (!list)
        return;
    list->setProperty("ownType", QStringLiteral("2"));
    UIViewControllerPelmo::setCoId(list, UIViewControllerPelmo::coId(this));
    if (NavigationController *navigation = navigationController())
        navigation->pushViewController(list, true);
}

// --- DeletedFileListViewController

DeletedFileListViewController::DeletedFileListViewController(QWidget *parent) : QVRRefreshBaseViewController(parent)
{
    setHidesBottomBarWhenPushed(true);
}

int DeletedFileListViewController::deletedPageSize()
{
    return QVRScreen::width() == 414 ? 20 : 14;
}

QString DeletedFileListViewController::coId() const
{
    return FileSystemLists::company(this);
}

void DeletedFileListViewController::viewDidLoad()
{
    QVRRefreshBaseViewController::viewDidLoad();
    setTitle(QStringLiteral("已删除文件"));
    UIViewControllerPelmo::setBackButton(this);
    tableView()->setSeparatorStyle(TableView::SeparatorStyle::None);
    if (ImageView *empty = UIViewControllerPelmo::noDataView(this)) {
        empty->setParent(tableView()->viewport());
        empty->hide();
    }
    tableView()->registerCell(QStringLiteral("fileCell"), [] { return new FileSingleTableViewCell(); });
    tableView()->registerCell(QStringLiteral("FileGroupTableViewCell"), [] { return new FileGroupTableViewCell(); });
    loadDatasFromServer(1, nullptr);
}

void DeletedFileListViewController::loadDatasFromServer(int page, PageCompletion complete)
{
    PelmoMainModule *hub = PelmoMainModule::mainModule();
    const auto network = hub ? hub->networkModule() : nullptr;
    if (!network)
        return;
    const bool own = m_ownType.toInt() == 1;
    auto param = own ? ServiceParam::param(kListRequest) : ServiceParam::param(kListRequest, coId());
    param->put(QStringLiteral("page"), QString::number(page));
    param->put(QStringLiteral("ownType"), m_ownType);
    param->setSize(deletedPageSize());
    QPointer<DeletedFileListViewController> self(this);
    const auto request = network->baseNetworkTask(
        param,
        [self, page, complete](const QVRResponsePtr &response) {
            if (!self)
                return;
            const auto answer = std::dynamic_pointer_cast<PelmoResponseModel>(response);
            const auto entries = answer ? FileSystemFileData::fromList(answer->list) : QList<FileSystemFileDataPtr>();
            for (const auto &entry : entries)
                entry->setCoId(self->coId());
            if (page == 1)
                self->m_files.clear();
            self->m_files.append(entries);
            self->m_currentPage = page;
            self->tableView()->reloadData();
            if (complete)
                complete(entries, true);
            if (self->footView())
                self->footView()->setHasMore(entries.size() >= deletedPageSize());
        },
        [self, complete](const QVRResponsePtr &error) {
            if (!self)
                return;
            ProgressHUD::showToast(self, deletedFailureText(error));
            if (complete)
                complete({}, false);
        });
    UIViewControllerPelmo::setRequest(this, request);
}

void DeletedFileListViewController::refreshControlBeginLoad(QVRRefreshControlProtocol *control)
{
    QPointer<DeletedFileListViewController> self(this);
    FileSystemLists::beginLoad(this, control, m_currentPage, [self](int page, std::function<void()> finished) {
        if (self)
            self->loadDatasFromServer(page, [finished](const QList<FileSystemFileDataPtr> &, bool) { finished(); });
    });
}

QList<TableViewRowAction> DeletedFileListViewController::rightButtons()
{
    const PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
    if (m_ownType.toInt() == 1 || (hub && hub->userRoleId(coId()) > 1))
        return {TableViewRowAction{QStringLiteral("恢复"), QColor(0x00, 0x9D, 0xDA), false, {}}};
    return {};
}

QList<TableViewRowAction> DeletedFileListViewController::trailingSwipeActions(TableView *, const IndexPath &indexPath)
{
    const auto entry = m_files.value(indexPath.row);
    if (!entry)
        return {};
    QList<TableViewRowAction> buttons = rightButtons();
    QPointer<DeletedFileListViewController> self(this);
    for (auto &button : buttons) {
        button.handler = [self, entry](const IndexPath &) {
            if (!self)
                return;
            self->m_operatorFile = entry;
            self->restoreFile(entry);
        };
    }
    return buttons;
}

void DeletedFileListViewController::restoreFile(const FileSystemFileDataPtr &entry)
{
    PelmoMainModule *hub = PelmoMainModule::mainModule();
    const auto network = hub ? hub->networkModule() : nullptr;
    if (!network || !entry)
        return;
    auto param = m_ownType.toInt() == 1 ? ServiceParam::param(kRestoreRequest) : ServiceParam::param(kRestoreRequest, coId());
    param->put(QStringLiteral("docId"), entry->docId);
    param->put(QStringLiteral("docType"), entry->docType);
    QPointer<DeletedFileListViewController> self(this);
    network->baseNetworkTask(
        param,
        [self, entry](const QVRResponsePtr &) {
            if (self)
                self->successRestoreFile(entry);
        },
        [self](const QVRResponsePtr &error) {
            if (self)
                ProgressHUD::showToast(self, deletedFailureText(error));
        });
}

void DeletedFileListViewController::successRestoreFile(const FileSystemFileDataPtr &entry)
{
    m_files.removeAll(entry);
    tableView()->reloadData();
    NotificationCenter::defaultCenter().post(FileSystemViewController::kRestoreNotification);
}

int DeletedFileListViewController::numberOfRowsInSection(TableView *, int)
{
    if (ImageView *empty = UIViewControllerPelmo::noDataView(this))
        empty->setVisible(m_files.isEmpty());
    return int(m_files.size());
}

TableViewCell *DeletedFileListViewController::cellForRow(TableView *table, const IndexPath &indexPath)
{
    return FileSystemLists::row(table, m_files.value(indexPath.row), indexPath.row == m_files.size() - 1,
                                m_ownType.toLongLong(), true, this);
}

int DeletedFileListViewController::heightForRow(TableView *, const IndexPath &)
{
    return FileSingleTableViewCell::rowHeight();
}

void DeletedFileListViewController::didSelectRow(TableView *table, const IndexPath &indexPath)
{
    table->deselectRow(indexPath, true);
}
