/*
 * Runs one table form that creates or edits a cost-consulting project and queues the publish
 * request. A fixed row table describes the cells, which are built once and then hold what is
 * typed: initViewWithData copies a record into them and preparedRequest copies them back and
 * validates. Ids that a cell cannot show are kept in members, and unit details go straight into
 * the project. Publishing passes through publicAction, preparedRequest and send; a failed send
 * leaves its transport id and parameters behind for the next attempt.
 */
#include "CostConsultNewOrEditViewController.h"

#include "CostConsultPickers.h"

#include "Profession/CostProject/CostProjectModule.h"
#include "Profession/CostProject/Model/CostConsultProjectData.h"
#include "Profession/Contact/Picker/ContactPickerTools.h"
#include "Profession/Message/Sender/PelmoMsgSenderModule.h"
#include "Core/Model/Project/ProjectEnum.h"
#include "Profession/Task/Lists/TaskListRequests.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Model/Contact/ContactData.h"
#include "Core/Model/Message/PelmoMsgSenderModel.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/BaseNavViewController.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Database/datastorage/db/QVRDBHelper.h"
#include "Foundation/NSStrUtil.h"
#include "UIKit/DialogUtil.h"
#include "component/control/DateInputTableViewCell.h"
#include "utils/ChangeFontLabel.h"
#include "utils/ChosenFontScale.h"

#include "foundation/Log.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"
#include "ui/TextField.h"
#include "ui/TextView.h"
#include "ui/UIStyle.h"
#include "ui/Window.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFontInfo>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QResizeEvent>

namespace {

// The kind decides which widget build creates: Text a multi-line editor that grows, Field a single
// line, Label and Unit a read-only value that another screen fills in.
enum class CostRowKind { Text, Label, Field, Date, Unit, Publish };

// A row with a field name is loaded and read back by the generic loops; a row with a null field
// needs its own lines in initViewWithData and preparedRequest. A new field must also be added to
// the keys that preparedRequest sends.
struct CostRowSpec {
    CostRowKind kind;
    const char *caption;
    const char *field;  // the project field a typed row holds
};

// Sections 0 to 2, row by row; the rows the taps depend on keep their
// positions (see Row).
const QList<QList<CostRowSpec>> &costFormRows()
{
    using K = CostRowKind;
    // Indexes count from 0, so 造价工程师 is row 16 of the first section. A row inserted before it
    // would make it 17, and the Row constants would have to move too.
    static const QList<QList<CostRowSpec>> rows{
        {{K::Text, "项目名称", "title"},     {K::Label, "负责人", nullptr},     {K::Label, "可见性", nullptr},
         {K::Date, "开始时间", "bDate"},      {K::Date, "结束时间", "eDate"},    {K::Label, "服务类别", nullptr},
         {K::Field, "计划编号", "plno"},      {K::Field, "合同编号", "cono"},    {K::Field, "总投资", "inve"},
         {K::Field, "控制价", "secu"},        {K::Field, "收费标准", "charge"},  {K::Field, "项目数量", "pjCnt"},
         {K::Field, "建筑面积", "floo"},      {K::Field, "总造价", "ttCost"},    {K::Field, "送审金额", "smCost"},
         {K::Field, "审定金额", "arCost"},    {K::Label, "造价工程师", nullptr}, {K::Label, "指派人员", nullptr},
         {K::Label, "工程地址", nullptr},     {K::Field, "审减", "dera"},        {K::Field, "审增", "incr"},
         {K::Label, "主要专业", nullptr},     {K::Text, "委托事项", "doit"},     {K::Text, "工作重点", "keyp"}},
        {{K::Field, "增减率", "inRatio"}},
        {{K::Unit, "委托单位", nullptr},
         {K::Unit, "建筑单位", nullptr},
         {K::Unit, "施工单位", nullptr},
         {K::Unit, "监理单位", nullptr},
         {K::Unit, "设计单位", nullptr},
         {K::Unit, "编制单位", nullptr},
         {K::Publish, "", nullptr}},
    };
    return rows;
}

// The three fields of each unit: name, contact person, phone.
const QList<QStringList> &costUnitFields()
{
    // The order matches the first six rows of section 2, so the row index picks the triple: row 2,
    // 施工单位, uses codp, coman and coph. The publish row has index 6 and so falls outside this list.
    static const QList<QStringList> units{{"endp", "enman", "enph"}, {"budp", "buman", "buph"},
                                          {"codp", "coman", "coph"}, {"sudp", "suman", "suph"},
                                          {"dedp", "deman", "deph"}, {"cpdp", "cpman", "cpph"}};
    return units;
}

const QStringList &costSectionTitles()
{
    static const QStringList titles{QStringLiteral("项目信息"), QStringLiteral("造价指标"), QStringLiteral("相关单位")};
    return titles;
}

// The member's chosen size over the standard 16.
double costFormScale()
{
    return ChosenFontScale::factor();
}

// Used both to draw the section title and to measure the header height, so the two stay in step at
// any chosen size.
QFont costHeaderFont()
{
    QFont font = UIStyle::font(15 * costFormScale());
    font.setBold(true);
    return font;
}

// Access by field name lets the row table, the unit triples and the request keys share one path
// instead of a line per member.
QString costField(const CostConsultProjectData &project, const QString &name)
{
    return project.valueForKey(name).toString();
}

void setCostField(CostConsultProjectData &project, const QString &name, const QString &value)
{
    project.setValue(name, value);
}

}  // namespace

