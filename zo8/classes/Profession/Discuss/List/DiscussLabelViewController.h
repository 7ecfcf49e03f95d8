/*
 * Declares a table screen that is also the delegate of its own text dialog. The caller sets dId
 * before a label can be tapped; viewDidLoad() loads page 1 without needing it. The table methods
 * read m_datas, which changes when a page arrives or a delete succeeds, and both end in a reload
 * of the table.
 */
#pragma once

// The member's discussion labels, page by page (946), where he adds,
// renames and deletes labels (942, 944, 943) and files one discussion
// under a label by tapping it (945), after which the screen closes.

#include "Core/Screens/QVRRefreshBaseViewController.h"
#include "component/control/CustomAlertDelegate.h"

#include <QList>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>

class AlertView;
class CustomAlertViewController;
class DiscussGroupLabelData;

class DiscussLabelViewController : public QVRRefreshBaseViewController, public CustomAlertDelegate {
    Q_OBJECT
    Q_PROPERTY(QString dId READ dId WRITE setDId)
public:
    static inline const QString kIdentifier = QStringLiteral("DiscussLabelViewController");
    // Tags of the input dialog, which tell an add from a rename when its text comes back.
    static constexpr int kAddTag = 101;
    static constexpr int kEditTag = 102;
    // Milliseconds between a successful filing and the closing of the screen, leaving time to read
    // the confirmation.
    static constexpr int kCloseMs = 2000;

    using LabelRecord = std::shared_ptr<DiscussGroupLabelData>;
    using Labels = QList<LabelRecord>;

    explicit DiscussLabelViewController(QWidget *parent = nullptr);
    ~DiscussLabelViewController() override;

    QString dId() const { return m_dId; }
    void setDId(const QString &dId) { m_dId = dId; }
    const Labels &datas() const { return m_datas; }
    int currentPage() const { return m_currentPage; }
    const LabelRecord &editData() const { return m_editData; }
    // Null while no dialog is open.
    CustomAlertViewController *inputAlert() const;

    void loadDataFromServiceWithPage(int page, std::function<void(const std::optional<Labels> &)> complete);
    void refreshControlBeginLoad(QVRRefreshControlProtocol *control) override;
    void addDiscussLabel();
    // The swipe buttons of the label at that row: 0 edit, 1 delete. The
    // question asked before a delete, when there is one.
    AlertView *swipeButton(int row, int index);
    void deleteLab(const LabelRecord &label);
    void chooseLabel(int row);
    void popViewController();

    void AlertViewConfirmWithMsssage(CustomAlertViewController *controller, const QString &text) override;
    void AlertViewcancelSend(CustomAlertViewController *controller) override;

    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override;
    QList<TableViewRowAction> trailingSwipeActions(TableView *tableView, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;

private:
    void openInput(const QString &title, int tag);
    void closeInput();
    void toast(const QString &text);

    QString m_dId;
    // The labels of the pages loaded so far, in the order the server sent them.
    Labels m_datas;
    LabelRecord m_editData;
    // The last page that arrived; 0 until the first one does, so the foot control would then ask
    // for page 1.
    int m_currentPage = 0;
    // Becomes null by itself if the dialog is destroyed elsewhere, and closeInput() then has
    // nothing to do.
    QPointer<CustomAlertViewController> m_alert;
};
