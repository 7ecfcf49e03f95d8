#pragma once

// "关注的人": the colleagues the member follows in the circle, fourteen a
// page from the server (512, paged by attentId), the stored rows first.
// Each row unfollows and follows again at once (511); a refusal puts its
// button back.

#include "Core/Screens/QVRRefreshBaseViewController.h"

#include <QList>
#include <memory>

class AttentionElementData;
class ContactAttentionTableViewCell;

class ContactAttentionsViewController : public QVRRefreshBaseViewController {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("ContactAttentionsViewController");
    static constexpr int kServerPage = 14;
    static constexpr int kStorePage = 10;
    static constexpr int kRowHeight = 55;

    explicit ContactAttentionsViewController(QWidget *parent = nullptr);

    QList<std::shared_ptr<AttentionElementData>> datas() const { return m_datas; }
    QString company() const;

    void loadDataFromService(const QVariant &nextId, Completion complete) override;
    void loadDataFromDB(const QVariant &nextId, Completion complete) override;
    QVariant nextId() override;
    void addAttentions(const QList<std::shared_ptr<AttentionElementData>> &list, bool first);
    // Follows or unfollows the row's colleague; the row shows it at once.
    void btnAttentionAction(ContactAttentionTableViewCell *cell);

    int numberOfRowsInSection(TableView *tableView, int section) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;

private:
    QList<std::shared_ptr<AttentionElementData>> m_datas;
};
