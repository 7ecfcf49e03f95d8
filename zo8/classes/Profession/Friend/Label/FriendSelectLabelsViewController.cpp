/*
 * Shows a contact's chosen labels above the stored ones and saves the choice, with typed names
 * becoming server labels first. Loading fills two lists that share the same label objects, so a
 * tap in either tag view flips one flag and a reload redraws both. A typed label sits in the
 * chosen list and also in a queue of labels still to create. Saving empties that queue one request
 * at a time, then hands the chosen list to the finish callback and pops the screen.
 */
#include "FriendSelectLabelsViewController.h"

#include "utils/ChosenFontScale.h"

#include "Profession/Friend/FriendRequests.h"
#include "component/control/__LabelEditTextField.h"

#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Core/Model/Contact/ContactData.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Database/datastorage/db/QVRDBMapper.h"
#include "Foundation/QVRJSONSerializingArray.h"

#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/TableViewCell.h"

#include <QPointer>

namespace {

const QString kChosenCell = QStringLiteral("FriendLabelChosenCell");
const QString kGapCell = QStringLiteral("FriendLabelGapCell");
const QString kAllCell = QStringLiteral("FriendLabelAllCell");

// A row holding one tag view 10 points in from either side.
class FriendLabelTagCell : public TableViewCell {
public:
    // The tag view's object name carries kViewTag as text, here "101", so it can be found by name
    // among the cell's children. The row itself is not selectable, because taps are meant for the
    // single tags.
    FriendLabelTagCell(bool editable, const QString &identifier)
        : TableViewCell(CellStyle::Default, identifier), m_view(new FriendLabelView(editable, contentView()))
    {
        m_view->setObjectName(QString::number(FriendSelectLabelsViewController::kViewTag));
        setSelectionStyle(SelectionStyle::None);
    }
    FriendLabelView *view() const { return m_view; }

protected:
    void layoutSubviews() override
    {
        TableViewCell::layoutSubviews();
        // The width is clamped at zero, since a content view narrower than 20 would give a
        // negative one: 15 - 20 = -5 becomes 0. chosenHeight() and heightForRow() measure with the
        // same 20, so a change of the inset must be made in all three.
        m_view->setGeometry(10, 0, std::max(0, contentView()->width() - 20), contentView()->height());
    }

private:
    FriendLabelView *m_view;
};

// Compares pointers, not ids or titles: two separate objects with the same lid count as different
// labels. Returns -1 when the label is not in the list.
int indexOfLabel(const FriendLabelList &list, const FriendLabelDataPtr &label)
{
    for (qsizetype i = 0; i < list.size(); ++i)
        if (list.at(i) == label)
            return int(i);
    return -1;
}

}  // namespace

FriendSelectLabelsViewController::FriendSelectLabelsViewController(QWidget *parent)
    : BaseTableViewController(TableView::Style::Plain, parent)
{
    setObjectName(kIdentifier);
}

FriendSelectLabelsViewController::~FriendSelectLabelsViewController()
{
    // This part of the object is gone before the base class is destroyed, so the table must not
    // call back into it from then on.
    tableView()->setDataSource(nullptr);
    tableView()->setDelegate(nullptr);
}

// The contact decides whether company labels apply at all: without a contact, or with one that has
// no company, the result is empty whatever company the screen carries. Otherwise the screen's
// company wins over the contact's.
QString FriendSelectLabelsViewController::labelCoId() const
{
    const QString contactCompany = m_currentContact ? m_currentContact->coId() : QString();
    if (contactCompany.isEmpty())
        return QString();
    // Opened from a screen without a company: the contact's own company.
    const QString screen = UIViewControllerPelmo::coId(this);
    return screen.isEmpty() ? contactCompany : screen;
}

