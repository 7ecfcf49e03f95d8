#include "SettingViewController.h"

#include "utils/ChangeFontLabel.h"

#include "SettingMarksSource.h"

#include "Core/App/PelmoAppSettings.h"
#include "Core/App/PelmoWalletData.h"
#include "Core/Hub/ContactModuleProtocol.h"
#include "Core/Hub/PelmoMainModule.h"
#include "Core/MainTab/MainShortcutTool.h"
#include "Core/Network/PelmoBaseRequestConfiguration.h"
#include "Core/Screens/PelmoImage.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Core/Storage/UserDefaultsKeyManager.h"
#include "Core/Model/Account/LoginUserData.h"
#include "Core/Network/PelmoFileURLConvert.h"
#include "Profession/Public/PublicImages.h"

#include "Image/CacheImageView.h"
#include "foundation/Log.h"
#include "foundation/UserDefaults.h"
#include "services/RedPacketClient.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/ProgressHUD.h"
#include "ui/TableViewCell.h"

namespace {
std::shared_ptr<SettingMarksSource> &marksSource()
{
    static std::shared_ptr<SettingMarksSource> source;
    return source;
}
}

std::shared_ptr<SettingMarksSource> SettingMarksSource::shared()
{
    return marksSource();
}

void SettingMarksSource::setShared(std::shared_ptr<SettingMarksSource> source)
{
    marksSource() = std::move(source);
}

SettingViewController::SettingViewController(QWidget *parent) : SettingTableScreen(parent)
{
    setTitle(QStringLiteral("我"));
}

SettingViewController::~SettingViewController() = default;

QString SettingViewController::businessLookupUrl()
{
    return PelmoAppSettings::value(QStringLiteral("me/businessLookupUrl"));
}

void SettingViewController::viewDidLoad()
{
    SettingTableScreen::viewDidLoad();
    m_shortCutTool = std::make_unique<MainShortcutTool>(this, nullptr);
    UIViewControllerPelmo::setRightBtnImage(this, PelmoImage::imageNamed(QStringLiteral("addicon_type1")),
                                          [this] { rightBtnClickAction(); });
}

void SettingViewController::rightBtnClickAction()
{
    if (m_shortCutTool)
        m_shortCutTool->showOrHide();
}

void SettingViewController::viewWillAppear(bool animated)
{
    settingViewTopUpdate();
    SettingTableScreen::viewWillAppear(animated);
    reloadRows();
}

void SettingViewController::viewDidAppear(bool animated)
{
    SettingTableScreen::viewDidAppear(animated);
    update();
}

void SettingViewController::viewWillDisappear(bool animated)
{
    if (m_shortCutTool)
        m_shortCutTool->hide();
    SettingTableScreen::viewWillDisappear(animated);
}

bool SettingViewController::walletOn() const
{
    PelmoMainModule *hub = PelmoMainModule::mainModule();
    const QString key = UserDefaultsKeyManager::getShowWalletKey(hub->mid(), QString());
    return UserDefaults::standardUserDefaults().objectForKey(key).toString() == QStringLiteral("1");
}

QList<QList<SettingTableScreen::Row>> SettingViewController::rebuildRows()
{
    QList<QList<Row>> rows;
    Row profile{QStringLiteral("profile"), m_nameText, m_numberText};
    profile.image = m_lastAvatarAddress;
    rows << QList<Row>{profile};
    QString circleMark;
    if (m_cycleBadgeValue > 0)
        circleMark = QString::number(m_cycleBadgeValue);
    else if (m_cycleAvatarShown)
        circleMark = QStringLiteral("●");
    rows << QList<Row>{{QStringLiteral("workCircle"), QStringLiteral("工作圈"), circleMark},
                       {QStringLiteral("businessLookup"), QStringLiteral("工商查询"), QString()}};
    QList<Row> mine{{QStringLiteral("myFiles"), QStringLiteral("我的文件"), QString()},
                    {QStringLiteral("collaboration"), QStringLiteral("我的协作"), QString()}};
    if (walletOn())
        mine << Row{QStringLiteral("wallet"), QStringLiteral("钱包"), QString()};
    rows << mine;
    rows << QList<Row>{{QStringLiteral("service"), QStringLiteral("服务"), QString()},
                       {QStringLiteral("settings"), QStringLiteral("设置"),
                        m_newVersionShown ? QStringLiteral("new") : QString()}};
    return rows;
}

int SettingViewController::rowHeight(const IndexPath &indexPath) const
{
    return indexPath.section == 0 ? 87 : SettingTableScreen::rowHeight(indexPath);
}

TableViewCell *SettingViewController::cellForRow(TableView *tableView, const IndexPath &indexPath)
{
    TableViewCell *cell = SettingTableScreen::cellForRow(tableView, indexPath);
    if (cell->objectName() != QStringLiteral("profile"))
        return cell;
    // The member's card: avatar, name and number in their own places.
    const Row &row = sections()[indexPath.section][indexPath.row];
    cell->textLabel()->setText(QString());
    cell->detailTextLabel()->setText(QString());
    auto *avatar = new ImageView(cell->contentView());
    avatar->setObjectName(QStringLiteral("HeadportraitImg"));
    avatar->setGeometry(15, 13, 60, 60);
    avatar->setImage(publicImage(QStringLiteral("people")));
    showAvatar(avatar, row.image);
    auto *title = new Label(cell->contentView());
    title->setText(row.title);
    auto *number = new Label(cell->contentView());
    number->setTextColor(QColor(0x88, 0x88, 0x88));
    number->setText(row.detail);
    ChangeFontLabel::applySelectedFontSize(title);
    ChangeFontLabel::applySelectedFontSize(number);
    // Name and number as high as their texts, together in the card's middle.
    const int titleHeight = qMax(26, title->fontMetrics().height());
    const int numberHeight = qMax(22, number->fontMetrics().height());
    const int top = qMax(2, (rowHeight(indexPath) - titleHeight - 4 - numberHeight) / 2);
    title->setGeometry(90, top, 220, titleHeight);
    number->setGeometry(90, top + titleHeight + 4, 220, numberHeight);
    return cell;
}

