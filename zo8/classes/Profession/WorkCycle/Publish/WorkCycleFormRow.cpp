#include "WorkCycleFormRow.h"

#include <QLabel>
#include <QMouseEvent>

WorkCycleFormRow::WorkCycleFormRow(const QString &caption, QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("WorkCycleFormRow{background-color:white;border-bottom:1px solid #E5E5E5;}"));
    setFixedHeight(kHeight);
    m_caption = new QLabel(caption, this);
    m_caption->setStyleSheet(QStringLiteral("font-size:16px;color:#333333;"));
    m_detail = new QLabel(this);
    m_detail->setStyleSheet(QStringLiteral("font-size:12px;color:#999999;"));
    m_detail->hide();
    m_value = new QLabel(this);
    m_value->setStyleSheet(QStringLiteral("font-size:14px;color:#999999;"));
    m_value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_check = new QLabel(QStringLiteral("✓"), this);
    m_check->setStyleSheet(QStringLiteral("font-size:18px;color:#1E90FF;"));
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
    if (m_action)
        m_action();
}

void WorkCycleFormRow::mouseReleaseEvent(QMouseEvent *event)
{
    if (rect().contains(event->position().toPoint()))
        tap();
}

void WorkCycleFormRow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutRow();
}

void WorkCycleFormRow::layoutRow()
{
    const int w = width();
    const bool twoLines = !m_detail->isHidden();
    m_caption->setGeometry(15, twoLines ? 6 : 0, w / 2, twoLines ? 22 : kHeight);
    m_detail->setGeometry(15, 28, w - 60, 16);
    m_value->setGeometry(w / 2, 0, w / 2 - 40, kHeight);
    m_check->setGeometry(w - 32, 0, 20, kHeight);
}
