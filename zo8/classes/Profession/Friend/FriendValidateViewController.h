#pragma once

// The friend request ("朋友验证"): a reason, prefilled with "我是" and the
// member's name, sent with request 1301 to the person `mid`. Opened modally
// in a navigation of its own; on success it shows "已发送", tells the opener
// at once (finishActionCallback, no argument) and closes a second later.

#include "Core/Screens/BaseTableViewController.h"

#include "Network/QVRHttpRequest.h"
#include "Network/QVRNetworkResponseParserProtocol.h"

#include <QPointer>
#include <functional>

class TextField;

class FriendValidateViewController : public BaseTableViewController {
    Q_OBJECT
    Q_PROPERTY(QString mid READ mid WRITE setMid)
public:
    static inline const QString kIdentifier = QStringLiteral("FriendValidateViewController");
    static constexpr int kCloseDelayMs = 1000;
    using Completion = std::function<void(bool success, const QVRResponsePtr &result)>;
    // Runs a block after a delay; tests put a clock of their own in.
    using Delay = std::function<void(int ms, std::function<void()> block)>;

    explicit FriendValidateViewController(QWidget *parent = nullptr);
    ~FriendValidateViewController() override;

    QString mid() const { return m_mid; }
    void setMid(const QString &mid) { m_mid = mid; }
    TextField *speakingWho() const;

    void publishValidateAction();
    void addFriendValidate(const QString &mid, Completion complete);

    static void setDelay(Delay delay);

    int numberOfSections(TableView *tableView) override { Q_UNUSED(tableView) return 1; }
    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForHeaderInSection(TableView *tableView, int section) override;
    QWidget *viewForHeaderInSection(TableView *tableView, int section) override;

protected:
    void viewDidLoad() override;

private:
    QString m_mid;
    QPointer<TextField> m_speakingWho;
    QVRHttpRequestPtr m_request;
};
