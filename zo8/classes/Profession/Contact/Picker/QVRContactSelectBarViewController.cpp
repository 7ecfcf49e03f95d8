/*
 * Shows chosen people, departments and labels in one mixed list and keeps the strip of cells, the
 * count badge and the finish button in step with it. Changes arrive through the add and delete
 * calls, which skip items already shown and end in a refresh: the badge and button change at once,
 * while the cells are rebuilt when the event loop next runs. A tap on a cell or on the finish
 * button goes to the delegate, and it is the delegate that takes a tapped item out. Cells match
 * items by position, so their order must stay that of the list.
 */
#include "QVRContactSelectBarViewController.h"

#include "Core/Model/Contact/ContactData.h"
#include "Core/Model/Contact/DepartmentData.h"
#include "Core/Model/Contact/FriendLabelData.h"
#include "component/control/attach/AvatarImageView.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QTimer>

#include <algorithm>

namespace {

constexpr int kPulseMs = 100;
constexpr int kFinishWidth = 64;

// Linear search that gives the position of the first item the predicate accepts, or -1. The add
// calls use it to refuse a duplicate, the delete calls to find what to remove.
template <class T, class Same>
int firstIndex(const QList<ContactSelectItem> &items, Same same)
{
    for (int i = 0; i < items.size(); ++i)
        if (same(items.at(i)))
            return i;
    return -1;
}

}  // namespace

QVRContactSelectBarViewController::QVRContactSelectBarViewController(QWidget *parent)
    : ViewController(parent)
{
    setObjectName(QStringLiteral("QVRContactSelectBarViewController"));
    setFixedHeight(kHeight);
    m_strip = new QScrollArea(this);
    m_strip->setObjectName(QStringLiteral("collectionView"));
    m_strip->setFrameShape(QFrame::NoFrame);
    // The bars are hidden but still in use: rebuildCells() scrolls the strip by setting the
    // horizontal bar's value.
    m_strip->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_stripContent = new QWidget;
    m_stripLayout = new QHBoxLayout(m_stripContent);
    m_stripLayout->setContentsMargins(8, 4, 8, 4);
    m_stripLayout->setSpacing(6);
    // The stretch stays last in the layout and pushes the cells to the left; rebuildCells()
    // inserts each cell in front of it.
    m_stripLayout->addStretch(1);
    m_strip->setWidget(m_stripContent);
    m_strip->setWidgetResizable(true);

    m_imageCount = new ImageView(this);
    m_imageCount->setObjectName(QStringLiteral("imageCount"));
    m_imageCount->setBackgroundColor(QColor(0x2d, 0x8c, 0xf0));
    m_imageCount->setCornerRadius(kBadgeRest / 2.0);
    m_labelCount = new Label(m_imageCount);
    m_labelCount->setObjectName(QStringLiteral("labelCount"));
    m_labelCount->setTextColor(Qt::white);
    m_labelCount->setTextAlignment(Qt::AlignCenter);
    m_btnFinish = new Button(this);
    m_btnFinish->setObjectName(QStringLiteral("btnFinish"));
    m_btnFinish->setTitle(QStringLiteral("完成"));
    m_btnFinish->setAction([this] { finishAciton(); });
    // Before the first refresh nothing is chosen.
    m_imageCount->hide();
    // Starts disabled, as selectCountChange() leaves it for an empty list, and stays so until an
    // item that is not fixed is added.
    m_btnFinish->setEnabled(false);
    setBadgeSize(kBadgeRest);
}

QVRContactSelectBarViewController::~QVRContactSelectBarViewController() = default;

void QVRContactSelectBarViewController::resizeEvent(QResizeEvent *event)
{
    ViewController::resizeEvent(event);
    const int right = width() - kFinishWidth;
    m_btnFinish->setGeometry(right, 0, kFinishWidth, kHeight);
    // The strip ends 8 pixels short of a resting badge's width, which leaves room for the pulse.
    // At a width of 375, right is 311 and the strip ends at 278; the badge starts at 282 at rest
    // and at 280 when it is 27 wide.
    m_strip->setGeometry(0, 0, qMax(0, right - kBadgeRest - 8), kHeight);
    // Takes the badge's present size, so a resize in the middle of a pulse moves the badge without
    // cutting the pulse short.
    setBadgeSize(m_imageCount->width() > 0 ? m_imageCount->width() : kBadgeRest);
}

