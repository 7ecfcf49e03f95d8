#pragma once

// One member of a work item's member list (a task's or a project's):
// avatar and name; the list shows a red "移除" swipe button on the rows
// rightButtonTitles names, the list screen deciding what it does.

#include "ui/TableViewCell.h"

#include <QPointer>
#include <QStringList>
#include <memory>

class ContactData;
class ImageView;
class Label;
class TableView;
class ViewController;
class WorkBaseData;

class TaskMemberListTableViewCell : public TableViewCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("TaskMemberListTableViewCell");

    explicit TaskMemberListTableViewCell(QWidget *parent = nullptr);

    static float calculate(const QVariant & = {}) { return 55; }

    std::shared_ptr<WorkBaseData> workBase;
    QPointer<ViewController> containerViewController;
    QPointer<TableView> tableView;

    void configuration(const std::shared_ptr<ContactData> &contact);
    std::shared_ptr<ContactData> contact() const { return m_contact; }
    // "移除" when the login member may edit the work item and the row is
    // somebody else; else none.
    QStringList rightButtonTitles() const;
    static QStringList rightButtonTitles(const WorkBaseData *workBase, const ContactData &contact);

    ImageView *mlogo() const { return m_mlogo; }
    Label *name() const { return m_name; }
    Label *manager() const { return m_manager; }

protected:
    void layoutSubviews() override;

private:
    std::shared_ptr<ContactData> m_contact;
    ImageView *m_mlogo;
    Label *m_name;
    Label *m_manager;
};
