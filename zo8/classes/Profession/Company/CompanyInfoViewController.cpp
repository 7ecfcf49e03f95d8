/*
 * Shows one company's data and lets a member with the right role edit it, pass on the
 * administrator role, or quit or dissolve the company. Edits to name, number, city and logo are
 * held as pending values beside the record m_coIf; going back compares the two and sends the
 * differences in one save, and the screen closes once that is answered. Which rows react depends
 * on membership, role and a set of locks that is worked out anew when the screen appears. The
 * answers to a save or a departure update the local data even if the screen has gone by then.
 */
#include "CompanyInfoViewController.h"

#include "CompanyLeaving.h"
#include "CompanyListViewController.h"
#include "CompanySupport.h"

#include "Core/Company/PelmoCompanyLoader.h"
#include "Core/Controls/QVRShortcutsPupopViewController.h"
#include "Core/Hub/PelmoMainModule.h"
#include "Core/Model/Account/LoginUserData.h"
#include "Core/Model/Account/UserInfoData.h"
#include "Core/Model/Company/CoInfoData.h"
#include "Core/Model/Contact/ContactData.h"
#include "Core/Model/File/PelmoFileModel.h"
#include "Core/Network/NetErrorHandle.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/BaseNavViewController.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Profession/Contact/ContactModule.h"
#include "Profession/Contact/Picker/ContactPickerTools.h"
#include "Profession/FileTransfer/FileTransferRegistration.h"
#include "Profession/FileTransfer/PelmoFileUploadModule.h"
#include "component/control/attach/QVRShowFileCells.h"
#include "component/control/media/SelectSourceTools.h"

#include "Image/CacheImageView.h"
#include "Core/Screens/PelmoImage.h"
#include "foundation/Log.h"
#include "foundation/NotificationCenter.h"
#include "ui/ActionSheet.h"
#include "ui/AlertView.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "Profession/Profile/ProfileEditors.h"
#include "ui/NavigationController.h"
#include "ui/ProgressHUD.h"
#include "ui/TableViewCell.h"
#include "ui/Window.h"

namespace {

const QString kShowAll = QStringLiteral("显示所有同事");
const QString kShowOwnDepartments = QStringLiteral("只显示同部门同事");

// The parameter is joined with "&", so the address is expected to carry a query already:
// "pic?id=7" becomes "pic?id=7&th=4".
QString thumbnail(const QString &address)
{
    return QStringLiteral("%1&th=%2").arg(address).arg(4);
}

}  // namespace

CompanyInfoViewController::CompanyInfoViewController(QWidget *parent)
    : BaseTableViewController(TableView::Style::Grouped, parent)
{
    setObjectName(kIdentifier);
}

CompanyInfoViewController::~CompanyInfoViewController() = default;

void CompanyInfoViewController::setCoIf(const std::shared_ptr<CoInfoData> &company)
{
    m_coIf = company;
}

QVariant CompanyInfoViewController::coIfValue() const
{
    return QVariant::fromValue(m_coIf);
}

void CompanyInfoViewController::setCoIfValue(const QVariant &value)
{
    m_coIf = PelmoCompanyLoader::companyFromObject(value);
}

bool CompanyInfoViewController::isJoind() const
{
    return m_coIf && m_coIf->isJoined();
}

// Without a hub or a company the answer is 1, one of the two roles that applyLocks bars from
// editing. Role 3 may transfer and dissolve; roles 3 and 4 may save.
int CompanyInfoViewController::role() const
{
    PelmoMainModule *hub = CompanySupport::hub();
    return hub && m_coIf ? hub->userRoleId(m_coIf->coId()) : 1;
}

void CompanyInfoViewController::setMName(const QString &value)
{
    // Pending until the screen is left: m_coIf keeps the stored name, and changedFields finds the
    // difference between the two.
    m_nameText = value;
    tableView()->reloadData();
}

void CompanyInfoViewController::setMPelmo(const QString &value)
{
    m_numberText = value;
    tableView()->reloadData();
}

