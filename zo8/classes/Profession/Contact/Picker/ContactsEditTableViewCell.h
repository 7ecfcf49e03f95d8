#pragma once

// The table cell hosting a member grid (ContactCollectionViewDataSource):
// four tiles a row, avatar over name, the add tile last.

#include "ui/TableViewCell.h"

#include <memory>

class ContactCollectionViewDataSource;

class ContactsEditTableViewCell : public TableViewCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("ContactsEditTableViewCell");
    static constexpr int kColumns = 4;
    static constexpr int kTileHeight = 80;
    static constexpr int kMargin = 10;

    explicit ContactsEditTableViewCell(const QString &reuseIdentifier = kIdentifier, QWidget *parent = nullptr);

    static int calculate(const ContactCollectionViewDataSource &dataSource);
    void configuration(const std::shared_ptr<ContactCollectionViewDataSource> &dataSource);
    // The add tile (null while the grid shows none).
    QWidget *addTile() const { return m_addTile; }
    QList<QWidget *> tiles() const { return m_tiles; }

private:
    std::shared_ptr<ContactCollectionViewDataSource> m_dataSource;
    QList<QWidget *> m_tiles;
    QWidget *m_addTile = nullptr;
};
