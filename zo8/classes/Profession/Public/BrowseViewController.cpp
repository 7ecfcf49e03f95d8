/*
 * Shows a web address or a local file in one screen. An address is sorted by scheme in decide,
 * then probed for its headers; the type in the answer sends it to the web view or to the file
 * panel. A local file goes to the web view, to the PDF view or to a notice that it cannot be
 * shown. Moves within a page pass shouldStart, and the load handlers keep title and bar buttons in
 * step. m_fileUrl, m_file and m_hideRightButton together settle which menu appears and whether a
 * file may be handed to other applications.
 */
#include "BrowseViewController.h"

#include "BrowseProbe.h"
#include "PelmoURLFetchTool.h"
#include "PelmoURLModel.h"
#include "PublicImages.h"
#include "ShareUtil.h"

#include "Cache/QVRFileCache.h"
#include "Core/Hub/PelmoMainModule.h"
#include "Core/Network/PelmoBaseRequestConfiguration.h"
#include "Core/Screens/BaseNavViewController.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Core/Model/File/PelmoFileModel.h"
#include "UIKit/QVRLinkShowTool.h"
#include "Core/Controls/QVRShortcutsPupopViewController.h"
#include "Core/Utils/QVRTimeUtil.h"
#include "utils/ViewUtil.h"

#include "foundation/Log.h"
#include "services/DocumentOpener.h"
#include "foundation/UserDefaults.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/PdfView.h"
#include "ui/ProgressHUD.h"
#include "ui/WebView.h"
#include "ui/Window.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QMouseEvent>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QWebEngineView>

namespace {

// One lookup serves all browser screens. It is empty until setServiceFriendLookup fills it, so
// customerService tests it before calling.
BrowseViewController::FriendLookup &friendLookup()
{
    static BrowseViewController::FriendLookup lookup;
    return lookup;
}

// Types the page view shows, and types worth downloading.
bool couldShow(const QString &mime)
{
    // Matches parts of the type, so "application/xhtml+xml" counts as a page through "html", while
    // "application/json" matches nothing here.
    for (const char *part : {"html", "text/plain", "text/xml", "text/css", "text/javascript"}) {
        if (mime.contains(QLatin1String(part)))
            return true;
    }
    return false;
}

bool couldDownloadFile(const QString &mime)
{
    // Overlaps with couldShow for XML, CSS and JavaScript text. probeAnswered asks couldShow
    // first, so those are shown and not offered as downloads.
    for (const char *part : {"application", "audio", "video", "image", "text/xml", "text/css", "text/javascript"}) {
        if (mime.contains(QLatin1String(part)))
            return true;
    }
    return false;
}

QImage named(const QString &name) { return publicImage(name); }

// A white view that reports clicks (the failure page).
class TapView : public QWidget {
public:
    explicit TapView(QWidget *parent, std::function<void()> tap) : QWidget(parent), m_tap(std::move(tap)) {}

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        QWidget::mouseReleaseEvent(event);
        // A widget still gets the release of a press that was dragged off it, so a release outside
        // the page does not count as a tap.
        if (rect().contains(event->position().toPoint()) && m_tap)
            m_tap();
    }

private:
    std::function<void()> m_tap;
};

// Classes a first-page back returns to, matched by class name. A file
// opened from its preview screen goes back to that preview, not past it.
bool isReturnTarget(const QObject *screen)
{
    const QString name = QString::fromLatin1(screen->metaObject()->className());
    if (name == QLatin1String("FileSystemViewController") || name == QLatin1String("TaskDetailViewController")
        || name == QLatin1String("DiscussFilesViewController") || name == QLatin1String("DownLoadViewController")
        || name == QLatin1String("FilePreviewViewController"))
        return true;
    // Walks up the base classes, so a screen derived from the chat base matches too, whereas the
    // names above must match exactly.
    for (const QMetaObject *m = screen->metaObject(); m; m = m->superClass()) {
        if (QLatin1String(m->className()) == QLatin1String("ChatDisplayBaseViewController"))
            return true;
    }
    return false;
}

} // namespace

void BrowseViewController::setServiceFriendLookup(FriendLookup lookup) { friendLookup() = std::move(lookup); }

BrowseViewController::BrowseViewController(QWidget *parent) : BaseViewController(parent)
{
    setObjectName(QStringLiteral("BrowseViewController"));
}

BrowseViewController::~BrowseViewController()
{
    // The page answers the scripts it still runs as it goes: gone first,
    // while this is still itself, its answers find the screen leaving.
    m_leaving = true;
    // Guarded pointers to this screen are still set at this point, so it is m_leaving that keeps
    // readAddress and withLinkRecord from running their actions now.
    delete m_webView;
}

