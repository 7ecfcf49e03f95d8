/*
 * Shows one day's clock-in ranking as a paged list under a calendar bar, with a menu for sharing
 * the login member's own standing and for the reminder settings. Two chains of requests run side
 * by side for the chosen day: list pages fill m_rankArray, and the member's detail fills
 * m_rankData, which decides whether the menu button is shown. Each chain has a serial number, and
 * an answer carrying an outdated one is dropped, so a slow answer for an earlier day cannot
 * replace a newer one. Further screens are made by identifier, given their data and then pushed.
 */
#include "AttendRankViewController.h"

#include "AttendRankSupport.h"

#include "Profession/Attendance/Admin/AttendContacts.h"
#include "Profession/Attendance/Model/AttendRecordData.h"
#include "Profession/Attendance/Rank/Model/AttendRankDetialData.h"

#include "Core/Controls/QVRShortcutsPupopViewController.h"
#include "Core/Hub/PelmoMainModule.h"
#include "Core/Hub/PelmoRecordChange.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/PelmoImage.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Core/Utils/QVRTimeUtil.h"
#include "UIKit/QVRAutoRefreshFootControl.h"
#include "UIKit/QVRPullRefreshHeadControl.h"
#include "UIKit/QVRRefreshIndicatorView.h"
#include "UIKit/QVRScreen.h"

#include "foundation/Log.h"
#include "ui/BarButtonItem.h"
#include "ui/ImageView.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/ProgressHUD.h"

#include <QSet>

AttendRankViewController::AttendRankViewController(QWidget *parent) : QVRRefreshBaseViewController(parent) {}

AttendRankViewController::~AttendRankViewController() = default;

QString AttendRankViewController::screenCoId() const
{
    return UIViewControllerPelmo::coId(this);
}

// The company is kept through UIViewControllerPelmo, where AttendRankSupport::company looks first,
// so a value set here steers the requests below. An empty one makes company() fall back to the
// hub.
void AttendRankViewController::setScreenCoId(const QString &coId)
{
    UIViewControllerPelmo::setCoId(this, coId);
}

QString AttendRankViewController::company() const
{
    return AttendRankSupport::company(this);
}

// Serves both as the size asked for and as the test for the last page, so the two cannot drift
// apart. Only a width of exactly 414 gives 20 rows.
int AttendRankViewController::pageSize414()
{
    return QVRScreen::width() == 414 ? 20 : 14;
}

// Month and day are not padded: 5 March 2024 gives "2024-3-5". An invalid time would give "0-0-0",
// which is why the callers test isValid first and send today's text instead.
QString AttendRankViewController::dayText(const QDateTime &day)
{
    const QDate d = day.date();
    return QStringLiteral("%1-%2-%3").arg(d.year()).arg(d.month()).arg(d.day());
}