void SettingViewController::showAvatar(ImageView *view, const QString &keyOrAddress)
{
    if (keyOrAddress.isEmpty())
        return;
    const QImage placeholder = publicImage(QStringLiteral("people"));
    if (keyOrAddress.startsWith(QLatin1String("http://")) || keyOrAddress.startsWith(QLatin1String("https://"))) {
        CacheImageView::setImageWithURL(view, keyOrAddress, placeholder);
        return;
    }
    // A file key: its address comes from the server's lookup.
    QPointer<ImageView> target(view);
    auto convert = std::make_shared<PelmoFileURLConvert>();
    convert->converFileKeyToURL(keyOrAddress, [target, placeholder, convert](const QUrl &url, const QVRJsonModelPtr &) {
        if (target && url.isValid() && !url.isEmpty())
            CacheImageView::setImageWithURL(target, url.toString(), placeholder);
    });
}

void SettingViewController::settingViewTopUpdate()
{
    PelmoMainModule *hub = PelmoMainModule::mainModule();
    const auto user = hub->loginUser();
    std::optional<PelmoContactSummary> contact;
    if (user && hub->contactModule())
        contact = hub->contactModule()->getContact(user->mid, QString());
    QString logo = contact ? contact->mLogo : QString();
    if (logo.isEmpty() && user)
        logo = user->mLogo;
    m_lastAvatarAddress = logo.isEmpty() ? QString() : logo + QStringLiteral("&th=%1").arg(4);
    QString name = contact ? contact->displayName : QString();
    if (name.isEmpty() && user)
        name = user->mName;
    m_nameText = name;
    m_numberText = QStringLiteral("佩莫号：%1").arg(user ? user->mNo : QString());
}

void SettingViewController::update()
{
    PelmoMainModule *hub = PelmoMainModule::mainModule();
    const QString mid = hub->mid();
    const auto source = SettingMarksSource::shared();
    const int alerting = source ? source->alertingCircleCount(mid) : 0;
    m_cycleBadgeValue = alerting < 1 ? 0 : alerting;
    const int silent = source ? source->silentNewPostCount(mid) : 0;
    m_cycleAvatarShown = silent >= 1;
    m_cycleLogo = m_cycleAvatarShown ? source->newestPostWriterLogo(mid) : QString();
    m_newVersionShown = hub->appHasNewVersion();
    if (isViewLoaded())
        reloadRows();
}

void SettingViewController::didTapRow(const QString &name, const IndexPath &)
{
    PelmoMainModule *hub = PelmoMainModule::mainModule();
    if (name == QStringLiteral("profile")) {
        pushScreen(QStringLiteral("UserInfoViewController"));
    } else if (name == QStringLiteral("workCircle")) {
        pushScreen(QStringLiteral("WorkCycleListViewController"));
        if (const auto source = SettingMarksSource::shared())
            source->markSilentNewPostsRead(hub->mid());
    } else if (name == QStringLiteral("businessLookup")) {
        if (ViewController *browser = pushScreen(QStringLiteral("BrowseViewController"))) {
            browser->setProperty("labelTitle", QStringLiteral("工商查询"));
            browser->setProperty("url", businessLookupUrl());
        }
    } else if (name == QStringLiteral("myFiles")) {
        if (ViewController *files = pushScreen(QStringLiteral("FileSystemViewController"))) {
            files->setProperty("ownType", QStringLiteral("1"));
        }
    } else if (name == QStringLiteral("collaboration")) {
        pushScreen(QStringLiteral("SettingCooperationViewController"));
    } else if (name == QStringLiteral("wallet")) {
        openWallet();
    } else if (name == QStringLiteral("service")) {
        if (ViewController *browser = pushScreen(QStringLiteral("BrowseViewController")))
            browser->setProperty("url", QStringLiteral("%1/m/dh/index.html").arg(PelmoBaseRequestConfiguration::baseURL()));
    } else if (name == QStringLiteral("settings")) {
        pushScreen(QStringLiteral("SettingGeneralViewController"));
    }
}

void SettingViewController::openWallet()
{
    PelmoMainModule *hub = PelmoMainModule::mainModule();
    const auto client = RedPacketClient::shared();
    const auto user = hub->loginUser();
    if (!client || !user) {
        ProgressHUD::showToast(this, QStringLiteral("钱包暂不可用"));
        return;
    }
    // The token goes to the platform only; it is never logged.
    QPointer<SettingViewController> self(this);
    client->updateUserInfo(user->mid, user->mName, m_lastAvatarAddress, PelmoWalletData::walletToken(user->mid),
                           [self](const QString &, const QVariantMap &) {
                               // This platform has no wallet pages to show.
                               if (self)
                                   ProgressHUD::showToast(self, QStringLiteral("钱包暂不可用"));
                           });
}