void BrowseViewController::pushWithoutMenu(ViewController *from, const QString &address)
{
    if (!from || !from->navigationController())
        return;
    ViewController *browser =
        ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("BrowseViewController"));
    if (!browser)
        return;
    // Set before the push, because viewDidLoad reads the flag when it decides whether to build the
    // menu button.
    browser->setProperty("hideRightButton", true);
    browser->setProperty("url", address);
    from->navigationController()->pushViewController(browser, true);
}

// viewDidLoad compares the screen's address with this text as a whole, so an opener has to pass
// exactly this string to get the customer-service button.
QString BrowseViewController::helpCentreUrl()
{
    return QStringLiteral("%1/m/g.html?%2")
        .arg(PelmoBaseRequestConfiguration::baseURL(), QCoreApplication::applicationVersion());
}

// Sorts an address into load here, hand to the desktop, or refuse. Page moves, the address set by
// an opener and the address after redirects all go through it. Schemes not named below, such as
// javascript or data, are refused.
BrowseViewController::SchemeDecision BrowseViewController::decide(const QUrl &url, const QString &ownFile)
{
    const QString scheme = url.scheme().toLower();
    if (!url.isValid())
        return SchemeDecision::Refuse;
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        return url.host().isEmpty() ? SchemeDecision::Refuse : SchemeDecision::Load;
    // Of the about addresses only the blank page loads.
    if (scheme == QLatin1String("about"))
        return url.toString() == QLatin1String("about:blank") ? SchemeDecision::Load : SchemeDecision::Refuse;
    if (scheme == QLatin1String("file")) {
        if (ownFile.isEmpty())
            return SchemeDecision::Refuse;
        // The canonical path resolves links and "..", so two spellings of one file compare equal.
        // It is empty for a file that does not exist; without the isEmpty test two missing files
        // would match.
        const QString path = QFileInfo(url.toLocalFile()).canonicalFilePath();
        return !path.isEmpty() && path == QFileInfo(ownFile).canonicalFilePath() ? SchemeDecision::Load
                                                                                 : SchemeDecision::Refuse;
    }
    // For "tel:10086" the path is "10086". A number with nothing left after normalizing is
    // refused.
    if (scheme == QLatin1String("tel") || scheme == QLatin1String("sms"))
        return QVRLinkShowTool::normalizedPhoneNumber(url.path()).isEmpty() ? SchemeDecision::Refuse
                                                                            : SchemeDecision::Desktop;
    if (scheme == QLatin1String("mailto"))
        return QVRLinkShowTool::isMailAddress(url.path()) ? SchemeDecision::Desktop : SchemeDecision::Refuse;
    return SchemeDecision::Refuse;
}

QVariant BrowseViewController::fileVariant() const { return QVariant::fromValue(m_file); }

void BrowseViewController::setFileVariant(const QVariant &file)
{
    // A variant that holds another type leaves m_file null, which reads as no file record.
    m_file = file.value<std::shared_ptr<PelmoFileModel>>();
}

void BrowseViewController::setUrl(const QString &url)
{
    m_url = url;
    // The probe may start before the view exists. When viewDidLoad asks again, a running probe is
    // left alone; an answer that came before there was a web view showed nothing, and the second
    // probe then does the work.
    if (!url.trimmed().isEmpty())
        startProbe();
}

// Decides whether the shown file may be passed on. The menu button, the button on the notice view
// and openWithOtherApp all ask here, so a new way out of the screen should ask too.
bool BrowseViewController::fileMayLeave() const
{
    // The openers hide the menu of a local file whose right is missing.
    if (!m_fileUrl.isEmpty() && m_hideRightButton)
        return false;
    // A company-file record allows it only with its download right.
    if (m_file && QLatin1String(m_file->metaObject()->className()) == QLatin1String("FileSystemFileData"))
        return m_file->valueForKey(QStringLiteral("isDown")).toInt() == 1;
    // Reached for a plain web address and for files whose record is absent or of another class;
    // the class name is compared exactly.
    return true;
}

void BrowseViewController::setHideRightButton(bool hide)
{
    m_hideRightButton = hide;
    // Before viewDidLoad the stored flag is enough, as no menu button gets built. Afterwards the
    // item already in the bar has to be hidden. Passing false only stores the flag.
    if (hide) {
        if (BarButtonItem *item = navigationItem()->rightBarButtonItem())
            item->setHidden(true);
    }
}

