/*
 * Fills a table, two records to a section, first from the local store and then from the server.
 * Loading the view creates the record table and calls update(), which reads the stored rows and
 * then requests the first page; a non-empty answer changes m_datas and is written back to the
 * store. The table callbacks turn section and row into an index into m_datas, so a change of that
 * list is followed by reloadData. The same screen can be laid over another widget with showInView
 * and taken off again with hide.
 */
#include "BaseTypeViewController.h"

#include "UIViewControllerPelmo.h"
#include "TypeListCell.h"

#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/ServiceParam.h"
#include "Database/datastorage/db/QVRDBMapper.h"
#include "Database/datastorage/db/QVRRecordClass.h"
#include "Image/CacheImageView.h"
#include "UIKit/DialogUtil.h"
#include "UIKit/SettingColor.h"

#include "foundation/Log.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

#include <QPointer>
#include <QTimer>

namespace {

// Null when there is no hub, so callers test the result before use.
QVRDBMapper *database()
{
    const PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
    return hub ? hub->dbModule() : nullptr;
}

// The values are bound in the order of the question marks. Reading and clearing share this
// condition, which keeps both to one user's rows in one company.
QVRDBWhere ownedBy(const QString &mid, const QString &coId)
{
    return QVRDBWhere(QStringLiteral("userMid=? and coId=?"), {mid, coId});
}

}  // namespace

BaseTypeViewController::BaseTypeViewController(QWidget *parent) : BaseTableViewController(TableView::Style::Plain, parent)
{
}

BaseTypeViewController::~BaseTypeViewController() = default;

// The shared module is looked up on each call and not kept in m_network, so a module set later
// takes effect with the next request.
std::shared_ptr<QVRNetworkProtocol> BaseTypeViewController::networkModule() const
{
    if (m_network)
        return m_network;
    return QVRBaseNetworkModule::shareModule<PelmoNetModule>();
}

const QVRRecordClass *BaseTypeViewController::recordClass() const
{
    const QMetaObject *meta = getEntityClass();
    return meta ? QVRRecordClass::forMetaObject(meta) : nullptr;
}

void BaseTypeViewController::viewDidLoad()
{
    UIViewControllerPelmo::setBackButton(this);
    BaseTableViewController::viewDidLoad();
    // The table has to exist before update() below reads it. Without a database or a registered
    // class this step is skipped and the server request still goes out.
    QVRDBMapper *db = database();
    if (const QVRRecordClass *cls = recordClass(); db && cls)
        db->createTableWithModelClass(*cls);
    tableView()->setBackgroundColor(SettingColor::colorWithIntegerValue(0xF8F8F8, 1.0));
    tableView()->setSeparatorStyle(TableView::SeparatorStyle::None);
    update();
}

void BaseTypeViewController::viewWillAppear(bool animated)
{
    BaseTableViewController::viewWillAppear(animated);
    // setClId and setSelect do not redraw by themselves; this reload brings the check marks up to
    // date when the screen appears.
    tableView()->reloadData();
}

void BaseTypeViewController::update()
{
    QPointer<BaseTypeViewController> self(this);
    // The callback runs even when nothing was stored, so the request always follows the read. The
    // invalid QVariant means the first page.
    loadDataFromDb([self](const Records &) {
        if (self)
            self->loadDataFromService(QVariant(), nullptr);
    });
}

void BaseTypeViewController::receivePushMsg(qint64 kinds)
{
    if (shouldUpdateForPushData(kinds))
        update();
}

void BaseTypeViewController::loadDataFromDb(RecordsCallback callback)
{
    QVRDBMapper *db = database();
    const QVRRecordClass *cls = recordClass();
    if (db && cls) {
        // Adding 0 makes the order numeric: 9 comes before 10 even where the ids are stored as
        // text.
        const auto rows = db->search(*cls, ownedBy(PelmoMainModuleProtocol::currentMid(), UIViewControllerPelmo::coId(this)),
                                     QStringLiteral("clId+0 asc"), 0, kPageSize);
        // An empty read leaves m_datas as it was, and the callback then receives that earlier
        // list.
        if (!rows.isEmpty()) {
            Records records;
            for (const QVRRecordPtr &row : rows)
                if (auto record = std::dynamic_pointer_cast<TypeData>(row))
                    records.append(record);
            m_datas = records;
            tableView()->reloadData();
        }
    }
    if (callback)
        callback(m_datas);
}

