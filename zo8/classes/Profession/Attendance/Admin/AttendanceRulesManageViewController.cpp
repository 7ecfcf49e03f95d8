/*
 * Shows a company's attendance rules as a paged table and leads from there into the rule editor,
 * either for a tapped row or for a new rule built in steps. Server answers become m_rules, the
 * table reloads from it, and the contacts of the modifiers are fetched afterwards to complete the
 * rows. Two side loads, the members already set and a manager's range, feed the options of the
 * people picker, which opens once a place has been chosen. Callbacks reach the page through a
 * QPointer, because answers and pickers can outlive it.
 */
#include "AttendanceRulesManageViewController.h"

#include "AttendContacts.h"
#include "AttendRuleListCell.h"

#include "Profession/Attendance/Model/AttendanceRuleData.h"
#include "Profession/Contact/Picker/ContactPickerTools.h"
#include "Profession/Contact/Picker/NavContactViewController.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Model/Contact/ContactData.h"
#include "Core/Model/Place/PelmoAddressModel.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/BaseNavViewController.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/PelmoImage.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "UIKit/QVRAutoRefreshFootControl.h"
#include "UIKit/QVRPullRefreshHeadControl.h"
#include "UIKit/QVRRefreshIndicatorView.h"

#include "foundation/Log.h"
#include "ui/ImageView.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"

#include <QPointer>

AttendanceRulesManageViewController::AttendanceRulesManageViewController(QWidget *parent)
    : QVRRefreshBaseViewController(parent)
{
    setObjectName(kIdentifier);
}

AttendanceRulesManageViewController::~AttendanceRulesManageViewController() = default;

// The cell class is registered before the first load, since cellForRow casts whatever the table
// dequeues under that identifier. m_addNewRule is a property the opener sets beforehand; with it
// the place picker comes up over the list straight away.
void AttendanceRulesManageViewController::viewDidLoad()
{
    QVRRefreshBaseViewController::viewDidLoad();
    AttendAdminRequests::adoptCompany(this);
    UIViewControllerPelmo::setBackButton(this);
    navigationItem()->setTitle(QStringLiteral("考勤规则管理"));
    UIViewControllerPelmo::setRightBtnType(this, 1);
    QPointer<AttendanceRulesManageViewController> self(this);
    UIViewControllerPelmo::setRightBtnImage(this, PelmoImage::imageNamed(QStringLiteral("addicon_type1")), [self] {
        if (self)
            self->addRule();
    });
    tableView()->registerCell(AttendRuleListCell::kIdentifier, [] { return new AttendRuleListCell(); });
    // The image sits in the table's viewport and starts hidden; numberOfRowsInSection decides when
    // it shows.
    if (ImageView *empty = UIViewControllerPelmo::noDataView(this)) {
        empty->setParent(tableView()->viewport());
        empty->hide();
    }
    loadRuleList();
    if (m_addNewRule)
        addRule();
    // An unknown role counts as 0 and is handled like a manager's, so the page falls on the
    // restricted side. Roles from 3 up skip the range request, because peoplePickerOptions does
    // not read m_range for them.
    if (AttendAdminRequests::ownRole(PelmoMainModule::mainModule()->coId()).value_or(0) < 3) {
        m_isAttendManager = true;
        loadRange();
    }
    loadSettedMan();
}

void AttendanceRulesManageViewController::viewWillAppear(bool animated)
{
    QVRRefreshBaseViewController::viewWillAppear(animated);
    m_isVisible = true;
    // Another administrator's changes come with no message: shown again,
    // the list asks again (its first showing was asked by the opening).
    if (m_shownBefore)
        update();
    m_shownBefore = true;
}

void AttendanceRulesManageViewController::viewWillDisappear(bool animated)
{
    QVRRefreshBaseViewController::viewWillDisappear(animated);
    m_isVisible = false;
}

// An answer without an array gives an empty list and objects of another class are dropped, so
// loadPage can use the result without checking it.
QList<AttendanceRulesManageViewController::RulePtr>
AttendanceRulesManageViewController::rulesOf(const QVRResponsePtr &response) const
{
    QList<RulePtr> rules;
    const auto objects = response ? response->getArrayObjects(&AttendanceRuleData::staticMetaObject) : std::nullopt;
    for (const auto &object : objects.value_or(QList<QVRJsonModelPtr>()))
        if (auto rule = std::dynamic_pointer_cast<AttendanceRuleData>(object))
            rules.append(rule);
    return rules;
}

