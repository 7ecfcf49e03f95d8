#pragma once

// "个人主页": one member's page in the colleague circle. His cover header
// with a follow button (not on one's own page), then his posts page after
// page from the server (503 by "oid"), in the dated layout of the personal
// page cell; a tap opens the post. Only the cover record is stored. The
// page works in its opener's company, else the member's, else the current.

#include "Core/Screens/QVRRefreshBaseViewController.h"
#include "Profession/Weibo/Screens/WeiboHeadView.h"

#include <QList>
#include <memory>

class Button;
class ContactEmployeeData;
class ContactData;
class WeiboData;

class PeopleMainShareViewController : public QVRRefreshBaseViewController, public WeiboHeadViewDelegate {
    Q_OBJECT
    Q_PROPERTY(QVariant contact READ contactValue WRITE setContactValue)
public:
    static inline const QString kIdentifier = QStringLiteral("PeopleMainShareViewController");
    static constexpr int kWideScreen = 414;

    explicit PeopleMainShareViewController(QWidget *parent = nullptr);
    ~PeopleMainShareViewController() override;

    // Takes a ContactData given as itself or as a json record.
    void setContactValue(const QVariant &value);
    QVariant contactValue() const;
    std::shared_ptr<ContactData> contact() const { return m_contact; }
    QList<std::shared_ptr<WeiboData>> datas() const { return m_datas; }
    WeiboHeadView *weiboHeadView() const { return m_weiboHeadView; }
    Button *btnAttention() const { return m_btnAttention; }
    std::shared_ptr<ContactEmployeeData> employee() const { return m_employee; }
    bool hasGetData() const { return m_hasGetData; }
    QString company() const;
    // 20 on a 414-point screen, else 14.
    static int pageLength();
    // Marks the posts that open a new day; `above` is the post shown
    // directly above the first (null on a first page).
    static void markDays(const QList<std::shared_ptr<WeiboData>> &posts, const std::shared_ptr<WeiboData> &above);

    void loadDataFromService(const QVariant &nextId, Completion complete) override;
    QVariant nextId() override;
    void getMemberInfo();
    void btAttentionAction();
    void weiboHeadViewToMemberShare(WeiboHeadView *view) override;
    void clear() override;

    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override;
    void scrollViewDidScroll(TableView *tableView) override;

protected:
    void viewDidLoad() override;

private:
    void loadCover();
    void showAttention();

    std::shared_ptr<ContactData> m_contact;
    QList<std::shared_ptr<WeiboData>> m_datas;
    WeiboHeadView *m_weiboHeadView = nullptr;
    Button *m_btnAttention = nullptr;
    std::shared_ptr<ContactEmployeeData> m_employee;
    bool m_hasGetData = false;
};