void CompanyInfoViewController::viewDidLoad()
{
    BaseTableViewController::viewDidLoad();
    UIViewControllerPelmo::setBackButton(this, ProfileScreenSupport::backTitle(this, QStringLiteral("设置")));
    setTitle(QStringLiteral("企业信息"));
    if (m_coIf && UIViewControllerPelmo::coId(this).isEmpty())
        UIViewControllerPelmo::setCoId(this, m_coIf->coId());
    if (isJoind())
        UIViewControllerPelmo::setRightBtnImage(this, AttachImages::image(QStringLiteral("title_btn_menu_normal")),
                                              [this] { btDetailViewClick(); });
    // The record at hand fills the rows at once; for a member the server's newer one follows. The
    // return below also ensures that m_coIf is set for the request, because isJoind is false
    // without it.
    setCoView(m_coIf);
    update();
    if (!isJoind())
        return;
    QPointer<CompanyInfoViewController> self(this);
    CompanySupport::send(
        ServiceParam::param(CompanySupport::kCompany, m_coIf->coId()), nullptr,
        [self](const QVRResponsePtr &response) {
            auto fresh = std::dynamic_pointer_cast<CoInfoData>(response->getSingleObject(&CoInfoData::staticMetaObject));
            if (!self || !fresh || !self->m_coIf)
                return;
            // What the member changed before the answer came stays pending:
            // the answer refills only what he left as it was.
            const QVariantMap edits = self->changedFields();
            // The list of edits and these copies must be taken before the record and the texts are
            // overwritten, since changedFields compares the two. If the user typed B over A,
            // coName is in the list; setCoView then writes the server's name over B, and the copy
            // brings B back.
            const QString name = self->m_nameText, number = self->m_numberText, city = self->m_cityText,
                          logo = self->m_logo, fullName = self->m_fullName;
            // The record takes the server's values, so an edit that is put back below counts as a
            // difference from what the server holds now.
            self->m_coIf->coLogo = fresh->coLogo;
            self->m_coIf->coName = fresh->coName;
            self->m_coIf->coNo = fresh->coNo;
            self->m_coIf->updateToStorage();
            self->setCoView(fresh);
            if (edits.contains(QStringLiteral("coName")))
                self->m_nameText = name;
            if (edits.contains(QStringLiteral("coNo")))
                self->m_numberText = number;
            if (edits.contains(QStringLiteral("cityId")))
                self->m_cityText = city;
            if (edits.contains(QStringLiteral("coLogo")))
                self->m_logo = logo;
            if (edits.contains(QStringLiteral("fullName")))
                self->m_fullName = fullName;
            self->update();
        },
        [self](const QVRResponsePtr &error) {
            if (!self)
                return;
            CompanySupport::toast(self, CompanySupport::failureMessage(error));
            self->update();
        });
}

void CompanyInfoViewController::viewWillAppear(bool animated)
{
    BaseTableViewController::viewWillAppear(animated);
    // Worked out at each appearance, because role and join status come from the hub and may have
    // changed while another screen was in front.
    applyLocks();
    tableView()->reloadData();
}

void CompanyInfoViewController::applyLocks()
{
    m_locked.clear();
    PelmoMainModule *hub = CompanySupport::hub();
    const auto session = hub ? hub->loginUser() : nullptr;
    const qint64 joinStatus = session ? session->joinStatus : 0;
    const int r = role();
    // With join status 1, roles 1 and 2 get all five rows locked, while other roles such as 3 and
    // 4 get none. Any other status, including 0 when there is no session, locks four; the
    // administrator row is then held back by the role checks in cellForRow and tapRow.
    if (joinStatus == 1 && (r == 1 || r == 2))
        m_locked = {Logo, Name, Number, City, Administrator};
    else if (joinStatus != 1)
        m_locked = {Logo, Name, Number, City};
    // The set was emptied above, so the lock that setCoView found has to be put in again from its
    // flag.
    if (m_numberCountLock)
        m_locked.insert(Number);
}

void CompanyInfoViewController::setCoView(const std::shared_ptr<CoInfoData> &company)
{
    if (!company)
        return;
    // Empty values keep the text shown so far. The full name and the logo further down are taken
    // over as they come, even when empty.
    if (CompanySupport::notEmpty(company->coName))
        m_nameText = company->coName;
    if (CompanySupport::notEmpty(company->coNo))
        m_numberText = company->coNo;
    if (CompanySupport::notEmpty(company->cityName))
        m_cityText = company->cityName;
    // A count of 1 leaves the number editable, 2 or more locks it. The flag remembers this beyond
    // the next applyLocks, which rebuilds the set; the direct insert makes it count at once.
    if (company->mNoCount.toLongLong() > 1) {
        m_numberCountLock = true;
        m_locked.insert(Number);
    }
    m_fullName = company->fullName();
    m_logo = company->coLogo;
    // Asks by the id of m_coIf, not by that of the record passed in, and the name arrives later
    // with a reload of its own.
    loadAdministrator();
    tableView()->reloadData();
}

