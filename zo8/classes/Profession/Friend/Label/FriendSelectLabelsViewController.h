#pragma once

// "选择标签": the labels of one contact. A colleague (a contact with a
// company) gets the member's company labels, a friend his friend labels.
// The chosen labels show above all stored ones, with a field to type a new
// label's name; a tap on a tag chooses or unchooses it. "保存" creates the
// typed labels one after another (request 1255, the contact as their first
// member) and hands the chosen labels to the opener's finish callback.
// Labels the contact has that are not listed here stay chosen and are
// handed back, since the openers send the whole list with request 1260.

#include "FriendLabelView.h"

#include "Core/Model/Contact/FriendLabelData.h"
#include "Core/Screens/BaseTableViewController.h"

#include <QVariant>
#include <memory>

class ContactData;
class TableViewCell;

class FriendSelectLabelsViewController : public BaseTableViewController, public FriendLabelViewDelegate {
    Q_OBJECT
    Q_PROPERTY(QVariant currentLabels READ currentLabelsValue WRITE setCurrentLabelsValue)
    Q_PROPERTY(QVariant currentContact READ currentContactValue WRITE setCurrentContactValue)
public:
    static inline const QString kIdentifier = QStringLiteral("FriendSelectLabelsViewController");
    static constexpr int kCreateRequest = 1255;
    static constexpr int kStoredLimit = 1000;
    static constexpr int kRowHeight = 40;
    static constexpr int kViewTag = 101;

    explicit FriendSelectLabelsViewController(QWidget *parent = nullptr);
    ~FriendSelectLabelsViewController() override;

    QVariant currentLabelsValue() const { return QVariant::fromValue(m_currentLabels); }
    void setCurrentLabelsValue(const QVariant &value) { m_currentLabels = value.value<FriendLabelList>(); }
    QVariant currentContactValue() const { return QVariant::fromValue(m_currentContact); }
    void setCurrentContactValue(const QVariant &value) { m_currentContact = value.value<std::shared_ptr<ContactData>>(); }

    FriendLabelList totalLabels() const { return m_totalLabels; }
    FriendLabelList selectLabels() const { return m_selectLabels; }
    FriendLabelList willCreateLabels() const { return m_willCreateLabels; }
    // The tag views of the rows in view; null while their row is not.
    FriendLabelView *chosenView() const;
    FriendLabelView *allView() const;

    void btnSureAction();

    void FriendLabelViewDidSelect(FriendLabelView *view, const FriendLabelDataPtr &label) override;
    void FriendLabelViewCreateLabel(FriendLabelView *view, const QString &name) override;
    void FriendLabelViewTextChanged(FriendLabelView *view) override;

    int numberOfSections(TableView *tableView) override;
    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForHeaderInSection(TableView *tableView, int section) override;
    int heightForFooterInSection(TableView *tableView, int section) override;
    QWidget *viewForHeaderInSection(TableView *tableView, int section) override;

protected:
    void viewDidLoad() override;

private:
    // The company whose labels are offered; empty for a friend.
    QString labelCoId() const;
    void loadStoredLabels();
    // Creates the typed labels from the first one without an id; stops at
    // the first refusal.
    void createNext();
    void finish();
    // Reloads and keeps typing going in the field.
    void reloadKeepingInput();
    int chosenHeight() const;
    FriendLabelView *viewOfSection(int section) const;

    std::shared_ptr<ContactData> m_currentContact;
    FriendLabelList m_currentLabels;
    FriendLabelList m_totalLabels;
    FriendLabelList m_selectLabels;
    FriendLabelList m_willCreateLabels;
    bool m_saving = false;
    int m_shownChosenHeight = 0;
    // The input field's width while a name is typed.
    int m_fieldWidth = FriendLabelView::fieldMinimumWidth();
};
