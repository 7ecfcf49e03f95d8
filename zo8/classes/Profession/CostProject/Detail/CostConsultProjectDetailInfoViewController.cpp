/*
 * Shows a project's fields as a fixed table of captioned, read-only rows. One static list gives
 * order and captions; an index path is turned into an identifier from it, and that identifier
 * selects the cell, the value and whether the row may grow. Values are worked out anew at each
 * draw, so a new project, a refresh or a renamed person needs no more than a table reload. Row
 * height and cell layout rest on the same measurement and must be changed together.
 */
#include "CostConsultProjectDetailInfoViewController.h"

#include "CostConsultProjectDetailViewController.h"

#include "Profession/CostProject/Model/CostConsultProjectData.h"

#include "Core/Model/Contact/ContactData.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Core/Utils/QVRTimeUtil.h"
#include "Foundation/NSStrUtil.h"
#include "utils/ChangeFontLabel.h"
#include "utils/ChosenFontScale.h"

#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"
#include "ui/UIStyle.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QPointer>

namespace {

// Both pointers refer to string literals, which live as long as the program, so rows can be copied
// freely. The identifier is the key and must be unique over all sections; captions may repeat, as
// the one for a contact person does.
struct CostInfoRow {
    const char *identifier;
    const char *caption;
};

// Section by section, in the order shown.
const QList<QList<CostInfoRow>> &costInfoRows()
{
    // Built once, on the first call. The number of groups must equal kSections, which is what the
    // table is told: a nineteenth group would stay unseen until that constant is raised. A new
    // identifier also needs its entry in valueAt(), otherwise its row shows a caption with no
    // value.
    static const QList<QList<CostInfoRow>> rows{
        {{"cellName", "项目名称"}, {"cellServerType", "服务类别"}},
        {{"cellBeginTime", "开始时间"}, {"cellEndTime", "结束时间"}},
        {{"cellCreate", "创建人"}, {"cellvs", "可见性"}},
        {{"cellPlanNumber", "计划编号"}, {"cellContractNumber", "合同编号"}},
        {{"cellprojectCnt", "项目数量"}, {"cellfloorage", "建筑面积"}},
        {{"celltotalCost", "总造价"}, {"cellsubmittalCost", "送审金额"}, {"cellapprovalCost", "审定金额"}},
        {{"cellincrement", "审增"}, {"cellderate", "审减"}, {"cellincrementRatio", "增减率"}},
        {{"cellCostEnginer", "造价工程师"}, {"cellAssignedMan", "指派人员"}},
        {{"cellAdress", "工程地址"}, {"cellMainProfessional", "主要专业"}},
        {{"cellTotalInvestment", "总投资"}, {"cellSecuPrice", "控制价"}},
        {{"cellEmphasis", "工作重点"}, {"cellIssuesDesignated", "委托事项"}},
        {{"cellChargingStandard", "收费标准"}},
        {{"cellEntrustDepartment", "委托单位"}, {"cellEntrustDepartmentMan", "联系人"}, {"cellEntrustDepartmentPhone", "联系电话"}},
        {{"cellBuildDepartment", "建筑单位"}, {"cellBuildDepartmentMan", "联系人"}, {"cellBuildDepartmentPhone", "联系电话"}},
        {{"cellConstructionDepartment", "施工单位"}, {"cellConstructionDepartmentMan", "联系人"},
         {"cellConstructionDepartmentPhone", "联系电话"}},
        {{"cellSupervisionDepartment", "监理单位"}, {"cellSupervisionDepartmentMan", "联系人"},
         {"cellSupervisionDepartmentPhone", "联系电话"}},
        {{"cellDesignDepartment", "设计单位"}, {"cellDesignDepartmentMan", "联系人"}, {"cellDesignDepartmentPhone", "联系电话"}},
        {{"cellCompilationDepartment", "编制单位"}, {"cellCompilationDepartmentMan", "联系人"},
         {"cellCompilationDepartmentPhone", "联系电话"}},
    };
    return rows;
}

QString costInfoDate(const QString &ms)
{
    // toLongLong() gives 0 for empty or non-numeric text as well as for "0", so an unset date
    // shows as blank and not as the start of the epoch.
    const qint64 value = ms.toLongLong();
    return value == 0 ? QString() : QVRTimeUtil::getTimeStr1Short(value);
}

// The width a value over several lines is measured and laid out in.
constexpr int kValueWidth = 220;

// Rows whose text may run over several lines.
bool costInfoMeasured(const QString &identifier)
{
    // Matched exactly, including case. Any row not listed keeps the plain height of 44, however
    // long its value is.
    static const QStringList measured{QStringLiteral("cellName"), QStringLiteral("cellAdress"),
                                      QStringLiteral("cellEmphasis"), QStringLiteral("cellIssuesDesignated"),
                                      QStringLiteral("cellChargingStandard")};
    return measured.contains(identifier);
}

}  // namespace

