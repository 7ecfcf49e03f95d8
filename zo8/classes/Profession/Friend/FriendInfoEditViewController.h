#pragma once

// The remark and labels of a friend ("备注及标签"), on the record the profile
// shows. "完成" saves the remark (1258, at most 32 UTF-16 units) and closes;
// labels go to the server (1260) as soon as the label picker returns.

#include "Core/Screens/BaseTableViewController.h"
#include "Core/Model/Contact/FriendLabelData.h"

#include "Network/QVRHttpRequest.h"
#include "Network/QVRNetworkResponseParserProtocol.h"

#include <QPointer>
#include <memory>

class FriendContactData;
class TextField;

class FriendInfoEditViewController : public BaseTableViewController {
    Q_OBJECT
    Q_PROPERTY(QVariant friendData READ friendDataValue WRITE setFriendDataValue)
public:
    static inline const QString kIdentifier = QStringLiteral("FriendInfoEditViewController");
    static constexpr int kRemarkLimit = 32;

    explicit FriendInfoEditViewController(QWidget *parent = nullptr);
    ~FriendInfoEditViewController() override;

    std::shared_ptr<FriendContactData> friendData() const { return m_friendData; }
    void setFriendData(const std::shared_ptr<FriendContactData> &record) { m_friendData = record; }
    QVariant friendDataValue() const;
    void setFriendDataValue(const QVariant &value);
    FriendLabelList labels() const { return m_labels; }
    TextField *summaryField() const;
    TextField *labelField() const;

    // Every title, an empty one included, joined with "、".
    static QString labelsText(const FriendLabelList &labels);

    void editAction();
    void update() override;
    void applyLabels(const FriendLabelList &chosen);
    void backAction() override;

    int numberOfSections(TableView *tableView) override { Q_UNUSED(tableView) return 2; }
    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForHeaderInSection(TableView *tableView, int section) override;
    QWidget *viewForHeaderInSection(TableView *tableView, int section) override;
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;

private:
    std::shared_ptr<FriendContactData> m_friendData;
    FriendLabelList m_labels;
    QPointer<TextField> m_summaryField;
    QPointer<TextField> m_labelField;
    QVRHttpRequestPtr m_remarkRequest;
    QVRHttpRequestPtr m_labelRequest;
};
