#pragma once

// The share platforms on a desktop: none is installed, sharing reports
// "not installed" and no URL is claimed. The menu is a sheet of the listed
// platforms over the bottom of the window; a tap beside it dismisses it.

#include "ShareClient.h"

#include <QHash>
#include <QPointer>
#include <mutex>

class LocalShareClient : public ShareClient {
public:
    static QString notInstalledText();

    void setLogEnabled(bool enabled) override;
    void setAppKey(const QString &appKey) override;
    void setPlatform(int platform, const PlatformKeys &keys) override;
    bool isInstalled(int platform) const override;
    bool handleOpenURL(const QUrl &url) override;
    void share(int platform, const QString &text, const QImage &image, Completion completion) override;

    void setSharePlatforms(const QList<int> &platforms) override;
    QList<int> sharePlatforms() const override;
    void setMenuSettings(const MenuSettings &settings) override;
    MenuSettings menuSettings() const override;
    void showShareMenu(QWidget *window, Selection selected) override;
    void shareMessage(int platform, const Message &message, QObject *from, Completion completion) override;

    // The sheet on show, null when none.
    QWidget *menuSheet() const { return m_sheet; }
    static inline const char *kSheetName = "LocalShareMenu";

    bool isRegistered(int platform) const;
    QString appKey() const;

private:
    mutable std::mutex m_lock;
    QString m_appKey;
    QHash<int, PlatformKeys> m_platforms;
    QList<int> m_menuPlatforms;
    MenuSettings m_menuSettings;
    QPointer<QWidget> m_sheet;
};