void FriendSelectLabelsViewController::viewDidLoad()
{
    BaseTableViewController::viewDidLoad();
    navigationItem()->setTitle(QStringLiteral("选择标签"));
    UIViewControllerPelmo::setBackButton(this);
    // Both working lists start empty, as loadStoredLabels() below rebuilds the choice from
    // m_currentLabels.
    m_selectLabels.clear();
    m_willCreateLabels.clear();
    tableView()->registerCell(kChosenCell, [] { return new FriendLabelTagCell(true, kChosenCell); });
    tableView()->registerCell(kAllCell, [] { return new FriendLabelTagCell(false, kAllCell); });
    tableView()->registerCell(kGapCell, [] {
        auto *cell = new TableViewCell(TableViewCell::CellStyle::Default, kGapCell);
        cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
        cell->textLabel()->setText(QStringLiteral("所有标签"));
        QFont font;
        font.setPixelSize(ChosenFontScale::rounded(13));
        cell->textLabel()->setTextFont(font);
        cell->textLabel()->setTextColor(QColor(0x909095));
        return cell;
    });
    tableView()->setSeparatorStyle(TableView::SeparatorStyle::None);
    // The lists must be filled before the data source is set and the table reloaded, because the
    // number of sections depends on m_totalLabels.
    loadStoredLabels();
    QPointer<FriendSelectLabelsViewController> self(this);
    UIViewControllerPelmo::setRightBtn(this, QStringLiteral("保存"), [self] {
        if (self)
            self->btnSureAction();
    });
    tableView()->setTableFooterView(new QWidget());
    tableView()->setDataSource(this);
    tableView()->setDelegate(this);
    tableView()->reloadData();
}

void FriendSelectLabelsViewController::loadStoredLabels()
{
    QVRDBMapper *db = FriendRequests::database();
    const QString me = PelmoMainModuleProtocol::currentMid();
    const QString coId = labelCoId();
    FriendLabelList found;
    // An empty company selects the friend labels (type 0), a set one the labels of just that
    // company (type 1). Both searches are sorted by lid and capped at kStoredLimit rows. Without a
    // database, found stays empty.
    if (db) {
        found = coId.isEmpty() ? db->search<FriendLabelData>(QVRDBWhere(QStringLiteral("userMid=? and type=0"), {me}),
                                                             QStringLiteral("lid"), 0, kStoredLimit)
                               : db->search<FriendLabelData>(
                                   QVRDBWhere(QStringLiteral("userMid=? and type=1 and coId=?"), {me, coId}),
                                   QStringLiteral("lid"), 0, kStoredLimit);
    }
    // An empty result leaves m_totalLabels as it was instead of clearing it.
    if (!found.isEmpty())
        m_totalLabels = found;
    // The flags are reset first, so that after the next loop only labels the contact has are
    // marked.
    for (const FriendLabelDataPtr &label : std::as_const(m_totalLabels))
        label->selected = false;
    for (const FriendLabelDataPtr &current : std::as_const(m_currentLabels)) {
        if (!current)
            continue;
        // The stored object is preferred over the opener's one, since both tag views must hold the
        // same object for a tap to show in both. With lids 3 and 7 stored and 7 and 9 current, the
        // stored 7 is chosen and 9 gets a copy of its own.
        FriendLabelDataPtr stored;
        for (const FriendLabelDataPtr &label : std::as_const(m_totalLabels))
            if (label->lid == current->lid)
                stored = label;
        // Not listed here: kept chosen, so that sending the result does not
        // take it off the contact on the server.
        FriendLabelDataPtr chosen = stored ? stored : std::make_shared<FriendLabelData>(*current);
        // If the opener passes one stored lid twice, both resolve to the same stored object and
        // the second is skipped here.
        if (indexOfLabel(m_selectLabels, chosen) >= 0)
            continue;
        chosen->selected = true;
        m_selectLabels.append(chosen);
    }
}

// The cast gives null both for a row that has no cell at the moment and for the caption row, which
// is a plain TableViewCell, so callers must check the result.
FriendLabelView *FriendSelectLabelsViewController::viewOfSection(int section) const
{
    auto *cell = dynamic_cast<FriendLabelTagCell *>(tableView()->cellForRow(IndexPath{section, 0}));
    return cell ? cell->view() : nullptr;
}

FriendLabelView *FriendSelectLabelsViewController::chosenView() const
{
    return viewOfSection(0);
}

FriendLabelView *FriendSelectLabelsViewController::allView() const
{
    // Without stored labels the table has a single section, so section 2 must not be asked for.
    return m_totalLabels.isEmpty() ? nullptr : viewOfSection(2);
}

// ---------------------------------------------------------------- choosing