CostConsultProjectDetailInfoViewController::CostConsultProjectDetailInfoViewController(QWidget *parent)
    : BaseTableViewController(TableView::Style::Grouped, parent)
{
    setObjectName(kIdentifier);
}

CostConsultProjectDetailInfoViewController::~CostConsultProjectDetailInfoViewController() = default;

void CostConsultProjectDetailInfoViewController::viewDidLoad()
{
    BaseTableViewController::viewDidLoad();
    // Cells first: setting the data source lays the rows out at once.
    for (const auto &section : costInfoRows())
        for (const CostInfoRow &row : section) {
            // Copied into a QString so that the maker below, which runs later, owns its
            // identifier. With one identifier per row, a cell and the extra label it may gain are
            // not handed on to another field.
            const QString identifier = QLatin1String(row.identifier);
            tableView()->registerCell(identifier, [identifier] {
                auto *cell = new TableViewCell(TableViewCell::CellStyle::Value1, identifier);
                // Caption and value in the chosen size; the screen is made
                // anew for each opening.
                ChangeFontLabel::applySelectedFontSize(cell);
                return cell;
            });
        }
    tableView()->setDataSource(this);
    tableView()->setDelegate(this);
    // The creator, the engineer or the one assigned renamed after the rows drew.
    QPointer<CostConsultProjectDetailInfoViewController> named(this);
    // Names are not stored in the rows but looked up by valueAt(), so reloading is enough to show
    // a new name. The follower is held in a member and is released with the screen.
    m_peopleFollower = PelmoRecordChangeFollower::followingPeople(this, [named] {
        if (named)
            named->tableView()->reloadData();
    });
    const QColor background(0xF8, 0xF8, 0xF8);
    QPalette palette = tableView()->palette();
    palette.setColor(QPalette::Base, background);
    palette.setColor(QPalette::Window, background);
    tableView()->setPalette(palette);
    tableView()->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Decided once, when the view loads; without editing there is no footer at all.
    if (CostConsultProjectDetailViewController::canEdit()) {
        auto *footer = new QWidget();
        footer->setFixedHeight(70);
        auto *edit = new Button(QStringLiteral("编辑项目"), footer);
        edit->setObjectName(QStringLiteral("btnEdit"));
        edit->setTitleColor(Qt::white);
        edit->setBackgroundColor(QColor(0x3C, 0x76, 0xDE));
        edit->setCornerRadius(4);
        edit->setFixedHeight(44);
        auto *row = new QHBoxLayout(footer);
        // The margins and the button fill the footer exactly: 13 + 44 + 13 = 70. Change one of
        // these and the footer's fixed height has to follow.
        row->setContentsMargins(15, 13, 15, 13);
        row->addWidget(edit);
        QPointer<CostConsultProjectDetailInfoViewController> self(this);
        edit->setAction([self] {
            if (!self)
                return;
            // The detail screen is looked up at the click, not when the button is made. It may be
            // the father controller or the parent; qobject_cast gives null for any other type, and
            // if neither fits the click does nothing.
            auto *detail = qobject_cast<CostConsultProjectDetailViewController *>(self->fatherController());
            if (!detail)
                detail = qobject_cast<CostConsultProjectDetailViewController *>(self->parentViewController());
            if (detail)
                detail->editdAction();
        });
        tableView()->setTableFooterView(footer);
    }
}