// Keeps the badge's right edge 4 pixels left of the finish button and its middle on the bar's, so
// a pulse grows and shrinks towards the left. The radius has to follow the side, or the badge
// would stop being a circle at 27 and 23.
void QVRContactSelectBarViewController::setBadgeSize(int side)
{
    const int right = width() - kFinishWidth;
    m_imageCount->setGeometry(right - side - 4, (kHeight - side) / 2, side, side);
    m_imageCount->setCornerRadius(side / 2.0);
    m_labelCount->setGeometry(0, 0, side, side);
}

// A null person or one whose member id is already shown returns before the refresh, so neither the
// badge pulse nor refreshCount() reacts.
void QVRContactSelectBarViewController::addContact(const Person &person)
{
    if (!person)
        return;
    if (firstIndex<ContactData>(m_selects, [&](const ContactSelectItem &i) {
            return i.contact && i.contact->mid == person->mid;
        }) >= 0)
        return;
    m_selects.append({person, nullptr, nullptr});
    // m_selectCompant repeats the people of m_selects in the same order. Whatever adds or removes
    // a person must change both lists.
    m_selectCompant.append(person);
    refresh();
}

void QVRContactSelectBarViewController::addContacts(const QList<Person> &people)
{
    if (people.isEmpty())
        return;
    // Holds the ids already shown and grows with each person added, so a person listed twice in
    // the same call is taken once as well. Unlike addContact(), a call with only duplicates still
    // refreshes, once for the whole list.
    QStringList shown = selectContactMIds();
    for (const Person &person : people) {
        if (!person || shown.contains(person->mid))
            continue;
        shown.append(person->mid);
        m_selects.append({person, nullptr, nullptr});
        m_selectCompant.append(person);
    }
    refresh();
}

void QVRContactSelectBarViewController::deleteContact(const Person &person)
{
    if (!person)
        return;
    deleteContacts({person});
}

// Only people can be fixed; for a department or a label this is false.
bool QVRContactSelectBarViewController::isFixed(const ContactSelectItem &item) const
{
    return item.contact && m_fixedMids.contains(item.contact->mid);
}

// Fixed people are passed over silently, so a host cannot remove them this way either. The refresh
// runs once at the end, even when nobody was removed.
void QVRContactSelectBarViewController::deleteContacts(const QList<Person> &people)
{
    for (const Person &person : people) {
        if (!person || m_fixedMids.contains(person->mid))
            continue;
        const int at = firstIndex<ContactData>(
            m_selects, [&](const ContactSelectItem &i) { return i.contact && i.contact->mid == person->mid; });
        if (at >= 0)
            m_selects.removeAt(at);
        for (int i = 0; i < m_selectCompant.size(); ++i)
            if (m_selectCompant.at(i) && m_selectCompant.at(i)->mid == person->mid) {
                m_selectCompant.removeAt(i);
                break;
            }
    }
    refresh();
}

void QVRContactSelectBarViewController::addDepartment(const Department &department)
{
    if (!department)
        return;
    if (firstIndex<DepartmentData>(m_selects, [&](const ContactSelectItem &i) {
            return i.department && i.department->departmentId == department->departmentId;
        }) >= 0)
        return;
    m_selects.append({nullptr, department, nullptr});
    refresh();
}

// Collects the shown ids in a set first, so a large batch costs one pass over the strip rather
// than a search for each department. An id repeated within the batch is added once.
void QVRContactSelectBarViewController::addDepartments(const QList<Department> &departments)
{
    QSet<qint64> shown;
    for (const auto &item : std::as_const(m_selects))
        if (item.department)
            shown.insert(item.department->departmentId);
    for (const Department &department : departments) {
        if (!department || shown.contains(department->departmentId))
            continue;
        shown.insert(department->departmentId);
        m_selects.append({nullptr, department, nullptr});
    }
    refresh();
}

