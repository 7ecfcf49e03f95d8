/*
 * Shows the about page and the download card that it can push. Loading builds the header with the
 * version and the agreement link, then the rows, and a tap is told apart by the row's name. A
 * check for updates runs from the tap through checkUpdate to versionUpdateApp, and m_clickUpdate
 * stays set along the way, so further taps on that row do nothing until an outcome clears it.
 * Addresses for the outside browser pass one filter that accepts http and https alone.
 */
#include "AboutPelmoViewController.h"

#include "Core/App/PelmoAppSettings.h"
#include "Core/App/PelmoVersionCheck.h"
#include "Core/Hub/PelmoMainModule.h"
#include "Core/Network/PelmoBaseRequestConfiguration.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/BaseNavViewController.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/PelmoImage.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Core/Storage/UserDefaultsKeyManager.h"
#include "Profession/Public/CardAlbumSave.h"
#include "Profession/Public/PelmoQRCodeTool.h"
#include "Profession/Public/PublicImages.h"

#include "foundation/UserDefaults.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/PressHold.h"
#include "ui/ProgressHUD.h"
#include "ui/TableView.h"
#include "utils/ChosenFontScale.h"

#include <QDesktopServices>
#include <QMouseEvent>
#include <QTimer>

namespace {
// One opener for the whole process, built at first use and returned by reference so that the
// setter and openOutside share it. While it is empty, the desktop's own service opens the address.
std::function<bool(const QUrl &)> &urlOpener()
{
    static std::function<bool(const QUrl &)> opener;
    return opener;
}

// Returns false without opening anything when the address is invalid or has another scheme, such
// as file or mailto. An empty setting has no scheme and so ends here too.
bool openOutside(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return false;
    return urlOpener() ? urlOpener()(url) : QDesktopServices::openUrl(url);
}

const QString kUpToDate = QStringLiteral("当前已是最新版");
}

AboutPelmoViewController::AboutPelmoViewController(QWidget *parent) : SettingTableScreen(parent) {}

AboutPelmoViewController::~AboutPelmoViewController() = default;

// Looked up at each call and not kept, so the row list and the tap each read the setting for
// themselves.
QString AboutPelmoViewController::storeUrl()
{
    return PelmoAppSettings::value(QStringLiteral("about/storeUrl"));
}

QString AboutPelmoViewController::agreementUrl()
{
    return PelmoAppSettings::value(QStringLiteral("about/agreementUrl"));
}

QString AboutPelmoViewController::channel()
{
    return PelmoAppSettings::value(QStringLiteral("about/channel"));
}

// Takes effect for every about screen, since openOutside asks for the opener at each call. Passing
// an empty function brings the desktop service back.
void AboutPelmoViewController::setUrlOpener(std::function<bool(const QUrl &)> opener)
{
    urlOpener() = std::move(opener);
}

void AboutPelmoViewController::viewDidLoad()
{
    // versionUpdateApp uses m_check without a null test, so it has to exist before a row can be
    // tapped or an answer can arrive.
    m_check = std::make_unique<PelmoVersionCheck>(PelmoMainModule::mainModule(), nullptr);
    // Addresses opened by the version check go through the same scheme filter as the store page.
    m_check->setUrlOpener(openOutside);
    SettingTableScreen::viewDidLoad();
    UIViewControllerPelmo::setBackButton(this);
    navigationItem()->setTitle(QStringLiteral("关于"));

    // The version and the agreement lines (the standard 17) grow at the
    // chosen size, and the header with them; 170 at the standard size.
    const int line = ChosenFontScale::grown(24, 17);
    auto *header = new QWidget();
    // Both text lines grow, hence twice the difference. With a line of 30 the header is 182 high
    // and the agreement line runs from 140 to 170, which leaves the same 12 below it as at the
    // standard 24.
    header->setFixedHeight(170 + 2 * (line - 24));
    auto *icon = new ImageView(header);
    icon->setGeometry((375 - 72) / 2, 24, 72, 72);
    icon->setImage(publicImage(QStringLiteral("icon-120")));
    // Presses on the icon reach this screen only through eventFilter, which compares the watched
    // object with m_icon.
    icon->installEventFilter(this);
    m_icon = icon;
    m_version = new Label(header);
    m_version->setGeometry(0, 106, 375, line);
    m_version->setTextAlignment(Qt::AlignCenter);
    m_version->setText(QStringLiteral("%1 %2").arg(QStringLiteral("佩莫"), PelmoAppSettings::shortVersion()));
    auto *agreement = new Label(header);
    agreement->setGeometry(0, 106 + line + 4, 375, line);
    agreement->setTextAlignment(Qt::AlignCenter);
    agreement->setTextColor(QColor(0x44, 0xAD, 0xFF));
    agreement->setAttributedText(QStringLiteral("<a href=\"agreement\">用户协议</a>"));
    // The pointer turns null when the screen is destroyed, so a late click on the link returns
    // instead of touching a dead object.
    QPointer<AboutPelmoViewController> self(this);
    agreement->setLinkHandler([self](const QString &) {
        if (!self || agreementUrl().isEmpty())
            return;
        // The push goes by name and may give nothing. The address is handed over as a property, so
        // this file needs no knowledge of the browser's type.
        if (ViewController *browser = self->pushScreen(QStringLiteral("BrowseViewController")))
            browser->setProperty("url", agreementUrl());
    });
    tableView()->setTableHeaderView(header);
    // rebuildRows reads this flag, so it is set before the reload. It is taken once per load; a
    // later change in the hub doesn't move the mark on an open page.
    m_newVersionShown = PelmoMainModule::mainModule()->appHasNewVersion();
    reloadRows();
}

