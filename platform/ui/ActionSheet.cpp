/*
 * Shows a sheet of buttons that rises from the bottom of its host and reports the pressed one by
 * index and title. Titles are gathered first, by the constructor and addButton; show() then builds
 * the widgets from them and starts the rise, and layoutContent keeps the panel at the bottom. A
 * button, or a tap on the background when there is a cancel button, ends in clickButton, while
 * dismiss closes without an answer; m_closed lets only the first of these count.
 */
#include "ActionSheet.h"

#include "Label.h"
#include "UIStyle.h"

#include <QFontMetrics>
#include <QFrame>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QVBoxLayout>

static constexpr int kButtonHeight = 57;
static constexpr int kSheetMargin = 8;

ActionSheet::ActionSheet(const QString &title, const QString &cancelButtonTitle, const QString &destructiveButtonTitle,
                         const QStringList &otherButtonTitles, Handler handler)
    : m_title(title), m_handler(std::move(handler))
{
    // A button's index is its place in m_buttonTitles, destructive first and cancel last: Delete,
    // Copy and Cancel get 0, 1 and 2.
    if (!destructiveButtonTitle.isEmpty()) {
        m_destructiveIndex = 0;
        m_buttonTitles.append(destructiveButtonTitle);
    }
    m_buttonTitles += otherButtonTitles;
    if (!cancelButtonTitle.isEmpty()) {
        m_cancelIndex = m_buttonTitles.size();
        m_buttonTitles.append(cancelButtonTitle);
    }
    QWidget::hide();
}

// The new button goes in before cancel, which moves up by one: with cancel at 2, the new one gets
// 2 and cancel 3. Call it before show(), as build() binds each widget to the index it has then.
int ActionSheet::addButton(const QString &title)
{
    if (m_cancelIndex >= 0) {
        m_buttonTitles.insert(m_cancelIndex, title);
        return m_cancelIndex++;
    }
    m_buttonTitles.append(title);
    return m_buttonTitles.size() - 1;
}

QPushButton *ActionSheet::makeButton(int index, QWidget *parent)
{
    auto *button = new QPushButton(m_buttonTitles.at(index), parent);
    button->setObjectName(QStringLiteral("sheetButton"));
    button->setFont(UIStyle::scaledFont(19, index == m_cancelIndex));
    button->setProperty("role", index == m_cancelIndex        ? QStringLiteral("cancel")
                                : index == m_destructiveIndex ? QStringLiteral("destructive")
                                                              : QStringLiteral("default"));
    button->setProperty("buttonIndex", index);
    // A grown title keeps its margins: the entry grows past 57 with it.
    button->setFixedHeight(qMax(kButtonHeight, QFontMetrics(UIStyle::scaledFont(20)).height() + 24));
    button->setFocusPolicy(Qt::NoFocus);
    connect(button, &QPushButton::clicked, this, [this, index] { clickButton(index); });
    return button;
}

