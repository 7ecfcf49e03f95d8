/*
 * Shows one member's place in the clock-in ranking and lets the login member praise him or take
 * the praise back. configuration() fills the row from a record, picks medal or number, applies the
 * company's hiding settings and lays the row out. A tap goes through zanClick(), which sends the
 * request and changes the record's praise list only when the answer succeeds. Since rows are
 * reused, that change is made on the tapped record, and the row is redrawn only if it still shows
 * it.
 */
#include "AttendRankCell.h"

#include "utils/ChosenFontScale.h"

#include "AttendRankSupport.h"

#include "Profession/Attendance/Model/AttendRecordData.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Model/Contact/ContactData.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/PelmoImage.h"
#include "Core/Utils/QVRTimeUtil.h"
#include "UIKit/DialogUtil.h"
#include "UIKit/QVRScreen.h"

#include "foundation/UserDefaults.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/UIStyle.h"
#include "ui/Window.h"

#include <QFontMetrics>
#include <QPointer>

namespace {

// Gives an empty id while there is no main module.
QString loginMid()
{
    PelmoMainModule *hub = PelmoMainModule::mainModule();
    return hub ? hub->mid() : QString();
}

// The row's texts grow with the chosen size.
QFont rankFont(int standard)
{
    return ChosenFontScale::font(standard);
}

// `least` is the floor for small fonts; a larger chosen size raises the line above it.
int lineHeight(int standard, int least)
{
    return qMax(least, QFontMetrics(rankFont(standard)).height());
}

}  // namespace

// The sum mirrors layoutSubviews(): 8 above the name, 1 between the lines and 6 below. With both
// lines at their floors it is 8 + 20 + 1 + 18 + 6 = 53, and kHeight wins if it is larger. A change
// to either place has to be made in both.
int AttendRankCell::rowHeight()
{
    return qMax(kHeight, 8 + lineHeight(15, 20) + 1 + lineHeight(12, 18) + 6);
}

AttendRankCell::AttendRankCell(QWidget *parent) : QVRCustomSeparatorCell(CellStyle::Default, kIdentifier, parent)
{
    QWidget *root = contentView();
    m_rank123ImageView = new ImageView(root);
    m_huiseImageView = new ImageView(root);
    AttendRankSupport::setImage(m_huiseImageView, QStringLiteral("icon_huise"));
    m_rankNumLabel = new Label(root);
    m_rankNumLabel->setTextFont(rankFont(12));
    m_rankNumLabel->setTextColor(Qt::white);
    m_rankNumLabel->setTextAlignment(Qt::AlignCenter);
    m_headImage = new ImageView(root);
    m_headImage->setCornerRadius(3);
    m_nameLabel = new Label(root);
    m_nameLabel->setTextFont(rankFont(15));
    m_nameLabel->setTextColor(QColor(0x333333));
    m_detialLabel = new Label(root);
    m_detialLabel->setTextFont(rankFont(12));
    m_detialLabel->setTextColor(QColor(0xFF8A3D));
    m_timeLabel = new Label(root);
    m_timeLabel->setTextFont(rankFont(15));
    m_timeLabel->setTextColor(QColor(0x666666));
    m_timeLabel->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_zanView = new QWidget(root);
    m_zanBtn = new Button(m_zanView);
    // The count sits under the thumb; a larger count moves both apart.
    const int grow = QFontMetrics(rankFont(11)).height() - QFontMetrics(UIStyle::font(11)).height();
    // If the count's line grows from 15 to 20 pixels, `grow` is 5: the thumb gets a bottom inset
    // of 15 and the count a top inset of 20.
    m_zanBtn->setContentEdgeInsets(QMargins(0, 0, 0, 10 + grow));
    m_zanNum = new Button(m_zanView);
    m_zanNum->setContentEdgeInsets(QMargins(0, 15 + grow, 0, 0));
    m_zanNum->setTitleFont(rankFont(11));
    m_zanNum->setTitleColor(QColor(0x999999));
    QPointer<AttendRankCell> self(this);
    const auto click = [self] {
        if (self)
            self->zanClick();
    };
    // Both buttons fill the same area, so they share one action and a tap does the same whichever
    // of them receives it.
    m_zanBtn->setAction(click);
    m_zanNum->setAction(click);
}

