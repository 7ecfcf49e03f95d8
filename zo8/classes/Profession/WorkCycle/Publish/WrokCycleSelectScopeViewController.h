#pragma once

// "谁可以看": the visibility scope of a new post. Public and private return
// at once; the two partial scopes list the member's friend labels under the
// chosen scope (with a row creating a new label) and return on "确定" with
// the marked labels and their members' ids. The marks live on the label
// objects loaded here.

#include "Profession/WorkCycle/Publish/WorkCycleFormRow.h"

#include "Core/Screens/BaseViewController.h"

#include <QList>
#include <QPointer>
#include <QStringList>
#include <memory>

class FriendLabelData;
class ScrollView;

// One friend label: its title and its members' names.
class WorkCycleLabelCell : public WorkCycleFormRow {
    Q_OBJECT
public:
    explicit WorkCycleLabelCell(QWidget *parent = nullptr);

    static int calculate(const std::shared_ptr<FriendLabelData> &) { return kHeight; }
    void configuration(const std::shared_ptr<FriendLabelData> &label);
    std::shared_ptr<FriendLabelData> label() const { return m_label; }

private:
    std::shared_ptr<FriendLabelData> m_label;
};

class WrokCycleSelectScopeViewController : public BaseViewController {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("WrokCycleSelectScopeViewController");

    explicit WrokCycleSelectScopeViewController(QWidget *parent = nullptr);
    ~WrokCycleSelectScopeViewController() override;

    quint64 scope() const { return m_scope; }
    void setScope(quint64 scope) { m_scope = scope; }
    QList<std::shared_ptr<FriendLabelData>> selectedDatas() const { return m_selectedDatas; }
    void setSelectedDatas(const QList<std::shared_ptr<FriendLabelData>> &labels) { m_selectedDatas = labels; }
    // Complete when the finish callback runs.
    std::shared_ptr<QStringList> scopeContactMids() const { return m_scopeContactMids; }
    QList<std::shared_ptr<FriendLabelData>> datas() const { return m_datas; }

    // The rows in order, by the layout's identifiers ("CellPublic",
    // "CellPrivacy", "CellPartCansee", "CellLabel", "CellCreateLabel",
    // "CellCannotSee").
    QStringList rowKinds() const;
    QList<WorkCycleFormRow *> rows() const { return m_rows; }
    void selectRow(int row);
    void sureAction();
    void loadLabels();

protected:
    void viewDidLoad() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void reloadRows();
    void createLabel();
    void finish();

    quint64 m_scope = 1;
    QList<std::shared_ptr<FriendLabelData>> m_selectedDatas;
    std::shared_ptr<QStringList> m_scopeContactMids;
    QList<std::shared_ptr<FriendLabelData>> m_datas;
    ScrollView *m_scrollView = nullptr;
    QList<WorkCycleFormRow *> m_rows;
    // Set while the marked labels' members are being collected.
    bool m_finishing = false;
};
