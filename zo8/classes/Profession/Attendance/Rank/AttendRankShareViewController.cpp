/*
 * Shows one member's clock-in result as a blue card and sends a picture of it to a share menu. The
 * data has to be set, directly or through the shareData property, before viewDidLoad runs, because
 * the card is filled and the share button decided there. setView writes the texts and stores two
 * base offsets, layoutCard turns those into geometry again on each resize, and shareRank takes the
 * card from the window as it is drawn at that moment.
 */
#include "AttendRankShareViewController.h"

#include "AttendRankSupport.h"

#include "Profession/Attendance/Rank/Model/AttendRankDetialData.h"
#include "Profession/Public/ShareUtil.h"

#include "Core/Model/Contact/ContactData.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "UIKit/DialogUtil.h"
#include "UIKit/QVRScreen.h"
#include "utils/ScreenshotWindow.h"

#include "foundation/Log.h"
#include "services/ShareClient.h"
#include "utils/ChosenFontScale.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/UIStyle.h"

#include <QPointer>

namespace {

Label *cardLabel(QWidget *parent, const QFont &font, const QColor &colour)
{
    auto *text = new Label(parent);
    text->setTextFont(font);
    text->setTextColor(colour);
    text->setTextAlignment(Qt::AlignCenter);
    return text;
}

}  // namespace

AttendRankShareViewController::AttendRankShareViewController(QWidget *parent) : BaseViewController(parent) {}

AttendRankShareViewController::~AttendRankShareViewController() = default;

QVariant AttendRankShareViewController::shareDataValue() const
{
    // Wrapped as the base model pointer, the same type setShareDataValue takes out, so a value
    // read here can be written back.
    return QVariant::fromValue(QVRJsonModelPtr(m_shareData));
}

// A variant that holds something else, or a model of another class, leaves m_shareData null, and
// the screen then behaves as if opened without a detail.
void AttendRankShareViewController::setShareDataValue(const QVariant &value)
{
    m_shareData = std::dynamic_pointer_cast<AttendRankDetialData>(value.value<QVRJsonModelPtr>());
}

// The rank is compared as text, so "1" matches but "01" does not. statusOn matters only from the
// fourth place on: rank "2" gets the second line whatever the status, rank "8" with status 1 the
// third, and rank "8" with another status the last.
QString AttendRankShareViewController::detailText(const QString &rank, qint64 statusOn)
{
    if (rank == QLatin1String("1"))
        return QStringLiteral("恭喜你，荣登榜首，继续保持哦");
    if (rank == QLatin1String("2") || rank == QLatin1String("3"))
        return QStringLiteral("恭喜你，今日上榜啦，再接再厉哦");
    if (statusOn == 1)
        return QStringLiteral("今日未上榜，明天得加油啦");
    return QStringLiteral("早起的鸟儿有虫吃，明天得起早哦");
}

// Gives the rank line's top first, then the caption's. Widths are matched exactly, so 360 or 800
// falls through to 232 and 163.
QPair<int, int> AttendRankShareViewController::tops(int screenWidth)
{
    if (screenWidth == 320)
        return {178, 120};
    if (screenWidth == 375)
        return {211, 146};
    return {232, 163};
}

void AttendRankShareViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    UIViewControllerPelmo::setBackButton(this);
    setTitle(QStringLiteral("今日打卡排行"));
    if (m_shareData) {
        QPointer<AttendRankShareViewController> self(this);
        UIViewControllerPelmo::setRightBtn(this, QStringLiteral("分享"), [self] {
            if (self)
                self->shareRank();
        });
    } else {
        Log::info(QStringLiteral("rank card: opened without the member's rank detail; nothing to share"));
    }
    m_card = new QWidget(this);
    m_card->setAutoFillBackground(true);
    QPalette palette = m_card->palette();
    palette.setColor(QPalette::Window, QColor(0x1EACFA));
    m_card->setPalette(palette);
    m_mlogo = new ImageView(m_card);
    m_mlogo->setCornerRadius(35);
    m_name = cardLabel(m_card, ChosenFontScale::font(17), Qt::white);
    m_dakashijian = cardLabel(m_card, ChosenFontScale::font(13), QColor(255, 255, 255, 200));
    m_dakashijian->setText(QStringLiteral("打卡时间"));
    m_timeL = cardLabel(m_card, ChosenFontScale::font(30), Qt::white);
    m_rankL = cardLabel(m_card, ChosenFontScale::font(28), Qt::white);
    m_detialL = cardLabel(m_card, ChosenFontScale::font(15), Qt::white);
    m_detialL->setWordWrap(true);
    // Has to come last: setView writes to the avatar and labels made above without testing them
    // for null.
    setView();
}