CostConsultNewOrEditViewController::CostConsultNewOrEditViewController(QWidget *parent)
    : BaseTableViewController(TableView::Style::Grouped, parent)
{
    setObjectName(kIdentifier);
}

CostConsultNewOrEditViewController::~CostConsultNewOrEditViewController() = default;

QVariant CostConsultNewOrEditViewController::projectValue() const
{
    // Without a project the answer is an invalid QVariant, not a valid one that holds a null
    // pointer.
    return m_project ? QVariant::fromValue(QVRJsonModelPtr(m_project)) : QVariant();
}

void CostConsultNewOrEditViewController::setProjectValue(const QVariant &value)
{
    // A record of another class, or a null one, becomes a null project here, and viewDidLoad then
    // opens the form as a new project.
    m_project = std::dynamic_pointer_cast<CostConsultProjectData>(QVRJsonModel::modelFromValue(value));
}

// Requests, contact lookups and the provisional id all take their company from here. The answer
// depends on m_bModify, so that flag has to be set before the rows are filled. Without a hub the
// last resort is an empty string.
QString CostConsultNewOrEditViewController::formCoId() const
{
    // An edit stays in the project's company.
    if (m_bModify && m_project && !m_project->coId().isEmpty())
        return m_project->coId();
    // The opener's company (the lists pass the current one), else the
    // current one.
    const QString own = UIViewControllerPelmo::coId(this);
    if (!own.isEmpty())
        return own;
    PelmoMainModule *hub = PelmoMainModule::mainModule();
    return hub ? hub->coId() : QString();
}

// Gives a new project an id for the time until the server answers: one more than the highest this
// member has stored for the company, or 1 when there is no database or no record.
QString CostConsultNewOrEditViewController::provisionalPjId(const QString &coId)
{
    PelmoMainModule *hub = PelmoMainModule::mainModule();
    QVRDBHelper *db = hub ? hub->dbModule() : nullptr;
    // Adding 0 makes SQLite-style text ids sort as numbers. As text "9" would come before "10" in
    // descending order; as numbers 10 is the highest and the new id is 11.
    const auto highest =
        db ? db->searchSingle<CostConsultProjectData>(QVRDBWhere(QStringLiteral("coId=? and userMid=?"), {coId, hub->mid()}),
                                                       QStringLiteral("pjId+0 desc"))
           : nullptr;
    return QString::number((highest ? highest->pjId.toLongLong() : 0) + 1);
}

QString CostConsultNewOrEditViewController::getText(TableViewCell *cell)
{
    if (!cell)
        return {};
    // Date cells are handled first because build gives them no child named "value", so the lookup
    // below would find nothing.
    if (auto *date = qobject_cast<DateInputTableViewCell *>(cell)) {
        const QDateTime value = date->dateValue();
        // The record holds milliseconds as text: a date at 1700000000 seconds is returned as
        // "1700000000000". A date not yet chosen gives an empty string, which preparedRequest
        // leaves out of the request.
        return value.isValid() ? QString::asprintf("%lld", value.toSecsSinceEpoch() * 1000) : QString();
    }
    QWidget *view = cell->findChild<QWidget *>(QStringLiteral("value"));
    if (auto *label = qobject_cast<Label *>(view))
        return label->text();
    if (auto *field = qobject_cast<TextField *>(view))
        return field->text();
    if (auto *text = qobject_cast<TextView *>(view))
        return text->toPlainText();
    return {};
}

