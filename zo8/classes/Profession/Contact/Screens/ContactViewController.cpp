/*
 * Lists a company's colleagues by letter, either for browsing (picker type 0) or as a page of a
 * picker that hands back chosen people. The stored list is shown first while a server update is
 * requested, and finished loads come back through loadCompanyContacts() on the main thread. The
 * main table puts a section of fixed rows before the letters and the search results have letters
 * alone, so the row methods must all apply the same shift. Ticks combine a person's own mark with
 * the picker's selection and its fixed people. Nearly everything is asked for by coId(), so the
 * company should be set before the view loads.
 */
#include "ContactViewController.h"

#include "ContactBaseTableViewCell.h"
#include "ContactRowSupport.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Profession/Contact/Picker/NavContactViewController.h"
#include "Core/Screens/PelmoImage.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Core/Model/Account/LoginUserData.h"
#include "Core/Model/Company/CoInfoData.h"
#include "Profession/Contact/ContactModule.h"
#include "Profession/Message/Model/PelmoMsgReceivedModel.h"
#include "Profession/Message/PelmoMsgReceiveModule.h"
#include "UIKit/QVRPullRefreshHeadControl.h"
#include "UIKit/QVRRefreshIndicatorView.h"
#include "Core/Model/Contact/ContactData.h"
#include "component/control/CustomSearchBar.h"
#include "Core/Controls/BadgeView.h"
#include "component/control/CustomSearchDisplayController.h"

#include "foundation/Dispatch.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/ProgressHUD.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"

namespace {

PelmoMainModule *contactHub()
{
    // Null when the registered module is of another type; unlike ContactRowSupport::hub() there is
    // no fallback, so callers check the result.
    return dynamic_cast<PelmoMainModule *>(PelmoMainModuleProtocol::mainModule());
}

// Shared by the badge's count and by the marking as read, so both speak of the same messages. Each
// use appends a company condition, so the bound values must be the member id first and the company
// id second.
const QString kJoinApplicationWhere = QStringLiteral("userMid=? and readed=0 and warn_type=1 and msgType=11");

}  // namespace

ContactViewController::ContactViewController(QWidget *parent)
    : PelmoBaseContactViewController(parent)
{
    setObjectName(kIdentifier);
    // Search results take their person rows from this table too, so registering the cell here
    // serves both.
    tableView()->registerCell(ContactBaseTableViewCell::kIdentifier, [] { return new ContactBaseTableViewCell(); });
    // Made here: a refresh may reach the screen before its view loads.
    m_contactFootView = makeCountFooter(QStringLiteral("contactFootView"), &m_contactCount);
    // The screen owns the footer until viewDidLoad() gives it to the table; hidden, it does not
    // appear loose on the screen meanwhile.
    m_contactFootView->setParent(this);
    m_contactFootView->hide();
}

QString ContactViewController::coId() const
{
    return m_coInfo ? m_coInfo->coId() : QString();
}

QStringList ContactViewController::fixedRows() const
{
    // The position in this list is the row number in section 0, and the strings are both cell
    // identifiers and the keys didSelectFixed() compares. A new row therefore needs an entry in
    // cellForRow() and a branch there as well.
    if (pickerType() == 0)
        return {QStringLiteral("static"), QStringLiteral("departmentCell"), QStringLiteral("labelCell")};
    // With a search condition set, a picker shows people alone; section 0 still exists but has no
    // rows.
    if (m_searchCondition)
        return {};
    // m_hideLabel takes effect just in this case; without m_having the label row is shown whatever
    // it says.
    if (!m_having.isEmpty())
        return m_hideLabel ? QStringList{QStringLiteral("havingCell"), QStringLiteral("departmentCell")}
                           : QStringList{QStringLiteral("havingCell"), QStringLiteral("departmentCell"),
                                         QStringLiteral("labelCell")};
    return {QStringLiteral("departmentCell"), QStringLiteral("labelCell")};
}

int ContactViewController::joinApplicationCount() const
{
    // Without a hub or a database the count is 0, so the badge can be filled at any time.
    const auto *h = PelmoMainModuleProtocol::mainModule();
    QVRDBMapper *db = h ? h->dbModule() : nullptr;
    return db ? db->rowCount(QVRRecordClass::of<PelmoMsgReceivedModel>(),
                             QVRDBWhere(kJoinApplicationWhere + QStringLiteral(" and coId=?"), {h->mid(), coId()}))
              : 0;
}