void AttendRankViewController::viewDidLoad()
{
    QVRRefreshBaseViewController::viewDidLoad();
    setTitle(QStringLiteral("打卡排行"));
    // m_recordDate is a millisecond stamp as text, so "1700000000999" becomes second 1700000000.
    // This has to happen before the calendar and the first list request, which both take
    // m_currentDate.
    if (!m_recordDate.isEmpty())
        m_currentDate = QDateTime::fromSecsSinceEpoch(m_recordDate.toLongLong() / 1000);
    // This request takes a time stamp, while the list request takes a year-month-day text.
    loadUserRankDetialWithDate(m_recordDate.isEmpty() ? QVRTimeUtil::now() : m_recordDate);
    UIViewControllerPelmo::setBackButton(this);
    m_calendar = VNCanlendarView::defaultCalendar(QPoint(0, 0), m_currentDate, this);
    m_calendar->setDelegate(this);
    m_calendar->setContainerVC(this);
    m_calendar->show();
    tableView()->setSeparatorStyle(TableView::SeparatorStyle::None);
    tableView()->registerCell(AttendRankCell::kIdentifier, [] { return new AttendRankCell(); });
    // The empty picture is moved into the table's viewport and starts hidden;
    // numberOfRowsInSection shows or hides it from then on.
    if (ImageView *empty = UIViewControllerPelmo::noDataView(this)) {
        empty->setParent(tableView()->viewport());
        empty->hide();
    }
    const QImage menuImage = PelmoImage::imageNamed(QStringLiteral("title_btn_menu_normal"));
    QPointer<AttendRankViewController> self(this);
    const auto open = [self] {
        if (self)
            self->btnDetialClick();
    };
    // Without the picture resource the button carries a text, so the menu stays reachable.
    m_menuItem = menuImage.isNull() ? new BarButtonItem(QStringLiteral("更多"), open, this)
                                    : new BarButtonItem(QIcon(QPixmap::fromImage(menuImage)), open, this);
    // The detail request above can already have failed, at once if there is no network module, and
    // showMenuButton cannot touch the bar while m_menuItem is null. This call brings the bar in
    // line with m_rankData.
    showMenuButton(m_rankData != nullptr);
    loadRankList(m_currentDate);
    // A change to attendance records loads the list again from its first page, for the day on show
    // at that moment rather than the day the screen was opened with.
    m_follower = std::make_unique<PelmoRecordChangeFollower>(
        this, QList<PelmoRecordChange::Kind>{PelmoRecordChange::Kind::Attendance}, nullptr, [self] {
            if (self)
                self->loadRankList(self->m_currentDate);
        });
}

void AttendRankViewController::resizeEvent(QResizeEvent *event)
{
    QVRRefreshBaseViewController::resizeEvent(event);
    // The list starts under the day bar and its line.
    tableView()->setGeometry(0, VNCanlendarView::kBarHeight + 1, width(), height() - VNCanlendarView::kBarHeight - 1);
    // m_calendar is null until viewDidLoad has made it, and a resize may come earlier. Raising it
    // keeps it above its sibling widgets after the list was given its new place.
    if (m_calendar)
        m_calendar->raise();
}

// The flag is stored even while there is no button yet; the bar itself is changed only once
// m_menuItem exists.
void AttendRankViewController::showMenuButton(bool shown)
{
    m_menuShown = shown;
    if (!m_menuItem)
        return;
    navigationItem()->setRightBarButtonItems(shown ? QList<BarButtonItem *>{m_menuItem} : QList<BarButtonItem *>{});
    // An open menu goes away with its button, or its share entry would stay on screen without a
    // detail behind it.
    if (!shown && m_pupopView && m_pupopView->show())
        m_pupopView->hide();
}

// Both outcomes of both list requests end here, so neither the refresh controls nor the progress
// display keeps running. A dropped answer skips it, because the newer request that outdated it
// ends the loading itself.
void AttendRankViewController::finishLoading()
{
    if (headView())
        headView()->loadFinish();
    if (footView())
        footView()->loadFinish();
    ProgressHUD::hideAllHUDsForView(this);
}

