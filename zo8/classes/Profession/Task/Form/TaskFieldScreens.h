#pragma once

// Small pushed screens that edit one part of a task and hand it back through
// the finish callback; none of them sends a request.
//   "TaskVisibilitySelectViewController"  who may see the task ("vb")
//   "TaskDetailEditTitleViewController"   the description ("title")
//   "TaskDetailEditRemarkViewController"  the remark ("remark")
//   "TaskMoreListViewController"          the form's SMS flag, visibility and remark
//   "TaskTimeListViewController"          the form's begin and end
//   "TaskPersonnelListViewController"     the form's principal and participants

#include "Core/Screens/BaseTableViewController.h"

#include <QList>
#include <QVariant>
#include <memory>
#include <optional>

class CheckBox;
class ContactData;
class DateInputTableViewCell;
class Label;
class TaskData;
class TextView;

// Rows: every colleague (with a company), project members (with a project),
// task members. A tap hands back 1, 3 or 2 by the row's text.
class TaskVisibilitySelectViewController : public BaseTableViewController {
    Q_OBJECT
    Q_PROPERTY(QVariant vb MEMBER m_vb)
    Q_PROPERTY(QString pjId MEMBER m_pjId)
    Q_PROPERTY(bool withoutCompany MEMBER m_withoutCompany)
public:
    static inline const QString kIdentifier = QStringLiteral("TaskVisibilitySelectViewController");

    explicit TaskVisibilitySelectViewController(QWidget *parent = nullptr);

    QStringList rowTexts() const;
    // The ticked row's text; empty when none.
    QString tickedText() const;
    static qint64 valueOf(const QString &text);

    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;

private:
    QVariant m_vb;
    QString m_pjId;
    bool m_withoutCompany = false;
};

// A multi-line text shown and, when allowed, edited; "完成" hands back the
// text as it stands (no trimming, no limit).
class TaskTextEditScreen : public BaseTableViewController {
    Q_OBJECT
public:
    explicit TaskTextEditScreen(QWidget *parent = nullptr);

    void finishAction();
    TextView *textView() const { return m_textView; }
    bool hasFinishButton() const { return m_finishButton; }
    int numberOfRowsInSection(TableView *, int) override { return 0; }

protected:
    void setUp(const QString &title, const QString &text, bool editable);

private:
    TextView *m_textView = nullptr;
    bool m_finishButton = false;
};

// Read-only when "edit" is set (any text).
class TaskDetailEditTitleViewController : public TaskTextEditScreen {
    Q_OBJECT
    Q_PROPERTY(QString title MEMBER m_title)
    Q_PROPERTY(QString edit MEMBER m_edit)
public:
    static inline const QString kIdentifier = QStringLiteral("TaskDetailEditTitleViewController");
    explicit TaskDetailEditTitleViewController(QWidget *parent = nullptr);

protected:
    void viewDidLoad() override;

private:
    QString m_title;
    QString m_edit;
};

// Editable only when "edit" is set (any text).
class TaskDetailEditRemarkViewController : public TaskTextEditScreen {
    Q_OBJECT
    Q_PROPERTY(QString remark MEMBER m_remark)
    Q_PROPERTY(QString edit MEMBER m_edit)
public:
    static inline const QString kIdentifier = QStringLiteral("TaskDetailEditRemarkViewController");
    explicit TaskDetailEditRemarkViewController(QWidget *parent = nullptr);

protected:
    void viewDidLoad() override;

private:
    QString m_remark;
    QString m_edit;
};

// Base of the form's sub-screens: they edit the form's very record.
class TaskRecordScreen : public BaseTableViewController {
    Q_OBJECT
    Q_PROPERTY(QVariant task READ taskValue WRITE setTaskValue)
public:
    explicit TaskRecordScreen(QWidget *parent = nullptr);
    QVariant taskValue() const;
    void setTaskValue(const QVariant &value);
    std::shared_ptr<TaskData> task() const { return m_task; }

    int heightForHeaderInSection(TableView *, int section) override { return section == 0 ? 20 : 0; }

protected:
    // Gives the record to the finish callback and goes back.
    void handBack();
    std::shared_ptr<TaskData> m_task;
};

class TaskMoreListViewController : public TaskRecordScreen {
    Q_OBJECT
    Q_PROPERTY(QString pjId MEMBER m_pjId)
public:
    static inline const QString kIdentifier = QStringLiteral("TaskMoreListViewController");
    explicit TaskMoreListViewController(QWidget *parent = nullptr);

    void achieveAction();
    void btnSmsAction();
    void openVisibility();
    CheckBox *btnSms() const { return m_btnSms; }
    TextView *textDetail() const { return m_textDetail; }
    Label *labelVisual() const { return m_labelVisual; }

    int numberOfSections(TableView *) override { return 2; }
    int numberOfRowsInSection(TableView *, int) override { return 1; }
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForHeaderInSection(TableView *, int section) override { return section == 0 ? 0 : 20; }
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;

private:
    QString m_pjId;
    TableViewCell *m_cellDetail = nullptr;
    TableViewCell *m_cellVisual = nullptr;
    TextView *m_textDetail = nullptr;
    CheckBox *m_btnSms = nullptr;
    Label *m_labelVisual = nullptr;
};

class TaskTimeListViewController : public TaskRecordScreen {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("TaskTimeListViewController");
    explicit TaskTimeListViewController(QWidget *parent = nullptr);

    // False (with the toast) when the end lies before the begin.
    bool achieveAction();
    DateInputTableViewCell *cellBeginTime() const { return m_cellBeginTime; }
    DateInputTableViewCell *cellEndTime() const { return m_cellEndTime; }

    int numberOfRowsInSection(TableView *, int) override { return 2; }
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *, const IndexPath &) override { return 44; }
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;

private:
    DateInputTableViewCell *m_cellBeginTime = nullptr;
    DateInputTableViewCell *m_cellEndTime = nullptr;
};

class TaskPersonnelListViewController : public TaskRecordScreen {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("TaskPersonnelListViewController");
    explicit TaskPersonnelListViewController(QWidget *parent = nullptr);

    void achieveAction();
    void choosePrincipal();
    void chooseParticipants();
    // What the pickers hand back: a person (null: backed out) and a list
    // (nullopt: backed out).
    void principalChosen(const std::shared_ptr<ContactData> &person);
    void participantsChosen(const std::optional<QList<std::shared_ptr<ContactData>>> &people);

    Label *labelPrint() const { return m_labelPrint; }
    Label *textJoinMan() const { return m_textJoinMan; }
    QList<std::shared_ptr<ContactData>> datas() const { return m_datas; }

    int numberOfRowsInSection(TableView *, int) override { return 2; }
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *, const IndexPath &) override { return 44; }
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;

private:
    QList<std::shared_ptr<ContactData>> m_datas;
    TableViewCell *m_cellPrint = nullptr;
    TableViewCell *m_cellJoin = nullptr;
    Label *m_labelPrint = nullptr;
    Label *m_textJoinMan = nullptr;
};
