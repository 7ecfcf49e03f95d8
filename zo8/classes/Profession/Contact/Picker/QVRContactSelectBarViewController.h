#pragma once

// The strip at the bottom of a multiple-choice picker: every chosen item in
// the order of choice (a person by avatar, a department or label by name),
// a badge with the number of chosen items and a finish button. The bar
// owns no choice: its host adds and removes items and answers the taps.
// People are told apart by member id, departments by id, labels by id.

#include "ui/ViewController.h"

#include <QList>
#include <QSet>
#include <QStringList>
#include <memory>

class Button;
class ContactData;
class DepartmentData;
class FriendLabelData;
class ImageView;
class Label;
class QHBoxLayout;
class QScrollArea;
class QVRContactSelectBarViewController;

// One chosen item: exactly one of the three is set.
struct ContactSelectItem {
    std::shared_ptr<ContactData> contact;
    std::shared_ptr<DepartmentData> department;
    std::shared_ptr<FriendLabelData> label;

    bool operator==(const ContactSelectItem &other) const
    {
        return contact == other.contact && department == other.department && label == other.label;
    }
};

class QVRContactSelectBarDelegate {
public:
    virtual ~QVRContactSelectBarDelegate() = default;
    // The user tapped a shown item; the host removes it through the bar.
    virtual void QVRContactSelectBarDeleteData(QVRContactSelectBarViewController *bar, const ContactSelectItem &item) = 0;
    virtual void QVRContactSelectBarFinishAction(QVRContactSelectBarViewController *bar) = 0;
};

class QVRContactSelectBarViewController : public ViewController {
    Q_OBJECT
public:
    using Person = std::shared_ptr<ContactData>;
    using Department = std::shared_ptr<DepartmentData>;
    using FriendLabel = std::shared_ptr<FriendLabelData>;
    static constexpr int kHeight = 44;
    static constexpr int kBadgeRest = 25;
    static constexpr int kItemWidth = 36;

    explicit QVRContactSelectBarViewController(QWidget *parent = nullptr);
    ~QVRContactSelectBarViewController() override;

    QVRContactSelectBarDelegate *delegate() const { return m_delegate; }
    void setDelegate(QVRContactSelectBarDelegate *delegate) { m_delegate = delegate; }
    bool disableDelete() const { return m_disableDelete; }
    void setDisableDelete(bool disable) { m_disableDelete = disable; }
    // People the opener fixed as chosen: shown, never taken out by a tap or
    // a delete, and not enough alone to finish.
    void setFixedMids(const QSet<QString> &mids) { m_fixedMids = mids; }
    bool isFixed(const ContactSelectItem &item) const;

    const QList<ContactSelectItem> &selects() const { return m_selects; }
    // The chosen people only.
    QList<Person> selectCompant() const { return m_selectCompant; }

    void addContact(const Person &person);
    void addContacts(const QList<Person> &people);
    void deleteContact(const Person &person);
    void deleteContacts(const QList<Person> &people);
    void addDepartment(const Department &department);
    void addDepartments(const QList<Department> &departments);
    void deleteDepartment(const Department &department);
    void deleteDepartments(const QList<Department> &departments);
    void addLabel(const FriendLabel &label);
    // Labels already shown are skipped.
    void addLabels(const QList<FriendLabel> &labels);
    void deleteLabel(const FriendLabel &label);

    QList<Person> selectContacts() const;
    QStringList selectContactMIds() const;
    QList<Department> selectDepartments() const;
    QList<FriendLabel> selectLabels() const;

    void reloadData();
    void selectCountChange();
    void finishAciton();
    // A tap on the strip's item at `index`, as the user makes it.
    void didSelectItem(int index);

    Label *labelCount() const { return m_labelCount; }
    ImageView *imageCount() const { return m_imageCount; }
    Button *btnFinish() const { return m_btnFinish; }
    // The strip's cells, one per item of selects().
    QList<QWidget *> cells() const;
    // The item last scrolled to; -1 before any.
    int scrolledItem() const { return m_scrolledItem; }
    // How many refreshes ran; ignored calls leave it.
    int refreshCount() const { return m_refreshCount; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void refresh();
    void rebuildCells();
    void setBadgeSize(int side);
    QWidget *cellFor(const ContactSelectItem &item);

    QVRContactSelectBarDelegate *m_delegate = nullptr;
    bool m_disableDelete = false;
    QSet<QString> m_fixedMids;
    QList<ContactSelectItem> m_selects;
    QList<Person> m_selectCompant;
    QScrollArea *m_strip = nullptr;
    QWidget *m_stripContent = nullptr;
    QHBoxLayout *m_stripLayout = nullptr;
    QList<QWidget *> m_cells;
    bool m_cellsDirty = false;
    bool m_pulsing = false;
    Label *m_labelCount = nullptr;
    ImageView *m_imageCount = nullptr;
    Button *m_btnFinish = nullptr;
    int m_scrolledItem = -1;
    int m_refreshCount = 0;
};
