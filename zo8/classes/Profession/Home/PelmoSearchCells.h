#pragma once

// The result rows of the local search besides the conversation cells: the
// look-up row, a group title, the more row and the two person rows (a
// colleague with his company's name, a friend), the search text coloured
// in the name.

#include "ui/ViewController.h"

#include "Profession/Contact/Screens/ContactBaseTableViewCell.h"
#include "Profession/Contact/Screens/FriendListTableViewCell.h"

class Label;
class TableView;

class PelmoSearchContactListTableViewCell : public ContactBaseTableViewCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("PelmoSearchContactListTableViewCell");
    explicit PelmoSearchContactListTableViewCell(QWidget *parent = nullptr);
    QString keyword;
    void configuration(const std::shared_ptr<ContactData> &contact, int contactType);
    Label *coName() const { return m_coName; }
    // 0 without a department, else -10.
    int nameCenterConstraint() const { return m_nameCenter; }

protected:
    void layoutSubviews() override;

private:
    Label *m_coName;
    int m_nameCenter = 0;
};

class PelmoSearchFriendListTableViewCell : public FriendListTableViewCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("PelmoSearchFriendListTableViewCell");
    explicit PelmoSearchFriendListTableViewCell(QWidget *parent = nullptr);
    QString keyword;
    void configuration(const std::shared_ptr<ContactData> &person);
};

namespace PelmoSearchCells {
inline const QString kLookup = QStringLiteral("PelmoAndPhoneSearchTableViewCell");
inline const QString kTitle = QStringLiteral("PelmoSearchGroupingTitleTableViewCell");
inline const QString kMore = QStringLiteral("ContactSearchLoadMoreTableViewCell");
constexpr int kMoreLabelTag = 202;
// Registers every result cell, the conversation cells included.
void registerCells(TableView *tableView);
// The text label of a look-up, title or more row.
Label *textLabel(TableViewCell *cell);
}  // namespace PelmoSearchCells
