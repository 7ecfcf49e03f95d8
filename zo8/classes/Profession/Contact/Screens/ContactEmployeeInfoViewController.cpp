/*
 * Shows an employee's fields as a table, either from one record handed in or from a list of his
 * company records. With a list, a company row comes first, and choosing a company in its sheet
 * runs switchToCompany(), which empties the record shown, requests the new one and reloads the
 * table when it arrives. The table methods read m_employ afresh on each call, so a change of
 * record needs a reloadData() after it. The list takes precedence: viewDidLoad() loads its first
 * entry in place of a record that was handed in.
 */
#include "ContactEmployeeInfoViewController.h"

#include "ContactPhoneActions.h"
#include "ContactRowSupport.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Database/datastorage/db/QVRDBMapper.h"
#include "Foundation/NSStrUtil.h"
#include "Network/QVRNetworkResponseParserProtocol.h"
#include "Profession/Account/Screens/AccountScreenSupport.h"
#include "Core/Model/Company/CoInfoData.h"
#include "Core/Model/Contact/CompanyContactData.h"
#include "Core/Model/Contact/DepartmentData.h"

#include "ui/ActionSheet.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"

#include <QDateTime>

namespace {

// Ties a record's field key to the cell's identifier, its caption, the number in the value label's
// object name and the tag of its call button. A callTag of 0 means a row without a call button.
struct EmployeeRowLook {
    const char *key;
    const char *cell;
    const char *caption;
    int tag;
    int callTag;
};

// The call tags 201, 202 and 203 have to equal kMobileTag, kShortCodeTag and kTelephoneTag, by
// which callBackAction() picks the number. The order here does not matter; the rows come in the
// order the record lists them.
const EmployeeRowLook kEmployeeRowLooks[] = {
    {"displayName", "nameCell", "姓名", 101, 0},          {"jobnumber", "numberCell", "工号", 110, 0},
    {"position", "jobCell", "职位", 102, 0},              {"departmentName", "departmentCell", "部门", 103, 0},
    {"mobile", "mobileCell", "手机", 104, 201},          {"short_code", "shortMobileCell", "短号", 105, 202},
    {"link_tele", "phoneCell", "办公电话", 106, 203},     {"email", "emailCell", "邮箱", 107, 0},
    {"birthday", "birthdayCell", "生日", 108, 0},         {"summary", "remarkCell", "备注", 109, 0},
};

// Gives a pointer into the static table, or null for a key without an entry; cellForRow() then
// makes no cell.
const EmployeeRowLook *employeeLookOf(const QString &key)
{
    for (const EmployeeRowLook &look : kEmployeeRowLooks)
        if (key == QLatin1String(look.key))
            return &look;
    return nullptr;
}

PelmoMainModule *employeeInfoHub()
{
    return ContactRowSupport::hub();
}

}  // namespace

ContactEmployeeInfoViewController::ContactEmployeeInfoViewController(QWidget *parent)
    : BaseTableViewController(TableView::Style::Grouped, parent)
{
    setScreenIdentifier(kIdentifier);
}

ContactEmployeeInfoViewController::~ContactEmployeeInfoViewController() = default;

// Without a record the property reads as an invalid QVariant, not as one that holds a null
// pointer.
QVariant ContactEmployeeInfoViewController::employValue() const
{
    return m_employ ? QVariant::fromValue(m_employ) : QVariant();
}

void ContactEmployeeInfoViewController::setEmployValue(const QVariant &value)
{
    // A value of another type, or an invalid one, comes out as a null pointer and so clears the
    // record.
    m_employ = value.value<std::shared_ptr<ContactEmployeeData>>();
}

QVariant ContactEmployeeInfoViewController::coIdNumberValue() const
{
    return m_coIdNumber.isEmpty() ? QVariant() : QVariant::fromValue(m_coIdNumber);
}

void ContactEmployeeInfoViewController::setCoIdNumberValue(const QVariant &value)
{
    m_coIdNumber.clear();
    // A value that is exactly a Records list is taken whole. Others go through toList(), where
    // entries that hold no record are dropped; an invalid value gives an empty list, which turns
    // the company row off.
    if (value.canConvert<Records>() && value.metaType() == QMetaType::fromType<Records>()) {
        m_coIdNumber = value.value<Records>();
        return;
    }
    for (const QVariant &entry : value.toList())
        if (auto record = entry.value<std::shared_ptr<CompanyContactData>>())
            m_coIdNumber.append(record);
}

