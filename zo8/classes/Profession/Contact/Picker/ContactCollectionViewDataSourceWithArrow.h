#pragma once

// The member grid of approvals: an arrow in each member cell, so that the
// members read as a sequence. The picker keeps its own type and starts with
// no departments; only chosen people reach the owner.

#include "ContactGridDataSource.h"

class ContactCollectionViewDataSourceWithArrow : public ContactGridDataSource {
    Q_OBJECT
public:
    // The chosen people and the picker, which the owner dismisses.
    using AddCallback = std::function<void(const QList<Person> &people, NavContactViewController *picker)>;

    ContactCollectionViewDataSourceWithArrow() = default;

    // Called when the picker finishes with at least one person.
    AddCallback addContactsCallback;

protected:
    Metrics metricsFor(int screenWidth) const override;
    // The name's line less the arrow's room, which the avatar gives up.
    double extraItemHeight() const override;
    QString memberCellIdentifier() const override;
    std::function<CollectionViewCell *()> memberCellFactory() const override;
    bool controlsHaveArrow() const override { return true; }
    void pickerFinished(const std::shared_ptr<SelectMutiContactsCompleteObject> &result,
                        NavContactViewController *picker) override;
};
