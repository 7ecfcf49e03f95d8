#include "AttendanceManagerAndAttendanceResultListViewController.h"

#include "AttendAdminRequests.h"
#include "AttendContacts.h"
#include "AttendanceManagerAndAttendanceResultListTableViewCell.h"

#include "Profession/Attendance/Model/ManageResultData.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Model/Message/PelmoMsgSenderModel.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/PelmoImage.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Database/datastorage/db/QVRDBMapper.h"
#include "UIKit/QVRAutoRefreshFootControl.h"
#include "UIKit/QVRPullRefreshHeadControl.h"
#include "UIKit/QVRRefreshIndicatorView.h"

#include "foundation/Log.h"
#include "foundation/NotificationCenter.h"
#include "ui/ImageView.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"

#include <QPointer>

AttendanceManagerAndAttendanceResultListViewController::AttendanceManagerAndAttendanceResultListViewController(
    QWidget *parent)
    : QVRRefreshBaseViewController(parent)
{
    setObjectName(kIdentifier);
}

AttendanceManagerAndAttendanceResultListViewController::~AttendanceManagerAndAttendanceResultListViewController() =
    default;

void AttendanceManagerAndAttendanceResultListViewController::viewDidLoad()
{
    QVRRefreshBaseViewController::viewDidLoad();
    AttendAdminRequests::adoptCompany(this);
    UIViewControllerPelmo::setBackButton(this);
    navigationItem()->setTitle(m_manageResult == 0 ? QStringLiteral("考勤管理员") : QStringLiteral("谁可以查看考勤报表"));
    QPointer<AttendanceManagerAndAttendanceResultListViewController> self(this);
    UIViewControllerPelmo::setRightBtnImage(this, PelmoImage::imageNamed(QStringLiteral("addicon_type1")), [self] {
        if (self)
            self->openEditor(nullptr);
    });
    UIViewControllerPelmo::setRightBtnType(this, 1);
    tableView()->registerCell(AttendanceManagerAndAttendanceResultListTableViewCell::kIdentifier,
                              [] { return new AttendanceManagerAndAttendanceResultListTableViewCell(); });
    if (ImageView *empty = UIViewControllerPelmo::noDataView(this)) {
        empty->setParent(tableView()->viewport());
        empty->hide();
    }
    loadDataFromDB(QVariant(), [self](const QVariant &) {
        if (self)
            self->loadDataFromService(QVariant(), nullptr);
    });
}

int AttendanceManagerAndAttendanceResultListViewController::pageSize() const
{
    return AttendAdminRequests::pageSize();
}

QVRDBWhere AttendanceManagerAndAttendanceResultListViewController::storedRows() const
{
    return QVRDBWhere(QStringLiteral("userMid=? and temp=0 and coId=? and ManageResult=?"),
                      {PelmoMainModule::mainModule()->mid(), UIViewControllerPelmo::coId(this), kind()});
}

QVariant AttendanceManagerAndAttendanceResultListViewController::nextId()
{
    if (m_datas.isEmpty())
        return {};
    return m_datas.last()->entryId().toLongLong();
}

void AttendanceManagerAndAttendanceResultListViewController::loadDataFromService(const QVariant &next, Completion complete)
{
    const int size = pageSize();
    auto param = ServiceParam::param(m_manageResult == 0 ? kManagers : kViewers, UIViewControllerPelmo::coId(this));
    param->setSize(size);
    if (next.isValid() && !next.isNull())
        param->put(QStringLiteral("nextId"), next.toLongLong());
    const bool first = !next.isValid() || next.isNull();
    QPointer<AttendanceManagerAndAttendanceResultListViewController> self(this);
    AttendAdminRequests::send(
        param,
        [self, first, size, complete](const QVRResponsePtr &response) {
            if (!self)
                return;
            QList<Entry> entries;
            for (const QVariant &value : AttendAdminRequests::listOf(response))
                if (auto entry = ManageResultData::fromAnswer(value.toMap()))
                    entries.append(entry);
            QVRDBMapper *db = PelmoMainModule::mainModule()->dbModule();
            if (first) {
                self->m_datas.clear();
                if (db)
                    db->deleteWithClass(QVRRecordClass::of<ManageResultData>(), self->storedRows());
            }
            QVariantList records;
            QStringList mids;
            for (const Entry &entry : entries) {
                entry->ManageResult = self->kind();
                entry->setCoId(UIViewControllerPelmo::coId(self));
                entry->setUserMid(PelmoMainModule::mainModule()->mid());
                entry->temp = false;
                entry->inserToStorage();
                records.append(QVariant::fromValue(entry));
                mids << entry->mid << entry->createMid << entry->modifyMid;
            }
            self->m_datas.append(entries);
            UIViewControllerPelmo::setDataSource(self, UIViewControllerPelmo::kDataSourceServer);
            if (self->footView())
                self->footView()->setHasMore(entries.size() == size);
            if (complete)
                complete(records);
            self->tableView()->reloadData();
            AttendContacts::fetchMissing(mids, UIViewControllerPelmo::coId(self), self, [self] {
                if (self)
                    self->tableView()->reloadData();
            });
        },
        [self, complete](const QVRResponsePtr &response) {
            AttendAdminRequests::toast(self, AttendAdminRequests::errorText(response));
            if (self && complete)
                complete(QVariant());
        });
}

