/*
 * Shows the support contacts as one text and offers to call or message a number clicked in it.
 * viewDidLoad makes this screen the label's delegate; both click methods end in the same action
 * sheet, whose choice is handed to the system as a tel: or sms: address.
 */
#include "LoginIssueViewController.h"

#include "AccountScreenSupport.h"

#include "Core/Screens/UIViewControllerPelmo.h"

#include "UIKit/RichText/QVRCoreLabel.h"
#include "UIKit/QVREventBlockActionSheet.h"
#include "UIKit/QVRScreen.h"
#include "utils/ChosenFontScale.h"

#include "ui/ActionSheet.h"

#include <QDesktopServices>
#include <QUrl>
#include <QVBoxLayout>

LoginIssueViewController::LoginIssueViewController(QWidget *parent) : BaseViewController(parent)
{
    setScreenIdentifier(QStringLiteral("LoginIssueViewController"));
}

LoginIssueViewController::~LoginIssueViewController() = default;

// The three values go in with a single arg call, so a percent sign inside one of them is not taken
// for another placeholder.
QString LoginIssueViewController::helpText()
{
    return QStringLiteral("如果你在登录时遇到问题，可以联系客服，我们会尽快帮你解决。\n"
                          "电话: %1\n"
                          "QQ: %2\n"
                          "你也可以关注微信公众号“%3”，直接在公众号里反馈问题。")
        .arg(kSupportPhone, kSupportQQ, kOfficialAccount);
}

void LoginIssueViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    UIViewControllerPelmo::setBackButton(this);
    setTitle(QStringLiteral("登录遇到问题"));
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(20, 25, 20, 20);
    m_textLabel = new QVRCoreLabel(this);
    m_textLabel->setObjectName(QStringLiteral("textLabel"));
    m_textLabel->setNumberOfLines(0);
    // On a screen 375 wide the preferred text width is 245, well inside the 335 that the side
    // margins leave.
    m_textLabel->setPreferredMaxLayoutWidth(QVRScreen::width() - 130);
    QFont font;
    font.setPixelSize(ChosenFontScale::rounded(16));
    m_textLabel->setTextFont(font);
    m_textLabel->setDelegate(this);
    m_textLabel->setText(helpText());
    root->addWidget(m_textLabel);
    root->addStretch(1);
    AccountScreenSupport::setBackground(this);
}

void LoginIssueViewController::phoneClick(QVRCoreLabel *label, const QString &text)
{
    Q_UNUSED(label)
    QString number = text;
    // The address is built from the number without its dashes: "012-345" becomes tel:012345.
    number.remove(QLatin1Char('-'));
    auto *sheet = new ActionSheet(QString(), QStringLiteral("取消"), QString(),
                                  {QStringLiteral("打电话"), QStringLiteral("发短信")});
    // The number is captured by value because the choice comes later. The choice is matched by
    // title, so these texts must equal the ones given to the sheet; cancelling matches neither and
    // opens nothing.
    QVREventBlockActionSheet::showInView(sheet, this, [number](int, const QString &title) {
        if (title == QStringLiteral("打电话"))
            QDesktopServices::openUrl(QUrl(QStringLiteral("tel:") + number));
        else if (title == QStringLiteral("发短信"))
            QDesktopServices::openUrl(QUrl(QStringLiteral("sms:") + number));
    });
}

void LoginIssueViewController::mobieClick(QVRCoreLabel *label, const QString &text)
{
    phoneClick(label, text);
}
