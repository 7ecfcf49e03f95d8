/*
 * Four pages around collaboration and privacy. The collaboration page leads to the task list, the
 * project list and a help text; the privacy page shows switches that can't be moved; the policy
 * page loads a given web address. The help and policy pages build their views on loading and refit
 * them at each resize, with a null test because a resize can come first.
 */
#include "SettingCollaborationScreens.h"

#include "Core/Screens/UIViewControllerPelmo.h"

#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/ScrollView.h"
#include "ui/Switch.h"
#include "ui/WebView.h"

#include <QResizeEvent>
#include <QUrl>

SettingCooperationViewController::SettingCooperationViewController(QWidget *parent) : SettingTableScreen(parent) {}

void SettingCooperationViewController::viewDidLoad()
{
    SettingTableScreen::viewDidLoad();
    UIViewControllerPelmo::setBackButton(this, QStringLiteral("取消"));
    navigationItem()->setTitle(QStringLiteral("我的协作"));
    auto *footer = new Label();
    footer->setFixedHeight(40);
    footer->setTextAlignment(Qt::AlignCenter);
    footer->setAttributedText(QStringLiteral("<a href=\"what\">什么是【我的协作】</a>"));
    // The handler holds a bare pointer to this screen, so the footer must not outlive it.
    footer->setLinkHandler([this](const QString &) { whatCooperationAction(); });
    tableView()->setTableFooterView(footer);
}

QList<QList<SettingTableScreen::Row>> SettingCooperationViewController::rebuildRows()
{
    return {{{QStringLiteral("tasks"), QStringLiteral("我协作的任务"), QString()},
             {QStringLiteral("projects"), QStringLiteral("我协作的项目"), QString()}}};
}

// The names are those given in rebuildRows, which makes one section, number 0. An unknown name
// does nothing.
void SettingCooperationViewController::didTapRow(const QString &name, const IndexPath &indexPath)
{
    if (indexPath.section != 0)
        return;
    if (name == QStringLiteral("tasks"))
        pushScreen(QStringLiteral("TaskCollaborationViewController"));
    else if (name == QStringLiteral("projects"))
        pushScreen(QStringLiteral("ProjectCollaborationViewController"));
}

void SettingCooperationViewController::whatCooperationAction()
{
    pushScreen(QStringLiteral("WhoCooperationViewController"));
}

WhoCooperationViewController::WhoCooperationViewController(QWidget *parent) : BaseViewController(parent) {}

// Matches exact heights only, without ranges: 667 gives 603, while 700 gives 0. At 480 the content
// of 520 is taller than the screen; at the other listed heights it is shorter.
int WhoCooperationViewController::contentHeightFor(int screenHeight)
{
    switch (screenHeight) {
    case 480: return 520;
    case 568: return 504;
    case 667: return 603;
    case 736: return 672;
    default: return 0;
    }
}

void WhoCooperationViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    UIViewControllerPelmo::setBackButton(this);
    navigationItem()->setTitle(QStringLiteral("什么是【我的协作】"));
    m_scrollView = new ScrollView(this);
    m_scrollView->setGeometry(rect());
    // Starts as large as the view itself, so there is nothing to scroll until a resize finds a
    // listed height.
    m_scrollView->setContentSize(m_scrollView->size());
    m_contentLabel = new Label(m_scrollView->contentView());
    m_contentLabel->setWordWrap(true);
    m_contentLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Leaves 20 on either side: a page 375 wide gives a label of 335. resizeEvent repeats the same
    // sum, so change both.
    m_contentLabel->setGeometry(20, 20, width() - 40, 460);
    m_contentLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_contentLabel->setText(QStringLiteral(
        "【我的协作】汇集了你参与协作的任务和项目。\n\n"
        "当同事把你设为任务的参与人，或把你加入项目成员时，这些任务和项目就会出现在这里，"
        "你可以随时查看进展、发表评论。\n\n"
        "你自己负责或创建的任务和项目，请在“工作”中的任务和项目里查看。"));
}

void WhoCooperationViewController::resizeEvent(QResizeEvent *event)
{
    BaseViewController::resizeEvent(event);
    // The label is made in the same load as the scroll view, so this one test covers both.
    if (!m_scrollView)
        return;
    m_scrollView->setGeometry(rect());
    m_contentLabel->setFixedWidth(width() - 40);
    const QWidget *top = window();
    // The height is that of the whole window, not of this page. When it isn't listed, the last
    // content size stays: going from 667 to 700 keeps 603.
    const int height = contentHeightFor(top ? top->height() : 0);
    if (height > 0)
        m_scrollView->setContentSize(QSize(width(), height));
}

SettingPrivacyViewController::SettingPrivacyViewController(QWidget *parent) : BaseViewController(parent) {}

void SettingPrivacyViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    UIViewControllerPelmo::setBackButton(this, QStringLiteral("取消"));
    navigationItem()->setTitle(QStringLiteral("隐私"));
    const QStringList titles{QStringLiteral("加我为好友时需要验证"), QStringLiteral("向我推荐通讯录朋友"),
                             QStringLiteral("通过佩莫号找到我"), QStringLiteral("通过手机号找到我"),
                             QStringLiteral("允许陌生人查看我的资料")};
    // Paired with the titles by position; a new switch needs an entry in both lists, or the loop
    // reads past the shorter one.
    const QStringList names{QStringLiteral("validateSwitch"), QStringLiteral("recommendSWitch"),
                            QStringLiteral("pelmoSwitch"), QStringLiteral("phoneSwitch"), QStringLiteral("strangerSwitch")};
    for (int i = 0; i < titles.size(); ++i) {
        auto *label = new Label(this);
        label->setGeometry(15, 18 + i * 44, 260, 44);
        label->setText(titles[i]);
        auto *toggle = new Switch(this);
        toggle->setObjectName(names[i]);
        // Rows are 44 apart and the switch is 30 high, so 7 above and below centres it. The third
        // row starts at 18 + 88 = 106 and its switch at 113.
        toggle->setGeometry(300, 18 + i * 44 + 7, 60, 30);
        // Nothing governs these yet; a live switch would promise an effect.
        toggle->setEnabled(false);
        m_switches << toggle;
    }
}

PrivicyViewController::PrivicyViewController(QWidget *parent) : BaseViewController(parent) {}

// The address is read once, here, so it has to be set before the page loads; setting it later
// doesn't navigate. The web view is made even when there is nothing to load.
void PrivicyViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    UIViewControllerPelmo::setBackButton(this);
    m_webView = new WebView(this);
    m_webView->setGeometry(rect());
    const QUrl url(m_url.trimmed());
    const QString scheme = url.scheme().toLower();
    // An empty address or one with a scheme other than http and https leaves the page blank.
    // Spaces around the address are cut off first.
    if (!m_url.trimmed().isEmpty() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")))
        m_webView->loadUrl(url);
}

void PrivicyViewController::resizeEvent(QResizeEvent *event)
{
    BaseViewController::resizeEvent(event);
    if (m_webView)
        m_webView->setGeometry(rect());
}