// The order matters: the web view and the file panel have to exist before loadUrl, which may use
// the first at once and the second when the probe answers.
void BrowseViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    initWebView();
    // The bar's own back button would leave the screen directly. The item below goes through
    // backAction, which first closes the file panel or steps back in the page history.
    navigationItem()->setHidesBackButton(true);

    m_backItem = new BarButtonItem(QStringLiteral("返回"), [this] { backAction(); }, this);
    m_backItem->setWidth(50);
    m_closeItem = new BarButtonItem(QStringLiteral("关闭"), [this] { loginClick(); }, this);
    m_closeItem->setWidth(35);
    // A disabled blank as wide as the close item. With page history both sides of the bar then
    // measure 50 + 35 = 85.
    m_rightEmptyItem = new BarButtonItem(QString(), {}, this);
    m_rightEmptyItem->setWidth(35);
    m_rightEmptyItem->setEnabled(false);
    navigationItem()->setLeftBarButtonItems({m_backItem});

    // The help page gets the customer-service button in place of the menu, so m_rightItem stays
    // null for it.
    if (!m_url.isEmpty() && m_url == helpCentreUrl()) {
        UIViewControllerPelmo::setRightBtn(this, QStringLiteral("联系客服"), [this] { customerService(); });
    } else {
        if (!m_hideRightButton && fileMayLeave()) {
            m_rightItem = new BarButtonItem(QIcon(QPixmap::fromImage(named(QStringLiteral("title_btn_menu_normal")))),
                                            [this] { btDetailViewClick(); }, this);
            m_rightItem->setWidth(50);
            navigationItem()->setRightBarButtonItem(m_rightItem);
        }
    }

    // The file panel, hidden until a probe finds a file.
    m_fileBackView = new QWidget(this);
    m_fileBackView->setAutoFillBackground(true);
    m_fileBackView->setStyleSheet(QStringLiteral("background:#F0F1F5;"));
    m_fileImageView = new ImageView(m_fileBackView);
    m_fileImageView->setGeometry(0, 60, 80, 80);
    m_fileName = new Label(m_fileBackView);
    m_fileName->setTextAlignment(Qt::AlignCenter);
    m_fileName->setWordWrap(true);
    m_fileSize = new Label(m_fileBackView);
    m_fileSize->setTextAlignment(Qt::AlignCenter);
    m_btnDownload = new Button(m_fileBackView);
    m_btnDownload->setTitle(QStringLiteral("下载"));
    m_btnBack = new Button(m_fileBackView);
    m_btnBack->setTitle(QStringLiteral("返回"));
    m_btnBack->setAction([this] { backAction(); });
    ViewUtil::setBtnBigBg(m_btnDownload);
    ViewUtil::setBtnBigBg(m_btnBack);
    m_btnDownload->setTitleColor(Qt::white);
    m_btnBack->setTitleColor(Qt::white);
    m_fileBackView->hide();

    // A load can begin here before the failure page below is built, which is why the load and
    // probe handlers test m_backView for null.
    loadUrl();

    // The failure page covers the whole screen, and a click on it tries the address again.
    m_backView = new TapView(this, [this] { handleSingleTapFrom(); });
    m_backView->setAutoFillBackground(true);
    m_backView->setStyleSheet(QStringLiteral("background:white;"));
    auto *picture = new ImageView(m_backView);
    picture->setImage(named(QStringLiteral("btn_loding")));
    // Half of the width 142 is taken off the middle: a screen 400 wide puts the picture at x =
    // 129. resizeEvent repeats the sum for later widths.
    picture->setGeometry(width() / 2 - 71, 100, 142, 141);
    picture->setObjectName(QStringLiteral("failurePicture"));
    m_backView->hide();
}

// Each view is tested first: a resize can come before viewDidLoad has built them, and the PDF and
// notice views are made only for some files.
void BrowseViewController::resizeEvent(QResizeEvent *event)
{
    BaseViewController::resizeEvent(event);
    if (m_webView)
        m_webView->setGeometry(rect());
    if (m_pdfView)
        m_pdfView->setGeometry(rect());
    if (m_unavailableView) {
        m_unavailableView->setGeometry(rect());
        const int w = width();
        if (auto *text = m_unavailableView->findChild<Label *>(QStringLiteral("unavailableText")))
            text->setGeometry(20, 120, w - 40, 60);
        // Looked up by object name because the button is missing when the file may not leave the
        // app.
        if (auto *open = m_unavailableView->findChild<Button *>(QStringLiteral("openWithOtherApp")))
            open->setGeometry(20, 200, w - 40, 44);
    }
    if (m_backView) {
        m_backView->setGeometry(rect());
        if (auto *picture = m_backView->findChild<ImageView *>(QStringLiteral("failurePicture")))
            picture->setGeometry(width() / 2 - 71, 100, 142, 141);
    }
    if (m_fileBackView) {
        m_fileBackView->setGeometry(rect());
        const int w = width();
        // These controls need no test of their own, as they are created together with the panel.
        m_fileImageView->setGeometry(w / 2 - 40, 60, 80, 80);
        m_fileName->setGeometry(20, 150, w - 40, 44);
        m_fileSize->setGeometry(20, 196, w - 40, 22);
        m_btnDownload->setGeometry(20, 240, w - 40, 44);
        m_btnBack->setGeometry(20, 296, w - 40, 44);
    }
}