// Takes milliseconds since 1970 as text and gives the date in the device's time zone: "86400000"
// becomes 1970年01月02日 in UTC. Negative numbers are valid and give dates before 1970.
QString ContactEmployeeInfoViewController::birthdayString(const QString &milliseconds)
{
    bool ok = false;
    const qint64 ms = milliseconds.trimmed().toLongLong(&ok);
    if (!ok || ms == 0)
        return QString();
    const QDate date = QDateTime::fromMSecsSinceEpoch(ms).date();
    return QString::asprintf("%04d年%02d月%02d日", date.year(), date.month(), date.day());
}

QString ContactEmployeeInfoViewController::companyNameOf(int index) const
{
    PelmoMainModule *h = employeeInfoHub();
    // value() gives a null record for an index outside the list, so the name is then empty, as it
    // is for a company the main module does not know.
    const auto record = m_coIdNumber.value(index);
    const auto company = h && record ? h->getCoInfoByCoId(record->coIdValue()) : nullptr;
    return company ? company->coName : QString();
}

void ContactEmployeeInfoViewController::viewDidLoad()
{
    BaseTableViewController::viewDidLoad();
    setTitle(QStringLiteral("同事资料"));
    UIViewControllerPelmo::setBackButton(this);
    if (hasList())
        switchToCompany(0, companyNameOf(0));
    else
        tableView()->reloadData();
}

void ContactEmployeeInfoViewController::switchToCompany(int index, const QString &companyName)
{
    const auto record = m_coIdNumber.value(index);
    if (!record)
        return;
    // The page is emptied before the request, so the former company's fields do not stand there
    // while the new ones load. A new object is made instead of clearing the old one, which the
    // screen that handed it in may still share.
    m_employ = std::make_shared<ContactEmployeeData>();
    tableView()->reloadData();
    PelmoMainModule *h = employeeInfoHub();
    const auto network = h ? h->networkModule() : nullptr;
    if (!network)
        return;
    auto param = ServiceParam::param(kDetailRequest, record->coIdValue());
    param->put(QStringLiteral("memberId"), record->mid);
    // The answer may come after the screen is gone; the QPointer is null then and both handlers do
    // nothing.
    QPointer<ContactEmployeeInfoViewController> self(this);
    auto request = network->baseNetworkTask(
        param,
        [self, companyName](const QVRResponsePtr &response) {
            auto fresh = std::dynamic_pointer_cast<ContactEmployeeData>(
                response->getSingleObject(&ContactEmployeeData::staticMetaObject));
            if (!self || !fresh)
                return;
            // The name chosen in the sheet is put on the new record, because the company row reads
            // it from m_employ. Until then that row shows the empty record's name.
            fresh->companyName = companyName;
            self->m_employ = fresh;
            self->tableView()->reloadData();
        },
        [self](const QVRResponsePtr &error) {
            // Rather than an empty page, what the server said.
            if (self)
                AccountScreenSupport::toast(self, AccountScreenSupport::failureMessage(error));
        });
    UIViewControllerPelmo::setRequest(this, request);
}

ActionSheet *ContactEmployeeInfoViewController::showCompanySheet()
{
    // A company whose name is not known still gets a button, with an empty title. Leaving it out
    // would shift the later buttons against m_coIdNumber, whose index the handler passes on.
    QStringList titles;
    for (int i = 0; i < m_coIdNumber.size(); ++i)
        titles << companyNameOf(i);
    QPointer<ContactEmployeeInfoViewController> self(this);
    auto *sheet = new ActionSheet(QString(), QStringLiteral("取消"), QString(), {}, {});
    for (const QString &title : titles)
        sheet->addButton(title);
    const int cancel = sheet->cancelButtonIndex();
    sheet->setHandler([self, cancel](int index, const QString &title) {
        if (!self || index == cancel)
            return;
        // Company buttons come in list order ahead of cancel.
        self->switchToCompany(index, title);
    });
    sheet->show(window());
    return sheet;
}

QVariantList ContactEmployeeInfoViewController::detailRows() const
{
    return m_employ ? m_employ->contactEmployeeCount() : QVariantList();
}

