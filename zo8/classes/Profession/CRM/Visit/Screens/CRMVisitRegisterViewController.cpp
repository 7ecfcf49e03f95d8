/*
 * Adds to the shared record feed two header sections, the member filter and the "+" button with
 * its tap and long press. Each appearance reloads records and drafts, and a load without a next id
 * also asks for the summary counts, which arrive separately and replace the shared counts object.
 * An empty m_mid means no member filter; otherwise the same id narrows the server page, the
 * counts, the later stored pages and the drafts. Tap and long press are told apart by
 * m_longPressed, which the event filter, the timer and the tap handler share.
 */
#include "CRMVisitRegisterViewController.h"

#include "../Cells/CRMFeedHeadCells.h"
#include "../Model/CRMDraftData.h"
#include "Profession/CRM/Model/CRMStatisticsData.h"
#include "../Model/CRMVisitData.h"

#include "Core/Controls/CustomTypeButton.h"
#include "Core/Hub/PelmoMainModule.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/PelmoImage.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Core/Storage/UserDefaultsKeyManager.h"
#include "Database/datastorage/db/QVRDBMapper.h"
#include "foundation/Log.h"
#include "foundation/UserDefaults.h"
#include "ui/AlertView.h"
#include "ui/PressHold.h"
#include "ui/TableView.h"

#include <QEvent>
#include <QPainter>
#include <QMouseEvent>