// Stops the control that asked: the head for a first page, the foot for a later one. Either view
// may be absent.
void AttendanceRulesManageViewController::endRefresh(bool head)
{
    if (head && headView())
        headView()->loadFinish();
    if (!head && footView())
        footView()->loadFinish();
}

void AttendanceRulesManageViewController::loadRuleList()
{
    loadPage(true);
}

void AttendanceRulesManageViewController::loadNextPage()
{
    loadPage(false);
}

void AttendanceRulesManageViewController::loadPage(bool first)
{
    const int size = AttendAdminRequests::pageSize();
    auto param = ServiceParam::param(kRuleList, UIViewControllerPelmo::coId(this));
    param->setSize(size);
    // The cursor is the id of the last row held. While the list is empty there is none, so a next
    // page then asks for the same rows as a first page would.
    if (!first && !m_rules.isEmpty())
        param->put(QStringLiteral("nextId"), m_rules.last()->rId.toLongLong());
    // A first page opens a new generation, a next page joins the current one. If a next page is
    // under way in generation 3 and the member pulls to refresh, the list moves to 4 and the late
    // answer for 3 is dropped instead of being appended to the new rows.
    const int generation = first ? ++m_generation : m_generation;
    QPointer<AttendanceRulesManageViewController> self(this);
    AttendAdminRequests::send(
        param,
        [self, first, size, generation](const QVRResponsePtr &response) {
            if (!self)
                return;
            // Done before the generation test, so the control stops spinning even when its answer
            // is thrown away.
            self->endRefresh(first);
            // An answer for a list a newer first page has replaced.
            if (generation != self->m_generation)
                return;
            const QList<RulePtr> page = self->rulesOf(response);
            if (first) {
                // Set before the reload, because numberOfRowsInSection reads the data source.
                UIViewControllerPelmo::setDataSource(self, UIViewControllerPelmo::kDataSourceServer);
                self->m_rules = page;
            } else {
                self->m_rules.append(page);
            }
            // A full page suggests more rows, a short one ends the list. With a size of 20, 20
            // rows keep the foot active and 7 switch it off; a list of exactly 40 takes a third,
            // empty page to find its end.
            if (self->footView() && (first || page.size() < size))
                self->footView()->setHasMore(page.size() >= size);
            self->tableView()->reloadData();
            self->fetchModifiers(page);
        },
        [self, first](const QVRResponsePtr &) {
            // A failure leaves the rows and the data source alone, so a page that never got an
            // answer does not claim that there are no rules.
            if (self)
                self->endRefresh(first);
        });
}

// Rows appear before their modifiers are known. This gathers the distinct member ids of one page
// and reloads the table when the contacts have arrived; taking the new page instead of m_rules
// keeps the earlier rows from being asked for again.
void AttendanceRulesManageViewController::fetchModifiers(const QList<RulePtr> &rules)
{
    QStringList mids;
    for (const RulePtr &rule : rules)
        if (const QString mid = AttendRuleListCell::modifierMid(*rule); !mid.isEmpty() && !mids.contains(mid))
            mids.append(mid);
    QPointer<AttendanceRulesManageViewController> self(this);
    AttendContacts::fetchMissing(mids, PelmoMainModule::mainModule()->coId(), this, [self] {
        if (self)
            self->tableView()->reloadData();
    });
}

// Fills m_settedMans in two steps: contacts found in the local store at once, the others after a
// fetch.
void AttendanceRulesManageViewController::loadSettedMan()
{
    const QString current = PelmoMainModule::mainModule()->coId();
    QPointer<AttendanceRulesManageViewController> self(this);
    AttendAdminRequests::send(
        ServiceParam::param(kSettedMan, current),
        [self](const QVRResponsePtr &response) {
            if (!self)
                return;
            QList<Person> people;
            QStringList missing;
            const QVariantList entries = AttendAdminRequests::listOf(response);
            for (const QVariant &value : entries) {
                const QVariantMap entry = value.toMap();
                // An entry without a type reads as 0 and is skipped like any other that is not 1.
                if (entry.value(QStringLiteral("type")).toInt() != 1)
                    continue;
                const QString mid = entry.value(QStringLiteral("mid")).toString();
                const QString coId = entry.value(QStringLiteral("coId")).toString();
                if (const Person person = AttendContacts::stored(mid, coId))
                    people.append(person);
                else
                    missing.append(mid);
            }
            self->m_settedMans = people;
            if (missing.isEmpty())
                return;
            // The members the store lacked join the list once they arrived.
            const QString current = PelmoMainModule::mainModule()->coId();
            AttendContacts::fetchMissing(missing, current, self, [self, missing, current] {
                if (!self)
                    return;
                // A member the fetch could not supply is still null here and stays out of the
                // list.
                for (const QString &mid : missing)
                    if (const Person person = AttendContacts::stored(mid, current))
                        self->m_settedMans.append(person);
            });
        },
        [](const QVRResponsePtr &) {});
}