// Creates the web view once and connects its events to this screen. A further call only checks the
// agent and raises the view.
void BrowseViewController::initWebView()
{
    if (!m_webView) {
        m_webView = new WebView(this);
        m_webView->setGeometry(rect());
        m_webView->setShouldStartLoadHandler([this](const QUrl &url, WebView::NavigationType) { return shouldStart(url); });
        m_webView->setDidStartLoadHandler([this] { startLoad(); });
        // A failed load is logged and then treated as any other end of loading. The failure page
        // is shown by the probe's failure, not from here.
        m_webView->setDidFinishLoadHandler([this](bool ok) {
            if (!ok)
                Log::debug(QStringLiteral("加载失败"));
            finishLoad();
        });
        // A page restored from the history cache may end without a load.
        m_webView->setTitleChangedHandler([this](const QString &) {
            // During a load the title may change as well; that case is left to the finish handler.
            if (!m_isLoading)
                finishLoad();
        });
    }
    // Our pages know the client by the mark at the end of the agent.
    const QString agent = m_webView->userAgent();
    // The test keeps a second call from adding the mark twice.
    if (!agent.endsWith(QLatin1String("pelmo")))
        m_webView->setUserAgent(agent + QStringLiteral("pelmo"));
    m_webView->raise();
}

// Asked before the web view follows an address. The screen's own file is passed along, so a local
// page may load itself, but a link from it to another file is refused.
bool BrowseViewController::shouldStart(const QUrl &url)
{
    switch (decide(url, m_fileUrl)) {
    case SchemeDecision::Load:
        return true;
    case SchemeDecision::Desktop:
        // The desktop takes the address over and the page stays where it is.
        QVRLinkShowTool::openUrl(url);
        return false;
    case SchemeDecision::Refuse:
        break;
    }
    Log::warning(QStringLiteral("Browser refused an address of scheme %1").arg(url.scheme()));
    return false;
}

void BrowseViewController::loadUrl()
{
    // An address wins over a local file when both are set.
    if (!m_url.trimmed().isEmpty()) {
        startProbe();
        return;
    }
    if (!m_fileUrl.isEmpty() && m_webView)
        showLocalFile();
}

void BrowseViewController::showLocalFile()
{
    // The web view draws text, pages and pictures; PDF pages come from Qt
    // PDF; anything else (office documents, archives) it would show blank.
    const QMimeType mime = QMimeDatabase().mimeTypeForFile(m_fileUrl);
    if (!m_labelTitle.isEmpty())
        navigationItem()->setTitle(m_labelTitle);
    // Asks for inheritance and not for the bare name, so types derived from PDF are included.
    if (mime.inherits(QStringLiteral("application/pdf"))) {
        m_pdfView = new PdfView(this);
        // On success the web view is hidden and the PDF view takes its place, with the file name
        // as title unless the opener gave one.
        if (m_pdfView->load(m_fileUrl)) {
            m_webView->hide();
            m_pdfView->setGeometry(rect());
            m_pdfView->show();
            if (m_labelTitle.isEmpty())
                navigationItem()->setTitle(QFileInfo(m_fileUrl).fileName());
            return;
        }
        // The pointer is cleared along with the view because resizeEvent would otherwise use the
        // deleted one.
        delete m_pdfView;
        m_pdfView = nullptr;
        showUnavailable();
        return;
    }
    const QString name = mime.name();
    // Source code and CSV files inherit from text/plain and are therefore drawn; a zip archive
    // inherits none of these.
    const bool drawn = name.startsWith(QLatin1String("image/")) || mime.inherits(QStringLiteral("text/plain"))
                       || mime.inherits(QStringLiteral("text/html"));
    // loadFile is tried only for a type that can be drawn. If it fails, the notice appears just as
    // for an unsuitable type.
    if (!drawn || !m_webView->loadFile(m_fileUrl)) {
        Log::info(QStringLiteral("Browser cannot draw a local file of type %1").arg(name));
        showUnavailable();
    }
}

// Replaces the page with a notice that names the file. A title from the opener is kept; otherwise
// the file name becomes the title.
void BrowseViewController::showUnavailable()
{
    if (m_labelTitle.isEmpty())
        navigationItem()->setTitle(QFileInfo(m_fileUrl).fileName());
    m_webView->hide();
    m_unavailableView = new QWidget(this);
    m_unavailableView->setObjectName(QStringLiteral("unavailableView"));
    m_unavailableView->setAutoFillBackground(true);
    m_unavailableView->setStyleSheet(QStringLiteral("background:#F0F1F5;"));
    auto *text = new Label(m_unavailableView);
    text->setObjectName(QStringLiteral("unavailableText"));
    text->setTextAlignment(Qt::AlignCenter);
    text->setNumberOfLines(0);
    text->setText(QStringLiteral("无法预览此文件\n%1").arg(QFileInfo(m_fileUrl).fileName()));
    // Without the download right the file is looked at here only.
    if (fileMayLeave()) {
        auto *open = new Button(m_unavailableView);
        open->setObjectName(QStringLiteral("openWithOtherApp"));
        open->setTitle(QStringLiteral("用其他应用打开"));
        open->setTitleColor(Qt::white);
        ViewUtil::setBtnBigBg(open);
        open->setAction([this] { openWithOtherApp(); });
    }
    m_unavailableView->setGeometry(rect());
    m_unavailableView->show();
    m_unavailableView->raise();
}