namespace {

// Falls back to a drawn plus when the named image is missing: two white strokes from 8 to 32,
// crossing at 20, the middle of the 40 by 40 image.
QImage addIcon()
{
    const QImage named = PelmoImage::imageNamed(QStringLiteral("addicon_type1"));
    if (!named.isNull())
        return named;
    QImage icon(40, 40, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, so it must be cleared before painting.
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    painter.setPen(QPen(Qt::white, 3));
    painter.drawLine(20, 8, 20, 32);
    painter.drawLine(8, 20, 32, 20);
    return icon;
}

}  // namespace

// The counts start as a blank object, so the summary row has something to show before the first
// answer.
CRMVisitRegisterViewController::CRMVisitRegisterViewController(QWidget *parent)
    : CRMRecordFeedViewController(parent), m_statisticsData(std::make_shared<CRMStatisticsData>())
{
    setObjectName(kIdentifier);
}

CRMVisitRegisterViewController::~CRMVisitRegisterViewController() = default;

// An empty id gives the general title and the login member's id the "my visits" one; another
// member gives the contact's display name, or an empty title when the contact is not found.
QString CRMVisitRegisterViewController::titleText() const
{
    if (m_mid.isEmpty())
        return QStringLiteral("客户拜访记录");
    if (m_mid == PelmoMainModuleProtocol::currentMid())
        return QStringLiteral("我的客户拜访");
    const PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
    const auto person = hub ? hub->contact(m_mid, companyId()) : std::nullopt;
    return person ? person->displayName : QString();
}

void CRMVisitRegisterViewController::viewDidLoad()
{
    CRMRecordFeedViewController::viewDidLoad();
    setTitle(titleText());
    // Both kinds must be registered before the table asks for header rows: headerCell() dequeues
    // by these identifiers and casts without a check.
    tableView()->registerCell(CRMVisitHeadTableViewCell::kIdentifier, [] { return new CRMVisitHeadTableViewCell(); });
    tableView()->registerCell(CRMStatisticsTableViewCell::kIdentifier, [] { return new CRMStatisticsTableViewCell(); });
    QPointer<CRMVisitRegisterViewController> self(this);
    UIViewControllerPelmo::setRightBtnImage(this, addIcon(), [self] {
        if (self)
            self->rightBtnClickAction();
    });
    // A press held 0.7 s is the long press.
    if (CustomTypeButton *button = UIViewControllerPelmo::rightBtn(this)) {
        // The flag is set before the action, so the release that follows already finds it and is
        // not taken for a tap.
        m_pressTimer = new PressHold(kLongPressMs, [this] {
            m_longPressed = true;
            longPressAction();
        }, this);
        button->installEventFilter(this);
    }
    if (ImageView *empty = UIViewControllerPelmo::noDataView(this))
        empty->hide();
}

void CRMVisitRegisterViewController::viewWillAppear(bool animated)
{
    CRMRecordFeedViewController::viewWillAppear(animated);
    // Runs on every appearance, not just the first, so changes made on a screen opened from here
    // show on return.
    reloadRecords();
    draftUpdate();
}

bool CRMVisitRegisterViewController::eventFilter(QObject *watched, QEvent *event)
{
    // Presses and releases only: the button's own end passes through here
    // too, when it is no button any more.
    const bool touch = event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease;
    if (m_pressTimer && touch && watched == UIViewControllerPelmo::rightBtn(this)) {
        if (event->type() == QEvent::MouseButtonPress) {
            // Cleared on each new press: a long press released away from the button may bring no
            // tap, and its leftover flag would swallow the next real one.
            m_longPressed = false;
            m_pressTimer->start(static_cast<QMouseEvent *>(event)->globalPosition().toPoint());
        } else if (event->type() == QEvent::MouseButtonRelease) {
            // A release before 700 ms cancels the hold; after 200 ms, say, the timer never fires,
            // the flag stays false and the tap goes through.
            m_pressTimer->stop();
        }
    }
    // Watched presses are passed on as well, so the button still gets them and reports its tap.
    return CRMRecordFeedViewController::eventFilter(watched, event);
}

void CRMVisitRegisterViewController::loadStatisticsDataFromService()
{
    const auto network = PelmoMainModule::mainModule()->networkModule();
    if (!network)
        return;
    auto param = ServiceParam::param(kSummaryRequest, companyId());
    // Without a member the field is left out altogether rather than sent empty.
    if (!m_mid.isEmpty())
        param->put(QStringLiteral("oid"), m_mid);
    QPointer<CRMVisitRegisterViewController> self(this);
    network->baseNetworkTask(
        param,
        [self](const QVRResponsePtr &response) {
            if (!self)
                return;
            auto counts = std::dynamic_pointer_cast<CRMStatisticsData>(
                response ? response->getSingleObject(&CRMStatisticsData::staticMetaObject) : nullptr);
            // An answer that holds no counts leaves the former ones on show.
            if (!counts)
                return;
            counts->oId = self->m_mid;
            // The object is replaced, not changed, so a statistics screen opened earlier keeps the
            // counts it was given.
            self->m_statisticsData = counts;
            self->tableView()->reloadData();
        },
        [self](const QVRResponsePtr &error) {
            if (self)
                self->toast(error ? error->getErrorObject().toString() : QString());
        });
}

void CRMVisitRegisterViewController::loadDataFromService(const QVariant &nextId, Completion complete)
{
    // The counts follow the records: every first page asks for them again.
    if (!nextId.isValid() || nextId.isNull() || nextId.toString().isEmpty())
        loadStatisticsDataFromService();
    // The completion belongs to the records alone; the counts load runs beside it and reports its
    // own failure by toast.
    CRMRecordFeedViewController::loadDataFromService(nextId, std::move(complete));
}

// The setting is kept per member and company, and any non-empty text counts as seen. On false the
// callers stop, so the press that brings up the tip opens no editor.
bool CRMVisitRegisterViewController::guideSeen()
{
    const QString key = UserDefaultsKeyManager::getVisitSettings(PelmoMainModuleProtocol::currentMid(),
                                                                 PelmoMainModuleProtocol::mainModule()->coId());
    if (!UserDefaults::standardUserDefaults().stringForKey(key).isEmpty())
        return true;
    QPointer<CRMVisitRegisterViewController> self(this);
    auto *alert = new AlertView(QStringLiteral("长按【＋】还可以添加‘沟通记录’哦"), QString(), QStringLiteral("晓得啦"), {},
                                [self](int, const QString &title) {
                                    // The button is recognised by its title, so this text must
                                    // stay the same as the one given to the alert above.
                                    if (!self || title != QStringLiteral("晓得啦"))
                                        return;
                                    const QString guide = QString::fromLatin1(kGuideScreen);
                                    if (!ControllerManager::contains(guide)) {
                                        Log::info(QStringLiteral("CRM records: the guide page is not available yet"));
                                        self->toast(QStringLiteral("使用指南暂不可用"));
                                        return;
                                    }
                                    self->push(ControllerManager::instantiateViewControllerWithIdentifier(guide));
                                });
    alert->show(window());
    return false;
}

void CRMVisitRegisterViewController::rightBtnClickAction()
{
    // The release that ends a long press is no tap.
    if (m_longPressed) {
        m_longPressed = false;
        return;
    }
    // The first flag asks for a new record, the second for a visit; longPressAction() passes false
    // there to get a communication record and hands on the client's id and name.
    if (guideSeen())
        presentEditor(true, true, {});
}

void CRMVisitRegisterViewController::longPressAction()
{
    if (guideSeen())
        presentEditor(true, false,
                      {{QStringLiteral("customerId"), customerId()}, {QStringLiteral("customerName"), customerName()}});
}

TableViewCell *CRMVisitRegisterViewController::headerCell(TableView *table, const IndexPath &indexPath)
{
    if (indexPath.section == 0) {
        auto *cell = static_cast<CRMVisitHeadTableViewCell *>(table->dequeueReusableCell(CRMVisitHeadTableViewCell::kIdentifier));
        cell->configuration();
        return cell;
    }
    auto *cell = static_cast<CRMStatisticsTableViewCell *>(table->dequeueReusableCell(CRMStatisticsTableViewCell::kIdentifier));
    cell->setContainerViewController(this);
    cell->configuration(m_statisticsData);
    return cell;
}

int CRMVisitRegisterViewController::headerHeight(const IndexPath &indexPath) const
{
    return indexPath.section == 0 ? CRMVisitHeadTableViewCell::kHeight : CRMStatisticsTableViewCell::height();
}

void CRMVisitRegisterViewController::headerSelected(const IndexPath &indexPath)
{
    // Only the summary row opens anything, and only once its counts carry an id; the banner and a
    // blank summary just redraw the table.
    if (indexPath.section == 1 && m_statisticsData && !m_statisticsData->countId.isEmpty()) {
        const QString screen = QString::fromLatin1(kStatisticsScreen);
        if (!ControllerManager::contains(screen)) {
            Log::info(QStringLiteral("CRM records: the statistics screen is not available yet; nothing opened"));
            toast(QStringLiteral("更多统计暂不可用"));
        } else if (ViewController *next = ControllerManager::instantiateViewControllerWithIdentifier(screen)) {
            // Passed as the base model pointer, so the receiver has to read that type from the
            // variant and cast it down.
            next->setProperty("datas", QVariant::fromValue(QVRJsonModelPtr(m_statisticsData)));
            UIViewControllerPelmo::setCoId(next, companyId());
            push(next);
        }
    }
    tableView()->reloadData();
}

void CRMVisitRegisterViewController::tableViewCell(TableViewCell *cell, const QString &operation, const QVariant &object)
{
    // Only the tap on the client is handled here; other row operations must reach the base class
    // or they would be lost.
    if (operation != QStringLiteral("companyClickAction")) {
        CRMRecordFeedViewController::tableViewCell(cell, operation, object);
        return;
    }
    const auto record = std::dynamic_pointer_cast<CRMVisitData>(object.value<PelmoShareDisplayPtr>());
    if (!record)
        return;
    if (ViewController *next = ControllerManager::instantiateViewControllerWithIdentifier(QString::fromLatin1(kTimelineScreen))) {
        next->setProperty("customerId", record->customerId);
        next->setProperty("customerName", record->customerName);
        UIViewControllerPelmo::setCoId(next, companyId());
        push(next);
    }
}

void CRMVisitRegisterViewController::addPageFilter(ServiceParam &param) const
{
    // The same field as in the counts request, so the records and the summary cover the same
    // member.
    if (!m_mid.isEmpty())
        param.put(QStringLiteral("oid"), m_mid);
}

void CRMVisitRegisterViewController::addLocalFilter(QString &clause, QVariantList &values, bool first) const
{
    // The following stored pages of a member's feed: the member's records
    // among the login member's list copies.
    if (!first && !m_mid.isEmpty()) {
        // The text starts with "and", so it needs a condition before it, and its value must be
        // appended in the same order as the placeholders. With m_mid "7", a later page gets "and
        // mid=?" and the value "7", while the first page stays unfiltered.
        clause += QStringLiteral(" and mid=?");
        values.append(m_mid);
    }
}

QList<CRMRecordFeedViewController::Draft> CRMVisitRegisterViewController::readDrafts() const
{
    QVRDBMapper *db = PelmoMainModuleProtocol::mainModule()->dbModule();
    if (!db)
        return {};
    // The feed without a member filter still shows only the login member's own drafts.
    const QString owner = m_mid.isEmpty() ? PelmoMainModuleProtocol::currentMid() : m_mid;
    // Adding 0 makes the database compare the dates as numbers: as text "9" would come before "10"
    // in falling order, as numbers 10 comes first.
    return db->search<CRMDraftData>(QVRDBWhere(QStringLiteral("userMid=? and coId=?"), {owner, companyId()}),
                                    QStringLiteral("recordDate+0 desc"), 0, 1000);
}

// Drafts are read again first, then the records from the first page on, so a sent entry can give
// way to its stored or server copy.
void CRMVisitRegisterViewController::entrySent(const std::shared_ptr<PelmoMsgSenderModel> &)
{
    draftUpdate();
    reloadRecords();
}