// Gives the text for one key of detailRows(). Most fields are shown as stored; the birthday is
// formatted, and the department is looked up in the local database by the logged-in member and the
// department id, giving its full path. A key not handled here, a missing record or an unknown
// department gives an empty text.
QString ContactEmployeeInfoViewController::rowText(const QString &key) const
{
    if (!m_employ)
        return QString();
    const ContactEmployeeData &e = *m_employ;
    if (key == QLatin1String("departmentName")) {
        PelmoMainModule *h = employeeInfoHub();
        const auto depart = h && h->dbModule()
                                ? h->dbModule()->searchSingle<DepartmentData>(
                                      QVRDBWhere(QStringLiteral("userMid=? and departmentId=?"),
                                                 {PelmoMainModuleProtocol::currentMid(), e.departmentIdValue()}))
                                : nullptr;
        return depart ? depart->fullDepartPath() : QString();
    }
    if (key == QLatin1String("birthday"))
        return birthdayString(e.birthday);
    if (key == QLatin1String("displayName"))
        return e.displayName();
    if (key == QLatin1String("mobile"))
        return e.mobileValue();
    if (key == QLatin1String("email"))
        return e.emailValue();
    const QHash<QString, QString> plain = {{QStringLiteral("jobnumber"), e.jobnumber},
                                           {QStringLiteral("position"), e.position},
                                           {QStringLiteral("short_code"), e.short_code},
                                           {QStringLiteral("link_tele"), e.link_tele},
                                           {QStringLiteral("summary"), e.summary}};
    return plain.value(key);
}

int ContactEmployeeInfoViewController::numberOfSections(TableView *)
{
    return hasList() ? 2 : 1;
}

int ContactEmployeeInfoViewController::numberOfRowsInSection(TableView *, int section)
{
    if (hasList() && section == 0)
        return 1;
    // With a list the details are section 1 behind the company row, without one they are section
    // 0; detailSection() keeps this in one place.
    return section == detailSection() ? int(detailRows().size()) : 0;
}

TableViewCell *ContactEmployeeInfoViewController::cellForRow(TableView *, const IndexPath &indexPath)
{
    if (hasList() && indexPath.section == 0) {
        auto *cell = new TableViewCell(TableViewCell::CellStyle::Value1, QStringLiteral("companyNameCell"));
        cell->setObjectName(QStringLiteral("companyNameCell"));
        cell->textLabel()->setText(QStringLiteral("公司"));
        cell->detailTextLabel()->setObjectName(QStringLiteral("view100"));
        cell->detailTextLabel()->setText(m_employ ? m_employ->companyName : QString());
        cell->setAccessoryType(TableViewCell::AccessoryType::DisclosureIndicator);
        return cell;
    }
    const QVariantMap entry = detailRows().value(indexPath.row).toMap();
    // The map's key names the field; its value is not used, since rowText() gives the text.
    // firstKey() must not be called on an empty map, which is what a row outside the list
    // produces.
    const EmployeeRowLook *look = entry.isEmpty() ? nullptr : employeeLookOf(entry.firstKey());
    if (!look)
        return nullptr;
    auto *cell = new TableViewCell(TableViewCell::CellStyle::Value1, QString::fromLatin1(look->cell));
    cell->setObjectName(QString::fromLatin1(look->cell));
    cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
    cell->textLabel()->setText(QString::fromUtf8(look->caption));
    cell->detailTextLabel()->setObjectName(QStringLiteral("view%1").arg(look->tag));
    const QString text = rowText(entry.firstKey());
    cell->detailTextLabel()->setText(text);
    if (look->callTag) {
        const int tag = look->callTag;
        auto *call = new Button(QStringLiteral("☎"));
        call->setObjectName(QStringLiteral("call%1").arg(tag));
        call->setFixedSize(36, 36);
        call->setTitleColor(QColor(0x3A, 0x8E, 0xE6));
        // A row without a number keeps its button hidden, so there is nothing to tap.
        call->setVisible(!text.isEmpty());
        QPointer<ContactEmployeeInfoViewController> self(this);
        call->setAction([self, tag] {
            if (self)
                self->callBackAction(tag);
        });
        cell->setAccessoryView(call);
    }
    return cell;
}

int ContactEmployeeInfoViewController::heightForRow(TableView *, const IndexPath &)
{
    return 44;
}

int ContactEmployeeInfoViewController::heightForHeaderInSection(TableView *, int)
{
    return 20;
}

int ContactEmployeeInfoViewController::heightForFooterInSection(TableView *, int)
{
    return 1;
}

void ContactEmployeeInfoViewController::didSelectRow(TableView *table, const IndexPath &indexPath)
{
    table->deselectRow(indexPath, true);
    if (hasList() && indexPath.section == 0)
        showCompanySheet();
}

void ContactEmployeeInfoViewController::callBackAction(int tag)
{
    if (!m_employ)
        return;
    // A tag other than the three gives an empty number, which is passed on to showSheet() as it
    // is.
    const QString number = tag == kMobileTag      ? m_employ->mobileValue()
                           : tag == kShortCodeTag ? m_employ->short_code
                           : tag == kTelephoneTag ? m_employ->link_tele
                                                  : QString();
    ContactPhoneActions::showSheet(this, number);
}
