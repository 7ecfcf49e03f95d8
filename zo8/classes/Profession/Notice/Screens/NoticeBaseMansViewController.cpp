/*
 * Shows the members who have read a notice, or those who have not, page by page, and opens a
 * member's profile on a tap. viewDidLoad() asks for page 1; after that the head control reloads
 * page 1 and the foot control asks for the page after m_currentPage. Each answer is decoded to
 * member ids, which are turned into stored contacts in m_datas, the list the table reads. The two
 * subclasses here add only their titles.
 */
#include "NoticeBaseMansViewController.h"

#include "Profession/Notice/Model/NoticeReadedManData.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Model/Contact/ContactData.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Profession/Contact/ContactModule.h"
#include "Profession/Contact/Screens/FriendListTableViewCell.h"
#include "UIKit/DialogUtil.h"
#include "UIKit/QVRAutoRefreshFootControl.h"
#include "UIKit/QVRPullRefreshHeadControl.h"
#include "UIKit/QVRRefreshIndicatorView.h"
#include "UIKit/QVRScreen.h"

#include "ui/Button.h"
#include "ui/NavigationController.h"
#include "ui/ProgressHUD.h"

#include <QPointer>

NoticeBaseMansViewController::NoticeBaseMansViewController(QWidget *parent) : QVRRefreshBaseViewController(parent) {}

NoticeBaseMansViewController::~NoticeBaseMansViewController() = default;

int NoticeBaseMansViewController::pageSize() const
{
    // At 55 a row, 14 rows are 770 high and 20 rows 1100, so the wider screen gets the longer
    // page.
    return QVRScreen::width() == 414 ? 20 : 14;
}

void NoticeBaseMansViewController::viewDidLoad()
{
    QVRRefreshBaseViewController::viewDidLoad();
    UIViewControllerPelmo::setBackButton(this);
    // Must come before the first reload, since cellForRow() dequeues by this identifier.
    tableView()->registerCell(FriendListTableViewCell::kIdentifier, [] { return new FriendListTableViewCell(); });
    m_datas.clear();
    loadDataFromServiceWithPage(1, {});
}

void NoticeReadedMansViewController::viewDidLoad()
{
    // The base call already starts loading page 1; the title does not wait for the answer.
    NoticeBaseMansViewController::viewDidLoad();
    setTitle(QStringLiteral("公告已读"));
}

void NoticeUnreadedMansViewController::viewDidLoad()
{
    NoticeBaseMansViewController::viewDidLoad();
    setTitle(QStringLiteral("公告未读"));
}

