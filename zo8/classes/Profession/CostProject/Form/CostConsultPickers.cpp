/*
 * Lets the user choose one name from a fixed list or fill in a unit's three text fields, then
 * hands the result to the opener. The option picker is generic: its subclasses supply only a
 * title, the names and section titles, and a tap looks the name up, passes it to the finish
 * callback and pops the screen. The unit editor builds its cells once when the view loads, and its
 * confirm button reads the fields straight from them. In both, the callback runs before the pop,
 * and without a callback the screen just closes.
 */
#include "CostConsultPickers.h"

#include "utils/ChosenFontScale.h"

#include "Profession/CostProject/Model/CostConsultProjectData.h"

#include "Core/Screens/UIViewControllerPelmo.h"
#include "Foundation/NSStrUtil.h"

#include "ui/AlertView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"
#include "ui/TextField.h"
#include "ui/UIStyle.h"

#include <QHBoxLayout>
#include <QPointer>

// The two lists run in parallel: sectionTitles[i] heads sections[i]. The check-marked name is not
// passed here; subclasses expose m_current as a property, which has to be set before the rows are
// drawn.
CostConsultOptionPickerViewController::CostConsultOptionPickerViewController(const QString &title,
                                                                             const QList<QStringList> &sections,
                                                                             const QStringList &sectionTitles,
                                                                             QWidget *parent)
    : BaseTableViewController(TableView::Style::Grouped, parent), m_title(title), m_sections(sections),
      m_sectionTitles(sectionTitles)
{
}

void CostConsultOptionPickerViewController::viewDidLoad()
{
    BaseTableViewController::viewDidLoad();
    UIViewControllerPelmo::setBackButton(this);
    navigationItem()->setTitle(m_title);
    // The cell factory is registered before reloadData, because cellForRow dequeues by this same
    // "option" identifier.
    tableView()->registerCell(QStringLiteral("option"), [] {
        return new TableViewCell(TableViewCell::CellStyle::Default, QStringLiteral("option"));
    });
    tableView()->setTableFooterView(new QWidget());
    tableView()->reloadData();
}

// Both lookups use value(), so an index outside the lists gives an empty string instead of an
// assertion. didSelectRow relies on this to ignore such a tap.
QString CostConsultOptionPickerViewController::optionAt(const IndexPath &indexPath) const
{
    return m_sections.value(indexPath.section).value(indexPath.row);
}

int CostConsultOptionPickerViewController::numberOfSections(TableView *)
{
    return int(m_sections.size());
}

int CostConsultOptionPickerViewController::numberOfRowsInSection(TableView *, int section)
{
    return int(m_sections.value(section).size());
}

TableViewCell *CostConsultOptionPickerViewController::cellForRow(TableView *tableView, const IndexPath &indexPath)
{
    TableViewCell *cell = tableView->dequeueReusableCell(QStringLiteral("option"));
    if (!cell)
        cell = new TableViewCell(TableViewCell::CellStyle::Default, QStringLiteral("option"));
    const QString name = optionAt(indexPath);
    cell->textLabel()->setText(name);
    // Both outcomes are set explicitly, since a reused cell may still carry the check mark of
    // another row. An empty m_current marks nothing. Matching is by exact text, so a name that is
    // not in the list leaves every row unmarked.
    cell->setAccessoryType(!m_current.isEmpty() && name == m_current ? TableViewCell::AccessoryType::Checkmark
                                                                     : TableViewCell::AccessoryType::None);
    return cell;
}

// A section's title, 25 high at the standard size, grows with its text.
int CostConsultOptionPickerViewController::heightForHeaderInSection(TableView *, int)
{
    return ChosenFontScale::grown(25, 15);
}

// Takes its height from heightForHeaderInSection, so the label and the space reserved for it grow
// together with the chosen font size. A section without a title gets a blank header of the same
// height.
QWidget *CostConsultOptionPickerViewController::viewForHeaderInSection(TableView *table, int section)
{
    const int height = heightForHeaderInSection(table, section);
    auto *header = new QWidget();
    header->setFixedHeight(height);
    auto *label = new Label(header);
    label->setObjectName(QStringLiteral("sectionTitle"));
    label->setGeometry(10, 0, 200, height);
    QFont font = ChosenFontScale::font(15);
    font.setBold(true);
    label->setTextFont(font);
    label->setText(m_sectionTitles.value(section));
    return header;
}

void CostConsultOptionPickerViewController::didSelectRow(TableView *tableView, const IndexPath &indexPath)
{
    tableView->deselectRow(indexPath, true);
    const QString name = optionAt(indexPath);
    if (name.isEmpty())
        return;
    // Callback and navigation controller are both fetched before the callback runs, so the pop
    // does not depend on what the callback does to this screen's state.
    const auto callback = finishActionCallback();
    NavigationController *nav = navigationController();
    if (callback)
        callback(name);
    if (nav)
        nav->popViewController(true);
}