void BrowseViewController::openWithOtherApp()
{
    // Tested again because the menu entry leads here too, and the flag or the record may have
    // changed since the menu or button was built.
    if (!fileMayLeave()) {
        ProgressHUD::showToast(this, QStringLiteral("没有下载权限"));
        return;
    }
    // Asked of the desktop first: a launcher that starts takes no file when
    // no application is known for its type.
    const auto opener = DocumentOpener::shared();
    if (!opener->canOpen(m_fileUrl) || !opener->open(m_fileUrl))
        ProgressHUD::showToast(this, QStringLiteral("没有安装可以打开本文件的应用"));
}

void BrowseViewController::startProbe()
{
    const QUrl address = QUrl::fromUserInput(m_url.trimmed());
    // One probe per address: a second ask while it runs changes nothing.
    if (m_probe && m_probe->isRunning() && m_probe->address() == address)
        return;
    // No own file is passed, so a file address is refused here. Local files come in through
    // m_fileUrl instead.
    const SchemeDecision decision = decide(address, QString());
    if (decision != SchemeDecision::Load) {
        // Handed over or refused once per address, however often it is set.
        if (m_handedOver == address)
            return;
        m_handedOver = address;
        if (decision == SchemeDecision::Desktop)
            QVRLinkShowTool::openUrl(address);
        else
            Log::warning(QStringLiteral("Browser refused an address of scheme %1").arg(address.scheme()));
        return;
    }
    // Only about:blank can get this far, and with no server behind it there are no headers to
    // probe.
    if (address.scheme() == QLatin1String("about")) {
        if (m_webView)
            m_webView->loadUrl(address);
        return;
    }
    // One probe object serves all addresses. Its start cancels the request before it, so a newer
    // address replaces an older one.
    if (!m_probe)
        m_probe = new BrowseProbe(this);
    ++m_probesStarted;
    m_probe->start(address, [this](const BrowseProbeAnswer &answer) { probeAnswered(answer); },
                   [this] { probeFailed(); });
}

void BrowseViewController::probeAnswered(const BrowseProbeAnswer &answer)
{
    ProgressHUD::hideAllHUDsForView(this, true);
    if (m_backView)
        m_backView->hide();
    const QString &mime = answer.mimeType;
    // Without a stated type neither the page nor the file panel opens.
    if (mime.isEmpty())
        return;
    if (couldShow(mime)) {
        // A page already loading is not interrupted. The address is checked again because
        // redirects may have led to a different one than startProbe approved.
        if (m_webView && !m_webView->isLoading() && decide(answer.url, QString()) == SchemeDecision::Load)
            m_webView->loadUrl(answer.url);
        return;
    }
    // The panel's widgets come from viewDidLoad, so an answer before that is dropped. A type in
    // neither list, such as "font/woff2", opens nothing.
    if (couldDownloadFile(mime) && isViewLoaded())
        openFilePanel(answer);
}

void BrowseViewController::probeFailed()
{
    ProgressHUD::hideAllHUDsForView(this, true);
    m_isLoading = false;
    // The probe can fail before viewDidLoad has built the failure page; then only the loading
    // state is reset.
    if (m_backView) {
        m_backView->show();
        m_backView->raise();
    }
}

void BrowseViewController::startLoad()
{
    if (m_backView)
        m_backView->hide();
    // While this flag is set the menu leaves out its sharing entries, and title changes do not
    // count as the end of a load.
    m_isLoading = true;
}

void BrowseViewController::finishLoad()
{
    m_isLoading = false;
    // The end of an earlier load may arrive while a newer one runs. Title and buttons then wait
    // for the newer one.
    if (!m_webView || m_webView->isLoading())
        return;
    ProgressHUD::hideAllHUDsForView(this, true);
    // A title given by the opener outranks the page's own.
    navigationItem()->setTitle(!m_labelTitle.isEmpty() ? m_labelTitle : m_webView->title());
    updateBarItems();
}

void BrowseViewController::updateBarItems()
{
    // With history the left side holds back and close, and the blank item joins the menu button on
    // the right. Without history one item stays on each side.
    const bool history = m_webView && m_webView->canGoBack();
    QList<BarButtonItem *> left{m_backItem};
    QList<BarButtonItem *> right;
    if (m_rightItem)
        right << m_rightItem;
    if (history) {
        left << m_closeItem;
        if (m_rightItem)
            right << m_rightEmptyItem;
    }
    navigationItem()->setLeftBarButtonItems(left);
    // Without a menu button the right side is left alone, so the customer-service button of the
    // help page stays.
    if (m_rightItem)
        navigationItem()->setRightBarButtonItems(right);
}