// Counterpart of getText, with the same cell kinds told apart in the same order. A new kind of
// value widget has to be added to both, or its content is shown but not read back.
void CostConsultNewOrEditViewController::setText(TableViewCell *cell, const QVariant &value)
{
    if (!cell)
        return;
    const QString text = value.toString();
    if (auto *date = qobject_cast<DateInputTableViewCell *>(cell)) {
        // A blank date leaves the cell untouched; going on would turn the text into 0 and show a
        // day in 1970.
        if (NSStrUtil::isEmptyOrNull(text))
            return;
        // 1700000000000 divided by 1000000000 is 1700, above 1000, so it is taken as milliseconds
        // and cut to 1700000000. The same moment in seconds gives 1 and is kept.
        qint64 seconds = text.toLongLong();
        // Milliseconds or seconds, whichever the stored value is.
        if (seconds / 1000000000 > 1000)
            seconds /= 1000;
        date->setDateValue(QDateTime::fromSecsSinceEpoch(seconds));
        return;
    }
    // Unlike a date, a blank text clears the row, so a second filling does not leave the earlier
    // value standing.
    const QString shown = NSStrUtil::isEmptyOrNull(text) ? QString() : text;
    QWidget *view = cell->findChild<QWidget *>(QStringLiteral("value"));
    if (auto *label = qobject_cast<Label *>(view))
        label->setText(shown);
    else if (auto *field = qobject_cast<TextField *>(view))
        field->setText(shown);
    else if (auto *textView = qobject_cast<TextView *>(view))
        textView->setText(shown);
}

// QList::value returns an empty list or a null pointer for an index out of range, so a wrong path
// gives null and no crash; getText and setText both accept a null cell.
TableViewCell *CostConsultNewOrEditViewController::cellAt(const IndexPath &indexPath) const
{
    return m_rows.value(indexPath.section).value(indexPath.row);
}

void CostConsultNewOrEditViewController::viewDidLoad()
{
    BaseTableViewController::viewDidLoad();
    UIViewControllerPelmo::setBackButton(this);
    // QPointer becomes null when the form is deleted, so a handler that fires later does nothing.
    // The other callbacks that reach back to the form use the same guard.
    QPointer<CostConsultNewOrEditViewController> self(this);
    UIViewControllerPelmo::setRightBtn(this, QStringLiteral("发布"), [self] {
        if (self)
            self->publicAction();
    });
    // Must come before any filling, since initViewWithData returns at once while there are no
    // rows.
    build();
    if (m_project) {
        // A project set before loading makes this an edit, whatever the flag held until now. It is
        // set first because showPerson asks formCoId, which consults it.
        m_bModify = true;
        navigationItem()->setTitle(QStringLiteral("项目编辑"));
        initViewWithData(m_project);
        // The record handed over is shown straight away, and the rows are filled again when the
        // server's copy arrives.
        getProjectDetail();
    } else {
        navigationItem()->setTitle(QStringLiteral("新建项目"));
        auto project = std::make_shared<CostConsultProjectData>();
        const QString mid = PelmoMainModule::mainModule()->mid();
        project->cId = mid;
        project->prinId = mid;
        project->vb = ProjectData::kMembersOnly;
        // m_project is still null at this point, so formCoId passes over the project's company and
        // takes the opener's or the current one.
        project->setCoId(formCoId());
        m_project = project;
        initViewWithData(project);
    }
    tableView()->reloadData();
}

