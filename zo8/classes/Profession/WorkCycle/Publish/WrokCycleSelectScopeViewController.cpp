/*
 * Lets the user pick who may see a post and, for the two partial scopes, the friend labels that
 * define the group. The row list is derived from the scope and the loaded labels, and is rebuilt
 * after a selection that keeps the screen open. Marks live in the label objects themselves;
 * m_selectedDatas carries them in from the caller, across a reload and out again as the result.
 * Confirming a partial scope gathers the members of the marked labels asynchronously, with a time
 * limit, before finish() calls back and pops the screen.
 */
#include "WrokCycleSelectScopeViewController.h"

#include "WorkCycleCreateViewController.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Model/Contact/ContactData.h"
#include "Core/Model/Contact/FriendLabelData.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Database/datastorage/db/QVRDBHelper.h"
#include "Profession/Contact/ContactModule.h"
#include "UIKit/QVRScreen.h"

#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/ProgressHUD.h"
#include "ui/ScrollView.h"

#include <QPointer>
#include <QTimer>

namespace {

constexpr int kLabelLimit = 1000;
// In milliseconds: the longest sureAction waits for the members of the marked labels.
constexpr int kMembersWait = 15000;

// Row kinds, compared by value in rowKinds, reloadRows and selectRow, and also set as the rows'
// object names.
const QString kPublic = QStringLiteral("CellPublic");
const QString kPrivacy = QStringLiteral("CellPrivacy");
const QString kPartCansee = QStringLiteral("CellPartCansee");
const QString kCannotSee = QStringLiteral("CellCannotSee");
const QString kLabel = QStringLiteral("CellLabel");
const QString kCreateLabel = QStringLiteral("CellCreateLabel");

QString captionOf(const QString &kind)
{
    if (kind == kPublic)
        return QStringLiteral("公开");
    if (kind == kPrivacy)
        return QStringLiteral("私密");
    if (kind == kPartCansee)
        return QStringLiteral("部分人可见");
    if (kind == kCannotSee)
        return QStringLiteral("部分人不可见");
    if (kind == kCreateLabel)
        return QStringLiteral("＋ 新建标签");
    // Reached for label rows, whose cells take their caption from the label's title.
    return {};
}

}  // namespace

WorkCycleLabelCell::WorkCycleLabelCell(QWidget *parent) : WorkCycleFormRow(QString(), parent) {}

// Shows title and mark at once and fills in the members' names when they are loaded. A null label
// leaves the row blank.
void WorkCycleLabelCell::configuration(const std::shared_ptr<FriendLabelData> &label)
{
    m_label = label;
    if (!label)
        return;
    captionLabel()->setText(QStringLiteral("    ") + label->title);
    setChecked(label->selected);
    QPointer<WorkCycleLabelCell> self(this);
    label->loadFriends([self](const QList<std::shared_ptr<ContactData>> &people,
                              const std::shared_ptr<FriendLabelData> &loaded) {
        // The answer may come after the cell was deleted by a rebuild or given another label; it
        // is then dropped, so names do not land under the wrong title.
        if (!self || loaded != self->m_label)
            return;
        QStringList names;
        for (const auto &person : people)
            if (person)
                names << person->mName;
        self->setDetail(QStringLiteral("        ") + names.join(QLatin1Char(',')));
    });
}

WrokCycleSelectScopeViewController::WrokCycleSelectScopeViewController(QWidget *parent)
    : BaseViewController(parent)
{
}

WrokCycleSelectScopeViewController::~WrokCycleSelectScopeViewController() = default;

void WrokCycleSelectScopeViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    UIViewControllerPelmo::setBackButton(this);
    navigationItem()->setTitle(QStringLiteral("谁可以看"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("WrokCycleSelectScopeViewController{background-color:#F2F2F2;}"));
    QPointer<WrokCycleSelectScopeViewController> self(this);
    UIViewControllerPelmo::setRightBtn(this, QStringLiteral("确定"), [self] {
        if (self)
            self->sureAction();
    });
    // Must exist before loadLabels, because reloadRows returns at once without it.
    m_scrollView = new ScrollView(this);
    loadLabels();
}