// Starts the list over at page 1 for a day. The rows on screen stay until the answer replaces
// them.
void AttendRankViewController::loadRankList(const QDateTime &day)
{
    m_currentDate = day;
    // A former list may have ended with no more pages, so the foot control is opened again for the
    // new one.
    if (footView())
        footView()->setHasMore(true);
    ProgressHUD::showHUDAddedTo(this);
    m_currentPage = 1;
    auto param = ServiceParam::param(AttendRankSupport::kRankList, company());
    param->put(QStringLiteral("rDate"), day.isValid() ? dayText(day) : QVRTimeUtil::nowStringWithYMD());
    param->setSize(pageSize414());
    param->put(QStringLiteral("page"), QStringLiteral("1"));
    QPointer<AttendRankViewController> self(this);
    // Raising the serial outdates earlier first pages and also pages still on their way from
    // loadNextPage, which captures this number without raising it. It is taken before send, since
    // send may call the failure callback at once.
    const int serial = ++m_listSerial;
    AttendRankSupport::send(
        param,
        [self, serial](const std::shared_ptr<PelmoResponseModel> &answer) {
            if (!self || serial != self->m_listSerial)
                return;
            // An answer without a list counts as an empty page: the rows are cleared and, 0 being
            // below the page size, loading further pages is switched off.
            QList<std::shared_ptr<AttendRecordData>> rows;
            if (const auto list = answer ? answer->getArrayObjects(&AttendRecordData::staticMetaObject) : std::nullopt)
                for (const auto &item : *list)
                    if (auto row = std::dynamic_pointer_cast<AttendRecordData>(item))
                        rows.append(row);
            self->m_rankArray = rows;
            self->tableView()->reloadData();
            // With a page size of 14, 13 rows mean the end, while 14 leave the question open. If
            // there were exactly 14 in all, the next page comes back empty and ends the list then.
            if (self->footView() && rows.size() < pageSize414())
                self->footView()->setHasMore(false);
            self->finishLoading();
            self->fetchMissingContacts();
        },
        [self, serial](const std::shared_ptr<PelmoResponseModel> &) {
            if (!self || serial != self->m_listSerial)
                return;
            // The rows shown stay: a failed refresh must not empty the list.
            self->tableView()->reloadData();
            self->finishLoading();
        });
}

// Extends the current list by one page for the same day. It borrows the list's serial instead of
// raising it, so starting the list over drops this answer, while paging leaves the first page's
// answer valid.
void AttendRankViewController::loadNextPage()
{
    // The count goes up before the request is sent: after the first page this asks for page 2. If
    // page 2 fails while the count is still 2, the count returns to 1.
    const qint64 page = ++m_currentPage;
    auto param = ServiceParam::param(AttendRankSupport::kRankList, company());
    param->put(QStringLiteral("rDate"),
               m_currentDate.isValid() ? dayText(m_currentDate) : QVRTimeUtil::nowStringWithYMD());
    param->setSize(pageSize414());
    param->put(QStringLiteral("page"), QString::number(page));
    QPointer<AttendRankViewController> self(this);
    const int serial = m_listSerial;
    UIViewControllerPelmo::setRequest(
        this, AttendRankSupport::send(
                  param,
                  [self, serial](const std::shared_ptr<PelmoResponseModel> &answer) {
                      if (!self || serial != self->m_listSerial)
                          return;
                      QList<std::shared_ptr<AttendRecordData>> rows;
                      if (const auto list =
                              answer ? answer->getArrayObjects(&AttendRecordData::staticMetaObject) : std::nullopt)
                          for (const auto &item : *list)
                              if (auto row = std::dynamic_pointer_cast<AttendRecordData>(item))
                                  rows.append(row);
                      if (self->footView() && rows.size() < pageSize414())
                          self->footView()->setHasMore(false);
                      // Appended, not assigned: the earlier pages must stay above the new rows.
                      self->m_rankArray.append(rows);
                      self->tableView()->reloadData();
                      self->finishLoading();
                      self->fetchMissingContacts();
                  },
                  [self, serial, page](const std::shared_ptr<PelmoResponseModel> &) {
                      if (!self || serial != self->m_listSerial)
                          return;
                      // The same page is asked for again next time.
                      if (self->m_currentPage == page)
                          self->m_currentPage = page - 1;
                      // Keeps the foot control open, so that the failed page can be asked for
                      // again.
                      if (self->footView())
                          self->footView()->setHasMore(true);
                      self->finishLoading();
                      self->tableView()->reloadData();
                  }));
}