void CostConsultProjectDetailInfoViewController::setProject(const ProjectDataPtr &project)
{
    // A null project, or one of another class, leaves m_project null; the rows then keep their
    // captions and show empty values.
    m_project = std::dynamic_pointer_cast<CostConsultProjectData>(project);
    // Before the view is loaded the project is just stored, and the first layout reads it from
    // m_project.
    if (isViewLoaded())
        tableView()->reloadData();
}

void CostConsultProjectDetailInfoViewController::update()
{
    tableView()->reloadData();
}

QString CostConsultProjectDetailInfoViewController::coId() const
{
    // The screen's own company wins, then the project's; with neither the result is empty. The
    // person lookup in valueAt() depends on this order.
    const QString own = UIViewControllerPelmo::coId(this);
    return !own.isEmpty() ? own : m_project ? m_project->coId() : QString();
}

QString CostConsultProjectDetailInfoViewController::identifierAt(const IndexPath &indexPath)
{
    const auto &rows = costInfoRows();
    // A position outside the table gives an empty identifier, which no field matches, so valueAt()
    // returns empty text and heightForRow() the plain height.
    if (indexPath.section < 0 || indexPath.section >= rows.size())
        return {};
    const auto &section = rows.at(indexPath.section);
    if (indexPath.row < 0 || indexPath.row >= section.size())
        return {};
    return QLatin1String(section.at(indexPath.row).identifier);
}

