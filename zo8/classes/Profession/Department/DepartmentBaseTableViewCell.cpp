/*
 * Lays out a department row and turns its button taps into operations for the delegate.
 * configuration chooses texts, fonts and visible buttons from the department, the move type and
 * the picker type, then calls layoutSubviews, which places the visible buttons from the right edge
 * and fits the name into what is left. setNav and setMoveType only store their values, so call
 * them before configuration.
 */
#include "DepartmentBaseTableViewCell.h"

#include "utils/ChosenFontScale.h"

#include "DepartmentSupport.h"

#include "Core/Model/Contact/DepartmentData.h"
#include "Core/Screens/PelmoImage.h"
#include "Core/Screens/PelmoTableViewCellDelegate.h"
#include "Profession/Contact/Picker/NavContactViewController.h"
#include "Profession/Contact/Screens/ContactRowSupport.h"

#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/UIStyle.h"

#include <QFontMetricsF>
#include <QTransform>
#include <cmath>

DepartmentBaseTableViewCell::DepartmentBaseTableViewCell(const QString &reuseIdentifier, QWidget *parent)
    : QVRCustomSeparatorCell(CellStyle::Default, reuseIdentifier, parent)
    , m_btnSelect(ContactRowSupport::makeTickButton(contentView()))
    , m_runImage(new ImageView(contentView()))
    , m_name(new Label(contentView()))
    , m_count(new Label(contentView()))
    , m_btnEdit(new Button(contentView()))
{
    m_runImage->setObjectName(QStringLiteral("runImage"));
    m_name->setObjectName(QStringLiteral("name"));
    m_name->setTextFont(UIStyle::font(15));
    m_name->setTextColor(QColor(0x33, 0x33, 0x33));
    m_count->setObjectName(QStringLiteral("count"));
    m_count->setTextFont(UIStyle::font(13));
    // One packed RGB value; this QColor constructor ignores the alpha byte, so the grey is opaque.
    m_count->setTextColor(QColor(0x8E8E93));
    m_btnEdit->setObjectName(QStringLiteral("btnEdit"));
    m_btnEdit->setTitle(QStringLiteral("编辑"));
    m_btnEdit->setTitleFont(UIStyle::font(13));
    m_btnEdit->setTitleColor(QColor(0x18, 0x9A, 0xEC));
    // Both buttons start hidden, and configuration decides which of them a row shows.
    m_btnEdit->hide();
    m_btnSelect->hide();
    connect(m_btnSelect, &Button::clicked, this, [this] { btnSelectAction(); });
    connect(m_btnEdit, &Button::clicked, this, [this] { btnEditAction(); });
    setArrowAngle(0);
}

DepartmentBaseTableViewCell::~DepartmentBaseTableViewCell() = default;

NavContactViewController *DepartmentBaseTableViewCell::nav() const
{
    return m_nav;
}

void DepartmentBaseTableViewCell::setNav(NavContactViewController *nav)
{
    m_nav = nav;
}

// Moves the arrow and, with it, the name and count; the new layout is applied at once.
void DepartmentBaseTableViewCell::setRunLeftInterval(int left)
{
    m_runLeftInterval = left;
    layoutSubviews();
}

void DepartmentBaseTableViewCell::setSeparatorLeftInset(int inset)
{
    m_separatorInset = inset;
}

void DepartmentBaseTableViewCell::setArrowAngle(double angle)
{
    m_angle = angle;
    // Turns a fresh copy of the icon each time, so angles do not add up and repeated smoothing
    // does not blur it.
    const QImage arrow = PelmoImage::imageNamed(QStringLiteral("icon_group_arrow"));
    m_runImage->setImage(arrow.transformed(QTransform().rotateRadians(angle), Qt::SmoothTransformation));
}

