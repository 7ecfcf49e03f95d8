/*
 * Shows one member's punches for one day in a table, with the handlings of that day's exceptions
 * in a section above them when there are any. Opening the screen asks for the attendance rule if a
 * rule id is stored, then for the day, and dayArrived turns the answer into m_approvals and
 * m_datas, from which the table methods read. Cells report back through tableViewCell, which fills
 * m_waiting and m_selected. handleException switches picking on and off, and manageException hands
 * the picked kinds to the approval form. A refresh notification or a matching record change loads
 * the day again.
 */
#include "AttendReportDetailsViewController.h"

#include "utils/ChosenFontScale.h"

#include "AttendDetialHandleRusultCell.h"
#include "AttendDetialTableViewCell.h"

#include "Profession/Attendance/Admin/AttendAdminRequests.h"
#include "Profession/Attendance/Model/AttendHandleData.h"
#include "Profession/Attendance/Model/AttendRecordDetailsData.h"
#include "Profession/Attendance/Model/AttendRecordOffDetailsData.h"
#include "Profession/Attendance/Model/AttendRecordOffNoonDetailsData.h"
#include "Profession/Attendance/Model/AttendRecordOnDetailsData.h"
#include "Profession/Attendance/Model/AttendRecordOnNoonDetailsData.h"
#include "Profession/Attendance/Model/AttendanceRuleData.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Hub/PelmoRecordChange.h"
#include "Core/Model/Place/PelmoAddressModel.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Core/Storage/UserDefaultsKeyManager.h"
#include "Core/Utils/QVRTimeUtil.h"
#include "Foundation/NSStrUtil.h"

#include "foundation/Log.h"
#include "foundation/UserDefaults.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/ProgressHUD.h"
#include "ui/TableView.h"
#include "ui/UIStyle.h"

#include <QDateTime>
#include <QPointer>

namespace {

// The hook is a function-local static, so one clock serves every instance of the screen and stays
// set until setClock replaces it.
std::function<qint64()> &clockHook()
{
    static std::function<qint64()> hook;
    return hook;
}

qint64 nowMs()
{
    // Whole seconds, as the due test compares them.
    const qint64 now = clockHook() ? clockHook()() : QDateTime::currentMSecsSinceEpoch();
    // Integer division drops the milliseconds: 1234567 becomes 1234000.
    return now / 1000 * 1000;
}

// Anything that is not exactly a map, such as a list, a string or a null, gives an empty map, so
// callers need only test for emptiness.
QVariantMap mapOf(const QVariant &value)
{
    if (value.typeId() == QMetaType::QVariantMap)
        return value.toMap();
    return {};
}

// The typed class a kind code names: 1 on duty, 4 off at noon, 3 on after
// noon, anything else off duty.
bool isOfKind(const AttendRecordData *record, const QString &kind)
{
    // Compares the exact class rather than asking for inheritance, so a subclass of one of these
    // types would not match. A null record matches no kind.
    const QMetaObject *meta = record ? record->metaObject() : nullptr;
    if (!meta)
        return false;
    if (kind == QLatin1String("1"))
        return meta == &AttendRecordOnDetailsData::staticMetaObject;
    if (kind == QLatin1String("4"))
        return meta == &AttendRecordOffNoonDetailsData::staticMetaObject;
    if (kind == QLatin1String("3"))
        return meta == &AttendRecordOnNoonDetailsData::staticMetaObject;
    return meta == &AttendRecordOffDetailsData::staticMetaObject;
}

}  // namespace

AttendReportDetailsViewController::AttendReportDetailsViewController(QWidget *parent)
    : BaseViewController(parent),
      m_tableView(new TableView(TableView::Style::Plain, this)),
      m_confirmBtn(new Button(QStringLiteral("确定"), this))
{
    // The table and the button are children of this widget and are deleted with it; the raw
    // pointers here do not own them separately.
    setObjectName(kIdentifier);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_confirmBtn->setBackgroundColor(QColor(0x1E, 0xAC, 0xFA));
    m_confirmBtn->setTitleColor(Qt::white);
    m_confirmBtn->setTitleFont(ChosenFontScale::font(16));
    m_confirmBtn->setAction([this] { confirmBtnClick(); });
    m_confirmBtn->hide();
}

