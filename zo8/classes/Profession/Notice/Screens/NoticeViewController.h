#pragma once

// The company's notices, page by page as cards (newest first), with pull to
// refresh and load-more. The all-notices list (no `type`) can lay the
// category overlay over itself and remembers that per member and company;
// a category list shows one category. The server's pages are kept as the
// member's list copies for the next opening; the member's notices still
// being sent come first, and failed sends are counted in a row on top.
// Administrators (role above 1, joined) publish, delete and copy notices.

#include "Core/Screens/QVRRefreshBaseViewController.h"

#include "foundation/NotificationCenter.h"

#include <QList>
#include <QPointer>
#include <memory>

class PelmoRecordChangeFollower;
class Button;
class NoticeData;
class NoticeTypeData;
class NoticeTypeViewController;

class NoticeViewController : public QVRRefreshBaseViewController {
    Q_OBJECT
    Q_PROPERTY(QVariant type READ typeValue WRITE setTypeValue)
public:
    static inline const QString kIdentifier = QStringLiteral("NoticeViewController");
    static inline const QString kPendingText = QStringLiteral("该公告正在发布中...");
    static constexpr qint64 kListRequest = 401;
    static constexpr qint64 kDeleteRequest = 405;
    static constexpr qint64 kLoadRequest = 402;
    static constexpr qint64 kOutboxType = 1;  // notice sends in the outbox

    explicit NoticeViewController(QWidget *parent = nullptr);
    ~NoticeViewController() override;

    std::shared_ptr<NoticeTypeData> type() const { return m_type; }
    void setType(const std::shared_ptr<NoticeTypeData> &type) { m_type = type; }
    QVariant typeValue() const;
    void setTypeValue(const QVariant &value);

    QList<std::shared_ptr<NoticeData>> datas() const { return m_datas; }
    int failedCount() const { return m_failedCount; }
    NoticeTypeViewController *subController() const { return m_subController; }
    bool overlayShown() const;

    // 20 on a screen exactly 414 points wide, 14 otherwise.
    static int noticePageSize();
    int pageSize() const override { return noticePageSize(); }

    void loadDataFromService(const QVariant &nextId, Completion complete) override;
    void loadDataFromDB(const QVariant &nextId, Completion complete) override;
    QVariant nextId() override;
    void update() override;
    // Follows the outbox: a notice sent reloads the first page, a failed one
    // the store.
    void uploadStatusChanged(const Notification &notification);

    // The long-press menu of a row (administrators, published notices only).
    void longPressAt(int row);
    void deleteNotice(const std::shared_ptr<NoticeData> &notice);
    void cloneNotice(const std::shared_ptr<NoticeData> &notice);
    void releaseAction();
    void uploadFailedCenterAction();
    // The category toggle: shows or hides the overlay and remembers it.
    void rightBarItemAction();
    void showSubController();
    void showTotalAction();
    void backAction() override;

    int numberOfSections(TableView *tableView) override;
    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;

private:
    QString company() const;
    QString overlayKey() const;
    bool canManage() const;
    // The member's notices of this list still being sent, as notices.
    QList<std::shared_ptr<NoticeData>> pendingNotices() const;
    void sortDatas();
    void toast(const QString &text);

    std::shared_ptr<NoticeTypeData> m_type;
    QList<std::shared_ptr<NoticeData>> m_datas;
    int m_failedCount = 0;
    QPointer<NoticeTypeViewController> m_subController;
    QPointer<Button> m_toggle;
    bool m_subViewShouldShow = false;
    NotificationCenter::Token m_outboxToken = 0;
    std::unique_ptr<PelmoRecordChangeFollower> m_follower;
};
