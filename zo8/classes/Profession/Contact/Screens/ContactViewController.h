#pragma once

// One company's colleagues by letter, below a few fixed rows (new
// colleagues, departments, labels, or "all colleagues" in a picker), with
// the count of colleagues below and a search over the company's colleagues.
// On the contacts tab (container type 0) a tap opens the profile; in a
// picker it ticks (type bit 4) or chooses (type 2 or 8).

#include "PelmoBaseContactViewController.h"

#include <functional>
#include <memory>

class CoInfoData;
class Label;
class NavContactViewController;

class ContactViewController : public PelmoBaseContactViewController {
    Q_OBJECT
    Q_PROPERTY(quint64 showType READ showType WRITE setShowType)
    Q_PROPERTY(QString having READ having WRITE setHaving)
    Q_PROPERTY(bool hideLabel READ hideLabel WRITE setHideLabel)
    Q_PROPERTY(bool showAttendRemind READ showAttendRemind WRITE setShowAttendRemind)
public:
    static inline const QString kIdentifier = QStringLiteral("ContactViewController");
    using Condition = std::function<People(const People &)>;
    static constexpr int kBadgeTag = 301;
    static constexpr int kJoinApplications = 11;

    explicit ContactViewController(QWidget *parent = nullptr);

    std::shared_ptr<CoInfoData> coInfo() const { return m_coInfo; }
    void setCoInfo(const std::shared_ptr<CoInfoData> &company) { m_coInfo = company; }
    quint64 showType() const { return m_showType; }
    void setShowType(quint64 type) { m_showType = type; }
    Condition searchCondition() const { return m_searchCondition; }
    void setSearchCondition(Condition condition) { m_searchCondition = std::move(condition); }
    QString having() const { return m_having; }
    void setHaving(const QString &having) { m_having = having; }
    bool hideLabel() const { return m_hideLabel; }
    void setHideLabel(bool hide) { m_hideLabel = hide; }
    bool showAttendRemind() const { return m_showAttendRemind; }
    void setShowAttendRemind(bool show) { m_showAttendRemind = show; }

    QString coId() const;
    QWidget *contactFootView() const { return m_contactFootView; }
    Label *contactCount() const { return m_contactCount; }

    int extraSection() const override { return 1; }

    void loadCompanyContacts();
    void uploadCompanyContact();
    void update() override;
    bool shouldUpdateForPushData(qint64 kinds) override;
    void askAction();
    void refreshControlBeginLoad(QVRRefreshControlProtocol *control) override;

    // The fixed rows of section 0, by their layout identifiers.
    QStringList fixedRows() const;
    // The listed company's unread join applications.
    int joinApplicationCount() const;

    int numberOfSections(TableView *tableView) override;
    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void searchBarTextDidChange(const QString &text) override;
    void searchBarCancelButtonClicked() override;

private:
    void didSelectFixed(const QString &row);
    void didSelectPerson(TableView *tableView, const Person &person);

    std::shared_ptr<CoInfoData> m_coInfo;
    quint64 m_showType = 0;
    Condition m_searchCondition;
    QString m_having;
    bool m_hideLabel = false;
    bool m_showAttendRemind = false;
    QWidget *m_contactFootView = nullptr;
    Label *m_contactCount = nullptr;
};
