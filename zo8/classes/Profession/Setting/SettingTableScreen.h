#pragma once

// The static tables of the settings screens: sections of named rows, each
// row styled by its place in its section, taps handed to the screen by row
// name. Screens fill the rows in rebuildRows() and act in didTapRow(); a
// cell shows only what its row holds.

#include "Core/Screens/BaseTableViewController.h"

#include <QList>
#include <QString>

class SettingTableScreen : public BaseTableViewController {
    Q_OBJECT
public:
    struct Row {
        QString name;    // what taps are matched by
        QString title;
        QString detail;  // value shown at the right
        bool chevron = true;
        bool checked = false;
        QString image = {};  // a picture's key or address, for rows that draw one

        bool operator==(const Row &) const = default;
    };

    explicit SettingTableScreen(QWidget *parent = nullptr);

    const QList<QList<Row>> &sections() const { return m_sections; }
    // Where the row of that name is; invalid (-1, -1) when not listed.
    IndexPath indexOf(const QString &name) const;
    // Rows rebuilt; only the rows that changed are made again (all of them
    // when rows came or went).
    void reloadRows();

    int numberOfSections(TableView *tableView) override;
    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForHeaderInSection(TableView *tableView, int section) override;
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
    virtual QList<QList<Row>> rebuildRows() = 0;
    virtual void didTapRow(const QString &name, const IndexPath &indexPath) = 0;
    virtual int rowHeight(const IndexPath &indexPath) const;

    // Pushes the screen registered under the identifier; logs when nobody
    // registered it (its feature is not part of this build yet).
    ViewController *pushScreen(const QString &identifier);

private:
    QList<QList<Row>> m_sections;
};