void CostConsultNewOrEditViewController::build()
{
    // A hidden owner for the cells: one that the table has not taken over still has a parent and
    // is deleted with the form.
    m_keeper = new QWidget(this);
    m_keeper->hide();
    QPointer<CostConsultNewOrEditViewController> self(this);
    const auto &sections = costFormRows();
    const double scale = costFormScale();
    for (int s = 0; s < sections.size(); ++s) {
        QList<TableViewCell *> cells;
        for (int r = 0; r < sections.at(s).size(); ++r) {
            const CostRowSpec &spec = sections.at(s).at(r);
            // Built from section and row, as in "row0_16", so each cell has a name of its own.
            const QString identifier = QStringLiteral("row%1_%2").arg(s).arg(r);
            const QString caption = QString::fromUtf8(spec.caption);
            TableViewCell *cell = nullptr;
            if (spec.kind == CostRowKind::Date) {
                auto *date = new DateInputTableViewCell(TableViewCell::CellStyle::Value1, identifier);
                date->setDatePickerMode(DateInputTableViewCell::DateAndTime);
                date->setDateFormat(QStringLiteral("yyyy-MM-dd HH:mm"));
                date->textLabel()->setText(caption);
                cell = date;
            } else if (spec.kind == CostRowKind::Publish) {
                cell = new TableViewCell(TableViewCell::CellStyle::Default, identifier);
                auto *layout = new QHBoxLayout(cell->contentView());
                layout->setContentsMargins(15, 18, 15, 18);
                auto *publish = new Button(QStringLiteral("发布"), cell->contentView());
                publish->setObjectName(QStringLiteral("btnPublish"));
                publish->setTitleColor(Qt::white);
                publish->setBackgroundColor(QColor(0x3C, 0x76, 0xDE));
                publish->setCornerRadius(4);
                publish->setAction([self] {
                    if (self)
                        self->publicAction();
                });
                layout->addWidget(publish);
                cell->setBackgroundColor(Qt::transparent);
            } else {
                cell = new TableViewCell(TableViewCell::CellStyle::Default, identifier);
                auto *layout = new QHBoxLayout(cell->contentView());
                layout->setContentsMargins(15, 4, 15, 4);
                auto *label = new Label(cell->contentView());
                label->setText(caption);
                // The caption column widens with the chosen size, so that
                // "造价工程师" stays whole.
                label->setFixedWidth(qRound(85 * scale));
                layout->addWidget(label);
                QWidget *value = nullptr;
                if (spec.kind == CostRowKind::Text) {
                    auto *text = new TextView();
                    text->setTextFont(UIStyle::font(15 * scale));
                    text->setFrameShape(QFrame::NoFrame);
                    text->setPlaceholder(QStringLiteral("请输入") + caption);
                    // Rows are built in order, so the first entry is the title's editor;
                    // didSelectRow relies on that when it focuses entry 0.
                    m_texts.append(text);
                    // Text rows occur only in the first section, so the row number alone tells
                    // which stored height belongs to this editor. The pointer leads into the form,
                    // which is why the handler checks self before using it.
                    int *height = r == RowName ? &m_nameHeight : r == RowIssues ? &m_issuesHeight : &m_emphasisHeight;
                    text->setTextChangedHandler([self, text, height](const QString &) {
                        if (self)
                            self->textHeightChanged(text, *height);
                    });
                    value = text;
                } else if (spec.kind == CostRowKind::Field) {
                    auto *field = new TextField();
                    field->setFrame(false);
                    field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
                    field->setPlaceholder(QStringLiteral("请输入") + caption);
                    // A field's own font is at the chosen size already.
                    value = field;
                } else {
                    auto *shown = new Label();
                    shown->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                    shown->setTextColor(QColor(0x66, 0x66, 0x66));
                    value = shown;
                    cell->setAccessoryType(TableViewCell::AccessoryType::DisclosureIndicator);
                }
                // getText, setText and tapAction find the widget by this name, whatever its class,
                // so each cell may have only one child called "value".
                value->setObjectName(QStringLiteral("value"));
                layout->addWidget(value, 1);
            }
            // Captions, shown values and the publish button in the chosen size.
            ChangeFontLabel::applySelectedFontSize(cell);
            cell->setObjectName(identifier);
            cell->setParent(m_keeper);
            cells.append(cell);
        }
        m_rows.append(cells);
    }
}

// Runs on each text change of a multi-line row. The reference is the height member that
// heightForRow returns for that row, so storing the new height before the reload is what resizes
// it.
void CostConsultNewOrEditViewController::textHeightChanged(TextView *view, int &stored)
{
    // Never lower than an ordinary row: a content height of 40 gives 45 and is raised to 50, while
    // 70 gives 75.
    const int height = qMax(50, view->contentHeight() + 5);
    // Most keystrokes do not add a line, and leaving here spares the table a reload for them.
    if (height == stored)
        return;
    stored = height;
    tableView()->reloadData();
    // Focus is given back after the reload so that typing can go on in the same editor.
    view->setFocus();
}

// The row number serves both as the key in m_people and as the cell's position. The id is stored
// apart from the name because the cell can show only the name; an empty id clears both.
void CostConsultNewOrEditViewController::showPerson(int row, const QString &mid)
{
    m_people.insert(row, mid);
    const auto contact = mid.isEmpty() ? nullptr : ContactData::getContact(mid, formCoId());
    setText(cellAt({0, row}), contact ? contact->displayName() : QString());
}

// Used for the record handed over, for a new project's defaults and for the server's answer. It
// changes the rows and the ids kept beside them, not the record itself.
void CostConsultNewOrEditViewController::initViewWithData(const std::shared_ptr<CostConsultProjectData> &record)
{
    if (!record || m_rows.isEmpty())
        return;
    const CostConsultProjectData &p = *record;
    const auto &sections = costFormRows();
    // Rows without a field name are passed over here and filled one by one below.
    for (int s = 0; s < sections.size(); ++s)
        for (int r = 0; r < sections.at(s).size(); ++r)
            if (const char *field = sections.at(s).at(r).field)
                setText(cellAt({s, r}), costField(p, QLatin1String(field)));
    setText(cellAt({0, RowService}), p.getServStr());
    setText(cellAt({0, RowProfession}), p.getProfStr());
    setText(cellAt({0, RowVisibility}), p.getVbStr());
    setText(cellAt({0, RowAddress}), p.addr);
    showPerson(RowPrincipal, p.prinId);
    showPerson(RowEngineer, p.engi);
    showPerson(RowAssigned, p.asid);
    // Blank or non-numeric text becomes 0, which preparedRequest takes to mean that no place was
    // chosen.
    m_provId = p.proId.toInt();
    m_cityId = p.cityId.toInt();
    // Only the first field of each triple, the unit's name, has room in the row; contact person
    // and phone stay in the record until editUnit shows them.
    for (int unit = 0; unit < costUnitFields().size(); ++unit)
        setText(cellAt({2, unit}), costField(p, costUnitFields().at(unit).at(0)));
    // Rows of fixed size lay their labels out here.
    for (const auto &cells : std::as_const(m_rows))
        for (TableViewCell *cell : cells) {
            QResizeEvent resized(cell->size(), cell->size());
            QCoreApplication::sendEvent(cell, &resized);
        }
}

