/*
 * Shows one of two member lists of a company and lets the user add or remove members, with
 * m_noConfigure deciding which set of requests and which title is used. viewDidLoad sets up the
 * screen and then starts two independent requests, one for the rows and one for the user's
 * management range. The range feeds pickerOptions, which the add button consults before opening
 * the contact picker. Chosen members go through addMembers, which fetches the whole list again,
 * while a removal takes its row out of m_datas locally. Answers arrive later, so the callbacks
 * hold the screen through a QPointer.
 */
#include "AttendNotAttendViewController.h"

#include "AttendContacts.h"
#include "AttendNotAttendListCell.h"

#include "Profession/Attendance/Model/AttendNotAttendData.h"
#include "Profession/Contact/Picker/ContactPickerTools.h"
#include "Profession/Contact/Picker/NavContactViewController.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Model/Contact/ContactData.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/PelmoImage.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "UIKit/QVRAutoRefreshFootControl.h"
#include "UIKit/QVRPullRefreshHeadControl.h"
#include "UIKit/QVRRefreshIndicatorView.h"

#include "ui/ImageView.h"
#include "ui/NavigationItem.h"

#include <QPointer>
#include <QTimer>

AttendNotAttendViewController::AttendNotAttendViewController(QWidget *parent) : QVRRefreshBaseViewController(parent)
{
    setObjectName(kIdentifier);
}

AttendNotAttendViewController::~AttendNotAttendViewController() = default;

// Values other than 1 and 2, the default 0 among them, give an empty title, although excluded()
// still picks the requests of the first list for them. The value therefore has to be set before
// viewDidLoad reads it.
QString AttendNotAttendViewController::listTitle() const
{
    if (m_noConfigure == 1)
        return QStringLiteral("不参与考勤人员");
    if (m_noConfigure == 2)
        return QStringLiteral("无须上报位置成员");
    return {};
}

// An unknown role counts as 0 and so never passes as administrator; a role of 3 or higher does.
bool AttendNotAttendViewController::isCompanyAdministrator() const
{
    return AttendAdminRequests::ownRole(PelmoMainModule::mainModule()->coId()).value_or(0) > 2;
}

void AttendNotAttendViewController::viewDidLoad()
{
    QVRRefreshBaseViewController::viewDidLoad();
    AttendAdminRequests::adoptCompany(this);
    UIViewControllerPelmo::setBackButton(this);
    navigationItem()->setTitle(listTitle());
    QPointer<AttendNotAttendViewController> self(this);
    UIViewControllerPelmo::setRightBtnImage(this, PelmoImage::imageNamed(QStringLiteral("addicon_type1")), [self] {
        if (self)
            self->addNotAttendMan();
    });
    tableView()->registerCell(AttendNotAttendListCell::kIdentifier, [] { return new AttendNotAttendListCell(); });
    if (ImageView *empty = UIViewControllerPelmo::noDataView(this)) {
        // The empty picture is moved into the table's viewport and starts hidden, because nothing
        // is known before the first answer. numberOfRowsInSection decides from then on whether it
        // shows.
        empty->setParent(tableView()->viewport());
        empty->hide();
    }
    loadRange();
    loadDataFromServiceWithPage(nullptr);
}

// Replaces all rows with the server's answer. The completion runs after success and after failure
// alike, so a pull-to-refresh can end its spinner either way; it is skipped only when the screen
// is gone.
void AttendNotAttendViewController::loadDataFromServiceWithPage(std::function<void()> complete)
{
    QPointer<AttendNotAttendViewController> self(this);
    AttendAdminRequests::send(
        ServiceParam::param(excluded() ? kExcludedList : kUnreportedList, UIViewControllerPelmo::coId(this)),
        [self, complete](const QVRResponsePtr &response) {
            if (!self)
                return;
            QList<Record> records;
            const auto objects =
                response ? response->getArrayObjects(&AttendNotAttendData::staticMetaObject) : std::nullopt;
            // An absent response or array becomes an empty list, and objects of another type are
            // dropped, so m_datas holds no null records from here.
            for (const auto &object : objects.value_or(QList<QVRJsonModelPtr>()))
                if (auto record = std::dynamic_pointer_cast<AttendNotAttendData>(object))
                    records.append(record);
            // The source has to be marked as server before the reload, since numberOfRowsInSection
            // shows the empty picture only for server data.
            UIViewControllerPelmo::setDataSource(self, UIViewControllerPelmo::kDataSourceServer);
            self->m_datas = records;
            self->tableView()->reloadData();
            QStringList mids;
            // Both the listed member and the one who created the entry are looked up. The rows are
            // drawn at once with what is known and drawn again when the contacts come in.
            for (const Record &record : records)
                mids << record->mid << record->createMid;
            AttendContacts::fetchMissing(mids, UIViewControllerPelmo::coId(self), self, [self] {
                if (self)
                    self->tableView()->reloadData();
            });
            if (complete)
                complete();
        },
        [self, complete](const QVRResponsePtr &response) {
            AttendAdminRequests::toast(self, AttendAdminRequests::errorText(response));
            if (self && complete)
                complete();
        });
}

