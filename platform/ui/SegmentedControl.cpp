/*
 * Builds a row of checkable buttons that act as one choice, with the chosen index held beside
 * them. Both setTitles and the constructor go through rebuild, which makes the buttons anew and
 * puts the selection back. A tap arrives through the button group, updates the index and then runs
 * the handler; setSelectedSegmentIndex changes the same state without running it.
 */
#include "SegmentedControl.h"

#include "UIStyle.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPushButton>

SegmentedControl::SegmentedControl(const QStringList &titles, QWidget *parent) : QWidget(parent)
{
    UIStyle::ensureInstalled();
    setStyleSheet(QStringLiteral(
        "SegmentedControl QPushButton { border: 1px solid palette(highlight); background: transparent; "
        "color: palette(highlight); font-size: 13px; padding: 0 8px; min-height: 27px; max-height: 27px; }"
        "SegmentedControl QPushButton:checked { background: palette(highlight); color: #FFFFFF; }"));
    m_group = new QButtonGroup(this);
    m_group->setExclusive(true);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // The group reports a click on the segment already chosen too, so the guard drops it. The
    // index is stored before the handler runs, so a handler that asks for the selection gets the
    // new one.
    connect(m_group, &QButtonGroup::idClicked, this, [this](int index) {
        if (index == m_selected)
            return;
        m_selected = index;
        if (m_handler)
            m_handler(index);
    });
    // Comes last because rebuild needs both the group and the layout.
    setTitles(titles);
}

void SegmentedControl::setTitles(const QStringList &titles)
{
    m_titles = titles;
    rebuild();
}

void SegmentedControl::setTitleForSegment(const QString &title, int index)
{
    if (index < 0 || index >= m_titles.size())
        return;
    m_titles[index] = title;
    m_buttons.at(index)->setText(title);
}

void SegmentedControl::rebuild()
{
    for (QPushButton *button : std::as_const(m_buttons)) {
        m_group->removeButton(button);
        delete button;
    }
    m_buttons.clear();
    for (int i = 0; i < m_titles.size(); ++i) {
        auto *button = new QPushButton(m_titles.at(i), this);
        button->setCheckable(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setFont(UIStyle::font(13));
        const bool first = i == 0;
        const bool last = i == m_titles.size() - 1;
        // Only the outer ends are rounded, and each segment after the first drops its left border,
        // so neighbours share one line instead of showing two.
        button->setStyleSheet(QStringLiteral("border-top-left-radius: %1px; border-bottom-left-radius: %1px;"
                                             "border-top-right-radius: %2px; border-bottom-right-radius: %2px;%3")
                                  .arg(first ? 4 : 0)
                                  .arg(last ? 4 : 0)
                                  .arg(first ? QString() : QStringLiteral("border-left: none;")));
        m_group->addButton(button, i);
        layout()->addWidget(button);
        m_buttons.append(button);
    }
    // A selection past the new end is cleared: with segment 2 chosen, going from three titles to
    // two leaves -1. A smaller index stays, whatever its new title.
    if (m_selected >= m_titles.size())
        m_selected = -1;
    if (m_selected >= 0)
        m_buttons.at(m_selected)->setChecked(true);
}

void SegmentedControl::setSelectedSegmentIndex(int index)
{
    if (index < -1 || index >= m_titles.size())
        return;
    m_selected = index;
    if (index < 0) {
        // An exclusive group refuses to uncheck its checked button, so exclusivity is lifted while
        // all are cleared.
        m_group->setExclusive(false);
        for (QPushButton *button : std::as_const(m_buttons))
            button->setChecked(false);
        m_group->setExclusive(true);
    } else {
        m_buttons.at(index)->setChecked(true);
    }
}

void SegmentedControl::setTintColor(const QColor &color)
{
    // The sheet takes border, title and checked fill from palette(highlight), so this one colour
    // drives all three.
    QPalette p = palette();
    p.setColor(QPalette::Highlight, color);
    setPalette(p);
}

QPushButton *SegmentedControl::segmentButton(int index) const
{
    // Gives null for an index out of range.
    return m_buttons.value(index);
}