AttendReportDetailsViewController::~AttendReportDetailsViewController()
{
    // The child widgets are deleted by the QWidget base destructor, after this class's part is
    // gone. Detaching the data source and delegate here keeps the table from calling back into a
    // half-destroyed screen.
    if (m_refreshToken)
        NotificationCenter::defaultCenter().removeObserver(m_refreshToken);
    m_tableView->setDataSource(nullptr);
    m_tableView->setDelegate(nullptr);
}

void AttendReportDetailsViewController::setClock(std::function<qint64()> clock)
{
    clockHook() = std::move(clock);
}

void AttendReportDetailsViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    // No opener names a company: the detail works in the current one, where
    // the clock-in screen keeps the member's rule id.
    AttendAdminRequests::adoptCompany(this);
    m_selected.clear();
    m_waiting.clear();
    m_datas.clear();
    UIViewControllerPelmo::setBackButton(this);
    navigationItem()->setTitle(QStringLiteral("打卡详情"));
    m_tableView->registerCell(AttendDetialTableViewCell::kIdentifier, [] { return new AttendDetialTableViewCell(); });
    m_tableView->registerCell(AttendDetialHandleRusultCell::kIdentifier, [] { return new AttendDetialHandleRusultCell(); });
    m_tableView->setTableFooterView(new QWidget());
    // The callbacks below hold a QPointer instead of this. It turns null when the screen is
    // deleted, so a late notification or answer finds nothing to act on.
    QPointer<AttendReportDetailsViewController> self(this);
    m_refreshToken = NotificationCenter::defaultCenter().addObserver(kRefreshNotification, [self](const Notification &) {
        if (self)
            self->refreshVC();
    });
    using Kind = PelmoRecordChange::Kind;
    m_follower = std::make_unique<PelmoRecordChangeFollower>(
        this, QList<Kind>{Kind::Approval, Kind::Attendance},
        [self](Kind kind, const QString &id) {
            // This callback decides whether a change concerns the shown day. An attendance change
            // does, and so does an approval change without an id, since it cannot be ruled out. An
            // approval with an id counts only if it is among the handlings last loaded.
            if (!self)
                return false;
            if (kind == Kind::Attendance || id.isEmpty())
                return true;
            for (const HandlePtr &handle : std::as_const(self->m_approvals))
                if (handle->aId == id)
                    return true;
            return false;
        },
        [self] {
            if (self)
                self->loadDay();
        });
    // With a stored rule id the rule is fetched first and loadRule goes on to the day; otherwise
    // the day is loaded at once and overTime works with m_rule still null.
    const QString key = UserDefaultsKeyManager::getRuId(PelmoMainModule::mainModule()->mid(), UIViewControllerPelmo::coId(this));
    if (NSStrUtil::notEmptyOrNull(UserDefaults::standardUserDefaults().stringForKey(key)))
        loadRule();
    else
        loadDay();
}

void AttendReportDetailsViewController::resizeEvent(QResizeEvent *event)
{
    BaseViewController::resizeEvent(event);
    layoutBottom();
}

void AttendReportDetailsViewController::layoutBottom()
{
    // m_tableBottom is 0 or 44, so the table either fills the screen or ends where the 44 high
    // button begins. The button is placed even while hidden, so showing it needs no further step.
    m_tableView->setGeometry(0, 0, width(), height() - m_tableBottom);
    m_confirmBtn->setGeometry(0, height() - 44, width(), 44);
    m_confirmBtn->raise();
}

// Both callbacks end in loadDay, never alongside it, because dayArrived calls overTime, which
// reads the due times from m_rule. Starting the day request earlier could build the rows before
// the rule is there.
void AttendReportDetailsViewController::loadRule()
{
    const QString coId = UIViewControllerPelmo::coId(this);
    auto param = ServiceParam::param(kDayRule, coId);
    param->put(QStringLiteral("rId"), UserDefaults::standardUserDefaults().stringForKey(
                                          UserDefaultsKeyManager::getRuId(PelmoMainModule::mainModule()->mid(), coId)));
    // This request takes the day as a number in milliseconds, while loadDay sends the same m_rDate
    // as formatted text.
    param->put(QStringLiteral("recordDate"), QString::number(m_rDate));
    QPointer<AttendReportDetailsViewController> self(this);
    AttendAdminRequests::send(
        param,
        [self](const QVRResponsePtr &response) {
            if (!self)
                return;
            const auto answer = std::dynamic_pointer_cast<PelmoResponseModel>(response);
            const QVariantMap object = answer ? mapOf(answer->object) : QVariantMap();
            // An empty or unexpected answer leaves m_rule as it was, and the day is loaded all the
            // same.
            if (!object.isEmpty()) {
                auto rule = std::make_shared<AttendanceRuleData>();
                rule->initWithDictionary(object);
                self->m_rule = rule;
            }
            self->loadDay();
        },
        [self](const QVRResponsePtr &) {
            // Without the rule the day still shows, read as a day without one.
            if (self)
                self->loadDay();
        });
}