void CompanyInfoViewController::loadAdministrator()
{
    if (!m_coIf)
        return;
    auto param = ServiceParam::param(CompanySupport::kAdministrator);
    param->put(QStringLiteral("coId"), m_coIf->coId());
    QPointer<CompanyInfoViewController> self(this);
    CompanySupport::send(
        param, nullptr,
        [self](const QVRResponsePtr &response) {
            auto admin = std::dynamic_pointer_cast<UserInfoData>(response->getSingleObject(&UserInfoData::staticMetaObject));
            if (!self || !admin)
                return;
            self->m_adminName = admin->mName;
            self->tableView()->reloadData();
        },
        [self](const QVRResponsePtr &error) {
            if (self)
                CompanySupport::toast(self, CompanySupport::failureMessage(error));
        });
}

// Hides QWidget::update(): a plain update() in this class refreshes the contact display text and
// reloads the table. Without a company or a contact module the type is 0, which reads as showing
// all colleagues.
void CompanyInfoViewController::update()
{
    const quint64 type = m_coIf && ContactModule::shared() ? ContactModule::shared()->companyContactDisplayType(m_coIf->coId()) : 0;
    m_displayText = type != 0 ? kShowOwnDepartments : kShowAll;
    tableView()->reloadData();
}

// ---- rows ----

CompanyInfoViewController::Row CompanyInfoViewController::rowAt(const IndexPath &indexPath)
{
    // The last section has two rows, so its third place merely repeats Statistics to fill the
    // array. Indexes out of range are clamped: section 5, row 0 gives ContactDisplay.
    static const Row rows[3][3] = {{Logo, Name, Number}, {QrCard, Administrator, City}, {ContactDisplay, Statistics, Statistics}};
    return rows[qBound(0, indexPath.section, 2)][qBound(0, indexPath.row, 2)];
}

int CompanyInfoViewController::numberOfSections(TableView *)
{
    return 3;
}

int CompanyInfoViewController::numberOfRowsInSection(TableView *, int section)
{
    return section == 2 ? 2 : 3;
}

int CompanyInfoViewController::heightForRow(TableView *, const IndexPath &indexPath)
{
    return rowAt(indexPath) == Logo ? 70 : 44;
}

TableViewCell *CompanyInfoViewController::cellForRow(TableView *, const IndexPath &indexPath)
{
    const Row row = rowAt(indexPath);
    auto *cell = new TableViewCell(TableViewCell::CellStyle::Value1);
    static const QHash<int, QString> titles = {{Logo, QStringLiteral("企业logo")},     {Name, QStringLiteral("企业名称")},
                                               {Number, QStringLiteral("企业佩莫号")}, {QrCard, QStringLiteral("企业二维码")},
                                               {Administrator, QStringLiteral("超级管理员")}, {City, QStringLiteral("所在城市")},
                                               {ContactDisplay, QStringLiteral("通讯录设置")}, {Statistics, QStringLiteral("统计")}};
    cell->textLabel()->setText(titles.value(row));
    // Built on each call, unlike the static titles, because it holds the current texts. Logo,
    // QrCard and Statistics are not in it and get an empty value.
    const QHash<int, QString> details = {{Name, m_nameText},          {Number, m_numberText},
                                         {Administrator, m_adminName}, {City, m_cityText},
                                         {ContactDisplay, m_displayText}};
    if (cell->detailTextLabel())
        cell->detailTextLabel()->setText(details.value(row));
    // Has to agree with the checks in tapRow, or a row would show an arrow and not react. For
    // example, a joined member with role 4 sees the administrator row without an arrow, and a tap
    // on it does nothing.
    const bool open = isJoind() && !m_locked.contains(row) && !(row == Administrator && role() != 3);
    cell->setAccessoryType(open ? TableViewCell::AccessoryType::DisclosureIndicator : TableViewCell::AccessoryType::None);
    if (!open)
        cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
    if (row == Logo) {
        auto *logo = new ImageView;
        logo->setObjectName(QStringLiteral("companyLogo"));
        logo->setFixedSize(44, 44);
        logo->setCornerRadius(4);
        if (CompanySupport::notEmpty(m_logo))
            CacheImageView::setImageWithURL(logo, thumbnail(m_logo), PelmoImage::imageNamed(QStringLiteral("enterprise_default.png")));
        else
            logo->setImage(PelmoImage::imageNamed(QStringLiteral("enterprise_default.png")));
        cell->setAccessoryView(logo);
    }
    return cell;
}

