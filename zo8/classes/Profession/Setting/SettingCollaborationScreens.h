#pragma once

// The collaboration page and its help page, the privacy switches and the
// policy page.

#include "SettingTableScreen.h"

#include "Core/Screens/BaseViewController.h"

class Label;
class ScrollView;
class Switch;
class WebView;

// "SettingCooperationViewController": the tasks and the projects the member
// collaborates in, and a link to the help page.
class SettingCooperationViewController : public SettingTableScreen {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("SettingCooperationViewController");
    explicit SettingCooperationViewController(QWidget *parent = nullptr);
    void whatCooperationAction();

protected:
    void viewDidLoad() override;
    QList<QList<Row>> rebuildRows() override;
    void didTapRow(const QString &name, const IndexPath &indexPath) override;
};

// "WhoCooperationViewController": "什么是【我的协作】".
class WhoCooperationViewController : public BaseViewController {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("WhoCooperationViewController");
    explicit WhoCooperationViewController(QWidget *parent = nullptr);
    // The content height for a screen height; 0 keeps the one set at load.
    static int contentHeightFor(int screenHeight);

protected:
    void viewDidLoad() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    ScrollView *m_scrollView = nullptr;
    Label *m_contentLabel = nullptr;
};

// "SettingPrivacyViewController": five switches. Nothing reads or stores
// them, so they are shown disabled.
class SettingPrivacyViewController : public BaseViewController {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("SettingPrivacyViewController");
    explicit SettingPrivacyViewController(QWidget *parent = nullptr);
    QList<Switch *> switches() const { return m_switches; }

protected:
    void viewDidLoad() override;

private:
    QList<Switch *> m_switches;
};

// "PrivicyViewController": a web view of the address set by key "url".
class PrivicyViewController : public BaseViewController {
    Q_OBJECT
    Q_PROPERTY(QString url MEMBER m_url)
public:
    static inline const QString kIdentifier = QStringLiteral("PrivicyViewController");
    explicit PrivicyViewController(QWidget *parent = nullptr);
    WebView *webView() const { return m_webView; }

protected:
    void viewDidLoad() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QString m_url;
    WebView *m_webView = nullptr;
};
