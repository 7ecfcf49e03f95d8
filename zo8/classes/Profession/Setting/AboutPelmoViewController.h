#pragma once

// The about screen ("AboutPelmoViewController"): name and version, the
// new-version mark, and four rows: introduction pages, the store page, a
// check for updates (request 1551) and the download card. One check runs at
// a time; its decision is the start-up check's.

#include "SettingTableScreen.h"

#include "Core/Screens/BaseViewController.h"

#include <QUrl>
#include <functional>
#include <memory>

class Label;
class PelmoVersionCheck;
class PressHold;

class AboutPelmoViewController : public SettingTableScreen {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("AboutPelmoViewController");

    explicit AboutPelmoViewController(QWidget *parent = nullptr);
    ~AboutPelmoViewController() override;

    bool clickUpdate() const { return m_clickUpdate; }
    void checkUpdate();
    void versionUpdateApp(const QVariantMap &answer);
    PelmoVersionCheck *versionCheck() const { return m_check.get(); }
    Label *versionLabel() const { return m_version; }
    bool newVersionShown() const { return m_newVersionShown; }
    // The icon's long press: the channel tag.
    void iconLongPress();

    // Build settings: the store page, the agreement page, the channel tag.
    static QString storeUrl();
    static QString agreementUrl();
    static QString channel();
    // Opens addresses in the desktop browser; tests install their own.
    static void setUrlOpener(std::function<bool(const QUrl &)> opener);

protected:
    void viewDidLoad() override;
    QList<QList<Row>> rebuildRows() override;
    void didTapRow(const QString &name, const IndexPath &indexPath) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::unique_ptr<PelmoVersionCheck> m_check;
    Label *m_version = nullptr;
    QWidget *m_icon = nullptr;
    bool m_clickUpdate = false;
    bool m_newVersionShown = false;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

// The download card ("DownloadPelmoAppViewController"): the app icon and a
// QR code of "<server>/d.htm"; a long press of 0.7 s offers to save the card
// to the album.
class ImageView;

class DownloadPelmoAppViewController : public BaseViewController {
    Q_OBJECT
    Q_PROPERTY(QString isDown MEMBER m_isDown)
public:
    static inline const QString kIdentifier = QStringLiteral("DownloadPelmoAppViewController");

    explicit DownloadPelmoAppViewController(QWidget *parent = nullptr);

    QWidget *backView() const { return m_backView; }
    ImageView *downloadCode() const { return m_downloadCode; }
    Label *codeLab() const { return m_codeLab; }
    // The press; only its beginning acts.
    void longPress(bool began);
    static QString downloadPageUrl();

protected:
    void viewDidLoad() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString m_isDown;
    QWidget *m_backView = nullptr;
    ImageView *m_image = nullptr;
    ImageView *m_downloadCode = nullptr;
    Label *m_codeLab = nullptr;
    PressHold *m_pressTimer = nullptr;
};
