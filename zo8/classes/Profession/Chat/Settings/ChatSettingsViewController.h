#pragma once

// "聊天设置": the chat background for all chats and whether the return key of
// the chat input bar sends (stored per member under getEnterSettings: "2"
// or nothing sends, "1" inserts a line break). Input bars read it when they
// are built.

#include "Core/Screens/BaseTableViewController.h"

#include <QPointer>

class Switch;

class ChatSettingsViewController : public BaseTableViewController {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("ChatSettingsViewController");

    explicit ChatSettingsViewController(QWidget *parent = nullptr);
    ~ChatSettingsViewController() override;

    Switch *enter() const;
    void enterAction();

    // Whether the member's return key sends.
    static bool returnKeySends(const QString &mid);

    int numberOfSections(TableView *tableView) override;
    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForHeaderInSection(TableView *tableView, int section) override;
    int heightForFooterInSection(TableView *tableView, int section) override;
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;

private:
    QPointer<QObject> m_enter;
};