void BrowseViewController::viewDidAppear(bool animated)
{
    BaseViewController::viewDidAppear(animated);
    // Clears busy overlays on the key window; the other methods here clear those on this screen.
    if (QWidget *key = Window::keyWindow())
        ProgressHUD::hideAllHUDsForView(key, animated);
}

// Goes back one step at a time: first out of the file panel, then through the page history, and
// only then out of the screen.
void BrowseViewController::backAction()
{
    if (m_fileBackView && m_fileBackView->isVisible()) {
        closeFilePanel();
        return;
    }
    if (m_webView && m_webView->canGoBack()) {
        m_webView->goBack();
        return;
    }
    _backAction();
}

void BrowseViewController::_backAction()
{
    // A request still attached to this screen is cancelled before leaving.
    if (const auto request = UIViewControllerPelmo::request(this))
        request->cancel();
    NavigationController *navigation = navigationController();
    if (navigation && navigation->viewControllers().size() > 1) {
        const QList<ViewController *> stack = navigation->viewControllers();
        // Searches from the top for a screen to return to. In the stack A,
        // FileSystemViewController, B, this one, it returns to index 1 and skips B. The root at
        // index 0 is not tested; without a match the plain pop below removes just this screen.
        for (int i = int(stack.size()) - 1; i >= 1; --i) {
            if (stack.at(i) != this && isReturnTarget(stack.at(i))) {
                navigation->popToViewController(stack.at(i), true);
                return;
            }
        }
        navigation->popViewController(true);
        return;
    }
    // Being alone on the stack or outside a navigation controller means there is nothing to pop
    // to, so the screen is dismissed.
    dismissViewController(true);
}

void BrowseViewController::loginClick()
{
    // The close button leaves at once, whatever the page history holds, and goes back one screen
    // without looking for a return target as back does.
    if (NavigationController *navigation = navigationController())
        navigation->popViewController(true);
}

void BrowseViewController::customerService()
{
    // A missing lookup and an empty result come to the same thing: a toast, and no talk screen is
    // made.
    const QString mid = friendLookup() ? friendLookup()() : QString();
    if (mid.isEmpty()) {
        ProgressHUD::showToast(this, QStringLiteral("暂无客服"));
        return;
    }
    ViewController *talk = ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("TalkViewController"));
    if (!talk || !navigationController()) {
        // A talk screen that cannot be pushed has no owner, so it is deleted here; deleting null
        // does nothing.
        delete talk;
        return;
    }
    talk->setProperty("mid", mid);
    navigationController()->pushViewController(talk, true);
}

void BrowseViewController::handleSingleTapFrom()
{
    // The failure page is not hidden here. It goes when the probe answers or a load starts, so a
    // second failure simply leaves it up.
    loadUrl();
    ProgressHUD::hideAllHUDsForView(this, true);
}

// --- file panel

void BrowseViewController::openFilePanel(const BrowseProbeAnswer &answer)
{
    ProgressHUD::hideAllHUDsForView(this, true);
    auto file = std::make_shared<PelmoFileModel>();
    // The fully encoded address after redirects also serves as the cache key below, so its
    // spelling has to stay the same as the one files are cached under.
    file->url = answer.url.toString(QUrl::FullyEncoded);
    file->name = answer.fileName;
    file->mime = answer.mimeType;
    file->cdate = QString::number(QVRTimeUtil::nowMilliseconds());
    // The size is passed as text in units of 1024 bytes: 1536 bytes become "1.500000".
    file->setFileSize(QString::asprintf("%f", double(answer.length) / 1024.0));
    m_probedFile = file;

    // Kept so that closeFilePanel can put the page's title back.
    m_preTitle = navigationItem()->title();
    navigationItem()->setTitle(QStringLiteral("文件预览"));
    m_fileName->setText(file->name);
    m_fileSize->setText(file->fileSizeDescription());
    m_fileImageView->setImage(file->fileLogo());
    QVRFileCache &cache = QVRFileCache::shareCache();
    // A file already in the cache changes the button's text and sets m_fileUrl. From then on the
    // menu offers its file entries, since btDetailViewClick looks at m_fileUrl before the address.
    if (cache.fileCached(file->url)) {
        m_btnDownload->setTitle(QStringLiteral("列表中查看"));
        m_fileUrl = QFileInfo(cache.filePathForKey(file->url)).absoluteFilePath();
    }
    // Both button texts lead to the same action.
    m_btnDownload->setAction([this] { openDownloadList(); });
    m_fileBackView->setGeometry(rect());
    m_fileBackView->show();
    m_fileBackView->raise();
}