// Fetches the project again by its id and merges the answer into the held record, so that the
// object other callbacks share remains the same one.
void CostConsultNewOrEditViewController::getProjectDetail()
{
    if (!m_project)
        return;
    auto param = ServiceParam::param(kLoadRequest, formCoId());
    param->put(QStringLiteral("pjId"), m_project->pjId);
    QPointer<CostConsultNewOrEditViewController> self(this);
    UIViewControllerPelmo::setRequest(
        this, TaskListRequests::send(
                  param, this,
                  [self](const QVRResponsePtr &response) {
                      const auto loaded = std::dynamic_pointer_cast<CostConsultProjectData>(
                          response ? response->getSingleObject(&CostConsultProjectData::staticMetaObject) : nullptr);
                      // The form may be closed before the answer comes, and an answer without a
                      // usable project leaves the rows as they are.
                      if (!self || !self->m_project || !loaded)
                          return;
                      // Kept aside because copyData can replace it with a blank; without a company
                      // on the project, formCoId would fall back to the opener's.
                      const QString coId = self->m_project->coId();
                      self->m_project->copyData(*loaded);
                      self->m_project->mid = PelmoMainModule::mainModule()->mid();
                      if (self->m_project->coId().isEmpty())
                          self->m_project->setCoId(coId);
                      self->initViewWithData(loaded);
                      self->tableView()->reloadData();
                  },
                  [](const QVRResponsePtr &error) {
                      // This handler holds no pointer to the form, so the message goes to the key
                      // window. A failure without a message stays silent.
                      const QString message = TaskListRequests::failureMessage(error);
                      if (!message.isEmpty())
                          TaskListRequests::toast(Window::keyWindow(), message);
                  }));
}

int CostConsultNewOrEditViewController::numberOfRowsInSection(TableView *, int section)
{
    return int(m_rows.value(section).size());
}

// The cells are handed out as built and not recycled, because they are where the typed values live
// until preparedRequest reads them.
TableViewCell *CostConsultNewOrEditViewController::cellForRow(TableView *, const IndexPath &indexPath)
{
    return cellAt(indexPath);
}

int CostConsultNewOrEditViewController::heightForHeaderInSection(TableView *, int)
{
    // 25 points, or the title's line at a larger chosen size.
    return qMax(25, QFontMetrics(costHeaderFont()).height());
}

int CostConsultNewOrEditViewController::heightForRow(TableView *, const IndexPath &indexPath)
{
    if (indexPath.section == 0 && indexPath.row == RowName)
        return m_nameHeight;
    if (indexPath.section == 0 && indexPath.row == RowIssues)
        return m_issuesHeight;
    if (indexPath.section == 0 && indexPath.row == RowEmphasis)
        return m_emphasisHeight;
    // The publish row: its layout takes 18 above and 18 below, which leaves 44 of the 80 for the
    // button.
    if (indexPath.section == 2 && indexPath.row == 6)
        return 80;
    return 50;
}

QWidget *CostConsultNewOrEditViewController::viewForHeaderInSection(TableView *, int section)
{
    auto *header = new QWidget();
    // The height method ignores its table argument, so null will do, and the label gets exactly
    // the height the table reserves.
    const int height = heightForHeaderInSection(nullptr, section);
    header->setFixedHeight(height);
    auto *label = new Label(header);
    label->setGeometry(10, 0, 200, height);
    label->setTextFont(costHeaderFont());
    label->setText(costSectionTitles().value(section));
    return header;
}

// Takes the focus from whichever row is being edited. Date cells and the publish row have no
// "value" child and are passed over.
void CostConsultNewOrEditViewController::tapAction()
{
    for (const auto &cells : std::as_const(m_rows))
        for (TableViewCell *cell : cells)
            if (QWidget *value = cell->findChild<QWidget *>(QStringLiteral("value")))
                value->clearFocus();
}

