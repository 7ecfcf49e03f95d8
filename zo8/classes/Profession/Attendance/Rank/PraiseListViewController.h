#pragma once

// "赞我的同事": the colleagues who praised the login member's clock-in of a
// day, as the ranking row gave them ("mid", "cDate"), in that order, with
// avatar, name and how long ago. Sends nothing.

#include "Core/Controls/QVRCustomSeparatorCell.h"
#include "Core/Screens/BaseTableViewController.h"

#include <QVariantList>

class ImageView;
class Label;

class PraiseListCell : public QVRCustomSeparatorCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("PraiseListCell");
    static constexpr int kHeight = 60;

    explicit PraiseListCell(QWidget *parent = nullptr);

    void setCoId(const QString &coId) { m_coId = coId; }
    void configuration(const QVariantMap &entry);

    ImageView *mlogo() const { return m_mlogo; }
    Label *name() const { return m_name; }
    Label *time() const { return m_time; }

protected:
    void layoutSubviews() override;

private:
    QString m_coId;
    ImageView *m_mlogo = nullptr;
    Label *m_name = nullptr;
    Label *m_time = nullptr;
};

class PraiseListViewController : public BaseTableViewController {
    Q_OBJECT
    Q_PROPERTY(QVariantList list MEMBER list)
public:
    static inline const QString kIdentifier = QStringLiteral("PraiseListViewController");

    explicit PraiseListViewController(QWidget *parent = nullptr);
    ~PraiseListViewController() override;

    QVariantList list;

    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
};