void BrowseViewController::closeFilePanel()
{
    m_fileBackView->hide();
    navigationItem()->setTitle(m_preTitle);
}

void BrowseViewController::openDownloadList()
{
    NavigationController *navigation = navigationController();
    // When another screen is already on top, a second click opens no second list. Without a probed
    // file there is nothing to list.
    if (!navigation || navigation->topViewController() != this || !m_probedFile)
        return;
    ViewController *list = ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("DownLoadViewController"));
    if (!list)
        return;
    list->setProperty("source", 11u);
    // The variant has to hold exactly a QList of shared file pointers, the type a reader asks for,
    // even for a single file.
    list->setProperty("files", QVariant::fromValue(QList<std::shared_ptr<PelmoFileModel>>{m_probedFile}));
    list->setProperty("autoDownLoad", true);
    navigation->pushViewController(list, true);
}

// --- menu

QVRShortcutsPupopViewController *BrowseViewController::pupopView() const
{
    // Null until the first menu has been built, so callers test it before use.
    return qobject_cast<QVRShortcutsPupopViewController *>(m_pupopHolder.data());
}

// Builds the menu anew at each click from the current state: one set of entries for a local file,
// another for an address. With neither there is no menu.
void BrowseViewController::btDetailViewClick()
{
    QList<QVRBasePupopItemPtr> items;
    auto entry = [this, &items](const QString &title, const QString &icon, std::function<void()> action) {
        items << std::make_shared<QVRBasePupopItem>(title, icon.isEmpty() ? QImage() : named(icon), std::move(action), 0);
    };
    if (!m_fileUrl.isEmpty()) {
        // A click while the menu is open closes it and builds nothing.
        if (pupopView() && pupopView()->show()) {
            pupopView()->hide();
            return;
        }
        // Forwarding is offered only when the screen has a file record and that file is in the
        // cache.
        if (m_file && QVRFileCache::shareCache().fileCached(m_file->url)) {
            entry(QStringLiteral("转发"), QString(), [this] {
                ViewController *picker = ControllerManager::instantiateViewControllerWithIdentifier(
                    QStringLiteral("ExteriorShareRootViewController"));
                if (!picker)
                    return;
                picker->setProperty("sendTalkData", QVariant::fromValue(m_file));
                picker->setProperty("controller", QVariant::fromValue<QObject *>(this));
                presentModally(picker);
            });
        }
        entry(QStringLiteral("用其他应用打开"), QString(), [this] { openWithOtherApp(); });
    } else if (!m_url.trimmed().isEmpty()) {
        if (pupopView() && pupopView()->show()) {
            pupopView()->hide();
            return;
        }
        // The sharing entries need a record fetched from the page, so they are left out during a
        // load. Opening and copying need just the address and remain.
        if (!m_isLoading) {
            entry(QStringLiteral("发送给"), QStringLiteral("icon_fasonggei"), [this] {
                withLinkRecord([this](const std::shared_ptr<PelmoURLModel> &record) {
                    ViewController *picker = ControllerManager::instantiateViewControllerWithIdentifier(
                        QStringLiteral("ExteriorShareRootViewController"));
                    if (!picker)
                        return;
                    picker->setProperty("sendURLModel", QVariant::fromValue(record));
                    picker->setProperty("controller", QVariant::fromValue<QObject *>(this));
                    presentModally(picker);
                });
            });
            // Both circles work alike and differ in text, target screen and icon, so one loop
            // makes the two entries.
            const std::pair<const char *, const char *> circles[] = {
                {"分享到同事圈", "WeiboPublishViewController"}, {"分享到工作圈", "WorkCycleCreateViewController"}};
            for (const auto &[title, identifier] : circles) {
                const QString id = QString::fromLatin1(identifier);
                entry(QString::fromUtf8(title), id.startsWith(QLatin1String("Weibo")) ? QStringLiteral("top_shortcut_4")
                                                                                       : QStringLiteral("icon_gongzuoquan"),
                      [this, id] {
                          // The publishing screen is created once the record has arrived, so it
                          // gets the record before it is presented.
                          withLinkRecord([this, id](const std::shared_ptr<PelmoURLModel> &record) {
                              ViewController *publish = ControllerManager::instantiateViewControllerWithIdentifier(id);
                              if (!publish)
                                  return;
                              UIViewControllerPelmo::setCoId(publish, PelmoMainModule::mainModule()->coId());
                              publish->setProperty("urlModel", QVariant::fromValue(record));
                              presentModally(publish);
                          });
                      });
            }
            entry(QStringLiteral("分享到其他应用"), QStringLiteral("icon_fenxiang_yingyong"),
                  [this] { withLinkRecord([this](const std::shared_ptr<PelmoURLModel> &r) { shareToOtherApps(r); }); });
        }
        entry(QStringLiteral("在浏览器中打开"), QStringLiteral("icon_liulanqi"), [this] {
            // The address is asked of the page and not taken from m_url, because the user may have
            // followed links since.
            readAddress([this](const QString &address) {
                const QUrl url(address);
                const QString scheme = url.scheme().toLower();
                // Only web addresses are handed to the outside browser; about:blank, for example,
                // gives the toast instead.
                if (address.isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
                    ProgressHUD::showToast(this, QStringLiteral("未获取到地址"));
                    return;
                }
                QVRLinkShowTool::openUrl(url);
            });
        });
        entry(QStringLiteral("复制链接"), QStringLiteral("icon_fuzhi"), [this] {
            readAddress([this](const QString &address) {
                // Unlike opening, copying accepts any scheme and stops only at an empty address.
                if (address.isEmpty()) {
                    ProgressHUD::showToast(this, QStringLiteral("未获取到地址"));
                    return;
                }
                QApplication::clipboard()->setText(address);
                ProgressHUD::showToast(this, QStringLiteral("复制成功"));
            });
        });
    } else {
        return;
    }
    // One popup is kept for the life of the screen and gets fresh items each time.
    if (!pupopView())
        m_pupopHolder = new QVRShortcutsPupopViewController(this);
    pupopView()->setItems(items);
    // Shown in the parent when there is one, so the menu is not confined to the area of this
    // screen.
    pupopView()->showInView(parentWidget() ? parentWidget() : this);
}