void ContactViewController::viewDidLoad()
{
    PelmoBaseContactViewController::viewDidLoad();
    UIViewControllerPelmo::setBackButton(this);
    setTableViewAndSearchBar();
    // The buttons and the server callback may fire after the screen is gone; the QPointer then
    // turns null and they do nothing.
    QPointer<ContactViewController> self(this);
    const auto *n = nav();
    // Browsing gets the add button and a multiple picker the confirm button. A single-choice
    // picker gets neither.
    if (pickerType() == 0) {
        UIViewControllerPelmo::setRightBtnImage(this, PelmoImage::imageNamed(QStringLiteral("addicon_type1")), [self] {
            if (self)
                self->askAction();
        });
    } else if (n && n->isMultiple()) {
        UIViewControllerPelmo::setRightBtn(this, QStringLiteral("确定"), [self] {
            if (self && self->nav())
                self->nav()->sureAction();
        });
    }
    if (ContactModule *store = ContactModule::shared())
        store->clear(coId());
    if (TableView *results = searchResultsTableView())
        results->setTableFooterView(new QWidget());
    // Shows what is stored without waiting for the server; with nothing stored this merely takes
    // the overlay away.
    loadCompanyContacts();
    // The picker's own title wins, then the company's name; without either the title is empty.
    setTitle(n && !n->title().isEmpty() ? n->title() : (m_coInfo ? m_coInfo->coName : QString()));
    // A company with nothing stored is loaded in full by the update; its
    // list is then shown when that load ends.
    const bool empty = !hasStoredColleagues(coId());
    if (ContactModule *store = ContactModule::shared())
        store->updateCompanyContactsFromServer(empty ? ContactModule::SuccessCallback([self](bool) {
                                                   // The list is loaded on the main thread whichever
                                                   // thread the callback comes on, and the screen is
                                                   // checked there, just before use.
                                                   dispatchMainAsync([self] {
                                                       if (self)
                                                           self->loadCompanyContacts();
                                                   });
                                               })
                                                     : ContactModule::SuccessCallback(),
                                               coId());
    tableView()->setTableFooterView(m_contactFootView);
    m_contactFootView->show();
}

void ContactViewController::viewWillAppear(bool animated)
{
    PelmoBaseContactViewController::viewWillAppear(animated);
    const auto *n = nav();
    // Ticks are worked out when a row is filled, so a selection changed on another screen shows up
    // only after a reload.
    if (n && n->isMultiple())
        tableView()->reloadData();
    // Ends a pull-to-refresh that may still be showing from before the screen was left.
    if (headView())
        headView()->loadFinish();
}

// ---- loading ----

void ContactViewController::loadCompanyContacts()
{
    if (!hasStoredColleagues(coId())) {
        // Also after a refresh that left nothing stored: the overlay goes.
        onMain([this] { removeLoadingHUD(); });
        return;
    }
    loadList(coId(), m_showType, m_searchCondition, false);
}

void ContactViewController::uploadCompanyContact()
{
    // Without a store no callback will ever come, so the head control has to be ended here or it
    // would keep loading.
    ContactModule *store = ContactModule::shared();
    if (!store) {
        if (headView())
            headView()->loadFinish();
        return;
    }
    QPointer<ContactViewController> self(this);
    // Both kinds of load end here, and the result flag is ignored: after a failure the head
    // control must stop as well, and the stored list is shown again.
    auto done = [self](bool) {
        dispatchMainAsync([self] {
            if (!self)
                return;
            if (self->headView())
                self->headView()->loadFinish();
            self->loadCompanyContacts();
        });
    };
    // With nothing stored the whole list is fetched; otherwise an update is enough, and the
    // overlay is put up before the request so that its end cannot come first.
    if (!hasStoredColleagues(coId())) {
        store->loadCompanyContactsFromServer(done, {}, coId());
        return;
    }
    showLoadingHUD();
    store->updateCompanyContactsFromServer(ContactModule::SuccessCallback(done), coId());
}

void ContactViewController::update()
{
    loadCompanyContacts();
    tableView()->reloadData();
}

bool ContactViewController::shouldUpdateForPushData(qint64 kinds)
{
    // The kinds are bit flags: 129 holds bit 128 and gives true, 64 does not and gives false.
    return (kinds & 128) != 0;
}

void ContactViewController::refreshControlBeginLoad(QVRRefreshControlProtocol *control)
{
    PelmoBaseContactViewController::refreshControlBeginLoad(control);
    // Other refresh controls start no server request here. The null check matters, since without a
    // head view both sides could be null and would match.
    if (control && control == static_cast<QVRRefreshControlProtocol *>(headView()))
        uploadCompanyContact();
}