QString CostConsultProjectDetailInfoViewController::valueAt(const IndexPath &indexPath) const
{
    if (!m_project)
        return {};
    const CostConsultProjectData &p = *m_project;
    const QString id = identifierAt(indexPath);
    // An empty id is not looked up, and a person without a contact record gives empty text rather
    // than the raw id.
    const auto person = [this](const QString &mid) {
        const auto contact = mid.isEmpty() ? nullptr : ContactData::getContact(mid, coId());
        return contact ? contact->displayName() : QString();
    };
    // Maps identifiers to members of the class, not to values, so one table built on the first
    // call serves any project. For "cellPlanNumber" it gives the member plno, which is then read
    // from the current project.
    static const QHash<QString, QString CostConsultProjectData::*> texts{
        {QStringLiteral("cellName"), &CostConsultProjectData::title},
        {QStringLiteral("cellPlanNumber"), &CostConsultProjectData::plno},
        {QStringLiteral("cellContractNumber"), &CostConsultProjectData::cono},
        {QStringLiteral("cellprojectCnt"), &CostConsultProjectData::pjCnt},
        {QStringLiteral("cellfloorage"), &CostConsultProjectData::floo},
        {QStringLiteral("celltotalCost"), &CostConsultProjectData::ttCost},
        {QStringLiteral("cellsubmittalCost"), &CostConsultProjectData::smCost},
        {QStringLiteral("cellapprovalCost"), &CostConsultProjectData::arCost},
        {QStringLiteral("cellincrement"), &CostConsultProjectData::incr},
        {QStringLiteral("cellderate"), &CostConsultProjectData::dera},
        {QStringLiteral("cellincrementRatio"), &CostConsultProjectData::inRatio},
        {QStringLiteral("cellAdress"), &CostConsultProjectData::addr},
        {QStringLiteral("cellTotalInvestment"), &CostConsultProjectData::inve},
        {QStringLiteral("cellSecuPrice"), &CostConsultProjectData::secu},
        {QStringLiteral("cellEmphasis"), &CostConsultProjectData::keyp},
        {QStringLiteral("cellIssuesDesignated"), &CostConsultProjectData::doit},
        {QStringLiteral("cellChargingStandard"), &CostConsultProjectData::charge},
        {QStringLiteral("cellEntrustDepartment"), &CostConsultProjectData::endp},
        {QStringLiteral("cellEntrustDepartmentMan"), &CostConsultProjectData::enman},
        {QStringLiteral("cellEntrustDepartmentPhone"), &CostConsultProjectData::enph},
        {QStringLiteral("cellBuildDepartment"), &CostConsultProjectData::budp},
        {QStringLiteral("cellBuildDepartmentMan"), &CostConsultProjectData::buman},
        {QStringLiteral("cellBuildDepartmentPhone"), &CostConsultProjectData::buph},
        {QStringLiteral("cellConstructionDepartment"), &CostConsultProjectData::codp},
        {QStringLiteral("cellConstructionDepartmentMan"), &CostConsultProjectData::coman},
        {QStringLiteral("cellConstructionDepartmentPhone"), &CostConsultProjectData::coph},
        {QStringLiteral("cellSupervisionDepartment"), &CostConsultProjectData::sudp},
        {QStringLiteral("cellSupervisionDepartmentMan"), &CostConsultProjectData::suman},
        {QStringLiteral("cellSupervisionDepartmentPhone"), &CostConsultProjectData::suph},
        {QStringLiteral("cellDesignDepartment"), &CostConsultProjectData::dedp},
        {QStringLiteral("cellDesignDepartmentMan"), &CostConsultProjectData::deman},
        {QStringLiteral("cellDesignDepartmentPhone"), &CostConsultProjectData::deph},
        {QStringLiteral("cellCompilationDepartment"), &CostConsultProjectData::cpdp},
        {QStringLiteral("cellCompilationDepartmentMan"), &CostConsultProjectData::cpman},
        {QStringLiteral("cellCompilationDepartmentPhone"), &CostConsultProjectData::cpph},
    };
    // An identifier absent from the table yields a null member pointer, which tests false, so the
    // chain goes on to the fields that need work: dates, people, visibility and the two texts the
    // project composes itself. An identifier known to neither leaves the value empty.
    QString value;
    if (const auto field = texts.value(id))
        value = p.*field;
    else if (id == QLatin1String("cellServerType"))
        value = p.getServStr();
    else if (id == QLatin1String("cellMainProfessional"))
        value = p.getProfStr();
    else if (id == QLatin1String("cellBeginTime"))
        value = costInfoDate(p.bDate);
    else if (id == QLatin1String("cellEndTime"))
        value = costInfoDate(p.eDate);
    else if (id == QLatin1String("cellCreate"))
        value = person(p.cId);
    else if (id == QLatin1String("cellCostEnginer"))
        value = person(p.engi);
    else if (id == QLatin1String("cellAssignedMan"))
        value = person(p.asid);
    else if (id == QLatin1String("cellvs"))
        value = p.vb == ProjectData::kAllColleagues ? QStringLiteral("所有同事可见") : QStringLiteral("项目成员可见");
    // Whatever NSStrUtil counts as empty or null becomes a plain empty string, which
    // heightForRow() can test with isEmpty().
    return NSStrUtil::isEmptyOrNull(value) ? QString() : value;
}

int CostConsultProjectDetailInfoViewController::numberOfSections(TableView *)
{
    return kSections;
}

int CostConsultProjectDetailInfoViewController::numberOfRowsInSection(TableView *, int section)
{
    // value() gives an empty list for a section out of range, hence 0 rows instead of a failed
    // index.
    return int(costInfoRows().value(section).size());
}