void CompanyInfoViewController::didSelectRow(TableView *tableView, const IndexPath &indexPath)
{
    tableView->deselectRow(indexPath, true);
    tapRow(rowAt(indexPath));
}

void CompanyInfoViewController::tapRow(Row row)
{
    // isJoind is false without a company, so the cases below may use m_coIf without a check of
    // their own.
    if (!isJoind() || m_locked.contains(row))
        return;
    switch (row) {
    case Logo: {
        auto tool = std::make_shared<SelectSingleImageEditedTool>();
        QPointer<CompanyInfoViewController> self(this);
        // An invalid or null result starts no upload, so the logo stays as it was.
        tool->operate(this, {}, [self](const QVariant &result) {
            if (self && result.isValid() && !result.isNull())
                self->uploadLogo(result);
        });
        break;
    }
    case Name:
    case Number: {
        ViewController *editor = ControllerManager::instantiateViewControllerWithIdentifier(
            row == Name ? QStringLiteral("ChangeConNameViewController") : QStringLiteral("ChangemNoViewController"));
        if (!editor)
            return;
        editor->setProperty("companyInfoController", QVariant::fromValue<QObject *>(this));
        // The number editor is given the stored number, not a pending one from m_numberText.
        if (row == Number)
            editor->setProperty("coNo", m_coIf->coNo);
        CompanySupport::push(this, editor);
        break;
    }
    case QrCard: {
        ViewController *card = ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("QRCodeViewController"));
        if (!card)
            return;
        card->setProperty("mCoId", m_coIf->coId());
        card->setProperty("isCo", QStringLiteral("isCo"));
        CompanySupport::push(this, card);
        break;
    }
    case Administrator:
        // Checked here as well, because the lock set leaves this row out for role 4 and for a join
        // status other than 1.
        if (role() == 3)
            transfer();
        break;
    case City: {
        ViewController *provinces =
            ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("ChangeProvinceViewController"));
        if (!provinces)
            return;
        // The province screen gets this screen as its delegate; the choice comes in through
        // changeCityViewController.
        provinces->setProperty("delegate", QVariant::fromValue<QObject *>(this));
        presentViewController(new BaseNavViewController(provinces), true);
        break;
    }
    case ContactDisplay: {
        ViewController *display =
            ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("ContactDisplaySettingViewController"));
        // A null screen casts to null as well, and deleting null does nothing. A screen that lacks
        // the protocol is deleted here because nothing else owns it yet.
        auto *comm = dynamic_cast<QVRViewControllerCommProtocol *>(display);
        if (!comm) {
            delete display;
            return;
        }
        UIViewControllerPelmo::setCoId(display, m_coIf->coId());
        QPointer<CompanyInfoViewController> self(this);
        comm->setFinishActionCallback([self](const QVariant &value) {
            if (self)
                self->setContactDisplay(value);
        });
        CompanySupport::push(this, display);
        break;
    }
    case Statistics: {
        // The statistics of the company shown here.
        ViewController *statistics =
            ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("StatisticsViewController"));
        if (!statistics)
            return;
        statistics->setProperty("coId", m_coIf->coId());
        UIViewControllerPelmo::setCoId(statistics, m_coIf->coId());
        presentViewController(statistics, true);
        break;
    }
    }
}

void CompanyInfoViewController::changeCityViewController(ViewController *, int selectId, const QString &selectText)
{
    // An id of -1 means that no city was picked. Id and text are set together, since changedFields
    // looks at both before it sends the city.
    m_selectCityID = selectId;
    m_cityText = selectText;
    tableView()->reloadData();
}

void CompanyInfoViewController::setContactDisplay(const QVariant &value)
{
    ContactModule *contacts = ContactModule::shared();
    if (!value.isValid() || value.isNull() || !contacts || !m_coIf)
        return;
    const qint64 chosen = value.toLongLong();
    // Choosing the setting already in force ends here, which spares the contacts tab a refresh.
    // The cast is needed because the module returns an unsigned value.
    if (quint64(chosen) == contacts->companyContactDisplayType(m_coIf->coId()))
        return;
    contacts->setCompanyContactDisplayType(chosen, m_coIf->coId());
    CompanyLeaving::updateContactsTab();
    update();
}

