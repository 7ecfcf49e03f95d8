#pragma once

// One entry of the phone's address book on the invitation screen: avatar,
// name and a tick box. The tick belongs to the entry (its `selected` mark);
// the screen reads the marks when it sends the invitations.

#include "Core/Controls/QVRCustomSeparatorCell.h"

#include <QPointer>
#include <memory>

class Button;
class ImageView;
class Label;
class LocalPhoneContactData;
class ViewController;

class ContactPhoneApplyTableViewCell : public QVRCustomSeparatorCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("ContactPhoneApplyTableViewCell");

    explicit ContactPhoneApplyTableViewCell(const QString &reuseIdentifier = kIdentifier, QWidget *parent = nullptr);

    Button *btnSelect() const { return m_btnSelect; }
    ImageView *mLogo() const { return m_logo; }
    Label *name() const { return m_name; }
    std::shared_ptr<LocalPhoneContactData> data() const { return m_data; }
    ViewController *containerViewController() const { return m_container; }
    void setContainerViewController(ViewController *controller) { m_container = controller; }

    void configuration(const std::shared_ptr<LocalPhoneContactData> &entry);
    static float calculate(const std::shared_ptr<LocalPhoneContactData> &entry);
    // The tick box's action: flips the entry's mark.
    void btnSelectAction();

protected:
    void layoutSubviews() override;

private:
    Button *m_btnSelect;
    ImageView *m_logo;
    Label *m_name;
    std::shared_ptr<LocalPhoneContactData> m_data;
    QPointer<ViewController> m_container;
};