void BaseTypeViewController::loadDataFromService(const QVariant &nextId, ServiceCallback complete)
{
    const QMetaObject *cls = getEntityClass();
    auto param = ServiceParam::param(getTypeListTag(), UIViewControllerPelmo::coId(this));
    param->setNextId(nextId);
    param->setSize(kPageSize);
    // Taken when the request is made, so the answer is filed under the company it was asked for
    // even if the screen's company changes meanwhile.
    const QString requestCoId = param->mCoId();
    QPointer<BaseTypeViewController> self(this);
    auto succeeded = [self, cls, nextId, requestCoId, complete](const QVRResponsePtr &response) {
        if (!self)
            return;
        Records fresh;
        if (response && cls) {
            if (const auto list = response->getArrayObjects(cls))
                for (const QVRJsonModelPtr &each : *list)
                    if (auto record = std::dynamic_pointer_cast<TypeData>(each))
                        fresh.append(record);
        }
        // An empty answer changes neither the shown list nor the store; complete then gets an
        // empty list, which differs from the nullopt of a failure.
        if (!fresh.isEmpty()) {
            const QString mid = PelmoMainModuleProtocol::currentMid();
            // A page is appended only when it has a nextId and there are records to extend. A
            // nextId with an empty m_datas replaces the list like a first page.
            const bool nextPage = nextId.isValid() && !nextId.isNull();
            if (nextPage && !self->m_datas.isEmpty()) {
                self->m_datas.append(fresh);
            } else {
                // The old rows go before the loop below stores the new ones; in the other order
                // the delete would take the fresh rows too.
                const QVRRecordClass *stored = self->recordClass();
                if (QVRDBMapper *db = database(); db && stored)
                    db->deleteWithClass(*stored, ownedBy(mid, requestCoId));
                self->m_datas = fresh;
            }
            // The user and company are set before storing because ownedBy finds the rows by
            // exactly these two columns.
            for (const auto &record : fresh) {
                record->mid = mid;
                record->setCoId(requestCoId);
                record->inserToStorage();
            }
        }
        self->tableView()->reloadData();
        if (complete)
            complete(fresh);
    };
    // A failure leaves the list and the store alone. The dialog appears only if the response
    // carries an error object.
    auto failed = [self, complete](const QVRResponsePtr &response) {
        if (!self)
            return;
        const QVariant message = response ? response->getErrorObject() : QVariant();
        if (!message.isNull())
            DialogUtil::sharedInstance()->showDlgTextOnly(self, message.toString());
        if (complete)
            complete(std::nullopt);
    };
    std::shared_ptr<QVRNetworkProtocol> network = networkModule();
    if (!network) {
        Log::warning(QStringLiteral("type list: no network module"));
        // Called directly so that complete still hears of the failure; the null response means no
        // dialog.
        failed(nullptr);
        return;
    }
    UIViewControllerPelmo::setRequest(this, network->baseNetworkTask(param, succeeded, failed));
}

// ---------------------------------------------------------------- overlay

void BaseTypeViewController::showInView(QWidget *view, const QRect &frame, Animation animation)
{
    if (!view)
        return;
    // An overlay may be shown before its view was ever loaded, so loading comes before the table
    // is used.
    loadViewIfNeeded();
    if (!animation) {
        m_showing = true;
        setParent(view);
        setGeometry(frame);
        show();
        tableView()->reloadData();
        return;
    }
    // QWidget::setParent hides the widget, so show() has to come after it.
    setParent(view);
    show();
    animation();
    QPointer<BaseTypeViewController> self(this);
    // The final geometry and the showing flag wait 200 ms for the animation; until then showing()
    // keeps its earlier value.
    QTimer::singleShot(200, this, [self, frame] {
        if (!self)
            return;
        self->m_showing = true;
        self->setGeometry(frame);
        self->tableView()->reloadData();
    });
}