void NoticeBaseMansViewController::loadDataFromServiceWithPage(qint64 page, std::function<void()> complete)
{
    const auto network = PelmoMainModule::mainModule()->networkModule();
    if (!network)
        return;
    // Kept for the answer too: the test for more pages must use the size that was asked for, even
    // if the screen's width has changed since.
    const int size = pageSize();
    const QString coId = UIViewControllerPelmo::coId(this);
    auto param = ServiceParam::param(requestTag(), coId);
    param->setSize(size);
    param->put(QStringLiteral("page"), QString::number(page));
    param->put(QStringLiteral("noId"), noId);
    // Only an empty list gets the overlay; on a reload or a further page the rows stay visible and
    // the refresh controls show the progress.
    if (m_datas.isEmpty())
        ProgressHUD::showHUDAddedTo(this, true);
    m_currentPage = page;
    using Items = QList<std::shared_ptr<NoticeReadedManData>>;
    // The answer can arrive after the screen is closed; the guarded pointer is then null and both
    // handlers return without touching it.
    QPointer<NoticeBaseMansViewController> self(this);
    // The first function only decodes and captures nothing, so it does not depend on the screen.
    // Its result travels as std::any and must be the very type Items, or the cast in the second
    // function gives null.
    const auto request = network->baseNetworkTaskPreComplete(
        param,
        [](const QVRResponsePtr &response) -> std::any {
            Items items;
            if (!response)
                return items;
            for (const auto &object :
                 response->getArrayObjects(&NoticeReadedManData::staticMetaObject).value_or(QList<QVRJsonModelPtr>())) {
                if (auto item = std::dynamic_pointer_cast<NoticeReadedManData>(object))
                    items.append(item);
            }
            return items;
        },
        [self, page, size, coId, complete](const QVRResponsePtr &, const std::any &result) {
            if (!self)
                return;
            ProgressHUD::hideAllHUDsForView(self, true);
            const Items *items = std::any_cast<Items>(&result);
            // Cleared only once page 1 has arrived, so a failed reload leaves the old rows in
            // place.
            if (page == 1)
                self->m_datas.clear();
            // The request pipeline fetched the members the store lacked
            // before this runs; no blocking look-up here. Those still
            // unknown are left out.
            ContactModule *contacts = ContactModule::shared();
            for (const auto &item : items ? *items : Items()) {
                if (const auto contact = contacts ? contacts->contact(item->mid, coId, false) : nullptr)
                    self->m_datas.append(contact);
            }
            self->tableView()->reloadData();
            // Counts what the server sent, not the rows added: with size 14, 14 members of whom 2
            // are unknown still mean more, while 9 mean the end. A total of exactly 14 costs one
            // further, empty page.
            if (self->footView())
                self->footView()->setHasMore(items && items->size() == size);
            if (complete)
                complete();
        },
        [self, page, complete](const QVRResponsePtr &error) {
            if (!self)
                return;
            ProgressHUD::hideAllHUDsForView(self, true);
            // An error without text is not shown; the page number is still set back and the
            // caller's refresh control still finishes.
            const QString text = error ? error->getErrorObject().toString() : QString();
            if (!text.isEmpty())
                DialogUtil::sharedInstance()->showDlgTextOnly(self, text);
            // The failed page is asked again by the next load-more.
            self->m_currentPage = page - 1;
            if (complete)
                complete();
        });
    UIViewControllerPelmo::setRequest(this, request);
}

void NoticeBaseMansViewController::refreshControlBeginLoad(QVRRefreshControlProtocol *control)
{
    QPointer<NoticeBaseMansViewController> self(this);
    // The cast brings both pointers to the same base type before they are compared. The null test
    // matters: a null control would otherwise equal a head or foot view that does not exist.
    if (control && control == static_cast<QVRRefreshControlProtocol *>(headView())) {
        loadDataFromServiceWithPage(1, [self] {
            if (self)
                self->headView()->loadFinish();
        });
        return;
    }
    if (control && control == static_cast<QVRRefreshControlProtocol *>(footView())) {
        // After pages 1 and 2 this asks for 3; if that fails, m_currentPage returns to 2 and the
        // next pull asks for 3 again.
        loadDataFromServiceWithPage(m_currentPage + 1, [self] {
            if (self && self->footView())
                self->footView()->loadFinish();
        });
    }
}

int NoticeBaseMansViewController::numberOfRowsInSection(TableView *, int)
{
    return int(m_datas.size());
}

TableViewCell *NoticeBaseMansViewController::cellForRow(TableView *table, const IndexPath &indexPath)
{
    // The static cast relies on viewDidLoad() having registered this identifier with exactly this
    // cell class.
    auto *cell = static_cast<FriendListTableViewCell *>(table->dequeueReusableCell(FriendListTableViewCell::kIdentifier));
    cell->setContainerViewController(this);
    cell->configuration(m_datas.value(indexPath.row));
    // The cell comes from the friend list and has a select button, which this list has no use for.
    cell->btnSelect()->hide();
    return cell;
}

int NoticeBaseMansViewController::heightForRow(TableView *, const IndexPath &)
{
    return 55;
}

void NoticeBaseMansViewController::didSelectRow(TableView *table, const IndexPath &indexPath)
{
    table->deselectRow(indexPath, true);
    // value() gives null for a row outside the list, for instance after a reload has shortened it;
    // no profile is then made and the tap does nothing.
    const auto contact = m_datas.value(indexPath.row);
    NavigationController *navigation = navigationController();
    ViewController *profile =
        contact && navigation ? ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("ContactInfoViewController"))
                              : nullptr;
    if (!profile)
        return;
    // Member and company are set before the push, so the profile has both by the time it is shown.
    profile->setProperty("friendMid", contact->mid);
    UIViewControllerPelmo::setCoId(profile, UIViewControllerPelmo::coId(this));
    navigation->pushViewController(profile, true);
}
