#pragma once

// A member grid under a head line of a title and a count; other features
// show their own people lists in it too.

#include "Profession/Contact/Picker/ContactsEditTableViewCell.h"

class Label;

class DiscussMembersEditTableViewCell : public ContactsEditTableViewCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("DiscussMembersEditTableViewCell");
    static constexpr int kHeadHeight = 22;

    explicit DiscussMembersEditTableViewCell(QWidget *parent = nullptr);

    // The grid's height plus 62 with the show-more button, else plus 42.
    static int calculate(const ContactGridDataSource *dataSource);

    Label *customHeadTitle() const { return m_customHeadTitle; }
    Label *count() const { return m_count; }

protected:
    void layoutSubviews() override;

private:
    Label *m_customHeadTitle;
    Label *m_count;
};