// The failure flag is cleared first, so a range being loaded can be told from one that failed;
// choosePeople starts a new request for the second alone.
void AttendanceRulesManageViewController::loadRange()
{
    m_rangeFailed = false;
    QPointer<AttendanceRulesManageViewController> self(this);
    AttendAdminRequests::send(
        ServiceParam::param(kRange, UIViewControllerPelmo::coId(this)),
        [self](const QVRResponsePtr &response) {
            if (self)
                self->m_range = AttendAdminRequests::rangeOf(AttendAdminRequests::listOf(response));
        },
        [self](const QVRResponsePtr &response) {
            if (!self)
                return;
            self->m_rangeFailed = true;
            AttendAdminRequests::toast(self, AttendAdminRequests::errorText(response));
        });
}

// The manager's range is not part of a refresh; it keeps the value of its last successful load.
void AttendanceRulesManageViewController::update()
{
    loadRuleList();
    loadSettedMan();
}

void AttendanceRulesManageViewController::manage()
{
    // The new controller has no owner until it is pushed, so without a navigation stack it is
    // deleted here. Deleting a null page does nothing.
    ViewController *page = ControllerManager::instantiateViewControllerWithIdentifier(kSetting);
    if (page && navigationController())
        navigationController()->pushViewController(page, true);
    else
        delete page;
}

void AttendanceRulesManageViewController::addRule()
{
    ViewController *picker = ControllerManager::instantiateViewControllerWithIdentifier(kPlacePicker);
    // The cast also gives null when no picker could be created, so one test covers both cases.
    auto *comm = dynamic_cast<QVRViewControllerCommProtocol *>(picker);
    if (!comm) {
        Log::info(QStringLiteral("attendance rules: no place picker in this build"));
        delete picker;
        return;
    }
    picker->setProperty("titleStr", QStringLiteral("设置考勤地点"));
    picker->setProperty("rightBtnTitle", QStringLiteral("下一步"));
    UIViewControllerPelmo::setCoId(picker, UIViewControllerPelmo::coId(this));
    QPointer<AttendanceRulesManageViewController> self(this);
    // A value that is no place, an empty one included, ends the flow here without a message.
    comm->setFinishActionCallback([self](const QVariant &value) {
        if (self && value.canConvert<PelmoAddressModelPtr>())
            self->choosePeople(value.value<PelmoAddressModelPtr>());
    });
    presentViewController(new BaseNavViewController(picker), true);
}

// An administrator, or a manager of the whole company, gets the unlimited picker; any other
// manager chooses departments within his own. On false the options are still untouched and must
// not be used.
bool AttendanceRulesManageViewController::peoplePickerOptions(SelectMutiContactsInitObject &options) const
{
    const bool wholeCompany = !m_isAttendManager || m_range.wholeCompany;
    // A manager's range still loading or lost never opens the picker unlimited.
    if (!wholeCompany && (!m_range.loaded || m_rangeFailed))
        return false;
    options.title = QStringLiteral("考勤对象");
    options.scope = 6;
    options.currentCoinfo = PelmoMainModule::mainModule()->getCoInfoByCoId(UIViewControllerPelmo::coId(this));
    options.showAttendRemind = true;
    options.unDeSelectContacts = m_settedMans;
    options.type = NavContactViewController::kMultipleChoice | NavContactViewController::kDepartmentUnits;
    if (!wholeCompany) {
        options.type |= NavContactViewController::kDepartmentsOnly;
        for (const QString &did : m_range.departments)
            options.departRange.append(did);
        options.initFromDepart = true;
    }
    return true;
}