// The first text of a row is the key that didTapRow matches, the second is its title. Positions
// can't serve as keys: the update row is at index 2 with a store page and at index 1 without one.
QList<QList<SettingTableScreen::Row>> AboutPelmoViewController::rebuildRows()
{
    QList<SettingTableScreen::Row> rows{{QStringLiteral("welcome"), QStringLiteral("欢迎页"), QString()}};
    // Rating needs the store's page, a build setting: without one the row
    // would lead nowhere.
    if (!storeUrl().isEmpty())
        rows.append({QStringLiteral("score"), QStringLiteral("去评分"), QString()});
    rows.append({QStringLiteral("update"), QStringLiteral("检查更新"), m_newVersionShown ? QStringLiteral("new") : QString()});
    rows.append({QStringLiteral("download"), QStringLiteral("下载%1").arg(QStringLiteral("佩莫")), QString()});
    return {rows};
}

void AboutPelmoViewController::didTapRow(const QString &name, const IndexPath &)
{
    if (name == QStringLiteral("score")) {
        openOutside(QUrl(storeUrl()));
    } else if (name == QStringLiteral("welcome")) {
        ViewController *intro = ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("IntroduceViewController"));
        // A missing screen leaves the about page as it is. The property is set before the screen
        // is presented, so it is already there when the pages come up.
        if (intro) {
            intro->setProperty("bFromAbout", true);
            presentViewController(new BaseNavViewController(intro), true);
        }
    } else if (name == QStringLiteral("update")) {
        if (m_clickUpdate)
            return;
        // Set before the call, because checkUpdate may clear it at once when there is no network
        // module. In the other order the flag would stay set and the row would stop answering.
        m_clickUpdate = true;
        checkUpdate();
    } else if (name == QStringLiteral("download")) {
        if (ViewController *card = pushScreen(QStringLiteral("DownloadPelmoAppViewController")))
            card->setProperty("isDown", QStringLiteral("isDown"));
    }
}

// Sends the request and leaves the flag to the outcome. The test against a second check is in
// didTapRow, so a direct call here isn't held back by one that is still running.
void AboutPelmoViewController::checkUpdate()
{
    PelmoMainModule *hub = PelmoMainModule::mainModule();
    const auto network = hub->networkModule();
    if (!network) {
        m_clickUpdate = false;
        return;
    }
    auto param = ServiceParam::param(PelmoVersionCheck::kVersionRequest, hub->coId());
    param->put(QStringLiteral("type"), QStringLiteral("4"));
    // The answer may come after the member has left the page; both handlers test this pointer
    // before they use the screen.
    QPointer<AboutPelmoViewController> self(this);
    network->baseNetworkTask(
        param,
        [self](const QVRResponsePtr &response) {
            if (!self)
                return;
            // An answer of another type gives an empty map. It still goes on to the decision,
            // since this path clears the flag only there.
            const auto model = std::dynamic_pointer_cast<PelmoResponseModel>(response);
            self->versionUpdateApp(model ? model->object.toMap() : QVariantMap());
        },
        [self](const QVRResponsePtr &response) {
            if (!self)
                return;
            self->m_clickUpdate = false;
            ProgressHUD::showToast(self, response ? response->getErrorObject().toString() : QString());
        });
}

// Weighs the answer against the running build and the version this member put off earlier. The
// comparison uses the build version, while the header shows the short one.
void AboutPelmoViewController::versionUpdateApp(const QVariantMap &answer)
{
    PelmoMainModule *hub = PelmoMainModule::mainModule();
    const QString putOff = UserDefaults::standardUserDefaults()
                               .objectForKey(UserDefaultsKeyManager::getCheckUpdateRemindVersion(hub->mid()))
                               .toString();
    QPointer<AboutPelmoViewController> self(this);
    // Handed to the prompt, which may outlive the screen, hence the guarded pointer. The flag
    // stays set until the prompt calls this.
    auto done = [self] {
        if (self)
            self->m_clickUpdate = false;
    };
    // Each outcome has to release the flag, either through done or directly. A new outcome without
    // its own case would leave the update row dead until the screen is made again.
    switch (PelmoVersionCheck::manualDecision(answer, PelmoAppSettings::buildVersion(), putOff)) {
    case PelmoVersionCheck::Outcome::Forced:
        m_check->showPrompt(answer, true, done);
        break;
    case PelmoVersionCheck::Outcome::Optional:
        m_check->showPrompt(answer, false, done);
        break;
    case PelmoVersionCheck::Outcome::UpToDate:
        m_clickUpdate = false;
        ProgressHUD::showToast(this, kUpToDate);
        break;
    case PelmoVersionCheck::Outcome::PutOff:
        m_clickUpdate = false;
        break;
    }
}