// ---- logo and transfer ----

void CompanyInfoViewController::uploadLogo(const QVariant &picture)
{
    auto upload = FileTransferRegistration::uploadModule();
    if (!upload || !m_coIf) {
        Log::warning(QStringLiteral("companies: no upload module for the logo"));
        return;
    }
    ProgressHUD::showHUDAddedTo(this, true);
    QPointer<CompanyInfoViewController> self(this);
    upload->uploadUnknownFile(
        picture, ServiceParam::param(CompanySupport::kLogo, m_coIf->coId()), 10,
        [self](bool success, const PelmoFileModelPtr &file, const QVRResponsePtr &response) {
            if (!self)
                return;
            // Taken down before the result is looked at, so that the screen is not left blocked
            // after a failure.
            ProgressHUD::hideAllHUDsForView(self, true);
            if (!success || !file) {
                CompanySupport::toast(self, response ? response->getErrorObject().toString() : QString());
                return;
            }
            // Kept on the screen; it reaches the company and the session
            // only once the save on leaving is accepted.
            self->m_logo = file->url;
            self->tableView()->reloadData();
        });
}

void CompanyInfoViewController::transfer()
{
    auto tool = std::make_shared<SelectSingleContactTool>();
    setControlTool(tool);
    const auto company = m_coIf;
    QPointer<CompanyInfoViewController> self(this);
    tool->operate(
        this,
        [company](SelectSingleContactInitObject &options) {
            options.scope = 3;
            options.currentCoinfo = company;
        },
        [self](const SelectSingleContactTool::Person &person, NavContactViewController *picker) {
            // The picker is closed first, even if this screen has gone or nobody was chosen;
            // otherwise it would stay open.
            if (picker)
                picker->dismissViewController(true);
            if (!self || !person)
                return;
            self->confirmTransfer(person->mid, person->displayName());
        });
}

void CompanyInfoViewController::confirmTransfer(const QString &mid, const QString &displayName)
{
    auto *alert = new AlertView(QStringLiteral("提示"), QStringLiteral("是否将超级管理员权限转交给%1").arg(displayName),
                                QStringLiteral("取消"), {QStringLiteral("确定")});
    QPointer<CompanyInfoViewController> self(this);
    alert->setHandler([self, mid, displayName](int, const QString &title) {
        // The button is told by its title, so this text must be the same as the one given to the
        // alert. Any other button leaves everything as it is.
        if (!self || title != QStringLiteral("确定") || !self->m_coIf)
            return;
        auto param = ServiceParam::param(CompanySupport::kTransfer, self->m_coIf->coId());
        param->put(QStringLiteral("memberId"), mid);
        const QString coId = self->m_coIf->coId();
        CompanySupport::send(
            param, self,
            [self, displayName, coId](const QVRResponsePtr &) {
                // Comes before the check of self, because the company's contacts have to be
                // fetched again even if the screen was closed in the meantime. The id was copied
                // for the same reason.
                if (PelmoMainModule *hub = CompanySupport::hub())
                    if (const auto contacts = hub->contactModule())
                        contacts->updateCompanyContactsFromServer(nullptr, coId);
                if (!self)
                    return;
                self->m_adminName = displayName;
                self->tableView()->reloadData();
            },
            [self](const QVRResponsePtr &error) {
                if (self)
                    CompanySupport::toast(self, error ? error->getErrorObject().toString() : QString());
            });
    });
    alert->show(window());
}

// ---- leaving and saving ----

QVariantMap CompanyInfoViewController::changedFields() const
{
    // The keys are the names of the request's parameters; backAction puts them into the save as
    // they are. An empty map means that there is nothing to save.
    QVariantMap fields;
    if (!m_coIf)
        return fields;
    const CoInfoData &c = *m_coIf;
    // A name that was emptied does not count as a change, so the stored one stays. The number and
    // the logo are treated alike.
    if (m_nameText != c.coName && CompanySupport::notEmpty(m_nameText))
        fields.insert(QStringLiteral("coName"), m_nameText);
    if (m_numberText != c.coNo && CompanySupport::notEmpty(m_numberText))
        fields.insert(QStringLiteral("coNo"), m_numberText);
    // Needs a picked id as well as a different text: choosing the city that is already stored
    // sends nothing, and a text that differs without a pick has no id to send.
    if (m_cityText != c.cityName && m_selectCityID != -1)
        fields.insert(QStringLiteral("cityId"), QString::number(m_selectCityID));
    if (m_logo != c.coLogo && CompanySupport::notEmpty(m_logo))
        fields.insert(QStringLiteral("coLogo"), m_logo);
    // Null and empty count as the same, so a full name that was missing and still is makes no
    // change. Unlike the name it may be cleared: stored "ABC" and pending "" send a single space.
    const QString stored = c.fullName().isNull() ? QString(QLatin1String("")) : c.fullName();
    const QString pending = m_fullName.isNull() ? QString(QLatin1String("")) : m_fullName;
    if (pending != stored)
        fields.insert(QStringLiteral("fullName"), CompanySupport::notEmpty(pending) ? pending : QStringLiteral(" "));
    return fields;
}