void ActionSheet::build()
{
    // The sheet's own look, kept on the sheet so that no other widget
    // matches these rules. Panel and groups are opaque: the screen shows
    // dimmed above the sheet only, never through its buttons.
    const double scale = UIStyle::textScale();
    // The arg calls belong to the second literal only, as they bind tighter than the +, so a % in
    // the text of dialogButtonRules is left alone.
    setStyleSheet(UIStyle::dialogButtonRules(QStringLiteral("ActionSheet"), qRound(20 * scale)) + QStringLiteral(
        "ActionSheet #sheetPanel { background: %1; }"
        "ActionSheet #sheetGroup, ActionSheet #cancelGroup { background: white; border-radius: 12px; }"
        "ActionSheet #sheetTitle { color: #8F8E94; font-size: %2px; }")
                      .arg(UIStyle::groupedBackgroundColor().name())
                      .arg(qRound(13 * scale)));
    m_panel = new QWidget(this);
    m_panel->setObjectName(QStringLiteral("sheetPanel"));
    m_panel->setAttribute(Qt::WA_StyledBackground);
    auto *column = new QVBoxLayout(m_panel);
    column->setContentsMargins(kSheetMargin, kSheetMargin, kSheetMargin, kSheetMargin);
    column->setSpacing(kSheetMargin);
    auto *group = new QWidget(m_panel);
    group->setObjectName(QStringLiteral("sheetGroup"));
    group->setAttribute(Qt::WA_StyledBackground);
    auto *groupLayout = new QVBoxLayout(group);
    groupLayout->setContentsMargins(0, 0, 0, 0);
    groupLayout->setSpacing(0);
    bool first = true;
    auto line = [group]() {
        auto *hairline = new QFrame(group);
        hairline->setFixedHeight(1);
        hairline->setStyleSheet(QStringLiteral("background: %1;").arg(UIStyle::separatorColor().name()));
        return hairline;
    };
    if (!m_title.isEmpty()) {
        auto *title = new Label(m_title, group);
        title->setObjectName(QStringLiteral("sheetTitle"));
        title->setTextFont(UIStyle::scaledFont(13));
        title->setTextColor(QColor(0x8F, 0x8E, 0x94));
        title->setNumberOfLines(0);
        title->setAlignment(Qt::AlignCenter);
        title->setContentsMargins(16, 14, 16, 14);
        groupLayout->addWidget(title);
        first = false;
    }
    for (int i = 0; i < m_buttonTitles.size(); ++i) {
        if (i == m_cancelIndex)
            continue;
        // A hairline goes only between entries, and the title counts as one.
        if (!first)
            groupLayout->addWidget(line());
        groupLayout->addWidget(makeButton(i, group));
        first = false;
    }
    // With nothing but a cancel button this group is empty; if not deleted, it would stay as a
    // loose child of the panel.
    if (!first)
        column->addWidget(group);
    else
        delete group;
    if (m_cancelIndex >= 0) {
        auto *cancelGroup = new QWidget(m_panel);
        cancelGroup->setObjectName(QStringLiteral("cancelGroup"));
        cancelGroup->setAttribute(Qt::WA_StyledBackground);
        auto *cancelLayout = new QVBoxLayout(cancelGroup);
        cancelLayout->setContentsMargins(0, 0, 0, 0);
        cancelLayout->addWidget(makeButton(m_cancelIndex, cancelGroup));
        column->addWidget(cancelGroup);
    }
}

void ActionSheet::show(QWidget *host)
{
    if (!host)
        host = defaultHost();
    if (!host) {
        // Without a host the sheet disposes of itself, and the handler is not called.
        deleteLater();
        return;
    }
    // The panel has to exist before it can be placed: layoutContent does nothing without one.
    build();
    attach(host);
    QWidget::show();
    raise();
    // Rises from the bottom; the buttons work at once.
    const QRect end = m_panel->geometry();
    auto *rise = new QPropertyAnimation(m_panel, "geometry", m_panel);
    rise->setDuration(250);
    // Starts one panel height lower: a panel 200 high that rests at y 400 in a host 600 high
    // starts at 600, just out of sight.
    rise->setStartValue(end.translated(0, end.height()));
    rise->setEndValue(end);
    rise->setEasingCurve(QEasingCurve::OutCubic);
    // Kept so that layoutContent can change where a running rise ends.
    m_rise = rise;
    rise->start(QAbstractAnimation::DeleteWhenStopped);
}

void ActionSheet::layoutContent()
{
    if (!m_panel)
        return;
    const int w = width();
    // A wrapping title needs more height at the sheet's width than its
    // one-line size hint says.
    QLayout *column = m_panel->layout();
    const int h = column->hasHeightForWidth() ? column->totalHeightForWidth(w) : column->sizeHint().height();
    const QRect rest(0, height() - h, w, h);
    // Turned while it rises: it rises to where it rests now, not where it
    // would have rested before (its buttons below the bottom, out of reach).
    if (m_rise)
        m_rise->setEndValue(rest);
    m_panel->setGeometry(rest);
}

// A tap on the background counts as pressing cancel; without a cancel button it does nothing.
void ActionSheet::backgroundTapped()
{
    if (m_cancelIndex >= 0)
        clickButton(m_cancelIndex);
}

void ActionSheet::clickButton(int index)
{
    if (m_closed || index < 0 || index >= m_buttonTitles.size())
        return;
    // Closed before the handler runs, so a second click is ignored. Handler and title are copied
    // first, because the handler may delete the sheet.
    m_closed = true;
    QWidget::hide();
    const Handler handler = m_handler;
    const QString title = m_buttonTitles.at(index);
    deleteLater();
    if (handler)
        handler(index, title);
}

// Closes the sheet from code; the handler is not told.
void ActionSheet::dismiss()
{
    if (m_closed)
        return;
    m_closed = true;
    QWidget::hide();
    deleteLater();
}