// Fetches the login member's own standing. Its serial is separate from the list's, so refreshing
// or paging the list does not discard this answer. Without a hub the member id goes out empty.
void AttendRankViewController::loadUserRankDetialWithDate(const QString &stamp)
{
    PelmoMainModule *hub = PelmoMainModule::mainModule();
    auto param = ServiceParam::param(AttendRankSupport::kRankDetail, company());
    param->put(QStringLiteral("memberId"), hub ? hub->mid() : QString());
    param->put(QStringLiteral("rDate"), stamp);
    QPointer<AttendRankViewController> self(this);
    const int serial = ++m_detailSerial;
    UIViewControllerPelmo::setRequest(
        this, AttendRankSupport::send(
                  param,
                  [self, serial](const std::shared_ptr<PelmoResponseModel> &answer) {
                      if (!self || serial != self->m_detailSerial)
                          return;
                      // No answer, no object in it or an object of another class all leave
                      // m_rankData null, and the menu button is then taken away as after a
                      // failure.
                      self->m_rankData = answer ? std::dynamic_pointer_cast<AttendRankDetialData>(
                                                      answer->getSingleObject(&AttendRankDetialData::staticMetaObject))
                                                : nullptr;
                      self->showMenuButton(self->m_rankData != nullptr);
                  },
                  [self, serial](const std::shared_ptr<PelmoResponseModel> &) {
                      if (!self || serial != self->m_detailSerial)
                          return;
                      // The day's standing is not known: nothing to share.
                      self->m_rankData.reset();
                      self->showMenuButton(false);
                  }));
}

// A picked day renews both chains. Each call raises its own serial, so answers for the former day
// are dropped even if they arrive last.
void AttendRankViewController::canlendarDidFinishiPickingDate(const QDateTime &date)
{
    Log::debug(QStringLiteral("选择了日期%1").arg(date.toString(Qt::ISODate)));
    loadRankList(date);
    loadUserRankDetialWithDate(QVRTimeUtil::getStampWithDate(date));
}

void AttendRankViewController::refreshControlBeginLoad(QVRRefreshControlProtocol *control)
{
    // Anything but the head control, null included, asks for the next page. The null test comes
    // first because headView() can be null too, and two nulls would compare equal.
    if (control && control == static_cast<QVRRefreshControlProtocol *>(headView()))
        loadRankList(m_currentDate);
    else
        loadNextPage();
}

void AttendRankViewController::btnDetialClick()
{
    // show() without arguments is read as whether the popup is open, so a second tap on the button
    // closes it.
    if (m_pupopView && m_pupopView->show()) {
        m_pupopView->hide();
        return;
    }
    // The popup is built on first use and kept for later taps. This screen is passed as its
    // parent, and the entries hold guarded pointers to the screen.
    if (!m_pupopView) {
        m_pupopView = new QVRShortcutsPupopViewController(this);
        QPointer<AttendRankViewController> self(this);
        QList<QVRBasePupopItemPtr> items;
        items << std::make_shared<QVRBasePupopItem>(QStringLiteral("分享"), QImage(),
                                                    [self] {
                                                        if (self)
                                                            self->openShare();
                                                    },
                                                    0);
        items << std::make_shared<QVRBasePupopItem>(QStringLiteral("提醒设置"), QImage(),
                                                    [self] {
                                                        if (self)
                                                            self->openAlert();
                                                    },
                                                    0);
        m_pupopView->setItems(items);
    }
    // The popup is shown in the navigation controller if there is one, else in the parent, else in
    // this screen itself.
    QWidget *host = navigationController() ? static_cast<QWidget *>(navigationController()) : parentWidget();
    m_pupopView->showInView(host ? host : this);
}

// Takes over the screen: one that cannot be pushed is deleted here, so callers must not touch it
// afterwards. Null is allowed, since deleting null does nothing.
void AttendRankViewController::pushScreen(ViewController *screen)
{
    if (screen && navigationController())
        navigationController()->pushViewController(screen, true);
    else
        delete screen;
}

void AttendRankViewController::openShare()
{
    // The card is the member's standing of the day: nothing to share before it came.
    if (!m_rankData)
        return;
    ViewController *share = ControllerManager::instantiateViewControllerWithIdentifier(kShareScreen);
    if (!share) {
        Log::info(QStringLiteral("ranking: the share card is not part of this build"));
        return;
    }
    // Passed as the base model pointer because the share screen's setter takes out exactly that
    // type; wrapped as the derived pointer it would arrive as null. It is set before the push so
    // that the card has its data when it is built.
    share->setProperty("shareData", QVariant::fromValue(QVRJsonModelPtr(m_rankData)));
    UIViewControllerPelmo::setCoId(share, company());
    pushScreen(share);
}