AttendRankCell::~AttendRankCell() = default;

// Looks for the login member's id among the praise entries, so the answer follows the list as it
// stands now and no separate flag has to be kept in step.
bool AttendRankCell::praised(const AttendRecordData &record)
{
    const QString mid = loginMid();
    for (const QVariant &entry : record.praiseList)
        if (entry.toMap().value(QStringLiteral("mid")).toString() == mid)
            return true;
    return false;
}

bool AttendRankCell::praised() const
{
    const auto record = data();
    return record && praised(*record);
}

QString AttendRankCell::tagText(const AttendRecordData &record)
{
    QString text;
    if (record.modelErrOn == AttendRecordData::kNewDevice)
        text += QStringLiteral("新设备,");
    if (record.locusErrOn == AttendRecordData::kOutOfRange)
        text += QStringLiteral("范围外,");
    if (record.statusOn == AttendRecordData::kStatusLateOrEarly)
        text += QStringLiteral("迟到,");
    if (text.isEmpty())
        return text;
    // Each tag ends in a comma, so the last one is cut: a new device and a late arrival give
    // "(新设备,迟到)".
    text.chop(1);
    return QLatin1Char('(') + text + QLatin1Char(')');
}

void AttendRankCell::configuration(const std::shared_ptr<AttendRecordData> &record, qint64 index)
{
    m_data = record;
    // A null record leaves the old texts standing, but m_data is already replaced.
    if (!record)
        return;
    // `index` counts from 0: 0 to 2 select a medal, and index 3 shows the number 4. Visibility is
    // set both ways because a reused row may have shown the other form.
    const bool medal = index >= 0 && index < 3;
    if (medal) {
        static const QString medals[] = {QStringLiteral("icon_jin"), QStringLiteral("icon_yin"),
                                         QStringLiteral("icon_tong")};
        AttendRankSupport::setImage(m_rank123ImageView, medals[index]);
    }
    m_rank123ImageView->setVisible(medal);
    m_rankNumLabel->setVisible(!medal);
    m_huiseImageView->setVisible(!medal);
    m_rankNumLabel->setText(medal ? QString() : QString::number(index + 1));
    m_timeLabel->setText(AttendRankSupport::clockTime(record->gmtOn));
    // A member the store does not know shows the placeholder and no name,
    // never the previous row's.
    const auto person = AttendRankSupport::contact(record->mid, record->coId());
    m_nameLabel->setText(person ? person->mName : QString());
    AttendRankSupport::showAvatar(m_headImage, person);
    m_detialLabel->setText(tagText(*record));
    showPraise(*record);
    const bool timeHidden = AttendRankSupport::timeHidden(record->coId());
    m_timeLabel->setHidden(timeHidden);
    m_zanWidth = kZanWidth;
    if (AttendRankSupport::praiseHidden(record->coId())) {
        m_zanView->hide();
        // The special width applies only when praise is hidden and the time is shown, because
        // layoutSubviews() places the time to the left of m_zanWidth.
        if (!timeHidden)
            m_zanWidth = kZanHiddenWidth;
    } else {
        m_zanView->show();
    }
    UserDefaults::standardUserDefaults().synchronize();
    // Laid out at once, as the time's text and m_zanWidth may both have changed while the row's
    // size did not.
    layoutSubviews();
}

void AttendRankCell::showPraise(const AttendRecordData &record)
{
    m_zanNum->setTitle(QString::number(record.praiseList.size()));
    const QString thumb = praised(record) ? QStringLiteral("icon_phyizan") : QStringLiteral("icon_phweizan");
    m_zanBtn->setImage(QPixmap::fromImage(AttendRankSupport::image(thumb)));
    PelmoImage::setImageName(m_zanBtn, thumb);
}

