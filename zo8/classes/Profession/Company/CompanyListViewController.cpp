/*
 * Lists the member's companies and lets him switch to one, open its information, cancel a pending
 * application, or go on to join or create another. The list appears from the local store first and
 * is replaced when the server answers; later notifications refresh it, add a joined company or
 * read the store again. The list on screen changes through showCompanies, except that a cancelled
 * application is removed from it directly. Choosing a row changes the session's company, runs the
 * finish callback and closes the screen. Answers and notifications can arrive after the screen is
 * gone, so the callbacks hold it weakly.
 */
#include "CompanyListViewController.h"

#include "CompanySupport.h"
#include "WorkCompanyListTableViewCell.h"

#include "Core/Company/PelmoCompanyLoader.h"
#include "Core/Hub/AccountHooks.h"
#include "Core/Hub/PelmoMainModule.h"
#include "Core/Hub/UserModuleProtocol.h"
#include "Core/Model/Company/CoInfoData.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Profession/Account/Screens/AccountScreenSupport.h"

#include "foundation/Dispatch.h"
#include "foundation/Log.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/TableViewCell.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// Opens the company's information on a tap of the logo; the row index is
// the logo's tag.
class LogoTapFilter : public QObject {
public:
    LogoTapFilter(CompanyListViewController *screen, QObject *parent) : QObject(parent), m_screen(screen) {}
    // Both press and release are consumed, so a tap on the logo does not also reach the row and
    // switch the company. The row number is read from the tag at release time, because a reused
    // cell may have moved to another row since the filter was installed.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonRelease && m_screen) {
            m_screen->onClickImage(watched->property("tag").toInt());
            return true;
        }
        if (event->type() == QEvent::MouseButtonPress)
            return true;
        return false;
    }

private:
    // Becomes null when the screen is destroyed, and a release is then no longer handled here.
    QPointer<CompanyListViewController> m_screen;
};

}  // namespace

CompanyListViewController::CompanyListViewController(QWidget *parent)
    : BaseTableViewController(TableView::Style::Plain, parent)
{
    setObjectName(kIdentifier);
}

CompanyListViewController::~CompanyListViewController()
{
    stopObserving();
}

// A token of 0 means not registered. Resetting all three makes a second call harmless, and a join
// token already dropped by backAction is skipped.
void CompanyListViewController::stopObserving()
{
    if (m_joinToken)
        NotificationCenter::defaultCenter().removeObserver(m_joinToken);
    for (NotificationCenter::Token token : {m_refreshToken, m_membershipToken})
        if (token)
            NotificationCenter::defaultCenter().removeObserver(token);
    m_joinToken = m_refreshToken = m_membershipToken = 0;
}

