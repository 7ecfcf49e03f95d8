#include "SettingTableScreen.h"

#include "Core/Screens/ControllerManager.h"
#include "utils/ChangeFontLabel.h"
#include "utils/ChosenFontScale.h"

#include "foundation/Log.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/TableViewCell.h"

SettingTableScreen::SettingTableScreen(QWidget *parent) : BaseTableViewController(TableView::Style::Grouped, parent) {}

void SettingTableScreen::viewDidLoad()
{
    BaseTableViewController::viewDidLoad();
    tableView()->setSeparatorColor(QColor(0xE1, 0xE1, 0xE1));
    tableView()->setBackgroundColor(QColor(0xF8, 0xF8, 0xF8));
    reloadRows();
}

void SettingTableScreen::reloadRows()
{
    QList<QList<Row>> rows = rebuildRows();
    bool sameRows = rows.size() == m_sections.size();
    for (qsizetype s = 0; sameRows && s < rows.size(); ++s) {
        sameRows = rows[s].size() == m_sections[s].size();
        for (qsizetype r = 0; sameRows && r < rows[s].size(); ++r)
            sameRows = rows[s][r].name == m_sections[s][r].name;
    }
    if (!sameRows) {
        m_sections = std::move(rows);
        tableView()->reloadData();
        return;
    }
    // A refresh that changes one mark remakes one cell, not the page.
    QList<IndexPath> changed;
    for (qsizetype s = 0; s < rows.size(); ++s)
        for (qsizetype r = 0; r < rows[s].size(); ++r)
            if (!(rows[s][r] == m_sections[s][r]))
                changed.append(IndexPath{int(s), int(r)});
    m_sections = std::move(rows);
    if (!changed.isEmpty())
        tableView()->reloadRows(changed);
}

IndexPath SettingTableScreen::indexOf(const QString &name) const
{
    for (int s = 0; s < m_sections.size(); ++s)
        for (int r = 0; r < m_sections[s].size(); ++r)
            if (m_sections[s][r].name == name)
                return IndexPath{s, r};
    return IndexPath{-1, -1};
}

int SettingTableScreen::numberOfSections(TableView *)
{
    return int(m_sections.size());
}

int SettingTableScreen::numberOfRowsInSection(TableView *, int section)
{
    return section >= 0 && section < m_sections.size() ? int(m_sections[section].size()) : 0;
}

TableViewCell *SettingTableScreen::cellForRow(TableView *, const IndexPath &indexPath)
{
    const Row &row = m_sections[indexPath.section][indexPath.row];
    auto *cell = new TableViewCell(TableViewCell::CellStyle::Value1);
    cell->setObjectName(row.name);
    cell->textLabel()->setText(row.title);
    cell->detailTextLabel()->setText(row.detail);
    if (row.checked)
        cell->setAccessoryType(TableViewCell::AccessoryType::Checkmark);
    else if (row.chevron)
        cell->setAccessoryType(TableViewCell::AccessoryType::DisclosureIndicator);
    // The rows stand in for the layout files: their texts take the chosen size.
    ChangeFontLabel::applySelectedFontSize(cell);
    return cell;
}

// The rows' texts take the chosen size, and the rows grow with them.
int SettingTableScreen::rowHeight(const IndexPath &) const
{
    return ChosenFontScale::rounded(44);
}

int SettingTableScreen::heightForRow(TableView *, const IndexPath &indexPath)
{
    return rowHeight(indexPath);
}

int SettingTableScreen::heightForHeaderInSection(TableView *, int)
{
    return 18;
}

void SettingTableScreen::didSelectRow(TableView *tableView, const IndexPath &indexPath)
{
    tableView->deselectRow(indexPath, true);
    if (indexPath.section < 0 || indexPath.section >= m_sections.size() || indexPath.row < 0
        || indexPath.row >= m_sections[indexPath.section].size())
        return;
    didTapRow(m_sections[indexPath.section][indexPath.row].name, indexPath);
}

ViewController *SettingTableScreen::pushScreen(const QString &identifier)
{
    if (!ControllerManager::contains(identifier)) {
        Log::info(QStringLiteral("Settings: %1 is not part of this build; nothing opened").arg(identifier));
        return nullptr;
    }
    ViewController *screen = ControllerManager::instantiateViewControllerWithIdentifier(identifier);
    if (!screen)
        return nullptr;
    if (navigationController())
        navigationController()->pushViewController(screen, true);
    return screen;
}
