#pragma once

// One entry of the new friends: the person, the reason of his request (else
// his phone-book name, else his nickname) and, by the entry's state, the
// add button (0), "等待验证" (1 asked by the member), the agree button (1
// asked by him) or "已添加" (2). A long press offers deleting the entry.

#include "component/control/QVRGroupTableViewCell.h"

#include <QPointer>
#include <memory>

class Button;
class ImageView;
class Label;
class NewFriendData;
class FriendNewsViewController;

class NewFriendTableViewCell : public QVRGroupTableViewCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("NewFriendTableViewCell");

    explicit NewFriendTableViewCell(QWidget *parent = nullptr);

    Label *name() const { return m_name; }
    Label *reason() const { return m_reason; }
    Label *status() const { return m_status; }
    ImageView *mlogo() const { return m_mlogo; }
    Button *btnAgree() const { return m_btnAgree; }
    Button *btnAdd() const { return m_btnAdd; }
    std::shared_ptr<NewFriendData> model() const { return m_model; }
    void setContainerViewController(FriendNewsViewController *controller) { m_container = controller; }

    void configuration(const std::shared_ptr<NewFriendData> &entry);
    // The reason line's text as the row shows it.
    static QString reasonText(const std::shared_ptr<NewFriendData> &entry);
    static float calculate(const std::shared_ptr<NewFriendData> &entry);
    void btnAgreeAction();
    void btnAddAction();
    void longPressBegan();

protected:
    void layoutSubviews() override;
    bool pressHeld(const QPoint &pos) override;

private:
    Label *m_name;
    Label *m_reason;
    Label *m_status;
    ImageView *m_mlogo;
    Button *m_btnAgree;
    Button *m_btnAdd;
    std::shared_ptr<NewFriendData> m_model;
    QPointer<FriendNewsViewController> m_container;
};