// Also run again after a label was created. Without a database the labels already held are kept
// and the rows are still rebuilt.
void WrokCycleSelectScopeViewController::loadLabels()
{
    const auto *hub = PelmoMainModuleProtocol::mainModule();
    QVRDBMapper *db = hub ? hub->dbModule() : nullptr;
    if (db)
        m_datas = db->search<FriendLabelData>(
            QVRDBWhere(QStringLiteral("userMid=? and type=0"), {PelmoMainModuleProtocol::currentMid()}), QString(), 0,
            kLabelLimit);
    // Restores the marks by comparing ids, not pointers, since the chosen labels may be different
    // objects from the ones just loaded. A chosen label that no longer exists is passed over.
    for (const auto &chosen : std::as_const(m_selectedDatas)) {
        if (!chosen)
            continue;
        for (const auto &label : std::as_const(m_datas))
            if (label->lid == chosen->lid) {
                label->selected = true;
                break;
            }
    }
    reloadRows();
}

// The one place that defines the row order; reloadRows and selectRow both rely on it to turn an
// index into a meaning. With two labels, scope 3 gives labels at rows 3 and 4, creation at 5 and
// the hidden-from choice at 6; scope 4 moves that choice to 3 and the labels to 4 and 5. Other
// scopes show just the four choices.
QStringList WrokCycleSelectScopeViewController::rowKinds() const
{
    QStringList labels;
    for (qsizetype i = 0; i < m_datas.size(); ++i)
        labels << kLabel;
    labels << kCreateLabel;
    switch (m_scope) {
    case 3:
        return QStringList{kPublic, kPrivacy, kPartCansee} + labels + QStringList{kCannotSee};
    case 4:
        return QStringList{kPublic, kPrivacy, kPartCansee, kCannotSee} + labels;
    default:
        return {kPublic, kPrivacy, kPartCansee, kCannotSee};
    }
}

void WrokCycleSelectScopeViewController::reloadRows()
{
    if (!m_scrollView)
        return;
    // Deletes the old rows immediately, so this must not run inside one of their own mouse
    // handlers.
    qDeleteAll(m_rows);
    m_rows.clear();
    QWidget *content = m_scrollView->contentView();
    const QStringList kinds = rowKinds();
    int labelIndex = 0;
    for (int i = 0; i < kinds.size(); ++i) {
        const QString &kind = kinds.at(i);
        WorkCycleFormRow *row = nullptr;
        if (kind == kLabel) {
            auto *cell = new WorkCycleLabelCell(content);
            cell->configuration(m_datas.value(labelIndex++));
            row = cell;
        } else {
            row = new WorkCycleFormRow(captionOf(kind), content);
            row->setChecked((kind == kPublic && m_scope == 1) || (kind == kPrivacy && m_scope == 2)
                            || (kind == kPartCansee && m_scope == 3) || (kind == kCannotSee && m_scope == 4));
        }
        row->setObjectName(kind);
        QPointer<WrokCycleSelectScopeViewController> self(this);
        row->setAction([self, i] {
            if (self)
                // The rows are rebuilt by the selection: finish the tap first.
                QMetaObject::invokeMethod(self, [self, i] { if (self) self->selectRow(i); }, Qt::QueuedConnection);
        });
        // A child added to a parent that is already on screen stays hidden until it is shown.
        row->show();
        m_rows << row;
    }
    // Sends a resize with unchanged size through the normal handler, so the new rows are placed by
    // the same code as after a real resize.
    QResizeEvent event(size(), size());
    resizeEvent(&event);
}

void WrokCycleSelectScopeViewController::resizeEvent(QResizeEvent *event)
{
    BaseViewController::resizeEvent(event);
    if (!m_scrollView)
        return;
    const int w = width() > 0 ? width() : QVRScreen::width();
    m_scrollView->setGeometry(0, 0, w, height());
    int y = 0;
    for (WorkCycleFormRow *row : std::as_const(m_rows)) {
        row->setGeometry(0, y, w, WorkCycleFormRow::rowHeight());
        y += WorkCycleFormRow::rowHeight();
    }
    m_scrollView->setContentSize(QSize(w, y));
}

