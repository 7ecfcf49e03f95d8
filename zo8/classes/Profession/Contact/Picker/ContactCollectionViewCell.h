#pragma once

// One member of a member grid: avatar, name, delete badge, select tick and
// role badge. A tap on the tick, or on the avatar while the tick accepts
// touches, flips the member's tick (when shown) and reports the member.

#include "ui/CollectionViewCell.h"

#include <functional>
#include <memory>

class Button;
class ContactData;
class ImageView;
class Label;
class QVRGestureRecognizer;

class ContactCollectionViewCell : public CollectionViewCell {
    Q_OBJECT
public:
    using Person = std::shared_ptr<ContactData>;
    using PersonCallback = std::function<void(const Person &)>;
    using PersonTest = std::function<bool(const Person &)>;
    static inline const QString kIdentifier = QStringLiteral("ContactCollectionViewCell");

    explicit ContactCollectionViewCell(const QString &reuseIdentifier = kIdentifier, QWidget *parent = nullptr);

    // The name's line under the avatar: 20 points at the standard size,
    // higher by what its text grows at the chosen size.
    static int nameHeight();

    ImageView *mlogo() const { return m_mlogo; }
    Label *name() const { return m_name; }
    Button *btnDelete() const { return m_btnDelete; }
    Button *btnSelect() const { return m_btnSelect; }
    ImageView *roleImage() const { return m_roleImage; }
    Person contact() const { return m_contact; }

    PersonCallback deleteContactCallback;
    PersonCallback selectContactCallback;
    // Set before configuration: the tick's value, and whether it takes taps.
    PersonTest isSelectCallback;
    PersonTest isCanSelectCallback;

    void configuration(const Person &contact, bool showDeleteControl, bool showSelectControl);
    void prepareForReuse() override;
    void btnDeleteAction();
    void btnSelectAction();
    // Whether a tap on the avatar runs the select action.
    bool avatarTakesTaps() const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    // Room at the avatar's right (the arrow of the arrow grid).
    virtual int trailingRoom() const { return 0; }

private:
    ImageView *m_mlogo;
    Label *m_name;
    Button *m_btnDelete;
    Button *m_btnSelect;
    ImageView *m_roleImage;
    QVRGestureRecognizer *m_avatarTap;
    Person m_contact;
};