void QVRContactSelectBarViewController::deleteDepartment(const Department &department)
{
    if (!department)
        return;
    deleteDepartments({department});
}

void QVRContactSelectBarViewController::deleteDepartments(const QList<Department> &departments)
{
    // One pass over the strip, whatever the number of departments.
    QSet<qint64> gone;
    for (const Department &department : departments)
        if (department)
            gone.insert(department->departmentId);
    if (!gone.isEmpty())
        m_selects.removeIf(
            [&gone](const ContactSelectItem &i) { return i.department && gone.contains(i.department->departmentId); });
    refresh();
}

void QVRContactSelectBarViewController::addLabel(const FriendLabel &label)
{
    if (!label)
        return;
    addLabels({label});
}

// Refreshes only when a label was really added, so passing labels that are all shown leaves the
// badge still.
void QVRContactSelectBarViewController::addLabels(const QList<FriendLabel> &labels)
{
    bool added = false;
    for (const FriendLabel &label : labels) {
        if (!label)
            continue;
        if (firstIndex<FriendLabelData>(
                m_selects, [&](const ContactSelectItem &i) { return i.label && i.label->lid == label->lid; })
            >= 0)
            continue;
        m_selects.append({nullptr, nullptr, label});
        added = true;
    }
    if (added)
        refresh();
}

void QVRContactSelectBarViewController::deleteLabel(const FriendLabel &label)
{
    if (!label)
        return;
    const int at = firstIndex<FriendLabelData>(
        m_selects, [&](const ContactSelectItem &i) { return i.label && i.label->lid == label->lid; });
    if (at >= 0)
        m_selects.removeAt(at);
    refresh();
}

QList<QVRContactSelectBarViewController::Person> QVRContactSelectBarViewController::selectContacts() const
{
    QList<Person> out;
    for (const auto &item : m_selects)
        if (item.contact)
            out.append(item.contact);
    return out;
}

QStringList QVRContactSelectBarViewController::selectContactMIds() const
{
    QStringList out;
    for (const auto &item : m_selects)
        if (item.contact)
            out.append(item.contact->mid);
    return out;
}

QList<QVRContactSelectBarViewController::Department> QVRContactSelectBarViewController::selectDepartments() const
{
    QList<Department> out;
    for (const auto &item : m_selects)
        if (item.department)
            out.append(item.department);
    return out;
}

QList<QVRContactSelectBarViewController::FriendLabel> QVRContactSelectBarViewController::selectLabels() const
{
    QList<FriendLabel> out;
    for (const auto &item : m_selects)
        if (item.label)
            out.append(item.label);
    return out;
}

// The two halves run at different times: the count, badge and button are right on return, the
// cells only after the deferred rebuild.
void QVRContactSelectBarViewController::refresh()
{
    reloadData();
    selectCountChange();
}

QWidget *QVRContactSelectBarViewController::cellFor(const ContactSelectItem &item)
{
    auto *cell = new Button(m_stripContent);
    // The cell is not in m_cells yet, so the size is its own position: with two cells built, the
    // third gets index 2, which is also its item's place in m_selects. The tap hands this index to
    // didSelectItem().
    const int index = m_cells.size();
    cell->setAction([this, index] { didSelectItem(index); });
    if (item.contact) {
        cell->setObjectName(QStringLiteral("QVRContactSelectPeopleCollectionViewCell"));
        cell->setFixedSize(kItemWidth, kItemWidth);
        auto *logo = new ImageView(cell);
        logo->setObjectName(QStringLiteral("mLogo"));
        logo->setGeometry(0, 0, kItemWidth, kItemWidth);
        // The avatars are drawn to their square's edges (the figure stops
        // short of the bottom): a circle cut them off there, so they keep
        // the rows' rounded square.
        logo->setCornerRadius(4);
        // Lets a press on the avatar through to the button beneath it, which carries the tap
        // action.
        logo->setAttribute(Qt::WA_TransparentForMouseEvents);
        AvatarImageView::setMlogo(logo, item.contact);
    } else {
        cell->setObjectName(item.department ? QStringLiteral("QVRContactSelectDepartmentCollectionViewCell")
                                            : QStringLiteral("QVRContactSelectLabelCollectionViewCell"));
        // Relies on exactly one of the three pointers being set: with no person and no department,
        // the label is read without a check.
        cell->setTitle(item.department ? item.department->departmentName : item.label->title);
        cell->setFixedHeight(kItemWidth);
    }
    return cell;
}

