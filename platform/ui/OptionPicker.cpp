#include "OptionPicker.h"

#include "UIStyle.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPainter>
#include <QScrollBar>

OptionPicker::OptionPicker(QWidget *parent) : QWidget(parent)
{
    UIStyle::ensureInstalled();
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(8, 0, 8, 0);
    row->setSpacing(4);
    setMinimumHeight(kRowHeight * kVisibleRows);
}

QListWidget *OptionPicker::makeColumn(int column)
{
    auto *list = new QListWidget(this);
    list->setObjectName(QStringLiteral("pickerColumn%1").arg(column));
    list->setFrameShape(QFrame::NoFrame);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list->setFont(UIStyle::font(20));
    // Padding above and below lets the first and last rows sit in the band.
    list->setStyleSheet(QStringLiteral("QListWidget { background: transparent; padding-top: %1px; padding-bottom: %1px; }"
                                       "QListWidget::item { color: #9A9A9F; }"
                                       "QListWidget::item:selected { color: #000000; background: transparent; }")
                            .arg(kRowHeight * 2));
    connect(list, &QListWidget::currentRowChanged, this, [this, list, column](int row) {
        if (row >= 0)
            list->scrollToItem(list->item(row), QAbstractItemView::PositionAtTop);
        if (!m_settingUp && row >= 0 && m_handler)
            m_handler(column, row);
    });
    layout()->addWidget(list);
    return list;
}

void OptionPicker::setColumns(const QList<QStringList> &columns)
{
    qDeleteAll(m_lists);
    m_lists.clear();
    m_options.clear();
    for (int c = 0; c < columns.size(); ++c) {
        m_lists.append(makeColumn(c));
        m_options.append(QStringList());
        setOptions(c, columns.at(c));
    }
}

void OptionPicker::setOptions(int column, const QStringList &options)
{
    if (column < 0 || column >= m_lists.size())
        return;
    QListWidget *list = m_lists.at(column);
    const int previous = list->currentRow();
    m_settingUp = true;
    list->clear();
    for (const QString &option : options) {
        auto *item = new QListWidgetItem(option, list);
        item->setTextAlignment(Qt::AlignCenter);
        item->setSizeHint(QSize(10, kRowHeight));
    }
    m_options[column] = options;
    if (!options.isEmpty())
        list->setCurrentRow(qBound(0, previous, int(options.size()) - 1));
    m_settingUp = false;
}

QStringList OptionPicker::options(int column) const
{
    return m_options.value(column);
}

int OptionPicker::selectedRow(int column) const
{
    if (column < 0 || column >= m_lists.size())
        return -1;
    return m_lists.at(column)->currentRow();
}

QString OptionPicker::selectedOption(int column) const
{
    const int row = selectedRow(column);
    return row >= 0 ? m_options.value(column).value(row) : QString();
}

void OptionPicker::selectRow(int row, int column)
{
    if (column < 0 || column >= m_lists.size() || row < 0 || row >= m_options.at(column).size())
        return;
    m_settingUp = true;
    m_lists.at(column)->setCurrentRow(row);
    m_settingUp = false;
}

void OptionPicker::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    const int top = (height() - kRowHeight) / 2;
    painter.setPen(QPen(UIStyle::separatorColor(), 0));
    painter.drawLine(0, top, width(), top);
    painter.drawLine(0, top + kRowHeight, width(), top + kRowHeight);
}