// Splits the 14 service types at index 7: the first seven are the 编制 kinds, the rest the 审核 kinds.
// Section 1, row 2 is therefore entry 7 + 2 = 9, "投标报价审核", which the model stores as code "10".
// Reordering or inserting names in the model means checking this split too.
CostConsultServiceTypeViewController::CostConsultServiceTypeViewController(QWidget *parent)
    : CostConsultOptionPickerViewController(QStringLiteral("服务类别"),
                                            {CostConsultProjectData::serviceTypes().mid(0, 7),
                                             CostConsultProjectData::serviceTypes().mid(7)},
                                            {QStringLiteral("编制"), QStringLiteral("审核")}, parent)
{
    setObjectName(kIdentifier);
}

// One section holding all professions, with an empty title. The answer is the name, not the row
// number; turning it into a code is left to the model.
CostConsultSelectProfessionalViewController::CostConsultSelectProfessionalViewController(QWidget *parent)
    : CostConsultOptionPickerViewController(QStringLiteral("主要专业"), {CostConsultProjectData::professions()},
                                            {QString()}, parent)
{
    setObjectName(kIdentifier);
}

CostConsultInputDeparmentInfoViewController::CostConsultInputDeparmentInfoViewController(QWidget *parent)
    : BaseTableViewController(TableView::Style::Grouped, parent)
{
    setObjectName(kIdentifier);
}

// Fills the fields from m_name, m_man and m_phone once, so the opener must set those properties
// before the view loads; later changes to them do not reach the fields.
void CostConsultInputDeparmentInfoViewController::viewDidLoad()
{
    BaseTableViewController::viewDidLoad();
    UIViewControllerPelmo::setBackButton(this);
    // The opener names the unit in the screen's title.
    if (!title().isEmpty())
        navigationItem()->setTitle(title());
    QPointer<CostConsultInputDeparmentInfoViewController> self(this);
    // The button handler holds only a guarded pointer, so a call after the screen is destroyed
    // does nothing.
    UIViewControllerPelmo::setRightBtn(this, QStringLiteral("确定"), [self] {
        if (self)
            self->saveAction();
    });
    const struct {
        const char *caption;
        const char *placeholder;
        const char *name;
    } rows[3] = {{"单位名称", "请输入单位名称", "nameField"},
                 {"联系人", "请输入联系人", "manField"},
                 {"联系电话", "请输入联系电话", "phoneField"}};
    // Same order as the rows table above. nameField, manField and phoneField also read m_fields by
    // position 0, 1 and 2, so all of these must change together.
    const QStringList values{m_name, m_man, m_phone};
    // A hidden child of this screen that serves as parent for the cells from the start, giving
    // them an owner before the table asks for them.
    auto *keeper = new QWidget(this);
    keeper->hide();
    for (int i = 0; i < 3; ++i) {
        auto *cell = new TableViewCell(TableViewCell::CellStyle::Default, QStringLiteral("unitRow%1").arg(i));
        auto *layout = new QHBoxLayout(cell->contentView());
        layout->setContentsMargins(15, 4, 15, 4);
        auto *caption = new Label(cell->contentView());
        caption->setText(QString::fromUtf8(rows[i].caption));
        caption->setFixedWidth(80);
        layout->addWidget(caption);
        auto *field = new TextField(cell->contentView());
        field->setObjectName(QLatin1String(rows[i].name));
        field->setPlaceholder(QString::fromUtf8(rows[i].placeholder));
        field->setFrame(false);
        field->setText(values.at(i));
        if (i == 2)
            field->setKeyboardType(TextField::KeyboardType::PhonePad);
        layout->addWidget(field, 1);
        cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
        cell->setParent(keeper);
        m_fields.append(field);
        m_cells.append(cell);
    }
    tableView()->setTableFooterView(new QWidget());
    tableView()->reloadData();
}

// Returns the prebuilt cell instead of dequeuing one, so each row keeps its own field and the text
// typed in it across reloads. A row outside 0 to 2 gives null.
TableViewCell *CostConsultInputDeparmentInfoViewController::cellForRow(TableView *, const IndexPath &indexPath)
{
    return m_cells.value(indexPath.row);
}

// Takes the focus from every field, which ends any editing in progress.
void CostConsultInputDeparmentInfoViewController::tapAction()
{
    for (TextField *field : std::as_const(m_fields))
        field->clearFocus();
}

void CostConsultInputDeparmentInfoViewController::saveAction()
{
    tapAction();
    // Only the name is required. When it is empty the screen stays open with everything typed so
    // far, and the callback is not called.
    if (NSStrUtil::isEmptyOrNull(nameField()->text())) {
        (new AlertView(QStringLiteral("单位名称不能为空"), QString(), QStringLiteral("确定")))->show();
        return;
    }
    if (const auto callback = finishActionCallback()) {
        QVariantMap answer{{QStringLiteral("name"), nameField()->text()}};
        // Empty optional fields are left out of the map, not sent as empty strings. With a name
        // and a phone number but no contact, the answer holds just "name" and "phone", so the
        // receiver must cope with a missing "man".
        if (!NSStrUtil::isEmptyOrNull(manField()->text()))
            answer.insert(QStringLiteral("man"), manField()->text());
        if (!NSStrUtil::isEmptyOrNull(phoneField()->text()))
            answer.insert(QStringLiteral("phone"), phoneField()->text());
        callback(answer);
    }
    if (NavigationController *nav = navigationController())
        nav->popViewController(true);
}
