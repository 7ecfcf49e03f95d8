#pragma once

// The people of the friend labels a post is shown to or hidden from: one
// 1252 per label side by side, each member once, in the order the answers
// come; a tap opens the friend's profile. Nothing is stored.
//
// Input by key: "labels", the label ids. The opener sets the title.

#include "Core/Screens/BaseTableViewController.h"

#include <QStringList>
#include <memory>

class ContactData;

class WorkCycleRemindMansViewController : public BaseTableViewController {
    Q_OBJECT
    Q_PROPERTY(QStringList labels READ labels WRITE setLabels)
public:
    static inline const QString kIdentifier = QStringLiteral("WorkCycleRemindMansViewController");
    static constexpr qint64 kLabelPeople = 1252;

    explicit WorkCycleRemindMansViewController(QWidget *parent = nullptr);
    ~WorkCycleRemindMansViewController() override;

    QStringList labels() const { return m_labels; }
    void setLabels(const QStringList &labels) { m_labels = labels; }
    QList<std::shared_ptr<ContactData>> datas() const { return m_datas; }
    // One label's answer: its people not yet listed join the end.
    void addPeople(const QVariantList &people);

    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;

private:
    QStringList m_labels;
    QList<std::shared_ptr<ContactData>> m_datas;
};
