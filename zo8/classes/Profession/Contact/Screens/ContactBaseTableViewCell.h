#pragma once

// One colleague in a list: avatar, name, department, the mark of his
// company role ("manage", "super_manage", "profession_manage") and the
// pickers' tick box (shown only in multiple choice, ticked as the record's
// own mark says). The name is as wide as its text in "Helvetica" at the
// user's font size plus 5 points, capped on 320- and 375-point screens at
// the standard size (at a larger one it takes the row up to the role mark
// after it); without a department it sits in the middle of the row, else 8
// points higher.

#include "ui/TableViewCell.h"

#include <memory>

class Button;
class ContactData;
class ImageView;
class Label;

class ContactBaseTableViewCell : public TableViewCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("ContactBaseTableViewCell");

    explicit ContactBaseTableViewCell(const QString &reuseIdentifier = kIdentifier, QWidget *parent = nullptr);

    ImageView *mlogo() const { return m_logo; }
    Label *name() const { return m_name; }
    Label *departmentName() const { return m_detail; }
    ImageView *manager() const { return m_manager; }
    Button *btnSelect() const { return m_btnSelect; }
    std::shared_ptr<ContactData> contact() const { return m_contact; }
    int nameWidth() const { return m_nameWidth; }
    int nameCenterConstraint() const { return m_nameCenter; }

    void configuration(const std::shared_ptr<ContactData> &contact, int contactType);
    // "manage", "super_manage", "profession_manage"; empty for a member.
    static QString roleMarkName(quint64 roleId);
    // The name label's width for a measured text width on a screen that
    // wide (points).
    // 55 points, or what the name and the department line need at the
    // member's chosen size.
    static int rowHeight();
    static int nameWidthFor(int measured, int screenWidth);

protected:
    void layoutSubviews() override;

private:
    ImageView *m_logo;
    Label *m_name;
    Label *m_detail;
    ImageView *m_manager;
    Button *m_btnSelect;
    std::shared_ptr<ContactData> m_contact;
    int m_nameWidth = 0;
    int m_markSide = 16;
    int m_nameCenter = 0;
};