void ContactViewController::askAction()
{
    // An unknown user is treated like one whose joining is still open and gets the alert.
    const auto user = contactHub() ? contactHub()->loginUser() : nullptr;
    if (user && user->joinStatus == 1) {
        // Copied so that the function handed on does not depend on this screen.
        const QString company = coId();
        ContactRowSupport::pushScreen(this, QStringLiteral("InviteEntry"),
                                      [company](ViewController *screen) { UIViewControllerPelmo::setCoId(screen, company); });
        return;
    }
    auto *alert = new AlertView(QStringLiteral("提示"), QStringLiteral("请在管理员同意你加入企业后再邀请同事"),
                                QStringLiteral("确定"));
    alert->show();
}

// ---- table ----

int ContactViewController::numberOfSections(TableView *tableView)
{
    if (isSearchResults(tableView))
        return int(signs().size());
    // The fixed section counts even when it has no rows, so the letters always begin at 1: section
    // 3 of the main table is letter 2, while section 3 of the results is letter 3.
    return 1 + int(signs().size());
}

int ContactViewController::numberOfRowsInSection(TableView *tableView, int section)
{
    const bool results = isSearchResults(tableView);
    if (!results && section == 0)
        return int(fixedRows().size());
    // The same shift as in cellForRow() and didSelectRow(); if one of them changes alone, a tap
    // reaches a different person from the one shown.
    const int letter = results ? section : section - 1;
    return int(datasOf(groupsFor(tableView), signs().value(letter)).size());
}

TableViewCell *ContactViewController::cellForRow(TableView *tableView, const IndexPath &indexPath)
{
    const bool results = isSearchResults(tableView);
    if (!results && indexPath.section == 0) {
        const QString row = fixedRows().value(indexPath.row);
        struct Entry {
            const char *title;
            QColor color;
            const char *glyph;
        };
        // Built once and kept for all screens. The texts are plain UTF-8 bytes, hence fromUtf8()
        // where they are used.
        static const QHash<QString, Entry> entries = {
            {QStringLiteral("static"), {"新的同事", QColor(0xFF, 0x3B, 0x30), "新"}},
            {QStringLiteral("departmentCell"), {"组织架构", QColor(0x4C, 0xAF, 0x50), "部"}},
            {QStringLiteral("labelCell"), {"标签", QColor(0xFF, 0x95, 0x00), "签"}},
            {QStringLiteral("havingCell"), {"所有同事", QColor(0x1E, 0x90, 0xFF), "全"}},
        };
        // Asked for by the row's own name, so a kept cell already has the right icon and title.
        // The badge is added just when the cell is made, which keeps a reused one from gaining a
        // second.
        TableViewCell *cell = tableView->dequeueReusableCell(row);
        if (!cell) {
            const Entry e = entries.value(row);
            cell = ContactRowSupport::makeEntryCell(row, QString::fromUtf8(e.title), e.color, QString::fromUtf8(e.glyph));
            if (row == QLatin1String("static")) {
                ContactRowSupport::addEntryBadge(cell, QString::number(kBadgeTag), kRowHeight);
            }
        }
        ContactRowSupport::showEntryTitle(cell, ContactBaseTableViewCell::rowHeight());
        // Found by name, so rows without this badge skip the query. The count is read from the
        // database whenever the row is filled, and a reload is enough to bring it up to date.
        if (auto *badge = cell->findChild<BadgeView *>(QString::number(kBadgeTag)))
            badge->setBadgeValue(joinApplicationCount());
        return cell;
    }
    const int letter = results ? indexPath.section : indexPath.section - 1;
    // value() answers an empty person for a row out of range, so the steps below check `person`
    // before reading it.
    const Person person = datasOf(groupsFor(tableView), signs().value(letter)).value(indexPath.row);
    // Results come from the main table's pool of rows.
    auto *cell = static_cast<ContactBaseTableViewCell *>(this->tableView()->dequeueReusableCell(ContactBaseTableViewCell::kIdentifier));
    cell->configuration(person, pickerType());
    const auto *n = nav();
    // A search result can be a different object from the list's entry for the same person, with
    // its own mark unset; for results the picker's selection is therefore asked by id too.
    const bool ticked = person && (person->selected || (results && n && n->isSelected(person->mid)));
    ContactRowSupport::showPickerTick(cell->btnSelect(), n, person, ticked);
    return cell;
}