void CompanyInfoViewController::backAction()
{
    const int r = role();
    // Roles other than 3 and 4 leave at once and nothing is sent. For these two the screen stays
    // open until the save has been answered.
    const QVariantMap fields = (r == 3 || r == 4) ? changedFields() : QVariantMap();
    if (fields.isEmpty() || !m_coIf) {
        BaseTableViewController::backAction();
        return;
    }
    const QString coId = m_coIf->coId();
    auto param = ServiceParam::param(CompanySupport::kSave, coId);
    for (auto it = fields.begin(); it != fields.end(); ++it)
        param->put(it.key(), it.value());
    // Copied by value, because the answer has to update the database even when the screen and its
    // members no longer exist.
    const QString name = m_nameText, number = m_numberText, logo = m_logo, fullName = m_fullName;
    const bool cityPicked = m_selectCityID != -1;
    const QString cityId = QString::number(m_selectCityID), cityName = m_cityText;
    const bool logoSent = fields.contains(QStringLiteral("coLogo"));
    QPointer<CompanyInfoViewController> self(this);
    CompanySupport::send(
        param, this,
        [self, coId, name, number, logo, fullName, cityPicked, cityId, cityName, logoSent](const QVRResponsePtr &) {
            PelmoMainModule *hub = CompanySupport::hub();
            auto *db = hub ? hub->dbModule() : nullptr;
            if (db) {
                // The placeholders and the values must stay in the same order. Without a city
                // there are five fields and the company id, six values; with one there are eight,
                // the city's two coming before the id. The full name fills two columns.
                QString sql = QStringLiteral("update CoInfoData set coNo=?, coLogo=?, coName=?, coFullName=?, fullName=?");
                QVariantList values{number, logo, name, fullName, fullName};
                if (cityPicked) {
                    sql += QStringLiteral(", cityId=?, cityName=?");
                    values << cityId << cityName;
                }
                sql += QStringLiteral(" where coId=?");
                values << coId;
                db->executeSQL(sql, values, QStringLiteral("CoInfoData"));
                // Read back after the update, so the hub receives the row as it is now stored, for
                // the signed-in user and this company.
                if (const auto row = db->searchSingle<CoInfoData>(
                        QVRDBWhere(QStringLiteral("userMid=? and coId=?"), {hub->mid(), coId})))
                    hub->addCos(row);
                // A new logo of the current company shows in the session too.
                const auto session = hub->loginUser();
                if (logoSent && session && session->coId() == coId) {
                    session->coLogo = logo;
                    session->updateToStorage();
                }
            }
            if (self) {
                ProgressHUD::hideAllHUDsForView(self, true);
                // Calls the base version on purpose: the override would compare with m_coIf again,
                // could find the same differences and send the save a second time.
                self->BaseTableViewController::backAction();
            }
        },
        [self](const QVRResponsePtr &error) {
            if (!self)
                return;
            ProgressHUD::hideAllHUDsForView(self, true);
            // An answer that never came carries no message: the user must
            // still learn that his changes were not saved.
            const QString message = CompanySupport::failureMessage(error);
            // The screen closes after a failure too and the pending edits go with it. The message
            // is therefore shown on the key window, where it outlasts the screen.
            self->BaseTableViewController::backAction();
            CompanySupport::toastOnKeyWindow(message.isEmpty() ? NetErrorHandle::kConnectionText : message);
        });
}

// ---- quitting and dissolving ----

QVRShortcutsPupopViewController *CompanyInfoViewController::menu() const
{
    return m_menu.data();
}