void AttendRankCell::zanClick()
{
    const auto record = data();
    if (!record)
        return;
    const QString mid = loginMid();
    // A tap on one's own row sends no praise; the record goes to the controller, if one is set.
    if (record->mid == mid) {
        if (m_controller)
            m_controller->clickRankNum(record);
        return;
    }
    // Decided once at the tap and captured, so the request sent and the later change to the list
    // agree.
    const bool withdraw = praised(*record);
    auto param = ServiceParam::param(withdraw ? AttendRankSupport::kWithdraw : AttendRankSupport::kPraise, m_coId);
    // "memberId" names the member being praised, not the one who taps.
    param->put(QStringLiteral("memberId"), record->mid);
    param->put(QStringLiteral("rDate"), QString::number(record->recordDate));
    QPointer<AttendRankCell> self(this);
    // The answer goes to the record tapped, whichever row shows it by then.
    AttendRankSupport::send(
        param,
        [self, record, withdraw](const std::shared_ptr<PelmoResponseModel> &) {
            // Needs no cell: the closure keeps the record alive, so its list is updated even if
            // the row has been destroyed.
            AttendRankCell::applyPraise(record, !withdraw);
            if (self && self->data() == record)
                self->showPraise(*record);
        },
        [self](const std::shared_ptr<PelmoResponseModel> &answer) {
            const QString text = AttendRankSupport::failureText(answer);
            if (text.isEmpty())
                return;
            // The key window comes first because the row may be gone by now; with neither window
            // the message is dropped.
            QWidget *host = Window::keyWindow();
            if (!host && self)
                host = self->window();
            if (host)
                DialogUtil::sharedInstance()->showDlgTextOnly(host, text);
        });
}

void AttendRankCell::applyPraise(const std::shared_ptr<AttendRecordData> &record, bool add)
{
    const QString mid = loginMid();
    if (add) {
        record->praiseList.append(QVariantMap{{QStringLiteral("mid"), mid},
                                              {QStringLiteral("cDate"), QVRTimeUtil::now()}});
    } else {
        // Runs backwards because removeAt() shifts the later entries down; going forwards would
        // skip the one after each removal. Every entry of the member is taken out.
        for (qsizetype i = record->praiseList.size() - 1; i >= 0; --i)
            if (record->praiseList.at(i).toMap().value(QStringLiteral("mid")).toString() == mid)
                record->praiseList.removeAt(i);
    }
}

void AttendRankCell::layoutSubviews()
{
    QVRCustomSeparatorCell::layoutSubviews();
    // Before the row has a width, the screen's width stands in for it.
    const int w = width() > 0 ? width() : QVRScreen::width();
    m_rank123ImageView->setGeometry(12, 12, 26, 30);
    m_huiseImageView->setGeometry(13, 15, 24, 24);
    m_rankNumLabel->setGeometry(13, 15, 24, 24);
    m_headImage->setGeometry(50, 8, 39, 39);
    const int h = qMax(kHeight, contentView()->height());
    m_zanView->setGeometry(w - m_zanWidth, 0, m_zanWidth, h);
    m_zanBtn->setGeometry(0, 0, m_zanWidth, h);
    m_zanNum->setGeometry(0, 0, m_zanWidth, h);
    // Works from the right edge inwards. With w 375, m_zanWidth 50 and a time needing 60,
    // timeRight is 319, the time spans 259 to 319 and the name gets 159, from 100 to 259. A hidden
    // time still keeps its room.
    const int timeRight = w - m_zanWidth - 6;
    const int timeWidth = qMax(60, m_timeLabel->fontMetrics().horizontalAdvance(m_timeLabel->text()) + 2);
    m_timeLabel->setGeometry(timeRight - timeWidth, 0, timeWidth, h);
    const int textWidth = qMax(40, timeRight - timeWidth - 100);
    const int nameHeight = qMax(20, m_nameLabel->fontMetrics().height());
    m_nameLabel->setGeometry(100, 8, textWidth, nameHeight);
    // The second line starts 1 below the name, at 29 for a name height of 20, and moves down as
    // the font grows.
    m_detialLabel->setGeometry(100, 9 + nameHeight, textWidth, qMax(18, m_detialLabel->fontMetrics().height()));
}