void ContactViewController::didSelectFixed(const QString &row)
{
    const QString company = coId();
    if (row == QLatin1String("static")) {
        ContactRowSupport::pushScreen(this, QStringLiteral("NewContactViewController"),
                                      [company](ViewController *screen) { UIViewControllerPelmo::setCoId(screen, company); });
        PelmoMainModule *h = contactHub();
        // Null without a hub or when the module is of another type; then nothing is marked as
        // read.
        auto *receive = h ? dynamic_cast<PelmoMsgReceiveModule *>(h->msgReceiveModule().get()) : nullptr;
        // Only the listed company's applications: the badge counts those.
        if (receive)
            receive->readMessagesForWhere(
                QVRDBWhere(kJoinApplicationWhere + QStringLiteral(" and coId=?"), {memberId(), company}));
    } else if (row == QLatin1String("departmentCell")) {
        ContactRowSupport::pushScreen(this, QStringLiteral("DepartmentRootViewController"),
                                      [company](ViewController *screen) {
                                          screen->setProperty("coId", company);
                                          UIViewControllerPelmo::setCoId(screen, company);
                                      });
    } else if (row == QLatin1String("labelCell")) {
        // The list shows this company's labels.
        ContactRowSupport::pushScreen(this, QStringLiteral("FriendLabelListViewController"),
                                      [company](ViewController *screen) { UIViewControllerPelmo::setCoId(screen, company); });
    } else if (row == QLatin1String("havingCell")) {
        // The single entry "all" stands in for a list of people. It is delivered before the pop,
        // while this screen is still on the stack, and nothing of the screen is used after the
        // pop.
        if (const auto callback = finishActionCallback())
            callback(QVariant(QStringList{QStringLiteral("all")}));
        if (NavigationController *n = navigationController())
            n->popViewController(true);
    }
}

void ContactViewController::didSelectPerson(TableView *tableView, const Person &person)
{
    if (!person)
        return;
    NavContactViewController *n = nav();
    // Stops a tap on the row itself; the disabled tick alone would not, as the row can still be
    // selected. The toast appears just when m_showAttendRemind is set.
    if (n && n->isMultiple() && n->isFixed(person->mid)) {
        if (m_showAttendRemind)
            ProgressHUD::showToast(this, QStringLiteral("该用户已被设置规则或者不参与考勤"));
        return;
    }
    // A result shown ticked because he is in the selection is unticked too.
    const bool ticked = person->selected || (isSearchResults(tableView) && n && n->isSelected(person->mid));
    const int type = pickerType();
    QPointer<ContactViewController> self(this);
    // The callback reloads the list if the screen still exists by then. When tapPerson() answers
    // true in a multiple picker, the tapped table, be it main or results, is reloaded so that its
    // ticks follow.
    if (tapPerson(person, ticked, type == 2 || type == 8, coId(),
                  [self] {
                      if (self)
                          self->loadCompanyContacts();
                  })
        && n && n->isMultiple())
        tableView->reloadData();
}

void ContactViewController::didSelectRow(TableView *tableView, const IndexPath &indexPath)
{
    // Done before anything else, so the highlight goes even when the tap has no effect, as on a
    // fixed person.
    tableView->deselectRow(indexPath, true);
    const bool results = isSearchResults(tableView);
    if (!results && indexPath.section == 0) {
        didSelectFixed(fixedRows().value(indexPath.row));
        return;
    }
    const int letter = results ? indexPath.section : indexPath.section - 1;
    didSelectPerson(tableView, datasOf(groupsFor(tableView), signs().value(letter)).value(indexPath.row));
}

// ---- search ----

void ContactViewController::searchBarTextDidChange(const QString &text)
{
    ContactModule *store = ContactModule::shared();
    // Empty text starts no search and leaves the last groups in place.
    if (!store || text.isEmpty())
        return;
    store->searchCompanyContacts(
        [this](const ContactModule::ContactList &found, const QVariantMap &) {
            // The picker's member filter holds for the results too.
            setSearchGroups(ContactModule::_group(memberFilter(found, m_searchCondition, m_showType)));
        },
        m_showType, text, coId());
    if (TableView *results = searchResultsTableView())
        results->reloadData();
}

void ContactViewController::searchBarCancelButtonClicked()
{
    // People may have been ticked among the results, so a multiple picker loads its list anew; the
    // other kinds just redraw the rows they have.
    const auto *n = nav();
    if (n && n->isMultiple())
        update();
    tableView()->reloadData();
}