void CompanyInfoViewController::btDetailViewClick()
{
    // A second press while the menu is open closes it. The menu object is created once, as a child
    // of this screen, and reused.
    if (m_menu && m_menu->show()) {
        m_menu->hide();
        return;
    }
    if (!m_menu)
        m_menu = new QVRShortcutsPupopViewController(this);
    // Built anew each time it opens, from the role at that moment.
    QPointer<CompanyInfoViewController> self(this);
    QList<QVRBasePupopItemPtr> items{std::make_shared<QVRBasePupopItem>(QStringLiteral("退出当前企业"), QImage(),
                                                                         [self] {
                                                                             if (self)
                                                                                 self->askToLeave(false);
                                                                         },
                                                                         0)};
    // Dissolving is offered to role 3 alone; quitting is there for everyone who gets the menu.
    if (role() == 3)
        items.append(std::make_shared<QVRBasePupopItem>(QStringLiteral("解散企业"), QImage(),
                                                        [self] {
                                                            if (self)
                                                                self->askToLeave(true);
                                                        },
                                                        1));
    m_menu->setItems(items);
    // The navigation controller is preferred as host, then the parent, then the screen itself, so
    // the menu has a place even when the screen is not on a stack.
    QWidget *host = navigationController() ? static_cast<QWidget *>(navigationController()) : parentWidget();
    m_menu->showInView(host ? host : this);
}

void CompanyInfoViewController::askToLeave(bool dissolve)
{
    const QString title = dissolve ? QStringLiteral("解散后所有同事都将自动退出该企业，确定解散当前企业吗？")
                                   : QStringLiteral("退出后你将看不到该企业任何信息，确定退出当前企业吗？");
    const QString action = dissolve ? QStringLiteral("解散企业") : QStringLiteral("退出当前企业");
    auto *sheet = new ActionSheet(title, QStringLiteral("取消"), action);
    QPointer<CompanyInfoViewController> self(this);
    sheet->setHandler([self, action, dissolve](int, const QString &chosen) {
        // Compared with the same string that labels the button, so cancelling does not match and
        // nothing happens.
        if (self && chosen == action)
            self->leave(dissolve);
    });
    sheet->show(Window::keyWindow());
}

// Quits without asking; the question is put by askToLeave. dissolveCompany works in the same way.
void CompanyInfoViewController::quitCompnay()
{
    leave(false);
}

void CompanyInfoViewController::dissolveCompany()
{
    leave(true);
}

void CompanyInfoViewController::leave(bool dissolve)
{
    if (!m_coIf || m_coIf->coId().isEmpty())
        return;
    const QString coId = m_coIf->coId();
    // Taken before the request, so the successor is chosen from the companies as they were before
    // this one was left.
    const auto snapshot = CompanySupport::storedCompanies();
    QPointer<CompanyInfoViewController> self(this);
    CompanySupport::send(
        ServiceParam::param(dissolve ? CompanySupport::kDissolve : CompanySupport::kQuit, coId), nullptr,
        [self, coId, snapshot, dissolve](const QVRResponsePtr &) {
            // From here on the server has ended the membership, so the local clean-up runs whether
            // or not the screen still exists. It works on the captured values, which outlive the
            // screen.
            CompanyLeaving::dropWorkBenchEntries(coId);
            if (!dissolve)
                CompanyLeaving::dropColleagues(coId);
            // The current company stays unless it is the one left.
            PelmoMainModule *hub = CompanySupport::hub();
            // The switch has to come before the tabs are refreshed and the company's data is
            // dropped; otherwise both would happen while the hub still points to the company just
            // left.
            if (hub && hub->coId() == coId)
                CompanyLeaving::switchToSuccessor(snapshot, coId);
            CompanyLeaving::refreshTabs();
            if (self && self->navigationController())
                self->navigationController()->popViewController(true);
            CompanyLeaving::dropCompanyData(coId);
            // Posted after the data has been dropped, so listeners that read the storage again no
            // longer find it there.
            NotificationCenter::defaultCenter().post(PelmoMainModule::kViewControllerUpdateNotification,
                                                     CompanySupport::kMembershipChange);
            if (dissolve)
                NotificationCenter::defaultCenter().post(CompanyListViewController::kRefreshCompanyNotification);
            CompanyLeaving::updateContactsTab();
        },
        [self](const QVRResponsePtr &error) {
            // On a refusal nothing local has been touched yet, so the message is all that is
            // needed and the user stays a member.
            if (self)
                CompanySupport::toast(self, CompanySupport::failureMessage(error));
        });
}