void CostConsultNewOrEditViewController::didSelectRow(TableView *tableView, const IndexPath &indexPath)
{
    tableView->deselectRow(indexPath, true);
    if (!m_project)
        return;
    // The bound keeps the publish row, index 6, from being treated as a seventh unit.
    if (indexPath.section == 2 && indexPath.row < costUnitFields().size()) {
        editUnit(indexPath.row);
        return;
    }
    // The single row of section 1 is typed into directly and needs no action on a tap.
    if (indexPath.section != 0)
        return;
    QPointer<CostConsultNewOrEditViewController> self(this);
    switch (indexPath.row) {
    case RowName:
        m_texts.value(0)->setFocus();
        return;
    case RowPrincipal:
    case RowEngineer:
    case RowAssigned: pickPerson(indexPath.row); return;
    case RowVisibility: {
        ViewController *picker =
            ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("ProjectVisibilitySelectViewController"));
        if (!picker)
            return;
        picker->setProperty("vb", m_project->vb);
        UIViewControllerPelmo::setCoId(picker, formCoId());
        // The callback shares ownership of the project, so the choice is stored even if the form
        // has gone. While the form lives the row must change too, since preparedRequest works the
        // visibility out again from its text.
        const auto project = m_project;
        if (auto *comm = dynamic_cast<QVRViewControllerCommProtocol *>(picker))
            comm->setFinishActionCallback([self, project](const QVariant &vb) {
                project->vb = vb.toLongLong();
                if (self)
                    setText(self->cellAt({0, RowVisibility}), ProjectEnum::getProjectVisual(project->vb));
            });
        // Without a navigation controller nothing would take the new screen over, so it is deleted
        // here. pushPicker and editUnit end the same way.
        if (NavigationController *nav = navigationController())
            nav->pushViewController(picker, true);
        else
            picker->deleteLater();
        return;
    }
    case RowService:
        // The choice goes to the picker and comes back as text. The row's text is the only place
        // it is kept until preparedRequest turns it into the project's own form.
        pushPicker(CostConsultServiceTypeViewController::kIdentifier, "serverType", getText(cellAt({0, RowService})),
                   RowService);
        return;
    case RowProfession:
        pushPicker(CostConsultSelectProfessionalViewController::kIdentifier, "professional",
                   getText(cellAt({0, RowProfession})), RowProfession);
        return;
    case RowAddress: {
        ViewController *provinces =
            ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("ChangeProvinceViewController"));
        if (!provinces) {
            Log::info(QStringLiteral("cost projects: the address picker is not part of this build"));
            return;
        }
        // This screen answers through its delegate, the form, whose inputDetailAdress takes the
        // result, and not through a finish callback as the pushed pickers do.
        provinces->setProperty("shouldInputDetailAddress", true);
        provinces->setProperty("delegate", QVariant::fromValue<QObject *>(this));
        UIViewControllerPelmo::setCoId(provinces, formCoId());
        presentViewController(new BaseNavViewController(provinces), true);
        return;
    }
    default: return;
    }
}

// Serves principal, engineer and assigned member alike; the row chooses the title and is captured
// so that the answer reaches the same row.
void CostConsultNewOrEditViewController::pickPerson(int row)
{
    auto tool = std::make_shared<SelectSingleContactTool>();
    setControlTool(tool);
    QPointer<CostConsultNewOrEditViewController> self(this);
    // The picker lists the colleagues of the company it is given: the form's.
    PelmoMainModule *hub = PelmoMainModule::mainModule();
    const auto company = hub ? hub->getCoInfoByCoId(formCoId()) : nullptr;
    const QString title = row == RowEngineer ? QStringLiteral("造价工程师")
                          : row == RowAssigned ? QStringLiteral("指派人员")
                                               : QStringLiteral("负责人");
    tool->operate(
        this,
        [company, title](SelectSingleContactInitObject &options) {
            options.showType = 3;
            options.scope = 3;
            options.currentCoinfo = company;
            options.title = title;
        },
        [self, row](const SelectSingleContactTool::Person &person, NavContactViewController *picker) {
            // Coming back without a person leaves the earlier choice in place; the picker is
            // closed in either case.
            if (self && person)
                self->showPerson(row, person->mid);
            if (picker)
                picker->dismissViewController(true);
        });
}

// The key is the name of the picker property that receives the current choice. The row must lie in
// section 0, where the answer is written.
void CostConsultNewOrEditViewController::pushPicker(const QString &identifier, const char *key, const QString &current,
                                                    int row)
{
    ViewController *picker = ControllerManager::instantiateViewControllerWithIdentifier(identifier);
    if (!picker)
        return;
    picker->setProperty(key, current);
    QPointer<CostConsultNewOrEditViewController> self(this);
    if (auto *comm = dynamic_cast<QVRViewControllerCommProtocol *>(picker))
        comm->setFinishActionCallback([self, row](const QVariant &name) {
            // An answer that is not a string is ignored, so the row keeps its text instead of
            // being cleared by an invalid value.
            if (self && name.typeId() == QMetaType::QString)
                setText(self->cellAt({0, row}), name.toString());
        });
    if (NavigationController *nav = navigationController())
        nav->pushViewController(picker, true);
    else
        picker->deleteLater();
}