void CompanyListViewController::viewDidLoad()
{
    BaseTableViewController::viewDidLoad();
    UIViewControllerPelmo::setBackButton(this);
    setTitle(QStringLiteral("切换企业"));
    // Must be registered before the first reload, since cellForRow casts the dequeued cell and
    // uses it without a null check.
    tableView()->registerCell(WorkCompanyListTableViewCell::kIdentifier, [] { return new WorkCompanyListTableViewCell(); });

    auto *footer = new QWidget;
    // The height has to fit the layout below: margins of 25 and 10, a gap of 15 and 44 for the
    // create button leave 56 of the 150 for the join button.
    footer->setFixedHeight(150);
    auto *layout = new QVBoxLayout(footer);
    layout->setContentsMargins(15, 25, 15, 10);
    layout->setSpacing(15);
    m_btnJoinCompany = AccountScreenSupport::makeBigButton(footer, QStringLiteral("加入企业"), QStringLiteral("btnJoinCompany"));
    m_btnCreateCompany = new Button(QStringLiteral("创建企业"), footer);
    m_btnCreateCompany->setObjectName(QStringLiteral("btnCreateCompany"));
    m_btnCreateCompany->setFixedHeight(44);
    m_btnCreateCompany->setBackgroundColor(Qt::white);
    m_btnCreateCompany->setTitleColor(QColor(0x4A, 0xAF, 0xFC));
    m_btnCreateCompany->setBorder(QColor(0x4A, 0xAF, 0xFC), 0.5);
    m_btnCreateCompany->setCornerRadius(3);
    layout->addWidget(m_btnJoinCompany);
    layout->addWidget(m_btnCreateCompany);
    QPointer<CompanyListViewController> self(this);
    m_btnJoinCompany->setAction([self] {
        if (self)
            self->btnJoinCompany();
    });
    m_btnCreateCompany->setAction([self] {
        if (self)
            self->btnCreateCompany();
    });
    tableView()->setTableFooterView(footer);

    // Fills the table at once from the local store, so the list is not blank while the request
    // runs and still stands if it fails.
    showCompanies(CompanySupport::storedCompanies());

    PelmoMainModule *h = CompanySupport::hub();
    // Taken when the request is sent, so the answer is stored under the member who asked, even if
    // the session has changed by then.
    const QString mid = h ? h->mid() : QString();
    CompanySupport::send(
        ServiceParam::param(CompanySupport::kMyCompanies), nullptr,
        [self, mid](const QVRResponsePtr &response) {
            const auto companies = PelmoCompanyLoader::companiesOf(response, mid);
            PelmoCompanyLoader::keepCurrentCompany(companies);
            PelmoCompanyLoader::replaceCompanies(mid, companies);
            // Only the display depends on the screen; the stored list above is replaced even when
            // the screen has been closed.
            if (self)
                self->showCompanies(companies);
        },
        [](const QVRResponsePtr &error) { CompanySupport::toastOnKeyWindow(CompanySupport::failureMessage(error)); });

    // Has a token of its own because backAction ends this observation alone, while the other two
    // last until the destructor.
    m_joinToken = NotificationCenter::defaultCenter().addObserver(
        PelmoMainModule::kJoinNewCompanyNotification, [self](const Notification &notification) {
            if (self)
                self->joinNewCompany(notification);
        });
    m_refreshToken = NotificationCenter::defaultCenter().addObserver(kRefreshCompanyNotification, [self](const Notification &) {
        if (self)
            self->refreshCompany();
    });
    // A company quit from its information screen above leaves the stored
    // list at once; the list shows what is stored then.
    m_membershipToken = NotificationCenter::defaultCenter().addObserver(
        PelmoMainModule::kViewControllerUpdateNotification, [self](const Notification &notification) {
            // The same notification name is used with other objects too; only the membership value
            // makes the list read the store again.
            if (self && notification.object.toLongLong() == CompanySupport::kMembershipChange)
                self->showCompanies(CompanySupport::storedCompanies());
        });
}

// The list is set before the reload because the row count, heights and cells are all read from
// m_coInfos.
void CompanyListViewController::showCompanies(const QList<std::shared_ptr<CoInfoData>> &companies)
{
    m_coInfos = companies;
    tableView()->reloadData();
}

// Fetches the list again on a notification. Unlike the first load it shows no message on failure:
// the rows on screen and in the store simply stay as they were.
void CompanyListViewController::refreshCompany()
{
    PelmoMainModule *h = CompanySupport::hub();
    const QString mid = h ? h->mid() : QString();
    QPointer<CompanyListViewController> self(this);
    CompanySupport::send(
        ServiceParam::param(CompanySupport::kMyCompanies), nullptr,
        [self, mid](const QVRResponsePtr &response) {
            const auto companies = PelmoCompanyLoader::companiesOf(response, mid);
            PelmoCompanyLoader::replaceCompanies(mid, companies);
            if (self)
                self->showCompanies(companies);
        },
        [](const QVRResponsePtr &) {});
}