void QVRContactSelectBarViewController::reloadData()
{
    // One rebuild of the strip for a burst of changes (a department tick
    // adds level after level).
    if (m_cellsDirty)
        return;
    m_cellsDirty = true;
    QPointer<QVRContactSelectBarViewController> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self)
            self->rebuildCells();
    });
}

// Carries out a pending rebuild first, so the caller gets cells that match selects() even straight
// after a change. The timer still queued then finds nothing to do.
QList<QWidget *> QVRContactSelectBarViewController::cells() const
{
    const_cast<QVRContactSelectBarViewController *>(this)->rebuildCells();
    return m_cells;
}

void QVRContactSelectBarViewController::rebuildCells()
{
    if (!m_cellsDirty)
        return;
    m_cellsDirty = false;
    // Later: a reload may run inside a cell's own tap.
    for (QWidget *cell : std::as_const(m_cells)) {
        cell->hide();
        m_stripLayout->removeWidget(cell);
        cell->deleteLater();
    }
    m_cells.clear();
    for (const auto &item : std::as_const(m_selects)) {
        QWidget *cell = cellFor(item);
        m_stripLayout->insertWidget(m_cells.size(), cell);
        m_cells.append(cell);
    }
    // value() gives null for -1 or for a position beyond the last cell, so an emptied strip does
    // not scroll even though m_scrolledItem keeps its old number.
    if (QWidget *last = m_cells.value(m_scrolledItem)) {
        m_stripContent->adjustSize();
        m_strip->horizontalScrollBar()->setValue(last->x());
    }
}

void QVRContactSelectBarViewController::selectCountChange()
{
    ++m_refreshCount;
    // Everything the strip shows counts: a picker of departments or labels
    // would otherwise read 0 with items chosen.
    m_labelCount->setText(QString::number(m_selects.size()));
    // The badge pulses 27, 23, then rests at 25 points; a pulse under way
    // is not started again.
    if (!m_pulsing) {
        m_pulsing = true;
        setBadgeSize(27);
        QPointer<QVRContactSelectBarViewController> self(this);
        QTimer::singleShot(kPulseMs, this, [self] {
            if (self)
                self->setBadgeSize(23);
            QTimer::singleShot(kPulseMs, self, [self] {
                if (!self)
                    return;
                self->setBadgeSize(kBadgeRest);
                self->m_pulsing = false;
            });
        });
    }
    if (!m_selects.isEmpty()) {
        // The strip shows its last item once it is rebuilt.
        m_scrolledItem = m_selects.size() - 1;
        // Fixed people count in the badge but do not enable the button: with two fixed people it
        // reads 2 and finish stays off until another person, a department or a label joins them.
        m_btnFinish->setEnabled(std::any_of(m_selects.cbegin(), m_selects.cend(),
                                            [this](const ContactSelectItem &item) { return !isFixed(item); }));
        m_imageCount->show();
        m_labelCount->show();
    } else {
        m_imageCount->hide();
        m_labelCount->hide();
        m_btnFinish->setEnabled(false);
    }
}

void QVRContactSelectBarViewController::finishAciton()
{
    if (m_delegate)
        m_delegate->QVRContactSelectBarFinishAction(this);
}

void QVRContactSelectBarViewController::didSelectItem(int index)
{
    // The range check matters because a cell keeps the index it was built with, while the list may
    // have become shorter since.
    if (m_disableDelete || !m_delegate || index < 0 || index >= m_selects.size() || isFixed(m_selects.at(index)))
        return;
    // A copy, not a reference: the delegate is expected to remove this very item from m_selects
    // during the call. The bar goes on using its own members afterwards, so the delegate must not
    // destroy it inside the call.
    const ContactSelectItem item = m_selects.at(index);
    m_delegate->QVRContactSelectBarDeleteData(this, item);
    selectCountChange();
    reloadData();
}