void AttendNotAttendViewController::loadRange()
{
    QPointer<AttendNotAttendViewController> self(this);
    AttendAdminRequests::loadRange(
        UIViewControllerPelmo::coId(this), this,
        [self](const AttendAdminRequests::Range &range) {
            // Only a range that is the one whole-company entry counts as all.
            self->m_manageAll = self->m_manageAll || range.soleWholeCompany;
            // A whole-company range leaves the department list empty, so the limit is expressed
            // either by m_manageAll or by departments.
            self->m_manageDeparts = range.soleWholeCompany ? QStringList() : range.departments;
            // Set even when the range turns out empty, which lets pickerOptions tell an answered
            // request from one still pending.
            self->m_rangeLoaded = true;
        },
        nullptr);
}

// Administrators need no range and get the plain multiple choice. Others get a department picker
// restricted to m_manageDeparts, and are refused until the range has arrived, so that an unknown
// range is not mistaken for an unlimited one.
bool AttendNotAttendViewController::pickerOptions(SelectMutiContactsInitObject &options) const
{
    const bool administrator = isCompanyAdministrator();
    if (!administrator && !m_rangeLoaded)
        return false;
    options.haveAll = m_manageAll;
    options.title = listTitle();
    options.scope = 3;
    // Members already on the list are passed along as contacts; those the contact store does not
    // have are left out.
    for (const Record &record : m_datas)
        if (const auto colleague = AttendContacts::stored(record->mid, record->coId()))
            options.unDeSelectContacts.append(colleague);
    options.currentCoinfo = PelmoMainModule::mainModule()->getCoInfoByCoId(UIViewControllerPelmo::coId(this));
    if (administrator) {
        options.type = NavContactViewController::kMultipleChoice;
    } else {
        options.type = NavContactViewController::kMultipleChoice | NavContactViewController::kDepartmentsOnly;
        options.initFromDepart = true;
        for (const QString &did : m_manageDeparts)
            options.departRange.append(did);
    }
    return true;
}

void AttendNotAttendViewController::addNotAttendMan()
{
    SelectMutiContactsInitObject prepared;
    // A refusal starts the range request again, so that a later tap on the add button can succeed.
    if (!pickerOptions(prepared)) {
        AttendAdminRequests::toast(this, QStringLiteral("管理范围加载失败，请重试"));
        loadRange();
        return;
    }
    auto tool = std::make_shared<SelectMutiContactsTool>();
    QPointer<AttendNotAttendViewController> self(this);
    tool->operate(
        this, [prepared](SelectMutiContactsInitObject &options) { options = prepared; },
        [self](const SelectMutiContactsTool::Result &result, NavContactViewController *picker) {
            // The picker is closed before the screen is checked, so it goes away even if this
            // screen no longer exists.
            if (picker)
                picker->dismissViewController(true);
            if (!self || !result)
                return;
            QStringList mids;
            for (const auto &person : result->contacts.value_or(QList<SelectMutiContactsTool::Person>()))
                if (person)
                    mids.append(person->mid);
            self->addMembers(mids);
        });
}

void AttendNotAttendViewController::addMembers(const QStringList &mids)
{
    if (mids.isEmpty())
        return;
    // The two lists expect the same comma-joined ids under different keys: members 7 and 9 travel
    // as "7,9" in nAtdMans or in mids.
    auto param = ServiceParam::param(excluded() ? kExcludedAdd : kUnreportedAdd, UIViewControllerPelmo::coId(this));
    param->put(excluded() ? QStringLiteral("nAtdMans") : QStringLiteral("mids"), mids.join(QLatin1Char(',')));
    QPointer<AttendNotAttendViewController> self(this);
    AttendAdminRequests::send(
        param,
        [self](const QVRResponsePtr &) {
            // The picker returns only people, whereas the rows need the server's records with
            // fields such as autoMid, so the list is loaded again.
            if (self)
                self->loadDataFromServiceWithPage(nullptr);
        },
        [self](const QVRResponsePtr &response) {
            AttendAdminRequests::toast(self, AttendAdminRequests::errorText(response));
        });
}