void AttendReportDetailsViewController::loadDay()
{
    ProgressHUD::showHUDAddedTo(this);
    auto param = ServiceParam::param(kDay, UIViewControllerPelmo::coId(this));
    param->put(QStringLiteral("rDate"), QVRTimeUtil::getTimeStr1Short(m_rDate));
    param->put(QStringLiteral("memberId"), m_memberId);
    // The lambda keeps the number its request was given. If a second load starts before the first
    // is answered, the first carries 1 while m_dayGeneration is 2, so its rows do not replace
    // those of the newer request.
    const int generation = ++m_dayGeneration;
    m_dayAnswered = false;
    QPointer<AttendReportDetailsViewController> self(this);
    const bool sent = AttendAdminRequests::send(
        param,
        [self, generation](const QVRResponsePtr &response) {
            if (!self)
                return;
            ProgressHUD::hideAllHUDsForView(self);
            if (generation != self->m_dayGeneration)
                return;
            const auto answer = std::dynamic_pointer_cast<PelmoResponseModel>(response);
            self->dayArrived(answer ? mapOf(answer->object) : QVariantMap());
            // Set after dayArrived, so whoever sees dayAnswered() return true after a successful
            // load also finds the new rows in place.
            self->m_dayAnswered = true;
        },
        [self](const QVRResponsePtr &response) {
            if (!self)
                return;
            ProgressHUD::hideAllHUDsForView(self);
            self->m_dayAnswered = true;
            AttendAdminRequests::toast(self, AttendAdminRequests::errorText(response));
        });
    // A request that was not sent has its progress display removed here. m_dayAnswered stays false
    // in that case.
    if (!sent)
        ProgressHUD::hideAllHUDsForView(this);
}

void AttendReportDetailsViewController::dayArrived(const QVariantMap &day)
{
    // Each answer is the whole day.
    m_datas.clear();
    // Handlings are rebuilt together with the punches, because hasHandlings() decides the section
    // layout and both lists must describe the same answer before reloadData runs.
    m_approvals.clear();
    for (const QVariant &entry : day.value(QStringLiteral("appList")).toList()) {
        auto handle = std::make_shared<AttendHandleData>();
        handle->initWithDictionary(entry.toMap());
        m_approvals.append(handle);
    }
    // The same dictionary is read four times, once per punch type; each type picks out its own
    // fields, such as gmtOn or gmtOffNoon. The objects exist even if the member did not punch, in
    // which case the time is 0.
    auto on = QVRJsonModel::objectFromDictionary<AttendRecordOnDetailsData>(day);
    auto offNoon = QVRJsonModel::objectFromDictionary<AttendRecordOffNoonDetailsData>(day);
    auto onNoon = QVRJsonModel::objectFromDictionary<AttendRecordOnNoonDetailsData>(day);
    auto off = QVRJsonModel::objectFromDictionary<AttendRecordOffDetailsData>(day);
    // Only a passed handling names the reason of the punch it handled.
    for (const HandlePtr &handle : std::as_const(m_approvals)) {
        // An empty aId is skipped because it would equal the empty approve id of a punch that has
        // no approval and give that punch a foreign reason.
        if (handle->aStatus.toInt() != AttendHandleData::kApproved || handle->aId.isEmpty())
            continue;
        if (on->approveIdOn == handle->aId)
            on->reason = handle->reason;
        if (off->approveIdOff == handle->aId)
            off->reason = handle->reason;
        if (onNoon->approveIdOnNoon == handle->aId)
            onNoon->reason = handle->reason;
        if (offNoon->approveIdOffNoon == handle->aId)
            offNoon->reason = handle->reason;
    }
    // A row appears if the punch was made or is already due. The two noon rows also need
    // attendType 2, so a day of any other type has at most two rows. The order of the appends is
    // the order of the rows.
    const bool twoShifts = on->attendType.toInt() == 2;
    if (on->gmtOn != 0 || overTime(1))
        m_datas.append(on);
    if ((offNoon->gmtOffNoon != 0 || overTime(2)) && twoShifts)
        m_datas.append(offNoon);
    if ((onNoon->gmtOnNoon != 0 || overTime(3)) && twoShifts)
        m_datas.append(onNoon);
    if (off->gmtOff != 0 || overTime(4))
        m_datas.append(off);
    m_tableView->reloadData();
}