// Needs a project and a unit index from 0 to 5, because QList::at does not accept an index out of
// range; didSelectRow checks both before calling.
void CostConsultNewOrEditViewController::editUnit(int unit)
{
    ViewController *editor =
        ControllerManager::instantiateViewControllerWithIdentifier(CostConsultInputDeparmentInfoViewController::kIdentifier);
    if (!editor)
        return;
    const QStringList fields = costUnitFields().at(unit);
    // Project and field names are captured by value, so the answer is stored even after the form
    // has gone; only the row's text depends on the form.
    const auto project = m_project;
    editor->setProperty("name", costField(*project, fields.at(0)));
    editor->setProperty("man", costField(*project, fields.at(1)));
    editor->setProperty("phone", costField(*project, fields.at(2)));
    editor->setTitle(QString::fromUtf8(costFormRows().at(2).at(unit).caption));
    QPointer<CostConsultNewOrEditViewController> self(this);
    if (auto *comm = dynamic_cast<QVRViewControllerCommProtocol *>(editor))
        comm->setFinishActionCallback([self, project, fields, unit](const QVariant &value) {
            const QVariantMap answer = value.toMap();
            // A key left out clears its field.
            setCostField(*project, fields.at(0), answer.value(QStringLiteral("name")).toString());
            setCostField(*project, fields.at(1), answer.value(QStringLiteral("man")).toString());
            setCostField(*project, fields.at(2), answer.value(QStringLiteral("phone")).toString());
            if (self)
                setText(self->cellAt({2, unit}), answer.value(QStringLiteral("name")));
        });
    if (NavigationController *nav = navigationController())
        nav->pushViewController(editor, true);
    else
        editor->deleteLater();
}

// Only notes the answer: the ids wait in members and the address in its row until preparedRequest
// copies them to the project. The city id comes before the province id.
void CostConsultNewOrEditViewController::inputDetailAdress(ViewController *, int cityId, int provId, const QString &address)
{
    m_cityId = cityId;
    m_provId = provId;
    setText(cellAt({0, RowAddress}), address);
}

// Copies the rows into the project, validates it and builds the request. Null means there is no
// project or validation failed, in which case the reason has been shown. The project has taken
// over the typed values by then, even when validation refuses them.
std::shared_ptr<ServiceParam> CostConsultNewOrEditViewController::preparedRequest()
{
    if (!m_project)
        return nullptr;
    CostConsultProjectData &p = *m_project;
    p.setCoId(formCoId());
    const auto &sections = costFormRows();
    // The same walk as in initViewWithData, in the other direction, so a row that is cleared also
    // clears its field.
    for (int s = 0; s < sections.size(); ++s)
        for (int r = 0; r < sections.at(s).size(); ++r)
            if (const char *field = sections.at(s).at(r).field)
                setCostField(p, QLatin1String(field), getText(cellAt({s, r})));
    // These rows have no field name in the table; the setters turn the shown text back into what
    // the get...Str methods made it from.
    p.addr = getText(cellAt({0, RowAddress}));
    p.setServWithStr(getText(cellAt({0, RowService})));
    p.setProfWthStr(getText(cellAt({0, RowProfession})));
    p.setVbWithStr(getText(cellAt({0, RowVisibility})));
    // A member the contact store does not know keeps his id.
    p.prinId = m_people.value(RowPrincipal);
    p.engi = m_people.value(RowEngineer);
    p.asid = m_people.value(RowAssigned);
    // 0 means no place is known, and the project then keeps the id it has.
    if (m_cityId > 0)
        p.cityId = QString::number(m_cityId);
    if (m_provId > 0)
        p.proId = QString::number(m_provId);
    QString error;
    if (!p.validation(&error)) {
        DialogUtil::showDlgAlert(error);
        return nullptr;
    }
    std::shared_ptr<ServiceParam> param;
    if (m_bModify) {
        param = ServiceParam::param(kEditRequest, formCoId());
        // Only an edit names the project; a new one gets its id from the server's answer, and the
        // provisional id is not sent.
        param->put(QStringLiteral("pjId"), p.pjId);
    } else {
        param = ServiceParam::param(kNewRequest, formCoId());
    }
    const auto put = [&param](const QString &key, const QString &value) {
        // Empty fields are left out, as every request does.
        if (!NSStrUtil::isEmptyOrNull(value))
            param->put(key, value);
    };
    put(QStringLiteral("title"), p.title);
    put(QStringLiteral("prin"), p.prinId);
    put(QStringLiteral("bDate"), p.bDate);
    put(QStringLiteral("eDate"), p.eDate);
    // The number is written unsigned, so a negative value such as -1 would go out as
    // 18446744073709551615.
    put(QStringLiteral("vb"), QString::number(quint64(p.vb)));
    for (const char *key : {"serv", "prof", "engi", "asid", "addr", "proId", "cityId", "plno", "cono", "inve", "secu",
                            "charge", "pjCnt", "floo", "ttCost", "smCost", "arCost", "dera", "incr", "inRatio", "doit",
                            "keyp"})
        put(QLatin1String(key), costField(p, QLatin1String(key)));
    // Up to 18 values, three for each of six units, taken from the project and not from the rows,
    // because editUnit has stored them there already.
    for (const QStringList &unit : costUnitFields())
        for (const QString &key : unit)
            put(key, costField(p, key));
    param->put(QStringLiteral("s"), QStringLiteral("2"));
    return param;
}