void AttendNotAttendViewController::deleteNotAttendMember(int row)
{
    // value() gives a null record for a row out of range, for instance when the list shrank after
    // the swipe, and the next check then ends the call.
    const Record record = m_datas.value(row);
    if (m_deleting || !record)
        return;
    m_deleting = true;
    auto param =
        ServiceParam::param(excluded() ? kExcludedRemove : kUnreportedRemove, UIViewControllerPelmo::coId(this));
    // The first list removes by member, the second by the record's own autoMid.
    if (excluded())
        param->put(QStringLiteral("memberId"), record->mid);
    else
        param->put(QStringLiteral("autoMid"), record->autoMid);
    QPointer<AttendNotAttendViewController> self(this);
    const bool sent = AttendAdminRequests::send(
        param,
        [self, record](const QVRResponsePtr &) {
            if (!self)
                return;
            AttendAdminRequests::toast(self, QStringLiteral("删除成功"));
            // The record is removed by pointer and not by row number, because the rows may have
            // shifted while the request was on its way.
            self->m_datas.removeOne(record);
            self->tableView()->reloadData();
            // After a success the guard stays up for another kDeletingPauseMs, so a quick second
            // swipe is ignored. The screen is the timer's context, which cancels the timer if the
            // screen is destroyed.
            QTimer::singleShot(kDeletingPauseMs, self, [self] {
                if (self)
                    self->m_deleting = false;
            });
        },
        [self](const QVRResponsePtr &response) {
            if (!self)
                return;
            self->m_deleting = false;
            AttendAdminRequests::toast(self, AttendAdminRequests::errorText(response));
        });
    // Without this reset a request that never went out would block all later removals.
    if (!sent)
        m_deleting = false;
}

void AttendNotAttendViewController::refreshControlBeginLoad(QVRRefreshControlProtocol *control)
{
    // The null test comes first because a null control would equal a missing head view. The cast
    // turns the view into its protocol base, so that pointers of the same type are compared.
    if (control && control == static_cast<QVRRefreshControlProtocol *>(headView())) {
        QPointer<AttendNotAttendViewController> self(this);
        loadDataFromServiceWithPage([self] {
            if (self && self->headView())
                self->headView()->loadFinish();
        });
    } else if (control && control == static_cast<QVRRefreshControlProtocol *>(footView())) {
        // The list arrives in one piece and has no next page, so the foot control is finished at
        // once.
        footView()->loadFinish();
    }
}

int AttendNotAttendViewController::numberOfRowsInSection(TableView *, int)
{
    // Every reload asks for the row count, which makes this the place where the empty picture
    // follows the data.
    if (ImageView *empty = UIViewControllerPelmo::noDataView(this))
        empty->setVisible(UIViewControllerPelmo::dataSource(this) == UIViewControllerPelmo::kDataSourceServer
                          && m_datas.isEmpty());
    return int(m_datas.size());
}

TableViewCell *AttendNotAttendViewController::cellForRow(TableView *tableView, const IndexPath &indexPath)
{
    // The static cast relies on viewDidLoad having registered this identifier with a factory for
    // exactly this cell type.
    auto *cell = static_cast<AttendNotAttendListCell *>(tableView->dequeueReusableCell(AttendNotAttendListCell::kIdentifier));
    cell->configuration(m_datas.value(indexPath.row));
    return cell;
}

int AttendNotAttendViewController::heightForRow(TableView *, const IndexPath &)
{
    return AttendNotAttendListCell::calculate();
}

QList<TableViewRowAction> AttendNotAttendViewController::trailingSwipeActions(TableView *, const IndexPath &)
{
    QList<TableViewRowAction> buttons;
    QPointer<AttendNotAttendViewController> self(this);
    for (const QString &title : AttendNotAttendListCell::rightButtonTitles()) {
        TableViewRowAction action;
        action.title = title;
        action.color = QColor(0x18, 0x9A, 0xEC);
        // The handler uses the index path it is given when tapped, not the one the actions were
        // built for.
        action.handler = [self](const IndexPath &at) {
            if (self)
                self->deleteNotAttendMember(at.row);
        };
        buttons.append(action);
    }
    return buttons;
}
