#pragma once

// The "me" tab ("SettingViewController", root of "NavSettingViewController"):
// the login member's card, the work circle with its marks, the business
// lookup, my files, collaboration, the wallet (only while the wallet switch
// is "1"), the service page and the general settings.

#include "SettingTableScreen.h"

#include <memory>

class ImageView;
class MainShortcutTool;

class SettingViewController : public SettingTableScreen {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("SettingViewController");
    static inline const QString kNavIdentifier = QStringLiteral("NavSettingViewController");

    explicit SettingViewController(QWidget *parent = nullptr);
    ~SettingViewController() override;

    void update() override;
    void settingViewTopUpdate();
    bool shouldUpdateForPushData(qint64 kinds) override { return (kinds & 512) != 0; }
    void rightBtnClickAction();

    // What the header and marks show now.
    QString nameText() const { return m_nameText; }
    QString numberText() const { return m_numberText; }
    int cycleBadgeValue() const { return m_cycleBadgeValue; }
    bool cycleAvatarShown() const { return m_cycleAvatarShown; }
    bool newVersionShown() const { return m_newVersionShown; }
    QString lastAvatarAddress() const { return m_lastAvatarAddress; }

    // The business lookup site (build setting ZO_BUSINESS_LOOKUP_URL).
    static QString businessLookupUrl();

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    QList<QList<Row>> rebuildRows() override;
    void didTapRow(const QString &name, const IndexPath &indexPath) override;
    int rowHeight(const IndexPath &indexPath) const override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;

private:
    static void showAvatar(ImageView *view, const QString &keyOrAddress);
    void openWallet();
    bool walletOn() const;

    std::unique_ptr<MainShortcutTool> m_shortCutTool;
    QString m_nameText;
    QString m_numberText;
    int m_cycleBadgeValue = 0;
    bool m_cycleAvatarShown = false;
    bool m_newVersionShown = false;
    QString m_cycleLogo;
    QString m_lastAvatarAddress;
};