int CostConsultProjectDetailInfoViewController::heightForRow(TableView *, const IndexPath &indexPath)
{
    const QString id = identifierAt(indexPath);
    if (!costInfoMeasured(id))
        return 44;
    const QString text = valueAt(indexPath);
    if (text.isEmpty())
        return 44;
    // Measured at 15 points and at most 100 high at the standard size; both
    // grow with the chosen size.
    const double scale = ChosenFontScale::factor();
    const QFontMetrics metrics(UIStyle::font(15 * scale));
    // Wraps at the width the label will have. The rectangle is made very tall so that the height
    // found is that of the whole text; the limit is applied afterwards.
    const int measured = metrics.boundingRect(QRect(0, 0, kValueWidth, 100000), Qt::TextWordWrap, text).height();
    // One line keeps the plain row, whatever this font's line height.
    if (measured < 2 * metrics.lineSpacing())
        return 44;
    // The 25 is space around the text, which cellForRow() takes off again. At scale 1 a text 60
    // high gives a row of 85, and one 240 high is cut to 100 and gives 125. At scale 1.2 the cap
    // is 120, so the tallest row is 145.
    return qMax(44, qMin(measured, qRound(100 * scale)) + 25);
}

TableViewCell *CostConsultProjectDetailInfoViewController::cellForRow(TableView *tableView, const IndexPath &indexPath)
{
    const QString id = identifierAt(indexPath);
    // Finds a cell through the makers registered in viewDidLoad(). If there is none, a bare cell
    // is returned so that the table still gets one.
    TableViewCell *cell = tableView->dequeueReusableCell(id);
    if (!cell)
        return new TableViewCell(TableViewCell::CellStyle::Default, QString());
    const auto &section = costInfoRows().value(indexPath.section);
    // Captions are Chinese and need fromUtf8(); the identifiers are plain ASCII, so Latin-1 is
    // enough for them.
    if (cell->textLabel())
        cell->textLabel()->setText(QString::fromUtf8(section.value(indexPath.row).caption));
    if (Label *value = cell->detailTextLabel()) {
        value->setObjectName(QStringLiteral("value"));
        const int height = heightForRow(tableView, indexPath);
        // A plain row is exactly 44, so a height above 45 marks a value that was measured over
        // several lines.
        const bool tall = height > 45;
        // A value over several lines gets a label of its own, as wide as it
        // was measured and holding every whole line its row was measured
        // for; one line stays the row's value.
        auto *lines = cell->contentView()->findChild<Label *>(QStringLiteral("lines"), Qt::FindDirectChildrenOnly);
        // Made at the first tall value and found again by name when the cell is reused, so a cell
        // never collects a second one.
        if (tall && !lines) {
            lines = new Label(cell->contentView());
            lines->setObjectName(QStringLiteral("lines"));
            lines->setTextColor(value->textColor());
            lines->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        }
        // The text is in one label at a time: a tall value empties the normal label, or it would
        // be drawn twice.
        value->setText(tall ? QString() : valueAt(indexPath));
        value->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // A reused cell may still have the extra label from a longer value; for a short one it is
        // hidden here.
        if (lines) {
            lines->setVisible(tall);
            if (tall) {
                const QFont font = ChosenFontScale::font(15);
                // Takes off the space heightForRow() added, leaving the capped text height: 85
                // gives 60.
                const int high = height - 25;
                lines->setTextFont(font);
                // The 2 makes up for a measured height slightly under a multiple of the line
                // spacing. With a spacing of 20, a height of 59 gives 61 / 20 = 3 lines, where 59
                // / 20 would lose the third. A cut text of 100 at spacing 21 gives 4 whole lines.
                lines->setNumberOfLines(std::max(1, (high + 2) / QFontMetrics(font).lineSpacing()));
                lines->setWordWrap(true);
                lines->setText(valueAt(indexPath));
                const int width = tableView->viewport()->width();
                // Keeps 15 free on the right and centres the label in the row. In a viewport 375
                // wide, a row of 85 with text 60 high puts it at x = 375 - 15 - 220 = 140 and y =
                // 25 / 2 = 12.
                lines->setGeometry(width - 15 - kValueWidth, (height - high) / 2, kValueWidth, high);
            }
        }
    }
    cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
    cell->setBackgroundColor(Qt::white);
    return cell;
}