// Tells whether a punch that was not made should still get a row. Someone who may not edit, or who
// looks at a day other than today, sees the missing punches at once; the due time matters only to
// the member looking at today.
bool AttendReportDetailsViewController::overTime(int index) const
{
    if (!allowsEdit())
        return true;
    const qint64 now = nowMs();
    if (!QVRTimeUtil::isSameDay(now, m_rDate))
        return true;
    QString time;
    if (m_rule) {
        switch (index) {
        case 1: time = m_rule->onTime; break;
        case 2: time = m_rule->offTimeNoon; break;
        case 3: time = m_rule->onTimeNoon; break;
        default: time = m_rule->offTime; break;
        }
    }
    // Without a noon time there is nothing to be late for, so the noon punch is not due. An empty
    // time for index 1 or 4 goes on and reads as 00:00, which makes the punch due as soon as the
    // clock is past m_rDate.
    if ((index == 2 || index == 3) && time.isEmpty())
        return false;
    // The time is read by position as two digits of hours, one separator and the minutes: "09:30"
    // gives 9 and 30.
    const qint64 hours = time.left(2).toLongLong();
    const qint64 minutes = time.mid(3).toLongLong();
    // m_rDate serves as the start of the day in milliseconds. For 9 hours and 30 minutes, 34200000
    // is added. The comparison is strict and now has no milliseconds, so with m_rDate on a whole
    // second the punch becomes due at 09:30:01, not during 09:30:00.
    return now > m_rDate + hours * 3600000 + minutes * 60000;
}

void AttendReportDetailsViewController::setRightTitle(const QString &title)
{
    QPointer<AttendReportDetailsViewController> self(this);
    UIViewControllerPelmo::setRightBtn(this, title, [self] {
        if (self)
            self->handleException();
    });
}

// Toggles picking mode. m_editing, the title of the right button, the confirm button and
// m_tableBottom change together here, and layoutBottom and reloadData then bring the view in line.
// Change m_editing elsewhere only if this method runs afterwards, as refreshVC does.
void AttendReportDetailsViewController::handleException()
{
    if (!m_editing) {
        // Every waiting exception starts out picked, so the member unpicks what should be left
        // out.
        for (const PunchPtr &waiting : std::as_const(m_waiting))
            m_selected.append(waiting->onOff);
        m_editing = true;
        setRightTitle(QStringLiteral("取消"));
        m_confirmBtn->show();
        m_tableBottom = 44;
    } else {
        m_editing = false;
        setRightTitle(QStringLiteral("异常处理"));
        // Leaving the mode forgets the picks but keeps m_waiting, so entering it again offers the
        // same exceptions.
        m_selected.clear();
        m_confirmBtn->hide();
        m_tableBottom = 0;
    }
    layoutBottom();
    m_tableView->reloadData();
}

void AttendReportDetailsViewController::confirmBtnClick()
{
    // Stops an empty pick here, so that the form is not opened without any punch; picking mode
    // stays on.
    if (m_selected.isEmpty()) {
        AttendAdminRequests::toast(this, QStringLiteral("请选择要处理的异常"));
        return;
    }
    manageException(m_selected);
}

// Returns the punches in the order of the given kinds, not in the order of the day. Each match is
// flattened into a new AttendRecordDetailsData, the common type that toDictionary is called on for
// the form. A kind without a row in m_datas adds nothing, so the result can be shorter than the
// list of kinds.
QList<AttendReportDetailsViewController::PunchPtr> AttendReportDetailsViewController::findData(const QStringList &kinds) const
{
    QList<PunchPtr> out;
    for (const QString &kind : kinds) {
        for (const RecordPtr &record : m_datas) {
            if (!isOfKind(record.get(), kind))
                continue;
            auto flat = std::make_shared<AttendRecordDetailsData>();
            flat->serializationField(*record);
            out.append(flat);
        }
    }
    return out;
}

