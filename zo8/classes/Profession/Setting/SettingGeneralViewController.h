#pragma once

// The general settings ("SettingGeneralViewController", "设置"): new-message
// notice, chat background, clear cache, clear chat records, font size,
// about and logout. The three that act ask first in a sheet; only the
// sheet's own destructive title goes on.

#include "SettingTableScreen.h"

class SettingGeneralViewController : public SettingTableScreen {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("SettingGeneralViewController");

    explicit SettingGeneralViewController(QWidget *parent = nullptr);

    // The sheets' steps after their confirmation.
    void clearCache();
    void clearChatRecords();
    void logout();

    // The name of a text size; empty for a size outside the five.
    static QString fontName(quint64 size);
    QString fontValue() const { return m_fontValue; }
    bool newVersionShown() const { return m_newVersionShown; }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    QList<QList<Row>> rebuildRows() override;
    void didTapRow(const QString &name, const IndexPath &indexPath) override;
    int rowHeight(const IndexPath &indexPath) const override;

private:
    void confirm(const QString &title, const QString &destructive, std::function<void()> step);

    QString m_fontValue = QStringLiteral("标准");
    bool m_newVersionShown = false;
};
