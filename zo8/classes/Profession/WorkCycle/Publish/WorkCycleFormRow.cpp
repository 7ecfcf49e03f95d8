/*
 * Places four labels by hand inside one row and forwards a tap to a stored function. Setters that
 * change text end in layoutRow, and whether the detail label is hidden decides between the
 * one-line and two-line arrangement. Heights follow the chosen font scale through rowHeight(),
 * which the screens also use to stack their rows.
 */
#include "WorkCycleFormRow.h"

#include "utils/ChosenFontScale.h"

#include <QLabel>
#include <QMouseEvent>

WorkCycleFormRow::WorkCycleFormRow(const QString &caption, QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("WorkCycleFormRow{background-color:white;border-bottom:1px solid #E5E5E5;}"));
    setFixedHeight(rowHeight());
    const auto sized = [](int pixels, const char *colour) {
        return QStringLiteral("font-size:%1px;color:%2;").arg(ChosenFontScale::rounded(pixels)).arg(QLatin1String(colour));
    };
    m_caption = new QLabel(caption, this);
    m_caption->setStyleSheet(sized(16, "#333333"));
    m_detail = new QLabel(this);
    m_detail->setStyleSheet(sized(12, "#999999"));
    m_detail->hide();
    m_value = new QLabel(this);
    m_value->setStyleSheet(sized(14, "#999999"));
    m_value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_check = new QLabel(QStringLiteral("✓"), this);
    m_check->setStyleSheet(sized(18, "#1E90FF"));
    m_check->hide();
    layoutRow();
}

QString WorkCycleFormRow::caption() const
{
    return m_caption->text();
}

QString WorkCycleFormRow::value() const
{
    return m_value->text();
}

void WorkCycleFormRow::setValue(const QString &value)
{
    m_value->setText(value);
    layoutRow();
}

QString WorkCycleFormRow::detail() const
{
    return m_detail->text();
}

void WorkCycleFormRow::setDetail(const QString &detail)
{
    m_detail->setText(detail);
    // An empty detail hides the label, which is what layoutRow tests, so visibility must change
    // before the layout runs.
    m_detail->setVisible(!detail.isEmpty());
    layoutRow();
}

void WorkCycleFormRow::setChecked(bool checked)
{
    m_checked = checked;
    m_check->setVisible(checked);
}

void WorkCycleFormRow::tap()
{
    // A row without an action ignores taps; calling an empty std::function would throw.
    if (m_action)
        m_action();
}

void WorkCycleFormRow::mouseReleaseEvent(QMouseEvent *event)
{
    // Releasing outside the row cancels the tap.
    if (rect().contains(event->position().toPoint()))
        tap();
}

void WorkCycleFormRow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutRow();
}

namespace {
int formCaptionHeight() { return ChosenFontScale::grown(22, 16); }
int formDetailHeight() { return ChosenFontScale::grown(16, 12); }
}  // namespace

int WorkCycleFormRow::rowHeight()
{
    // Adds just the growth of the two text lines to the base height: if they grow from 22 to 28
    // and from 16 to 20, the row becomes 50 + 6 + 4 = 60.
    return kHeight + (formCaptionHeight() - 22) + (formDetailHeight() - 16);
}

void WorkCycleFormRow::layoutRow()
{
    const int w = width();
    const int h = rowHeight();
    // isHidden() reports the label's own state; isVisible() would also be false while the row's
    // parent is not yet shown.
    const bool twoLines = !m_detail->isHidden();
    m_caption->setGeometry(15, twoLines ? 6 : 0, w / 2, twoLines ? formCaptionHeight() : h);
    m_detail->setGeometry(15, 6 + formCaptionHeight(), w - 60, formDetailHeight());
    m_value->setGeometry(w / 2, 0, w / 2 - 40, h);
    const int checkWidth = ChosenFontScale::rounded(20);
    m_check->setGeometry(w - 12 - checkWidth, 0, checkWidth, h);
}