void AttendReportDetailsViewController::manageException(const QStringList &kinds)
{
    // Asks contains first, so a form that is not registered ends in the message below instead of
    // an attempt to create it.
    ViewController *form = ControllerManager::contains(kApprovalForm)
                               ? ControllerManager::instantiateViewControllerWithIdentifier(kApprovalForm)
                               : nullptr;
    if (!form || !navigationController()) {
        Log::info(QStringLiteral("attendance detail: no approval form in this build"));
        // The form may have been created while there is no navigation controller to take it, so it
        // is deleted here. Deleting a null pointer does nothing.
        delete form;
        AttendAdminRequests::toast(this, QStringLiteral("暂不支持异常处理"));
        return;
    }
    QVariantList punches;
    for (const PunchPtr &punch : findData(kinds))
        punches.append(punch->toDictionary());
    // The form is known only as a ViewController, so its input goes in by property name. These
    // names must match what the form reads, and the compiler does not check them. They are set
    // before the push so that the form has them when it is shown.
    form->setProperty("approvalType", kAttendanceException);
    form->setProperty("attendDataArray", punches);
    form->setProperty("aTypes", kinds);
    form->setProperty("rDate", m_rDate);
    navigationController()->pushViewController(form, true);
}

void AttendReportDetailsViewController::refreshVC()
{
    m_waiting.clear();
    m_datas.clear();
    // Pretends that picking is on, so that handleException takes its leaving branch: it drops the
    // picks, hides the confirm button and gives the table its full height. That branch also sets
    // the right button, which is why the test for removing it comes after.
    m_editing = true;
    handleException();
    // Only the member himself on a day that is no overtime day gets the button.
    if (!allowsEdit() || m_extra == QLatin1String("2"))
        navigationItem()->setRightBarButtonItem(nullptr);
    // m_datas is already empty here, so no punches show until the answer arrives; m_approvals
    // keeps the old handlings until then.
    loadDay();
}

// Opens another screen by its identifier with a single input property. If it is not registered or
// there is no navigation controller, this is logged and the tap has no other effect.
void AttendReportDetailsViewController::push(const QString &identifier, const char *key, const QVariant &value)
{
    ViewController *screen = ControllerManager::contains(identifier)
                                 ? ControllerManager::instantiateViewControllerWithIdentifier(identifier)
                                 : nullptr;
    if (!screen || !navigationController()) {
        Log::info(QStringLiteral("attendance detail: %1 is not part of this build").arg(identifier));
        delete screen;
        return;
    }
    screen->setProperty(key, value);
    navigationController()->pushViewController(screen, true);
}

void AttendReportDetailsViewController::tableViewCell(TableViewCell *, const QString &operationType, const QVariant &object)
{
    // What object holds depends on the operation: a punch for some, a kind or an approval id as
    // text for others. For text this conversion gives a null pointer, so the branches that use
    // punch test it first.
    const PunchPtr punch = object.value<PunchPtr>();
    if (operationType == QLatin1String("placeClickAction")) {
        if (punch && punch->address())
            push(kPlaceMap, "address", QVariant::fromValue(punch->address()));
    } else if (operationType == QLatin1String("equipmentDetails")) {
        if (punch)
            push(kDevice, "mrId", punch->mrId);
    } else if (operationType == QLatin1String("selectClick")) {
        const QString kind = object.toString();
        // A tap toggles the kind: with 1 and 3 picked, tapping 3 leaves 1, and tapping it again
        // puts 3 at the end.
        if (m_selected.contains(kind))
            m_selected.removeAll(kind);
        else
            m_selected.append(kind);
    } else if (operationType == QLatin1String("openEdit")) {
        if (!allowsEdit() || !punch)
            return;
        // A cell can report the same punch again, for example after a reload, so onOff serves as
        // the key and each kind waits only once.
        bool known = false;
        for (const PunchPtr &waiting : std::as_const(m_waiting))
            known = known || waiting->onOff == punch->onOff;
        if (!known)
            m_waiting.append(punch);
        // The button appears with the first reported exception. A right button that is already
        // there is left alone, so its cancel title survives a report that comes in during picking.
        if (!navigationItem()->rightBarButtonItem() && m_extra.isEmpty())
            setRightTitle(QStringLiteral("异常处理"));
    } else if (operationType == QLatin1String("lookApproval")) {
        push(kApprovalDetail, "aId", object.toString());
    } else if (operationType == QLatin1String("addApproval")) {
        // Files this one kind directly, whatever is currently picked.
        manageException({object.toString()});
    }
}