void CompanyListViewController::joinNewCompany(const Notification &notification)
{
    const auto company = PelmoCompanyLoader::companyFromObject(notification.object);
    if (!company)
        return;
    // A company already listed is ignored, so a repeated notification adds no second row. Ids are
    // compared as numbers here.
    for (const auto &listed : m_coInfos)
        if (listed->coId().toLongLong() == company->coId().toLongLong())
            return;
    PelmoMainModule *h = CompanySupport::hub();
    const QString mid = h ? h->mid() : QString();
    // An empty or "0" member id is filled with the current member's before storing; any other id
    // is kept.
    if (company->userMid().isEmpty() || company->userMid() == QLatin1String("0"))
        company->setUserMid(mid);
    // Works on a copy and stores the whole list, with the new company last, then hands the same
    // list to the table.
    auto companies = m_coInfos;
    companies.append(company);
    PelmoCompanyLoader::replaceCompanies(mid, companies);
    showCompanies(companies);
}

int CompanyListViewController::numberOfRowsInSection(TableView *, int)
{
    return int(m_coInfos.size());
}

int CompanyListViewController::heightForRow(TableView *, const IndexPath &indexPath)
{
    // value() gives a null company for a row outside the list instead of failing, so the height
    // calculation can receive null.
    return WorkCompanyListTableViewCell::calculate(m_coInfos.value(indexPath.row));
}

TableViewCell *CompanyListViewController::cellForRow(TableView *tableView, const IndexPath &indexPath)
{
    auto *cell = static_cast<WorkCompanyListTableViewCell *>(
        tableView->dequeueReusableCell(WorkCompanyListTableViewCell::kIdentifier));
    const auto company = m_coInfos.value(indexPath.row);
    cell->containerViewController = this;
    cell->configuration(company);
    PelmoMainModule *h = CompanySupport::hub();
    // The check for an empty session id keeps a company without an id from being marked as current
    // when no company is selected.
    const bool current = company && h && !h->coId().isEmpty() && company->coId() == h->coId();
    // Both cases are set explicitly, because a reused cell still carries the mark of the row it
    // showed before.
    cell->setAccessoryType(current ? TableViewCell::AccessoryType::Checkmark : TableViewCell::AccessoryType::None);
    ImageView *logo = cell->mlogo();
    // Written on each use of the cell: a cell that moves from row 0 to row 7 must open company 7
    // when its logo is tapped.
    logo->setProperty("tag", indexPath.row);
    // The property marks a logo that already has its filter; without it each reuse of the cell
    // would install one more. The logo is the filter's parent and deletes it.
    if (!logo->property("tapFilter").toBool()) {
        logo->setProperty("tapFilter", true);
        logo->installEventFilter(new LogoTapFilter(this, logo));
    }
    return cell;
}

void CompanyListViewController::didSelectRow(TableView *tableView, const IndexPath &indexPath)
{
    tableView->deselectRow(indexPath, true);
    if (const auto company = m_coInfos.value(indexPath.row))
        changeCo(company);
}

void CompanyListViewController::onClickImage(int row)
{
    // The row comes from a tag and the list may have shrunk since, so a row without a company is
    // ignored.
    const auto company = m_coInfos.value(row);
    if (!company)
        return;
    ViewController *info = ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("CompanyInfoViewController"));
    if (!info)
        return;
    // The screen is created by its identifier, so the company is passed through the coIf property
    // rather than a typed setter. It is set before the push, so the screen has its company when it
    // appears.
    info->setProperty("coIf", QVariant::fromValue(company));
    UIViewControllerPelmo::setCoId(info, company->coId());
    CompanySupport::push(this, info);
}

