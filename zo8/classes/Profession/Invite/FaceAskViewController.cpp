/*
 * Shows a card with a download code, a company logo and an invitation line. viewDidLoad() creates
 * the widgets once and fills them, and layoutCard() alone gives them their places, both at the end
 * of loading and after each resize. The company comes from the hub's record when that has a name,
 * otherwise from the login session.
 */
#include "FaceAskViewController.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Model/Account/LoginUserData.h"
#include "Core/Model/Company/CoInfoData.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Profession/Message/Model/TalkData.h"
#include "Profession/Contact/Screens/ContactRowSupport.h"
#include "Profession/Public/PelmoQRCodeTool.h"
#include "Profession/Public/PublicImages.h"

#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationItem.h"
#include "utils/ChosenFontScale.h"

namespace {

// Null without a hub or without a company id on the screen; the callers then turn to the session.
std::shared_ptr<CoInfoData> screenCompany(const ViewController *screen)
{
    PelmoMainModule *h = ContactRowSupport::hub();
    const QString coId = UIViewControllerPelmo::coId(screen);
    return h && !coId.isEmpty() ? h->getCoInfoByCoId(coId) : nullptr;
}

std::shared_ptr<LoginUserData> sessionUser()
{
    PelmoMainModule *h = ContactRowSupport::hub();
    return h ? h->loginUser() : nullptr;
}

}  // namespace

FaceAskViewController::FaceAskViewController(QWidget *parent) : BaseViewController(parent)
{
    setObjectName(kIdentifier);
}

QString FaceAskViewController::companyName() const
{
    if (const auto company = screenCompany(this); company && !company->coName.isEmpty())
        return company->coName;
    const auto user = sessionUser();
    return user ? user->coName : QString();
}

// Tests the company's name, not its logo, so that name and logo come from the same source. A named
// company without a logo gives an empty string here, and viewDidLoad() then shows the app icon.
QString FaceAskViewController::companyLogo() const
{
    if (const auto company = screenCompany(this); company && !company->coName.isEmpty())
        return company->coLogo;
    const auto user = sessionUser();
    return user ? user->coLogo : QString();
}

void FaceAskViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    UIViewControllerPelmo::setBackButton(this);
    navigationItem()->setTitle(QStringLiteral("当面邀请"));
    m_backView = new QWidget(this);
    m_backView->setObjectName(QStringLiteral("backView"));
    auto *card = new QWidget(m_backView);
    m_card = card;
    card->setObjectName(QStringLiteral("codeCard"));
    // Without this the widget would not paint its palette's window colour, and the card would not
    // be white.
    card->setAutoFillBackground(true);
    QPalette white = card->palette();
    white.setColor(QPalette::Window, Qt::white);
    card->setPalette(white);

    m_code = new ImageView(card);
    m_code->setObjectName(QStringLiteral("code"));
    m_code->setImage(PelmoQRCodeTool::makeQrCodeImage(TalkData::downloadPageAddress(), 240));

    // A child of the back view and created after the card, so it is stacked above the card whose
    // top edge it overlaps.
    m_pelmoImage = new ImageView(m_backView);
    m_pelmoImage->setObjectName(QStringLiteral("pelmoImage"));
    m_pelmoImage->setCornerRadius(2);
    m_pelmoImage->setStyleSheet(QStringLiteral("border:2px solid white;"));
    const QImage icon = publicImage(QStringLiteral("icon-120"));
    const QString logo = companyLogo();
    if (logo.trimmed().isEmpty())
        m_pelmoImage->setImage(icon);
    else
        ContactRowSupport::showThumbnail(m_pelmoImage, logo, icon);

    m_name = new Label(card);
    m_name->setObjectName(QStringLiteral("name"));
    m_name->setNumberOfLines(0);
    m_name->setWordWrap(true);
    m_name->setTextAlignment(Qt::AlignCenter);
    m_name->setTextColor(QColor(0x55, 0x55, 0x55));
    m_name->setText(QStringLiteral("扫一扫二维码,下载注册佩莫\n加入“%1”,成为公司一员").arg(companyName()));
    layoutCard();
}

void FaceAskViewController::resizeEvent(QResizeEvent *event)
{
    BaseViewController::resizeEvent(event);
    layoutCard();
}

// A resize can arrive before viewDidLoad() has made the widgets, hence the test of the back view.
void FaceAskViewController::layoutCard()
{
    if (!m_backView)
        return;
    // Never narrower than the code image of 240, which keeps its left edge from going negative.
    const int w = qMax(240, width() - 40);
    // Two lines of 30, each grown with the chosen size, or the lines a long
    // company name needs; the card grows when they pass its room.
    const int nameHeight = qMax(2 * ChosenFontScale::grown(30, 17), m_name->heightForWidth(w - 20));
    // The text starts at 310 in a card of 400, which leaves 90 for it. A text 102 high gives 310 +
    // 102 - 400 = 12, so card and back view both grow by 12.
    const int below = qMax(0, 310 + nameHeight - 400);
    m_backView->setGeometry(20, 30, w, 440 + below);
    m_card->setGeometry(0, 40, w, 400 + below);
    m_code->setGeometry((w - 240) / 2, 50, 240, 240);
    // The card begins at 40 in the back view, so a logo from 8 to 72 sits half above its edge.
    m_pelmoImage->setGeometry((w - 64) / 2, 8, 64, 64);
    m_name->setGeometry(10, 310, w - 20, nameHeight);
}