void AttendRankViewController::openAlert()
{
    ViewController *alert = ControllerManager::instantiateViewControllerWithIdentifier(kAlertScreen);
    if (!alert)
        return;
    // The reminder screen gets its company as a property, while the other screens opened here get
    // it through setCoId.
    alert->setProperty("coId", company());
    pushScreen(alert);
}

// Hands over the praise list already held by the record, so no request is made here.
void AttendRankViewController::clickRankNum(const std::shared_ptr<AttendRecordData> &record)
{
    if (!record)
        return;
    ViewController *praise = ControllerManager::instantiateViewControllerWithIdentifier(kPraiseScreen);
    if (!praise)
        return;
    praise->setProperty("list", record->praiseList);
    UIViewControllerPelmo::setCoId(praise, company());
    pushScreen(praise);
}

void AttendRankViewController::fetchMissingContacts()
{
    // A set, so a member who appears in several rows is asked for once. It covers the rows of all
    // pages loaded so far, not just the newest.
    QSet<QString> mids;
    // Rows are never null: both list answers append a record only after its cast succeeded, so mid
    // can be read without a test.
    for (const auto &row : std::as_const(m_rankArray))
        mids.insert(row->mid);
    QPointer<AttendRankViewController> self(this);
    AttendContacts::fetchMissing(QStringList(mids.cbegin(), mids.cend()), company(), this, [self] {
        if (self)
            self->tableView()->reloadData();
    });
}

int AttendRankViewController::numberOfSections(TableView *)
{
    return 1;
}

int AttendRankViewController::numberOfRowsInSection(TableView *, int)
{
    // The empty picture is switched while the table asks for its row count, so it follows
    // m_rankArray on a reload without a call of its own.
    if (ImageView *empty = UIViewControllerPelmo::noDataView(this))
        empty->setVisible(m_rankArray.isEmpty());
    return int(m_rankArray.size());
}

TableViewCell *AttendRankViewController::cellForRow(TableView *tableView, const IndexPath &indexPath)
{
    auto *cell = qobject_cast<AttendRankCell *>(tableView->dequeueReusableCell(AttendRankCell::kIdentifier));
    if (!cell)
        cell = new AttendRankCell();
    // A reused cell may still carry the values of another row, so controller, company and record
    // are given anew each time.
    cell->setController(this);
    cell->setCoId(company());
    // value() gives a null record for a row beyond the list instead of failing, so the cell has to
    // cope with null.
    cell->configuration(m_rankArray.value(indexPath.row), indexPath.row);
    return cell;
}

int AttendRankViewController::heightForRow(TableView *, const IndexPath &)
{
    return AttendRankCell::rowHeight();
}

void AttendRankViewController::didSelectRow(TableView *tableView, const IndexPath &indexPath)
{
    tableView->deselectRow(indexPath, true);
    // The list may have been replaced by a shorter one since the row was drawn; a row beyond its
    // end gives null and opens nothing.
    const auto record = m_rankArray.value(indexPath.row);
    if (!record)
        return;
    ViewController *detail = ControllerManager::instantiateViewControllerWithIdentifier(kDetailScreen);
    if (!detail)
        return;
    // The same text goes out as rDate and as gmtOn, so the detail opens on the record's own time
    // and not on m_currentDate. A gmtOn of 0 is sent as "0", not as an empty text.
    const QString gmtOn = QString::number(record->gmtOn);
    // Property names are matched at run time: a misspelt one compiles and merely adds a dynamic
    // property to the screen, so these strings must agree with the names the detail screen
    // declares.
    detail->setProperty("memberId", record->mid);
    detail->setProperty("rDate", gmtOn);
    detail->setProperty("gmtOn", gmtOn);
    UIViewControllerPelmo::setCoId(detail, company());
    pushScreen(detail);
}
