#pragma once

// The small screens of the cost-project form. The service-type picker
// ("serverType") and the profession picker ("professional") answer the
// chosen name; the unit editor ("name", "man", "phone") answers a map with
// "name" and, when filled in, "man" and "phone". Each answers through the
// finish callback and closes itself; backing out answers nothing.

#include "Core/Screens/BaseTableViewController.h"

class TextField;

class CostConsultOptionPickerViewController : public BaseTableViewController {
    Q_OBJECT
public:
    CostConsultOptionPickerViewController(const QString &title, const QList<QStringList> &sections,
                                          const QStringList &sectionTitles, QWidget *parent = nullptr);

    // The name shown with a check mark.
    QString currentValue() const { return m_current; }
    QString optionAt(const IndexPath &indexPath) const;

    int numberOfSections(TableView *tableView) override;
    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *, const IndexPath &) override { return 44; }
    int heightForHeaderInSection(TableView *, int) override;
    int heightForFooterInSection(TableView *, int) override { return 0; }
    QWidget *viewForHeaderInSection(TableView *tableView, int section) override;
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
    QString m_current;

private:
    QString m_title;
    QList<QStringList> m_sections;
    QStringList m_sectionTitles;
};

class CostConsultServiceTypeViewController : public CostConsultOptionPickerViewController {
    Q_OBJECT
    Q_PROPERTY(QString serverType MEMBER m_current)
public:
    static inline const QString kIdentifier = QStringLiteral("CostConsultServiceTypeViewController");
    explicit CostConsultServiceTypeViewController(QWidget *parent = nullptr);
};

class CostConsultSelectProfessionalViewController : public CostConsultOptionPickerViewController {
    Q_OBJECT
    Q_PROPERTY(QString professional MEMBER m_current)
public:
    static inline const QString kIdentifier = QStringLiteral("CostConsultSelectProfessionalViewController");
    explicit CostConsultSelectProfessionalViewController(QWidget *parent = nullptr);
};

class CostConsultInputDeparmentInfoViewController : public BaseTableViewController {
    Q_OBJECT
    Q_PROPERTY(QString name MEMBER m_name)
    Q_PROPERTY(QString man MEMBER m_man)
    Q_PROPERTY(QString phone MEMBER m_phone)
public:
    static inline const QString kIdentifier = QStringLiteral("CostConsultInputDeparmentInfoViewController");
    explicit CostConsultInputDeparmentInfoViewController(QWidget *parent = nullptr);

    // Refuses an empty name; otherwise answers and closes.
    void saveAction();
    void tapAction();
    TextField *nameField() const { return m_fields.value(0); }
    TextField *manField() const { return m_fields.value(1); }
    TextField *phoneField() const { return m_fields.value(2); }

    int numberOfSections(TableView *) override { return 1; }
    int numberOfRowsInSection(TableView *, int) override { return 3; }
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *, const IndexPath &) override { return 50; }

protected:
    void viewDidLoad() override;

private:
    QString m_name;
    QString m_man;
    QString m_phone;
    QList<TextField *> m_fields;
    QList<TableViewCell *> m_cells;
};