void BaseTypeViewController::hide(Animation animation)
{
    if (!animation) {
        m_showing = false;
        QWidget::hide();
        // Without a parent, no other widget deletes this screen any more; whoever holds it has to.
        setParent(nullptr);
        return;
    }
    animation();
    QPointer<BaseTypeViewController> self(this);
    // duration() is in seconds, the timer in milliseconds: the default 0.1 gives 100.
    QTimer::singleShot(qRound(duration() * 1000), this, [self] {
        if (!self)
            return;
        self->m_showing = false;
        // The class name is needed because hide(Animation) conceals QWidget::hide() in this class.
        self->QWidget::hide();
        self->setParent(nullptr);
    });
}

// ---------------------------------------------------------------- table

std::shared_ptr<TypeData> BaseTypeViewController::recordAt(const IndexPath &indexPath) const
{
    // Section 1, row 1 is index 3; with only three records that is out of range and gives null.
    const int index = indexPath.section * 2 + indexPath.row;
    return index >= 0 && index < m_datas.size() ? m_datas.at(index) : nullptr;
}

// An odd record gets a section of its own: 5 records give 2 + 1 = 3 sections.
int BaseTypeViewController::numberOfSections(TableView *tableView)
{
    Q_UNUSED(tableView)
    return int(m_datas.size() / 2 + m_datas.size() % 2);
}

// With 5 records, section 2 has min(2, 5 - 4) = 1 row.
int BaseTypeViewController::numberOfRowsInSection(TableView *tableView, int section)
{
    Q_UNUSED(tableView)
    return int(qMin<qsizetype>(2, m_datas.size() - qsizetype(section) * 2));
}

int BaseTypeViewController::heightForRow(TableView *tableView, const IndexPath &indexPath)
{
    Q_UNUSED(tableView) Q_UNUSED(indexPath)
    return TypeListCell::kHeight;
}

// With a null clId the very first row counts as chosen. Otherwise the ids are compared as numbers,
// so "07" matches "7", and an empty but non-null clId counts as 0.
bool BaseTypeViewController::isChosen(const IndexPath &indexPath) const
{
    if (m_clId.isNull())
        return indexPath.section == 0 && indexPath.row == 0;
    const auto record = recordAt(indexPath);
    return record && record->clId.toLongLong() == m_clId.toLongLong();
}

TableViewCell *BaseTypeViewController::cellForRow(TableView *tableView, const IndexPath &indexPath)
{
    // The cast relies on the "cell" identifier being used in this table for TypeListCell only.
    auto *cell = static_cast<TypeListCell *>(tableView->dequeueReusableCell(QStringLiteral("cell")));
    if (!cell)
        cell = new TypeListCell(QStringLiteral("cell"));
    const auto record = recordAt(indexPath);
    if (record) {
        cell->nameLabel()->setText(record->name);
        // A category without an icon of its own shows the common one, also
        // in a reused row that showed another category's.
        if (record->icon.isEmpty()) {
            // A load started for the row this cell showed before could otherwise finish later and
            // cover the common icon.
            CacheImageView::cancelCurrentImageLoad(cell->iconView());
            cell->iconView()->setImage(TypeListCell::defaultIcon());
        } else {
            CacheImageView::setImageWithURL(cell->iconView(), record->icon, TypeListCell::defaultIcon());
        }
    }
    // A section with a single row is both first and last, so both flags are true.
    const int rows = numberOfRowsInSection(tableView, indexPath.section);
    cell->placeLines(indexPath.row == 0, indexPath.row == rows - 1);
    // Each path sets the accessory, None included, because a reused cell keeps the one it had.
    if (m_select.value_or(false))
        cell->setAccessoryType(isChosen(indexPath) ? TableViewCell::AccessoryType::Checkmark
                                                   : TableViewCell::AccessoryType::None);
    else
        cell->setAccessoryType(TableViewCell::AccessoryType::DisclosureIndicator);
    return cell;
}

void BaseTypeViewController::didSelectRow(TableView *tableView, const IndexPath &indexPath)
{
    tableView->deselectRow(indexPath, true);
    const auto record = recordAt(indexPath);
    // The QVariant holds a std::shared_ptr<TypeData>, so the receiver has to unpack that type and
    // not a derived one.
    if (record && finishActionCallback())
        finishActionCallback()(QVariant::fromValue(record));
}