void AttendRankShareViewController::setView()
{
    const auto data = m_shareData;
    const QString rank = data ? data->rank : QString();
    const auto person = data ? AttendRankSupport::contact(data->mid, data->coId()) : nullptr;
    AttendRankSupport::showAvatar(m_mlogo, person);
    m_name->setText(person ? person->mName : QString());
    // A gmtOnDuty that is no number parses as 0, which clockTime turns into an empty text.
    m_timeL->setText(data ? AttendRankSupport::clockTime(data->gmtOnDuty.toLongLong()) : QString());
    m_rankL->setText(data ? QStringLiteral("第 %1 名").arg(rank) : QString());
    m_detialL->setText(data ? detailText(rank, data->statusOn) : QString());
    const int width = QVRScreen::width();
    const auto [rankTop, timeTop] = tops(width);
    m_rankTop = rankTop;
    m_dakashijianTop = timeTop;
    // layoutCard repeats this width test to reserve height for size 35 instead of 28, so the two
    // must be changed together.
    if (width != 320 && width != 375) {
        QFont bold = ChosenFontScale::font(35);
        bold.setBold(true);
        m_rankL->setTextFont(bold);
    }
    layoutCard();
}

void AttendRankShareViewController::resizeEvent(QResizeEvent *event)
{
    BaseViewController::resizeEvent(event);
    layoutCard();
}

void AttendRankShareViewController::layoutCard()
{
    // A resize can arrive before viewDidLoad has made the card and its labels.
    if (!m_card)
        return;
    const int w = width() > 0 ? width() : QVRScreen::width();
    // Each line grows with its text at the chosen size and pushes the lines
    // below it down; at the standard size the card keeps its design.
    const int nameHeight = ChosenFontScale::grown(22, 17);
    const int captionHeight = ChosenFontScale::grown(18, 13);
    const int timeHeight = ChosenFontScale::grown(40, 30);
    const int screen = QVRScreen::width();
    const int rankHeight = ChosenFontScale::grown(46, screen != 320 && screen != 375 ? 35 : 28);
    // The line may wrap once, so its growth counts twice: if a single line grows from 22 to 26,
    // the height is 44 + 2 * 4 = 52.
    const int detailHeight = 44 + 2 * (ChosenFontScale::grown(22, 15) - 22);
    const int captionTop = m_dakashijianTop + (nameHeight - 22);
    // Only growth beyond the design heights is added. With a base of 232 and the name, caption and
    // time lines grown by 5, 3 and 8, the rank line starts at 248.
    const int rankTop = m_rankTop + (nameHeight - 22) + (captionHeight - 18) + (timeHeight - 40);
    const int detailTop = rankTop + rankHeight + 10;
    // The card is at least as tall as its content. With a rank top of 232 and nothing grown, the
    // detail line starts at 232 + 46 + 10 = 288 and needs 288 + 44 + 40 = 372, the same as 232 +
    // 140; a taller view stretches the card to its own height.
    m_card->setGeometry(0, 0, w, qMax(height(), qMax(m_rankTop + 140, detailTop + detailHeight + 40)));
    m_mlogo->setGeometry((w - 70) / 2, 20, 70, 70);
    m_name->setGeometry(0, 96, w, nameHeight);
    m_dakashijian->setGeometry(0, captionTop, w, captionHeight);
    m_timeL->setGeometry(0, captionTop + captionHeight + 2, w, timeHeight);
    m_rankL->setGeometry(0, rankTop, w, rankHeight);
    m_detialL->setGeometry(20, detailTop, w - 40, detailHeight);
}

QImage AttendRankShareViewController::cardImage()
{
    QWidget *top = window();
    if (!top)
        return {};
    // The window has no status bar: the card starts under the navigation
    // bar, which is where this screen's view starts.
    const QPoint origin = mapTo(top, QPoint(0, 0));
    return ScreenshotWindow::screenshotWithRect(top, QRect(origin, size()));
}

void AttendRankShareViewController::shareRank()
{
    if (!m_shareData)
        return;
    // Captured before a menu opens, so the menu is not in the picture; the callbacks below send
    // this same image.
    const QImage card = cardImage();
    if (ShareUtil *util = ShareUtil::instance()) {
        util->shareToExtra(kShareText, card, QUrl(), QString(), this);
        return;
    }
    const auto client = ShareClient::shared();
    if (!client) {
        Log::info(QStringLiteral("rank card: no share client here; nothing shared"));
        return;
    }
    client->setSharePlatforms({ShareClient::WechatSession, ShareClient::WechatTimeline, ShareClient::QQFriend,
                               ShareClient::Qzone, ShareClient::SinaWeibo, ShareClient::Sms});
    QPointer<AttendRankShareViewController> self(this);
    // The screen can be closed while the menu is open or the message is on its way, so both
    // callbacks test the guarded pointer before they use it.
    client->showShareMenu(window(), [self, client, card](int platform, const QVariant &) {
        if (!self)
            return;
        ShareClient::Message message;
        message.text = kShareText;
        message.object = ShareClient::Message::Object::Image;
        message.image = card;
        client->shareMessage(platform, message, self, [self](const QString &error) {
            if (self && !error.isEmpty())
                DialogUtil::sharedInstance()->showDlgTextOnly(self, error);
        });
    });
}