// Fills a row that may have shown another department before, so each branch sets both buttons. A
// null department is stored, but the labels and buttons keep their state.
void DepartmentBaseTableViewCell::configuration(const std::shared_ptr<DepartmentData> &department)
{
    m_department = department;
    if (!department)
        return;
    // In the chosen size, a size chosen since the row was made too.
    const double scale = ChosenFontScale::factor();
    m_name->setTextFont(UIStyle::font(15 * scale));
    m_count->setTextFont(UIStyle::font(13 * scale));
    m_btnEdit->setTitleFont(UIStyle::font(13 * scale));
    // Move mode shows the bare name, without the count.
    const bool move = !m_moveType.isNull();
    m_name->setText(move ? department->departmentName
                         : QStringLiteral("%1 (%2)").arg(department->departmentName).arg(department->count));
    // The picker type is a set of flags. Several-people pickers get the select button; a
    // single-choice picker gets it only together with kDepartmentsOnly, so one that picks a person
    // shows none.
    const int type = DepartmentSupport::pickerType(m_nav);
    if (move) {
        m_btnSelect->show();
        m_btnEdit->hide();
    } else if ((type & NavContactViewController::kMultipleChoice)
               || ((type & NavContactViewController::kSingleChoice)
                   && (type & NavContactViewController::kDepartmentsOnly))) {
        m_btnSelect->show();
        m_btnSelect->setSelected(department->selected);
        m_btnEdit->hide();
    } else {
        m_btnSelect->hide();
        m_btnEdit->hide();
    }
    // Overrides the hide() calls above: outside move mode the picker type alone decides, so a row
    // can show both buttons.
    if (!move)
        m_btnEdit->setVisible(DepartmentSupport::mayEditDepartments(type));
    // Comes last so that a department with id 0 never offers editing, whatever the type allows.
    if (department->departmentId == 0)
        m_btnEdit->hide();
    layoutSubviews();
}

void DepartmentBaseTableViewCell::btnSelectAction()
{
    m_btnSelect->setSelected(!m_btnSelect->isSelected());
    // The node takes the new state before the report, so the delegate reads the choice as it is
    // after the tap.
    if (m_department)
        m_department->selected = m_btnSelect->isSelected();
    if (!m_moveType.isNull())
        selcetMoveBtn();
    else
        report(QStringLiteral("select"));
}

void DepartmentBaseTableViewCell::btnEditAction()
{
    report(QStringLiteral("edit"));
}

void DepartmentBaseTableViewCell::selcetMoveBtn()
{
    report(QStringLiteral("move"));
}

void DepartmentBaseTableViewCell::report(const QString &operation)
{
    if (m_delegate)
        m_delegate->tableViewCell(this, operation, QVariant::fromValue(m_department));
}

// right is the edge still free and shrinks with each visible button. At width 320 it starts at
// 310; a select button takes 280 to 310 and leaves 274, and a 50-point edit button then takes 224
// to 274 and leaves 218.
void DepartmentBaseTableViewCell::layoutSubviews()
{
    QVRCustomSeparatorCell::layoutSubviews();
    const int h = contentView()->height();
    const int w = contentView()->width();
    int right = w - 10;
    // isHidden asks only about the button itself; isVisible would also be false while the cell is
    // not yet on screen, and no room would be kept.
    if (!m_btnSelect->isHidden()) {
        m_btnSelect->setGeometry(right - 30, (h - 30) / 2, 30, 30);
        right -= 36;
    }
    if (!m_btnEdit->isHidden()) {
        // 50 points, wider where a larger title needs it.
        const QFontMetricsF metrics(m_btnEdit->font());
        // A title 24.3 wide gives 25 + 20 = 45 and so the minimum of 50; one 41.2 wide gives 62.
        const int edit = std::max(50, int(std::ceil(metrics.horizontalAdvance(m_btnEdit->currentTitle()))) + 20);
        const int high = std::max(30, int(std::ceil(metrics.height())));
        m_btnEdit->setGeometry(right - edit, (h - high) / 2, edit, high);
        right -= edit + 6;
    }
    m_runImage->setGeometry(m_runLeftInterval, (h - 16) / 2, 16, 16);
    const int nameX = m_runLeftInterval + 24;
    // The count label starts 5 points after the measured name.
    const QString departmentName = m_department ? m_department->departmentName : QString();
    // Measures the department's own name, as the label's text may hold the count or be cut
    // already.
    const int measured = int(std::ceil(QFontMetricsF(m_name->font()).horizontalAdvance(departmentName)));
    // The clamps to 0 keep widths from going negative in a narrow or deeply indented row.
    m_name->setGeometry(nameX, 0, std::max(0, right - nameX), h);
    m_count->setGeometry(nameX + measured + 5, 0, std::max(0, right - nameX - measured - 5), h);
    // A long name gives way to the count: the name is cut, never the count.
    if (m_department && m_moveType.isNull()) {
        const QFontMetricsF metrics(m_name->font());
        const QString count = QStringLiteral(" (%1)").arg(m_department->count);
        // What the count leaves for the name: a 218-point label with a 30-point count leaves 188.
        const qreal room = m_name->width() - metrics.horizontalAdvance(count);
        // Cuts from the full name each time, so a row that grows wider gets its letters back.
        m_name->setText(metrics.elidedText(departmentName, Qt::ElideRight, std::max<qreal>(0, room)) + count);
    }
}
