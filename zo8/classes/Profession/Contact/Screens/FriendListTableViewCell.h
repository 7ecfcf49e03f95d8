#pragma once

// One person in a list: avatar, name and the pickers' tick box. The row
// never changes the tick itself; the screen showing it does.

#include "ui/TableViewCell.h"

#include <QPointer>
#include <memory>

class Button;
class ContactData;
class ImageView;
class Label;
class ViewController;

class FriendListTableViewCell : public TableViewCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("FriendListTableViewCell");

    explicit FriendListTableViewCell(const QString &reuseIdentifier = kIdentifier, QWidget *parent = nullptr);

    ImageView *mlogo() const { return m_logo; }
    Label *name() const { return m_name; }
    Button *btnSelect() const { return m_btnSelect; }
    ViewController *containerViewController() const { return m_container; }
    void setContainerViewController(ViewController *controller) { m_container = controller; }

    void configuration(const std::shared_ptr<ContactData> &person);
    static float calculate(const std::shared_ptr<ContactData> &person);

protected:
    void layoutSubviews() override;

private:
    ImageView *m_logo;
    Label *m_name;
    Button *m_btnSelect;
    QPointer<ViewController> m_container;
};