// With handlings, section 0 holds them and section 1 the punches; without them, the punches are
// section 0. The other table methods repeat this test, so they must agree with it.
int AttendReportDetailsViewController::numberOfSections(TableView *)
{
    return hasHandlings() ? 2 : 1;
}

int AttendReportDetailsViewController::numberOfRowsInSection(TableView *, int section)
{
    if (hasHandlings() && section == 0)
        return int(m_approvals.size());
    return int(m_datas.size());
}

TableViewCell *AttendReportDetailsViewController::cellForRow(TableView *tableView, const IndexPath &indexPath)
{
    if (hasHandlings() && indexPath.section == 0) {
        auto *cell = static_cast<AttendDetialHandleRusultCell *>(
            tableView->dequeueReusableCell(AttendDetialHandleRusultCell::kIdentifier));
        // QList::value gives a null pointer for a row out of range, so such a row leaves the cell
        // unconfigured instead of reading past the list.
        if (const HandlePtr handle = m_approvals.value(indexPath.row))
            cell->configuration(*handle, UIViewControllerPelmo::coId(this));
        return cell;
    }
    auto *cell = static_cast<AttendDetialTableViewCell *>(tableView->dequeueReusableCell(AttendDetialTableViewCell::kIdentifier));
    // Cells are reused, so the mode, the delegate and the container are set each time, before
    // configuration fills in the punch.
    cell->setIsSeleting(m_editing);
    cell->delegate = this;
    cell->containerViewController = this;
    auto flat = std::make_shared<AttendRecordDetailsData>();
    if (const RecordPtr record = m_datas.value(indexPath.row)) {
        flat->serializationField(*record);
        // The pick lives in m_selected, not in the record, and is copied into the fresh flat
        // object whenever the row is built. That way it survives scrolling and reloads.
        flat->isSelected = m_selected.contains(flat->onOff);
    }
    cell->configuration(flat);
    return cell;
}

int AttendReportDetailsViewController::heightForRow(TableView *, const IndexPath &indexPath)
{
    if (hasHandlings() && indexPath.section == 0)
        return AttendDetialHandleRusultCell::height();
    // Flattens the record the same way as cellForRow and passes the same m_editing, so the
    // calculated height belongs to the content the cell shows.
    AttendRecordDetailsData flat;
    if (const RecordPtr record = m_datas.value(indexPath.row))
        flat.serializationField(*record);
    return AttendDetialTableViewCell::calculate(flat, m_editing);
}

int AttendReportDetailsViewController::heightForHeaderInSection(TableView *, int)
{
    return hasHandlings() ? ChosenFontScale::grown(36, 12) : 0;
}

QWidget *AttendReportDetailsViewController::viewForHeaderInSection(TableView *, int section)
{
    // Without handlings there is one section and no header; heightForHeaderInSection gives 0 for
    // the same case.
    if (!hasHandlings())
        return nullptr;
    auto *header = new QWidget();
    // A plain QWidget paints the palette's window colour only when auto fill is on.
    header->setAutoFillBackground(true);
    QPalette palette = header->palette();
    palette.setColor(QPalette::Window, QColor(0xF5, 0xF5, 0xF5));
    header->setPalette(palette);
    header->resize(width(), ChosenFontScale::grown(36, 12));
    auto *label = new Label(section == 0 ? QStringLiteral("处理结果") : QStringLiteral("打卡详情"), header);
    label->setTextFont(ChosenFontScale::font(12));
    label->setTextColor(QColor(0x99, 0x99, 0x99));
    label->setGeometry(10, 15, ChosenFontScale::rounded(100), ChosenFontScale::grown(12, 12));
    return header;
}

void AttendReportDetailsViewController::didSelectRow(TableView *tableView, const IndexPath &indexPath)
{
    // Deselects at once, so the row does not stay highlighted when another screen opens.
    tableView->deselectRow(indexPath, true);
    if (hasHandlings() && indexPath.section == 0) {
        if (const HandlePtr handle = m_approvals.value(indexPath.row))
            push(kApprovalDetail, "aId", handle->aId);
        return;
    }
    // The cell itself decides what a tap on a punch means. The cast gives null if the table has no
    // such cell for the row, and the tap is then ignored.
    if (auto *cell = qobject_cast<AttendDetialTableViewCell *>(tableView->cellForRow(indexPath)))
        cell->rowTapped();
}