// Public and private need nothing more and finish at once. The other choices keep the screen open
// and rebuild the rows, as the labels may move, appear or change their marks.
void WrokCycleSelectScopeViewController::selectRow(int row)
{
    const QStringList kinds = rowKinds();
    // Taps arrive queued, so the rows may have changed since; an index out of range is ignored,
    // and so is a tap while the members are being gathered.
    if (row < 0 || row >= kinds.size() || m_finishing)
        return;
    const QString kind = kinds.at(row);
    auto unmarkAll = [this] {
        for (const auto &label : std::as_const(m_datas))
            label->selected = false;
    };
    if (kind == kPublic || kind == kPrivacy) {
        m_scope = kind == kPublic ? 1 : 2;
        sureAction();
        return;
    }
    if (kind == kPartCansee || kind == kCannotSee) {
        const quint64 chosen = kind == kPartCansee ? 3 : 4;
        // Marks made for one partial scope do not carry over to its opposite. Tapping the current
        // scope again keeps them.
        if (m_scope != chosen)
            unmarkAll();
        m_scope = chosen;
    } else if (kind == kLabel) {
        // Labels form one unbroken block, so the distance from its first row is the index in
        // m_datas: row 4 with the block starting at 3 is the second label.
        const int first = kinds.indexOf(kLabel);
        if (const auto label = m_datas.value(row - first))
            label->selected = !label->selected;
    } else if (kind == kCreateLabel) {
        createLabel();
    }
    reloadRows();
}

// Saves the current marks to m_selectedDatas first, because the reload after creation restores
// marks from there; ones made since the screen opened would otherwise be lost.
void WrokCycleSelectScopeViewController::createLabel()
{
    m_selectedDatas.clear();
    for (const auto &label : std::as_const(m_datas))
        if (label->selected)
            m_selectedDatas << label;
    ContactModule *store = ContactModule::shared();
    if (!store)
        return;
    QPointer<WrokCycleSelectScopeViewController> self(this);
    store->createFriendLabel(
        this,
        [self](const QVariant &) {
            if (self)
                self->loadLabels();
        },
        QString());
}

// Runs for the confirm button and directly for public or private. With no callback there is nobody
// to receive a result, so the screen just closes.
void WrokCycleSelectScopeViewController::sureAction()
{
    if (m_finishing)
        return;
    if (!finishActionCallback()) {
        finish();
        return;
    }
    // Public and private carry no labels. The null id list tells them apart from a partial scope,
    // which hands over a list even if it stays empty.
    if (m_scope != 3 && m_scope != 4) {
        m_selectedDatas.clear();
        m_scopeContactMids.reset();
        finish();
        return;
    }
    QList<std::shared_ptr<FriendLabelData>> marked;
    for (const auto &label : std::as_const(m_datas))
        if (label->selected)
            marked << label;
    // A partial scope needs at least one label; the screen stays open for another try.
    if (marked.isEmpty()) {
        ProgressHUD::showToast(this, QStringLiteral("请选择标签"));
        return;
    }
    m_selectedDatas = marked;
    // A fresh list for this confirmation, so late answers to an earlier one cannot add ids to it.
    m_scopeContactMids = std::make_shared<QStringList>();
    // Finish once every marked label has answered with its members, so the
    // publish screen's mention range is complete when it reads it.
    m_finishing = true;
    ProgressHUD::showHUDAddedTo(this, true);
    // Filled with the marked labels before the first request: if the first of two answers
    // immediately, one is still pending and the screen does not finish early. The callbacks share
    // ownership, so both lists outlive this method.
    auto pending = std::make_shared<QList<std::shared_ptr<FriendLabelData>>>(marked);
    auto mids = m_scopeContactMids;
    QPointer<WrokCycleSelectScopeViewController> self(this);
    for (const auto &label : marked) {
        label->loadFriends([self, pending, mids](const QList<std::shared_ptr<ContactData>> &people,
                                                 const std::shared_ptr<FriendLabelData> &loaded) {
            if (!pending->contains(loaded))
                return;  // a later answer of a label already counted
            pending->removeAll(loaded);
            for (const auto &person : people)
                if (person)
                    mids->append(person->mid);
            // The flag is tested as well because the timer may have finished the screen already. A
            // late answer then still adds its ids to the shared list but does not finish a second
            // time.
            if (pending->isEmpty() && self && self->m_finishing) {
                ProgressHUD::hideAllHUDsForView(self, true);
                self->finish();
            }
        });
    }
    // A failed member request answers nothing: its label then contributes
    // no ids rather than holding the screen.
    QTimer::singleShot(kMembersWait, this, [self] {
        // Has no effect when the labels answered in time, since finish() cleared the flag.
        if (self && self->m_finishing) {
            ProgressHUD::hideAllHUDsForView(self, true);
            self->finish();
        }
    });
}

// Calls back before popping, because the publish screen reads scope, labels and ids from this
// object during the callback.
void WrokCycleSelectScopeViewController::finish()
{
    m_finishing = false;
    if (const auto callback = finishActionCallback())
        callback(QVariant());
    if (NavigationController *navigation = navigationController())
        navigation->popViewController(true);
}
