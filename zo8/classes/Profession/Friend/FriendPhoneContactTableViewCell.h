#pragma once

// One phone-book entry against the members: the invite button (not
// registered), the add button (a member), "已申请" (asked), the agree button
// (he asked), "已添加" (friend) or "已拉黑" (blacklisted). The row asks the
// entry to refresh its state (at most every five days) and follows it while
// it still shows that entry.

#include "Core/Controls/QVRCustomSeparatorCell.h"

#include <QPointer>
#include <memory>

class Button;
class ImageView;
class Label;
class LocalPhoneContactData;
class QObject;
class ViewController;

class FriendPhoneContactTableViewCell : public QVRCustomSeparatorCell {
    Q_OBJECT
    Q_PROPERTY(QObject *delegate READ delegateObject WRITE setDelegateObject)
public:
    static inline const QString kIdentifier = QStringLiteral("FriendPhoneContactTableViewCell");
    static constexpr quint32 kInviteColor = 0xF1F1F1;

    explicit FriendPhoneContactTableViewCell(QWidget *parent = nullptr);
    ~FriendPhoneContactTableViewCell() override;

    ImageView *mLogo() const { return m_logo; }
    Label *name() const { return m_name; }
    Button *btnAdd() const { return m_btnAdd; }
    Button *btnApply() const { return m_btnApply; }
    Button *btnCheck() const { return m_btnCheck; }
    Label *hasAdd() const { return m_hasAdd; }
    Label *applying() const { return m_applying; }
    Label *blacklist() const { return m_blacklist; }
    std::shared_ptr<LocalPhoneContactData> model() const { return m_model; }
    // The screen the buttons report to (a PelmoTableViewCellDelegate).
    QObject *delegateObject() const { return m_delegate; }
    void setDelegateObject(QObject *delegate) { m_delegate = delegate; }

    void configuration(const std::shared_ptr<LocalPhoneContactData> &entry);
    // Shows exactly the element of the entry's state.
    void showState();
    static float calculate() { return 55; }
    void btnAddAction();
    void btnApplyAction();
    void btnCheckAction();

protected:
    void layoutSubviews() override;

private:
    void report(const QString &operation);

    ImageView *m_logo;
    Label *m_name;
    Button *m_btnAdd;
    Button *m_btnApply;
    Button *m_btnCheck;
    Label *m_hasAdd;
    Label *m_applying;
    Label *m_blacklist;
    std::shared_ptr<LocalPhoneContactData> m_model;
    QPointer<QObject> m_delegate;
};