void FriendSelectLabelsViewController::FriendLabelViewDidSelect(FriendLabelView *, const FriendLabelDataPtr &label)
{
    if (!label)
        return;
    // The flag belongs to the shared object and has to stay in step with membership in
    // m_selectLabels, so both change here together.
    label->selected = !label->selected;
    if (label->selected) {
        m_selectLabels.append(label);
    } else {
        m_selectLabels.removeAll(label);
        // An unchosen typed label also leaves the creation queue, so saving sends no request for
        // it. As it is not in m_totalLabels either, it vanishes from the screen.
        m_willCreateLabels.removeAll(label);
    }
    reloadKeepingInput();
}

// Titles are compared exactly, so names that differ only in case are different labels. A name
// already chosen or stored is ignored without any message.
void FriendSelectLabelsViewController::FriendLabelViewCreateLabel(FriendLabelView *, const QString &name)
{
    for (const FriendLabelDataPtr &label : std::as_const(m_selectLabels))
        if (label->title == name)
            return;
    // A stored label is not chosen by typing its name.
    for (const FriendLabelDataPtr &label : std::as_const(m_totalLabels))
        if (label->title == name)
            return;
    auto label = std::make_shared<FriendLabelData>();
    label->title = name;
    label->selected = true;
    // The same object goes into both lists: the id that createNext() writes later through the
    // queue is then also seen in the chosen list.
    m_selectLabels.append(label);
    m_willCreateLabels.append(label);
    tableView()->reloadData();
}

void FriendSelectLabelsViewController::FriendLabelViewTextChanged(FriendLabelView *view)
{
    __LabelEditTextField *field = view ? view->inputTextField() : nullptr;
    m_fieldWidth = field ? std::max(field->width(), FriendLabelView::fieldMinimumWidth())
                         : FriendLabelView::fieldMinimumWidth();
    // Reloads only when the typed text changes the row's height, not on each keystroke. If the row
    // shows at 40 and the wider field wraps to give 76, the table reloads; while the result stays
    // 40, nothing happens.
    if (chosenHeight() != m_shownChosenHeight)
        reloadKeepingInput();
}

// The view and field are looked up again after the reload, because the row may then be shown by
// another cell. Focus returns only if the field had it before, with the cursor placed at the end
// of the text.
void FriendSelectLabelsViewController::reloadKeepingInput()
{
    FriendLabelView *view = chosenView();
    __LabelEditTextField *field = view ? view->inputTextField() : nullptr;
    const bool typing = field && field->hasFocus();
    tableView()->reloadData();
    view = chosenView();
    field = view ? view->inputTextField() : nullptr;
    if (typing && field) {
        field->becomeFirstResponder();
        field->setCursorPosition(int(field->text().size()));
    }
}

// ---------------------------------------------------------------- saving

void FriendSelectLabelsViewController::btnSureAction()
{
    // A second tap while labels are being created is ignored, otherwise the same queue would be
    // sent twice. The flag is cleared when the queue is empty or a request fails.
    if (m_saving)
        return;
    if (m_willCreateLabels.isEmpty()) {
        finish();
        return;
    }
    m_saving = true;
    createNext();
}

// Sends the first queued label and calls itself again from the success handler, so one request
// runs at a time. With A and B queued, A succeeds and is removed; if B is refused, the queue holds
// just B and the next save starts there.
void FriendSelectLabelsViewController::createNext()
{
    if (m_willCreateLabels.isEmpty()) {
        m_saving = false;
        finish();
        return;
    }
    const FriendLabelDataPtr label = m_willCreateLabels.first();
    const std::shared_ptr<ContactData> contact = m_currentContact;
    const QString coId = contact ? contact->coId() : QString();
    auto param = ServiceParam::param(kCreateRequest, coId);
    param->put(QStringLiteral("labelName"), label->title);
    if (contact)
        param->put(QStringLiteral("lFriends"), contact->mid);
    // The handlers hold the label and contact themselves but only a QPointer to the screen. An
    // answer that arrives after the screen is gone still stores the created label and then stops.
    QPointer<FriendSelectLabelsViewController> self(this);
    FriendRequests::send(
        param, this,
        [self, label, contact, coId](const QVRResponsePtr &response) {
            const auto created = response ? std::dynamic_pointer_cast<FriendLabelData>(
                                                response->getSingleObject(&FriendLabelData::staticMetaObject))
                                          : nullptr;
            // Written to the object that m_selectLabels also holds, so the finish callback
            // receives the label with its new id.
            label->lid = created ? created->lid : 0;
            if (contact)
                label->friends =
                    QVRJSONSerializingArray::QVRJSONString(QVariantList{QVariant(contact->toDictionary())});
            label->fCount = 1;
            label->setCoId(coId);
            label->setUserMid(PelmoMainModuleProtocol::currentMid());
            label->inserToStorage();
            if (!self)
                return;
            // Created: a second save after a later refusal leaves it out.
            self->m_willCreateLabels.removeAll(label);
            self->createNext();
        },
        [self](const QVRResponsePtr &error) {
            if (!self)
                return;
            self->m_saving = false;
            FriendRequests::toast(self, FriendRequests::failureMessage(error));
        });
}