// Both publish buttons, in the navigation bar and in the last row, end up here. While a request is
// under way a further tap only shows a message.
void CostConsultNewOrEditViewController::publicAction()
{
    if (m_submitting) {
        TaskListRequests::toast(this, QStringLiteral("请不要重复提交~"));
        return;
    }
    // Editing is ended before the rows are read, so the order of these two calls matters.
    tapAction();
    const auto param = preparedRequest();
    if (!param)
        return;
    send(param);
}

// Hands the request to the outbox and keeps the transport id, which decides whether the next
// attempt is a first sending, a retry or a replacement.
void CostConsultNewOrEditViewController::send(const std::shared_ptr<ServiceParam> &param)
{
    const auto outbox = std::dynamic_pointer_cast<PelmoMsgSenderModule>(PelmoMainModule::mainModule()->msgSenderMoudle());
    if (!outbox) {
        Log::warning(QStringLiteral("cost projects: no outbox to publish with"));
        return;
    }
    const bool isNew = !m_bModify;
    const auto project = m_project;
    QPointer<CostConsultNewOrEditViewController> self(this);
    // May run after the form has closed, so it owns the project and checks self each time. The
    // flag is lowered first, on success and failure alike, so that a failed project can be
    // published again.
    const auto done = [self, project, isNew](bool ok, const QVRResponsePtr &answer) {
        if (self)
            self->m_submitting = false;
        if (!ok) {
            const QString message = TaskListRequests::failureMessage(answer);
            if (!message.isEmpty())
                TaskListRequests::toast(Window::keyWindow(), message);
            return;
        }
        if (self) {
            // Reached only on success. After a failure both values stay, and that is how the next
            // attempt recognises the earlier entry.
            self->m_transportId = 0;
            self->m_sentParams.clear();
        }
        PelmoMainModule *hub = PelmoMainModule::mainModule();
        const auto module = hub ? hub->costprojectModule() : nullptr;
        if (module && isNew) {
            // The server's id replaces the provisional one. If the answer carries no project, the
            // provisional id stays.
            if (const auto server = std::dynamic_pointer_cast<CostConsultProjectData>(
                    answer ? answer->getSingleObject(&CostConsultProjectData::staticMetaObject) : nullptr))
                project->pjId = server->pjId;
            project->status = ProjectData::kOngoing;
            project->setPrimaryKey(QString());
            module->projectHavePublish(project);
        } else if (module) {
            module->projectHaveEdit(project);
        }
        if (self)
            self->dismissViewController(true);
    };
    // Taken before anything is sent, for the comparison with the last attempt and for storing
    // afterwards.
    const QVariantMap params = param->params();
    m_submitting = true;
    // Say entry 7 failed. With the same parameters 7 is sent again; with a changed title, or if
    // the retry is refused, 7 is cancelled and a new entry is made. A retry that is accepted
    // returns with m_submitting still set, and done lowers it.
    if (m_transportId) {
        // The same project again: its failed entry goes once more, or makes
        // way for the changed request under the same provisional id.
        if (params == m_sentParams && outbox->sendMsgRetry(m_transportId, done))
            return;
        outbox->cancelMsg(m_transportId);
        m_transportId = 0;
    } else if (isNew) {
        // Only the first attempt at a new project comes here, so later attempts keep both the id
        // and the creation time.
        project->pjId = provisionalPjId(formCoId());
        project->cDate = QString::asprintf("%lld", QDateTime::currentSecsSinceEpoch() * 1000);
    }
    const qint64 kind = isNew ? kNewMsgType : kEditMsgType;
    const auto entry = outbox->sendMsg(
        param, project,
        [kind](const std::shared_ptr<PelmoMsgSenderModel> &record) {
            record->msgType = kind;
            record->failedAutoRetry = true;
        },
        nullptr, done);
    // Nothing was queued, so the flag is lowered here and the member can try again.
    if (!entry) {
        m_submitting = false;
        return;
    }
    // Stored as a pair: the id says which entry to retry or cancel, the parameters whether the
    // form has changed since.
    m_transportId = entry->transportId();
    m_sentParams = params;
}