void AboutPelmoViewController::iconLongPress()
{
    ProgressHUD::showToast(this, channel());
}

// Times a press of 500 ms with a timer that is a child of the icon. A release after 300 ms removes
// the timer and nothing shows; after 800 ms the channel has already been shown. The event is
// passed on to the base class in either case.
bool AboutPelmoViewController::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_icon && event->type() == QEvent::MouseButtonPress) {
        auto *timer = new QTimer(m_icon);
        timer->setSingleShot(true);
        timer->setObjectName(QStringLiteral("press"));
        connect(timer, &QTimer::timeout, this, [this, timer] {
            // A timer must not be deleted directly inside its own signal, so the deletion waits
            // for the event loop.
            timer->deleteLater();
            iconLongPress();
        });
        timer->start(500);
    } else if (watched == m_icon && event->type() == QEvent::MouseButtonRelease) {
        // The search by name among direct children leaves other timers under the icon alone.
        for (QTimer *timer : m_icon->findChildren<QTimer *>(QStringLiteral("press"), Qt::FindDirectChildrenOnly))
            timer->deleteLater();
    }
    return SettingTableScreen::eventFilter(watched, event);
}

DownloadPelmoAppViewController::DownloadPelmoAppViewController(QWidget *parent) : BaseViewController(parent) {}

// Follows the configured server, as the base address is read at each call. The slash is added
// here, so the base is expected to end without one.
QString DownloadPelmoAppViewController::downloadPageUrl()
{
    return QStringLiteral("%1/d.htm").arg(PelmoBaseRequestConfiguration::baseURL());
}

void DownloadPelmoAppViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    UIViewControllerPelmo::setBackButton(this);
    navigationItem()->setTitle(QStringLiteral("佩莫"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(0xF0, 0xF1, 0xF5));
    setPalette(palette);

    m_backView = new QWidget(this);
    m_backView->setObjectName(QStringLiteral("downloadCard"));
    m_backView->setAutoFillBackground(true);
    QPalette white = m_backView->palette();
    white.setColor(QPalette::Window, Qt::white);
    m_backView->setPalette(white);
    // The card is centred on a page 375 wide: 20 + 335 + 20. The positions of its children count
    // from the card's own corner, so the code starts at (335 - 240) / 2 = 47.
    m_backView->setGeometry(20, 30, 335, 420);
    m_image = new ImageView(m_backView);
    m_image->setGeometry((335 - 64) / 2, 20, 64, 64);
    m_image->setImage(publicImage(QStringLiteral("icon-120")));
    m_image->setStyleSheet(QStringLiteral("border:2px solid white;border-radius:3px;"));
    m_downloadCode = new ImageView(m_backView);
    m_downloadCode->setGeometry((335 - 240) / 2, 100, 240, 240);
    // The size asked of the code equals the side of its view; change the two together.
    m_downloadCode->setImage(PelmoQRCodeTool::makeQrCodeImage(downloadPageUrl(), 240));
    m_codeLab = new Label(m_backView);
    m_codeLab->setGeometry(10, 356, 315, 40);
    m_codeLab->setTextAlignment(Qt::AlignCenter);
    m_codeLab->setTextColor(QColor(0x88, 0x88, 0x88));
    m_codeLab->setText(QStringLiteral("长按保存图片"));

    // Both the page and the card are watched, so a hold counts beside the card as well as on it.
    installEventFilter(this);
    m_backView->installEventFilter(this);
    m_pressTimer = new PressHold(700, [this] { longPress(true); }, this);
}

bool DownloadPelmoAppViewController::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == this || watched == m_backView) {
        // The global position means the same point whichever of the two watched widgets got the
        // press.
        if (event->type() == QEvent::MouseButtonPress)
            m_pressTimer->start(static_cast<QMouseEvent *>(event)->globalPosition().toPoint());
        else if (event->type() == QEvent::MouseButtonRelease)
            m_pressTimer->stop();  // a press that ends early does nothing
    }
    return BaseViewController::eventFilter(watched, event);
}

void DownloadPelmoAppViewController::longPress(bool began)
{
    // Only the card is offered for saving, not the page around it. A call with false does nothing.
    if (began)
        CardAlbumSave::offer(this, m_backView);
}
