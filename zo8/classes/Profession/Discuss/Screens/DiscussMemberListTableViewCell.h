#pragma once

// One member row: avatar, name and the manager mark (on the manager's row,
// or the creator's when the discussion names no manager).

#include "ui/TableViewCell.h"

#include <memory>

class ContactData;
class DiscussData;
class ImageView;
class Label;

class DiscussMemberListTableViewCell : public TableViewCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("DiscussMemberListTableViewCell");

    explicit DiscussMemberListTableViewCell(QWidget *parent = nullptr);

    void setDiscuss(const std::shared_ptr<DiscussData> &discuss) { m_discuss = discuss; }
    void configuration(const std::shared_ptr<ContactData> &contact);
    static int calculate() { return 55; }

    Label *name() const { return m_name; }
    Label *manager() const { return m_manager; }

protected:
    void layoutSubviews() override;

private:
    Label *m_name;
    ImageView *m_mlogo;
    Label *m_manager;
    std::shared_ptr<ContactData> m_contact;
    std::shared_ptr<DiscussData> m_discuss;
};