// Builds the options before the picker opens, so a refusal costs no more than a message. A failed
// range is requested again at that point; one still loading is left to finish, and the place has
// to be chosen anew.
void AttendanceRulesManageViewController::choosePeople(const std::shared_ptr<PelmoAddressModel> &place)
{
    SelectMutiContactsInitObject prepared;
    if (!peoplePickerOptions(prepared)) {
        AttendAdminRequests::toast(this, QStringLiteral("管理范围加载失败，请重试"));
        if (m_rangeFailed)
            loadRange();
        return;
    }
    // Copied at the same moment as the options, so the editor later gets the same members the
    // picker was given, whatever update() loads in between.
    const QList<Person> setted = m_settedMans;
    auto tool = std::make_shared<SelectMutiContactsTool>();
    QPointer<AttendanceRulesManageViewController> self(this);
    tool->operate(
        this,
        [prepared](SelectMutiContactsInitObject &options) { options = prepared; },
        [self, place, setted](const SelectMutiContactsTool::Result &result, NavContactViewController *picker) {
            // The picker is closed even when the page is gone or nothing was chosen; the tests for
            // those cases come after.
            if (picker)
                picker->dismissViewController(true);
            if (!self || !result || (!result->contacts && !result->departs && !result->all))
                return;
            ViewController *editor = ControllerManager::instantiateViewControllerWithIdentifier(kEditor);
            if (!editor || !self->navigationController()) {
                Log::info(QStringLiteral("attendance rules: the rule editor is not part of this build"));
                delete editor;
                return;
            }
            // A choice of `all` alone sends both lists to the editor empty.
            QVariantList mans;
            for (const Person &person : result->contacts.value_or(QList<Person>()))
                mans.append(QVariant::fromValue(person));
            QVariantList departs;
            for (const auto &department : result->departs.value_or(QList<std::shared_ptr<DepartmentData>>()))
                departs.append(QVariant::fromValue(department));
            QVariantList settedMans;
            for (const Person &person : setted)
                settedMans.append(QVariant::fromValue(person));
            editor->setProperty("attendMans", mans);
            editor->setProperty("attendDeparts", departs);
            editor->setProperty("address", QVariant::fromValue(place));
            editor->setProperty("settedMans", settedMans);
            UIViewControllerPelmo::setCoId(editor, UIViewControllerPelmo::coId(self));
            self->navigationController()->pushViewController(editor, true);
        });
}

// The null test keeps a null control from matching a view that does not exist. The casts bring
// both sides to the protocol's own address before they are compared.
void AttendanceRulesManageViewController::refreshControlBeginLoad(QVRRefreshControlProtocol *control)
{
    if (control && control == static_cast<QVRRefreshControlProtocol *>(headView()))
        loadRuleList();
    else if (control && control == static_cast<QVRRefreshControlProtocol *>(footView()))
        loadNextPage();
}

// Also switches the empty image, so each reload brings it up to date. Before the first server
// answer an empty list shows nothing.
int AttendanceRulesManageViewController::numberOfRowsInSection(TableView *, int)
{
    if (ImageView *empty = UIViewControllerPelmo::noDataView(this))
        empty->setVisible(UIViewControllerPelmo::dataSource(this) == UIViewControllerPelmo::kDataSourceServer
                          && m_rules.isEmpty());
    return int(m_rules.size());
}

TableViewCell *AttendanceRulesManageViewController::cellForRow(TableView *tableView, const IndexPath &indexPath)
{
    // The static cast relies on the registration in viewDidLoad. value() below yields a null rule
    // for a row past the end, where plain indexing would be undefined.
    auto *cell = static_cast<AttendRuleListCell *>(tableView->dequeueReusableCell(AttendRuleListCell::kIdentifier));
    cell->configuration(m_rules.value(indexPath.row), PelmoMainModule::mainModule()->coId());
    return cell;
}

int AttendanceRulesManageViewController::heightForRow(TableView *, const IndexPath &)
{
    return AttendRuleListCell::height();
}

void AttendanceRulesManageViewController::didSelectRow(TableView *tableView, const IndexPath &indexPath)
{
    tableView->deselectRow(indexPath, true);
    const RulePtr rule = m_rules.value(indexPath.row);
    if (!rule)
        return;
    ViewController *editor = ControllerManager::instantiateViewControllerWithIdentifier(kEditor);
    if (!editor || !navigationController()) {
        Log::info(QStringLiteral("attendance rules: the rule editor is not part of this build"));
        delete editor;
        return;
    }
    // The variant wraps the shared pointer, so the property carries the same rule object that the
    // row shows.
    editor->setProperty("ruleData", QVariant::fromValue(rule));
    UIViewControllerPelmo::setCoId(editor, UIViewControllerPelmo::coId(this));
    navigationController()->pushViewController(editor, true);
}