// Switches the session to the tapped company and closes the list. A pending application never
// becomes current here: it leads to an alert that offers to cancel it, and the method returns with
// the session unchanged.
void CompanyListViewController::changeCo(const std::shared_ptr<CoInfoData> &company)
{
    if (!company)
        return;
    if (company->status == CoInfoData::kStatusApplied) {
        auto *alert = new AlertView(QStringLiteral("提示"), QStringLiteral("你的申请还未通过审核，请耐心等待"),
                                    QStringLiteral("确定"), {QStringLiteral("取消申请")});
        QPointer<CompanyListViewController> self(this);
        // The choice is recognised by the button's text, so this string must stay equal to the one
        // given to the alert. The captured pointer keeps the company alive until the alert is
        // answered, even if the list is reloaded meanwhile.
        alert->setHandler([self, company](int, const QString &title) {
            if (self && title == QStringLiteral("取消申请"))
                self->cancelApplication(company);
        });
        alert->show(window());
        return;
    }
    PelmoMainModule *h = CompanySupport::hub();
    const auto users = h ? h->userModuleProtocol() : nullptr;
    CompanySupport::clearAttendanceMarks();
    if (users)
        users->setCurrentCompany(company);
    UIViewControllerPelmo::setCoId(this, company->coId());
    // The callback is optional and runs after the session has changed but before the screen is
    // popped, so whoever opened the list already finds the new company.
    if (const auto finish = finishActionCallback())
        finish(QVariant());
    // Cleared a second time because the switch and the callback have run since the first; the
    // reminders are added only after this.
    CompanySupport::clearAttendanceMarks();
    if (AccountHooks::shared().addAttendanceReminders)
        AccountHooks::shared().addAttendanceReminders();
    else
        Log::info(QStringLiteral("companies: no attendance reminders in this build to schedule"));
    if (NavigationController *navigation = navigationController())
        navigation->popViewController(true);
}

void CompanyListViewController::cancelApplication(const std::shared_ptr<CoInfoData> &company)
{
    auto param = ServiceParam::param(CompanySupport::kCancelApplication);
    // An id that is empty, zero or not a number converts to 0, and the request then goes out
    // without a company id.
    if (company->coId().toLongLong() != 0)
        param->setMCoId(company->coId());
    QPointer<CompanyListViewController> self(this);
    CompanySupport::send(
        param, nullptr,
        [self, company](const QVRResponsePtr &) {
            // Done before the check for the screen, so the stored row goes even if the member has
            // left. It must also precede the notification below, because this screen's own
            // observer answers that by reading the store again.
            CompanySupport::deleteStoredCompany(company->coId());
            if (!self)
                return;
            self->m_coInfos.removeIf([&company](const auto &c) { return c->coId() == company->coId(); });
            self->tableView()->reloadData();
            NotificationCenter::defaultCenter().post(PelmoMainModule::kViewControllerUpdateNotification,
                                                     CompanySupport::kMembershipChange);
            // The session moves on to a company the member belongs to, or to
            // none, so that it never stays on the cancelled application.
            std::shared_ptr<CoInfoData> next;
            // Takes the first joined company in list order. With 15 still applied and 18 joined,
            // next becomes 18; with no joined company it stays null.
            for (const auto &c : self->m_coInfos)
                if (c->isJoined()) {
                    next = c;
                    break;
                }
            PelmoMainModule *h = CompanySupport::hub();
            const auto users = h ? h->userModuleProtocol() : nullptr;
            // Read before setCurrentCompany, which changes what the hub reports as current. When
            // no joined company is left, the session is emptied only if it was on the cancelled
            // one.
            const bool wasCurrent = h && h->coId() == company->coId();
            if (users && (next || wasCurrent))
                users->setCurrentCompany(next);
            if (next) {
                UIViewControllerPelmo::setCoId(self, next->coId());
                if (const auto finish = self->finishActionCallback())
                    finish(QVariant());
            }
            // The list closes after a successful cancellation whether or not another company was
            // found; after a failure it stays open.
            if (NavigationController *navigation = self->navigationController())
                navigation->popViewController(true);
        },
        [self](const QVRResponsePtr &error) {
            CompanySupport::toastOnKeyWindow(CompanySupport::failureMessage(error));
        });
}

void CompanyListViewController::btnJoinCompany()
{
    CompanySupport::presentInNavigation(this, QStringLiteral("JoinCoViewController"));
}

void CompanyListViewController::btnCreateCompany()
{
    CompanySupport::presentInNavigation(this, QStringLiteral("NewCoViewController"));
}

void CompanyListViewController::backAction()
{
    BaseTableViewController::backAction();
    // Only the join observation ends here. Setting the token to 0 keeps the destructor from
    // removing it again.
    if (m_joinToken) {
        NotificationCenter::defaultCenter().removeObserver(m_joinToken);
        m_joinToken = 0;
    }
}