void FriendSelectLabelsViewController::finish()
{
    // The callback is optional and runs before the pop. It gets a FriendLabelList wrapped in a
    // QVariant, so the receiver has to unpack that same type.
    if (const auto callback = finishActionCallback())
        callback(QVariant::fromValue(m_selectLabels));
    if (NavigationController *nav = navigationController())
        nav->popViewController(true);
}

// ---------------------------------------------------------------- table

int FriendSelectLabelsViewController::numberOfSections(TableView *)
{
    // Section 0 holds the chosen labels, 1 the caption and 2 all stored labels. The last two
    // appear together or not at all.
    return m_totalLabels.isEmpty() ? 1 : 3;
}

int FriendSelectLabelsViewController::numberOfRowsInSection(TableView *, int)
{
    return 1;
}

TableViewCell *FriendSelectLabelsViewController::cellForRow(TableView *tableView, const IndexPath &indexPath)
{
    if (indexPath.section == 1)
        return tableView->dequeueReusableCell(kGapCell);
    const bool chosen = indexPath.section == 0;
    // The unchecked cast relies on both identifiers being registered with FriendLabelTagCell in
    // viewDidLoad().
    auto *cell = static_cast<FriendLabelTagCell *>(tableView->dequeueReusableCell(chosen ? kChosenCell : kAllCell));
    cell->view()->setDelegate(this);
    cell->view()->setLabels(chosen ? m_selectLabels : m_totalLabels);
    return cell;
}

int FriendSelectLabelsViewController::chosenHeight() const
{
    // Takes the current input field width into account, so the row grows when the typed name no
    // longer fits. An empty choice still gets kRowHeight.
    return std::max(kRowHeight, FriendLabelView::heightFor(m_selectLabels, width() - 20, true, m_fieldWidth));
}

int FriendSelectLabelsViewController::heightForRow(TableView *, const IndexPath &indexPath)
{
    if (indexPath.section == 0) {
        // Remembers the height given to the table, which FriendLabelViewTextChanged() compares
        // against to decide on a reload.
        m_shownChosenHeight = chosenHeight();
        return m_shownChosenHeight;
    }
    if (indexPath.section == 2)
        return std::max(kRowHeight, FriendLabelView::heightFor(m_totalLabels, width() - 20, false));
    return kRowHeight;
}

int FriendSelectLabelsViewController::heightForHeaderInSection(TableView *, int section)
{
    // The 40 matches the title's height in viewForHeaderInSection(), so the two should change
    // together.
    return section == 0 ? 40 : 0;
}

int FriendSelectLabelsViewController::heightForFooterInSection(TableView *, int)
{
    return 0;
}

QWidget *FriendSelectLabelsViewController::viewForHeaderInSection(TableView *, int section)
{
    if (section != 0)
        return nullptr;
    auto *header = new QWidget();
    header->setStyleSheet(QStringLiteral("background:#EFEFF4;"));
    auto *title = new Label(header);
    title->setText(QStringLiteral("已选标签"));
    QFont font;
    font.setPixelSize(ChosenFontScale::rounded(13));
    title->setTextFont(font);
    title->setTextColor(QColor(0x909095));
    title->setGeometry(15, 0, 200, 40);
    return header;
}