void BrowseViewController::presentModally(ViewController *screen)
{
    // The wrapper gives the presented screen a navigation bar and stack of its own, apart from the
    // browser's.
    presentViewController(new BaseNavViewController(screen), true);
}

void BrowseViewController::readAddress(std::function<void(const QString &)> done)
{
    if (!m_webView) {
        // Without a web view the callback still runs, with an empty address that the callers
        // report as not obtained.
        done(QString());
        return;
    }
    // The answer comes later. If the screen has gone or is being destroyed by then, the callback
    // does not run at all.
    QPointer<BrowseViewController> self(this);
    m_webView->evaluateJavaScript(QStringLiteral("document.location.href"), [self, done](const QVariant &value) {
        if (self && !self->m_leaving)
            done(value.toString());
    });
}

void BrowseViewController::transformURLToModel(std::function<void(const std::shared_ptr<PelmoURLModel> &)> done)
{
    // Each fetch has its own tool. The screen is its parent, so leaving early removes it as well;
    // otherwise it goes once the record is there. deleteLater is used because the callback runs
    // from within the tool.
    auto *tool = new PelmoURLFetchTool(this);
    tool->fetch(m_webView->engineView()->page(), [tool, done](const PelmoURLModelPtr &record) {
        tool->deleteLater();
        done(record);
    });
}

void BrowseViewController::withLinkRecord(std::function<void(const std::shared_ptr<PelmoURLModel> &)> action)
{
    // The record takes a script download: the menu waits under a busy overlay.
    ProgressHUD::showHUDAddedTo(this, true);
    QPointer<BrowseViewController> self(this);
    transformURLToModel([self, action](const std::shared_ptr<PelmoURLModel> &record) {
        if (!self || self->m_leaving)
            return;
        // The overlay is removed before the action, so that it does not lie over a screen the
        // action opens.
        ProgressHUD::hideAllHUDsForView(self, true);
        action(record);
    });
}

void BrowseViewController::shareToOtherApps(const std::shared_ptr<PelmoURLModel> &record)
{
    QPointer<BrowseViewController> self(this);
    // Both ways below end here, with the app's icon or with the fetched picture. The captured
    // record stays alive until the picture has arrived.
    auto share = [self, record](const QImage &picture) {
        if (!self)
            return;
        ShareUtil *util = ShareUtil::instance();
        if (!util) {
            Log::warning(QStringLiteral("No share utility installed; nothing shared"));
            return;
        }
        util->shareToExtra(record->url, picture, QUrl(record->url), record->title, self);
    };
    const QUrl image(record->image);
    const QString scheme = image.scheme().toLower();
    // Only a picture at a web address is fetched. With none, or with another scheme such as data,
    // the icon goes along and sharing starts at once.
    if (record->image.isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        share(named(QStringLiteral("icon-120")));
        return;
    }
    auto *network = new QNetworkAccessManager(this);
    QNetworkRequest request(image);
    // A transfer that stands still for 15 seconds is aborted. That ends in finished with an error,
    // so sharing goes on without a picture.
    request.setTransferTimeout(15000);
    QNetworkReply *reply = network->get(request);
    connect(reply, &QNetworkReply::finished, this, [network, reply, share] {
        QImage picture;
        if (reply->error() == QNetworkReply::NoError)
            picture.loadFromData(reply->readAll());
        // The handler runs inside a signal of the reply, so the reply and its manager are deleted
        // later and not at once.
        reply->deleteLater();
        network->deleteLater();
        share(picture);  // a picture that does not decode is left out
    });
}
