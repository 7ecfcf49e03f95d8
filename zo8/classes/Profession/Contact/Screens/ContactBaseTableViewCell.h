#pragma once

// One colleague in a list: avatar, name, department or signature, the mark
// of his company role, and the pickers' tick box (shown only in multiple
// choice, ticked as the record's own mark says).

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
    Label *detail() const { return m_detail; }
    Label *roleMark() const { return m_role; }
    Button *btnSelect() const { return m_btnSelect; }
    std::shared_ptr<ContactData> contact() const { return m_contact; }

    void configuration(const std::shared_ptr<ContactData> &contact, int contactType);
    // "manage", "super_manage", "profession_manage"; empty for a member.
    static QString roleMarkName(quint64 roleId);

protected:
    void layoutSubviews() override;

private:
    ImageView *m_logo;
    Label *m_name;
    Label *m_detail;
    Label *m_role;
    Button *m_btnSelect;
    std::shared_ptr<ContactData> m_contact;
};