void AttendanceManagerAndAttendanceResultListViewController::loadDataFromDB(const QVariant &next, Completion complete)
{
    UIViewControllerPelmo::setDataSource(this, 1);
    QVRDBMapper *db = PelmoMainModule::mainModule()->dbModule();
    const bool first = !next.isValid() || next.isNull();
    const QList<Entry> rows = db ? db->search<ManageResultData>(storedRows(), QString(), first ? 0 : int(m_datas.size()),
                                                                pageSize())
                                 : QList<Entry>();
    if (first)
        m_datas.clear();
    m_datas.append(rows);
    if (headView())
        headView()->loadFinish();
    if (footView())
        footView()->loadFinish();
    tableView()->reloadData();
    QVariantList records;
    for (const Entry &row : rows)
        records.append(QVariant::fromValue(row));
    if (complete)
        complete(records);
}

void AttendanceManagerAndAttendanceResultListViewController::update()
{
    loadDataFromService(QVariant(), nullptr);
}

void AttendanceManagerAndAttendanceResultListViewController::uploadStatusChanged(const Notification &notification)
{
    const auto record = std::dynamic_pointer_cast<PelmoMsgSenderModel>(QVRJsonModel::modelFromValue(notification.object));
    if (!record || record->msgType != kOutboxType || record->transportStatus() != 3)
        return;
    loadDataFromService(QVariant(), nullptr);
}

void AttendanceManagerAndAttendanceResultListViewController::openEditor(const Entry &entry)
{
    ViewController *editor = ControllerManager::instantiateViewControllerWithIdentifier(kEditor);
    if (!editor || !navigationController()) {
        Log::info(QStringLiteral("attendance managers: the entry editor is not part of this build"));
        delete editor;
        return;
    }
    if (entry)
        editor->setProperty("mrData", QVariant::fromValue(entry));
    editor->setProperty("manageResult", m_manageResult == 0 ? 0 : 1);
    UIViewControllerPelmo::setCoId(editor, UIViewControllerPelmo::coId(this));
    navigationController()->pushViewController(editor, true);
    tableView()->reloadData();
}

int AttendanceManagerAndAttendanceResultListViewController::numberOfRowsInSection(TableView *, int)
{
    if (ImageView *empty = UIViewControllerPelmo::noDataView(this))
        empty->setVisible(m_datas.isEmpty());
    return int(m_datas.size());
}

TableViewCell *AttendanceManagerAndAttendanceResultListViewController::cellForRow(TableView *tableView,
                                                                                  const IndexPath &indexPath)
{
    auto *cell = static_cast<AttendanceManagerAndAttendanceResultListTableViewCell *>(
        tableView->dequeueReusableCell(AttendanceManagerAndAttendanceResultListTableViewCell::kIdentifier));
    cell->configuration(m_datas.value(indexPath.row));
    return cell;
}

int AttendanceManagerAndAttendanceResultListViewController::heightForRow(TableView *, const IndexPath &)
{
    return AttendanceManagerAndAttendanceResultListTableViewCell::calculate();
}

void AttendanceManagerAndAttendanceResultListViewController::didSelectRow(TableView *tableView,
                                                                          const IndexPath &indexPath)
{
    tableView->deselectRow(indexPath, true);
    if (const Entry entry = m_datas.value(indexPath.row))
        openEditor(entry);
}
