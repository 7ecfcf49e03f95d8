#pragma once

// The in-app browser ("BrowseViewController"): shows a web address or a
// local file under the navigation bar, with back and close buttons, a menu
// of share and copy actions, and a file panel for addresses that answer a
// file.
//
// Inputs (by key or setter): "url" (a probe starts at once for an http or
// https address; one probe per address), "fileUrl" (a local path, shown when
// no url is set), "labelTitle" (a fixed title), "hideRightButton" (no menu
// button); setFile() gives the record behind fileUrl.
//
// Only http, https and about:blank load; file: only the screen's own file;
// tel, sms and mailto go to the desktop when well formed; every other
// scheme is refused, in the first address and in every navigation.

#include "Core/Screens/BaseViewController.h"

#include <QPointer>
#include <QUrl>
#include <QVariant>
#include <functional>
#include <memory>

class BarButtonItem;
class BrowseProbe;
class Button;
class ImageView;
class Label;
class PdfView;
class PelmoFileModel;
class PelmoURLModel;
class QVRShortcutsPupopViewController;
class QWidget;
class WebView;
struct BrowseProbeAnswer;

class BrowseViewController : public BaseViewController {
    Q_OBJECT
    Q_PROPERTY(QString url READ url WRITE setUrl)
    Q_PROPERTY(QString fileUrl READ fileUrl WRITE setFileUrl)
    Q_PROPERTY(QString labelTitle READ labelTitle WRITE setLabelTitle)
    Q_PROPERTY(bool hideRightButton READ hideRightButton WRITE setHideRightButton)
    // A std::shared_ptr<PelmoFileModel> in a QVariant, for openers that set keys.
    Q_PROPERTY(QVariant file READ fileVariant WRITE setFileVariant)
public:
    enum class SchemeDecision { Load, Desktop, Refuse };
    // The member id of the customer-service friend (a friend of status 4),
    // empty when there is none; the contact store installs it.
    using FriendLookup = std::function<QString()>;
    static void setServiceFriendLookup(FriendLookup lookup);

    explicit BrowseViewController(QWidget *parent = nullptr);
    ~BrowseViewController() override;

    QString url() const { return m_url; }
    void setUrl(const QString &url);
    QString fileUrl() const { return m_fileUrl; }
    void setFileUrl(const QString &path) { m_fileUrl = path; }
    std::shared_ptr<PelmoFileModel> file() const { return m_file; }
    void setFile(std::shared_ptr<PelmoFileModel> file) { m_file = std::move(file); }
    QVariant fileVariant() const;
    void setFileVariant(const QVariant &file);
    QString labelTitle() const { return m_labelTitle; }
    void setLabelTitle(const QString &title) { m_labelTitle = title; }
    bool hideRightButton() const { return m_hideRightButton; }
    void setHideRightButton(bool hide);
    // Whether the shown local file may leave the app (opened elsewhere,
    // forwarded): not when it came without its download right.
    bool fileMayLeave() const;

    // "%1/m/g.html?%2": the service base and the app version.
    // A new browser without its menu at the address, pushed on the screen's
    // stack; nothing without a stack or a registered browser.
    static void pushWithoutMenu(ViewController *from, const QString &address);
    static QString helpCentreUrl();
    // What the screen does with an address; `ownFile` is the screen's file.
    static SchemeDecision decide(const QUrl &url, const QString &ownFile);

    // --- state, for the menu and for tests
    WebView *webView() const { return m_webView; }
    bool isLoading() const { return m_isLoading; }
    BarButtonItem *backItem() const { return m_backItem; }
    BarButtonItem *closeItem() const { return m_closeItem; }
    BarButtonItem *rightItem() const { return m_rightItem; }
    BarButtonItem *rightEmptyItem() const { return m_rightEmptyItem; }
    QWidget *failureView() const { return m_backView; }
    QWidget *fileBackView() const { return m_fileBackView; }
    // The local file's pages when it is a PDF; null otherwise.
    PdfView *pdfView() const { return m_pdfView; }
    // Shown instead of a local file nothing here can draw.
    QWidget *unavailableView() const { return m_unavailableView; }
    // Hands the local file to the desktop's application for its type.
    void openWithOtherApp();
    Label *fileNameLabel() const { return m_fileName; }
    Label *fileSizeLabel() const { return m_fileSize; }
    Button *downloadButton() const { return m_btnDownload; }
    std::shared_ptr<PelmoFileModel> probedFile() const { return m_probedFile; }
    QVRShortcutsPupopViewController *pupopView() const;
    int probesStarted() const { return m_probesStarted; }

    void loadUrl();
    void backAction() override;
    void _backAction();
    void loginClick();
    void customerService();
    void handleSingleTapFrom();
    void btDetailViewClick();
    // The link record of the page shown; `done` runs on the main thread.
    void transformURLToModel(std::function<void(const std::shared_ptr<PelmoURLModel> &)> done);

protected:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void initWebView();
    void startProbe();
    void probeAnswered(const BrowseProbeAnswer &answer);
    void probeFailed();
    void startLoad();
    void finishLoad();
    void updateBarItems();
    void openFilePanel(const BrowseProbeAnswer &answer);
    void closeFilePanel();
    void openDownloadList();
    void presentModally(ViewController *screen);
    void withLinkRecord(std::function<void(const std::shared_ptr<PelmoURLModel> &)> action);
    void shareToOtherApps(const std::shared_ptr<PelmoURLModel> &record);
    void readAddress(std::function<void(const QString &)> done);
    bool shouldStart(const QUrl &url);
    void showLocalFile();
    void showUnavailable();

    QString m_url;
    QString m_fileUrl;
    std::shared_ptr<PelmoFileModel> m_file;
    QString m_labelTitle;
    bool m_hideRightButton = false;

    WebView *m_webView = nullptr;
    bool m_leaving = false;
    bool m_isLoading = false;
    BarButtonItem *m_backItem = nullptr;
    BarButtonItem *m_closeItem = nullptr;
    BarButtonItem *m_rightItem = nullptr;
    BarButtonItem *m_rightEmptyItem = nullptr;
    QWidget *m_backView = nullptr;
    QString m_preTitle;
    QPointer<QObject> m_pupopHolder;  // the menu, made on first use

    PdfView *m_pdfView = nullptr;
    QWidget *m_unavailableView = nullptr;
    QWidget *m_fileBackView = nullptr;
    ImageView *m_fileImageView = nullptr;
    Label *m_fileName = nullptr;
    Label *m_fileSize = nullptr;
    Button *m_btnDownload = nullptr;
    Button *m_btnBack = nullptr;
    std::shared_ptr<PelmoFileModel> m_probedFile;

    BrowseProbe *m_probe = nullptr;
    int m_probesStarted = 0;
    QUrl m_handedOver;  // the last address sent to the desktop or refused
};
