#pragma once

// Takes people from the phone book into the client register. `type` 0: a
// tapped entry goes back to the opener through finishActionCallback and the
// screen closes. `type` with bit 4: entries are ticked and "完成" creates one
// client per ticked, named entry (1500 through the outbox, kind 25), the
// member as its follower and the entry's mobile and e-mail as its contact
// person. The list, index and search are the phone-book screen's own.

#include "Profession/Friend/FriendPhoneContactsViewController.h"

#include "Core/Controls/QVRCustomSeparatorCell.h"

class QLabel;
class QPushButton;

class CRMPhoneTableViewCell : public QVRCustomSeparatorCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("CRMPhoneTableViewCell");
    static constexpr int kHeight = 55;
    explicit CRMPhoneTableViewCell(QWidget *parent = nullptr);
    void configuration(const std::shared_ptr<LocalPhoneContactData> &entry, bool ticks);
    QPushButton *btnSelect() const { return m_btnSelect; }

private:
    std::shared_ptr<LocalPhoneContactData> m_model;
    QLabel *m_phoneImage;
    QLabel *m_phoneName;
    QPushButton *m_btnSelect;
};

class CRMPhoneViewController : public FriendPhoneContactsViewController {
    Q_OBJECT
    Q_PROPERTY(int type MEMBER m_type)
public:
    static inline const QString kIdentifier = QStringLiteral("CRMPhoneViewController");
    static constexpr qint64 kImportOutboxKind = 25;

    explicit CRMPhoneViewController(QWidget *parent = nullptr);
    bool multipleChoice() const { return m_type & 4; }

    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *, const IndexPath &) override { return CRMPhoneTableViewCell::kHeight; }
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override;
    void rightBtnAccomplishAction();
    // The import request fields of one entry.
    QVariantMap importFields(const LocalPhoneContactData &entry) const;

protected:
    void viewDidLoad() override;

private:
    int m_type = 0;
};
