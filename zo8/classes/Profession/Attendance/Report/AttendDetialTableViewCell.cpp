/*
 * Shows one punch of a day: its kind and time, its status in words, the details and the place.
 * Configuring a row derives texts and a mode from the record, decides which of the check box,
 * device button and arrow appear, and lays the row out last from those results. The height is
 * computed statically, without a row, so it repeats the visibility rules and shares the word
 * placement with the layout; a change to one has to be made in the other. Taps leave through the
 * delegate as named operations.
 */
#include "AttendDetialTableViewCell.h"

#include "AttendReportImages.h"

#include "Profession/Attendance/Model/AttendRecordDetailsData.h"
#include "Profession/Attendance/Screens/AttendTapArea.h"

#include "Core/Screens/PelmoTableViewCellDelegate.h"
#include "Foundation/NSStrUtil.h"
#include "UIKit/QVRScreen.h"

#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/UIStyle.h"
#include "utils/ChosenFontScale.h"

namespace {

// Compared with status, locusErr, extra and modelErr alike. A status of 0 is a case of its own:
// the punch is missing.
constexpr qint64 kMarked = 2;

// The punch's line (15 points) and the small lines below it (12 points):
// 20 and 18 points high at the standard size, higher by what their texts
// grow at the chosen size.
int punchLineHeight()
{
    return ChosenFontScale::grown(20, 15);
}

int smallLineHeight()
{
    return ChosenFontScale::grown(18, 12);
}

// The status words (14 points) on a line of their own.
int wordsLineHeight()
{
    return ChosenFontScale::grown(20, 14);
}

int deviceWidth()
{
    return ChosenFontScale::rounded(70);
}

// Where the status words go. They keep their box beside the time, up to the
// device button's room, while they fit in it; words grown past it take the
// row up to the device button (when shown), the arrow (when shown) or the
// row's end, and where even that is too narrow, a line of their own under
// the punch's line.
struct WordsPlace {
    int left = 0;
    int width = 0;
    bool ownLine = false;
};

// At the standard size, with a 375-point row and left at 10, the words start at 110 and the
// designed box is 145 wide. Words needing 200 fit in the 250 points up to the row's end, or in the
// 231 up to the arrow. With the device button the room stays 145, so they move to their own line,
// 350 wide.
WordsPlace wordsPlace(const QString &words, int rowWidth, int left, bool device, bool arrow)
{
    const int wordsLeft = left + ChosenFontScale::rounded(100);
    const int deviceLeft = rowWidth - 40 - deviceWidth();
    const int designed = qMax(0, deviceLeft - 10 - wordsLeft);
    const int needed = words.isEmpty() ? 0 : UIStyle::textWidth(ChosenFontScale::font(14), words);
    if (needed <= designed)
        return {wordsLeft, designed, false};
    const int end = device ? deviceLeft - 10 : (arrow ? rowWidth - 28 - 6 : rowWidth - 15);
    if (needed <= end - wordsLeft)
        return {wordsLeft, end - wordsLeft, false};
    return {left, qMax(0, rowWidth - left - 15), true};
}

// The kind label's left: after the check box when it shows.
int kindLeft(int onOffLeading)
{
    // A leading of 0 gives 41, right of the check box; -31 gives 10, where the box would otherwise
    // stand.
    return 41 + onOffLeading;
}

const QColor kNormalWords(0xF5, 0xA6, 0x23);
const QColor kHandledWords(0x99, 0x99, 0x99);

// Any other value, an empty one included, counts as going off duty.
bool isOnDuty(const QString &kind)
{
    return kind == QLatin1String("1") || kind == QLatin1String("3");
}

// The separator goes in only once there is text, so a single part stays bare.
void append(QString &text, const QString &part)
{
    if (!text.isEmpty())
        text += QStringLiteral("、");
    text += part;
}

}  // namespace

AttendDetialTableViewCell::AttendDetialTableViewCell(QWidget *parent)
    : QVRCustomSeparatorCell(CellStyle::Default, kIdentifier, parent),
      m_checkBtn(new Button(contentView())),
      m_onOffLabel(new Label(contentView())),
      m_timeLabel(new Label(contentView())),
      m_deviceBtn(new Button(QStringLiteral("设备详情"), contentView())),
      m_statusLabel(new Label(contentView())),
      m_statusAndReasonLabel(new Label(contentView())),
      m_indicatiorImage(new ImageView(contentView())),
      m_lodationImage(new ImageView(contentView())),
      m_locationArea(new AttendTapArea(contentView())),
      m_locationLabel(new Label(m_locationArea))
{
    m_checkBtn->setTitle(QString());
    m_checkBtn->setTitle(QStringLiteral("✓"), Button::Selected);
    m_checkBtn->setTitleColor(Qt::white, Button::Selected);
    m_checkBtn->setBackgroundColor(Qt::white);
    m_checkBtn->setBackgroundColor(QColor(0x1E, 0xAC, 0xFA), Button::Selected);
    m_checkBtn->setBorder(QColor(0xCC, 0xCC, 0xCC), 1);
    m_checkBtn->setCornerRadius(11);
    // The tick is the mark of a 22-point box: it keeps its size as the box does.
    m_checkBtn->setTitleFont(UIStyle::font(14));
    m_checkBtn->setAction([this] { selectBtnClick(); });
    m_checkBtn->hide();
    m_onOffLabel->setTextFont(ChosenFontScale::font(15));
    m_timeLabel->setTextFont(ChosenFontScale::font(15));
    m_statusAndReasonLabel->setTextFont(ChosenFontScale::font(14));
    // The texts of the row take no taps: a tap anywhere on it reaches the row.
    for (QWidget *text : {static_cast<QWidget *>(m_onOffLabel), static_cast<QWidget *>(m_timeLabel),
                          static_cast<QWidget *>(m_statusLabel), static_cast<QWidget *>(m_statusAndReasonLabel)})
        text->setAttribute(Qt::WA_TransparentForMouseEvents, true);

    m_statusLabel->setTextFont(ChosenFontScale::font(12));
    m_statusLabel->setTextColor(QColor(0x99, 0x99, 0x99));
    m_deviceBtn->setTitleFont(ChosenFontScale::font(12));
    m_deviceBtn->setTitleColor(QColor(0x1E, 0xAC, 0xFA));
    m_deviceBtn->setAction([this] { equipmentDetailsAction(); });
    m_deviceBtn->hide();
    m_locationLabel->setTextFont(ChosenFontScale::font(12));
    m_locationLabel->setTextColor(QColor(0x59, 0x59, 0x59));
    m_lodationImage->setContentMode(ImageView::ContentMode::AspectFit);
    AttendReportImages::show(m_lodationImage, QStringLiteral("icon_attend_place"));
    m_indicatiorImage->setContentMode(ImageView::ContentMode::AspectFit);
    AttendReportImages::show(m_indicatiorImage, QStringLiteral("btn_rili_right"));
    m_indicatiorImage->hide();
    m_locationArea->setAction([this] {
        if (m_data && !m_locationArea->isHidden())
            report(QStringLiteral("placeClickAction"), QVariant::fromValue(m_data));
    });
}

// Collects every mark that applies. A late clock-in with duration 12 that is also 300 metres out
// of range gives the words "迟到、范围外", the details "迟到12分钟、范围外300米" and the exception mode.
AttendDetialTableViewCell::Texts AttendDetialTableViewCell::textsOf(const AttendRecordDetailsData &r)
{
    Texts t;
    if (r.status == kMarked && isOnDuty(r.onOff)) {
        append(t.words, QStringLiteral("迟到"));
        if (!r.duration.isEmpty())
            append(t.details, QStringLiteral("迟到%1分钟").arg(r.duration));
        t.exception = true;
        t.mode = kException;
    }
    if (r.status == kMarked && !isOnDuty(r.onOff)) {
        append(t.words, QStringLiteral("早退"));
        if (!r.duration.isEmpty())
            append(t.details, QStringLiteral("早退%1分钟").arg(r.duration));
        t.exception = true;
        t.mode = kException;
    }
    if (r.locusErr == kMarked) {
        append(t.words, QStringLiteral("范围外"));
        if (!r.distance.isEmpty())
            append(t.details, QStringLiteral("范围外%1米").arg(r.distance));
        t.exception = true;
        t.mode = kException;
    }
    // Overtime adds a word but is no exception: a row with this mark alone stays in the normal
    // mode and gets no check box.
    if (r.extra == kMarked)
        append(t.words, QStringLiteral("加班"));
    if (r.status == 0) {
        // Assigned, not appended: a missing punch replaces the words gathered so far, and its mode
        // wins over the exception mode.
        t.words = isOnDuty(r.onOff) ? QStringLiteral("未签到") : QStringLiteral("未签退");
        t.exception = true;
        t.mode = kMissing;
    }
    if (!t.exception)
        t.mode = kNormal;
    return t;
}

// Empty means no handling, which callers tell apart by the empty result. Anything else outside 1
// to 3 reads "其他", unlike AttendDetialHandleRusultCell::reasonText, which answers "未知" for unknown
// codes.
QString AttendDetialTableViewCell::handledReason(const QString &reason)
{
    if (reason.isEmpty())
        return {};
    switch (reason.toInt()) {
    case 1: return QStringLiteral("外出");
    case 2: return QStringLiteral("出差");
    case 3: return QStringLiteral("请假");
    default: return QStringLiteral("其他");
    }
}

// Each of the day's four punches has its own approval id. A kind other than "1", "2" or "3" takes
// the last one.
QString AttendDetialTableViewCell::approvalIdOf(const AttendRecordDetailsData &r)
{
    if (r.onOff == QLatin1String("1"))
        return r.approveIdOn;
    if (r.onOff == QLatin1String("2"))
        return r.approveIdOff;
    if (r.onOff == QLatin1String("3"))
        return r.approveIdOnNoon;
    return r.approveIdOffNoon;
}

// Foretells what configuration and layoutSubviews will do with the record, using the screen's
// width because no row exists yet. At the standard size a marked record takes 88 points, or 112
// when its words need their own line (20 + 4 more).
int AttendDetialTableViewCell::calculate(const AttendRecordDetailsData &record, bool selecting)
{
    const bool marked = record.status == kMarked || record.locusErr == kMarked;
    // A marked row reckons with two small lines, details and address, and others with one. If the
    // punch line grows by 4 and a small line by 3, a marked row gains 4 + 3 * 2 = 10.
    const int growth = punchLineHeight() - 20 + (smallLineHeight() - 18) * (marked ? 2 : 1);
    const Texts t = textsOf(record);
    const QString handled = handledReason(record.reason);
    const bool handling = !approvalIdOf(record).isEmpty();
    // The same condition that configuration and setAttendMode reach in two steps: an approval or a
    // normal punch rules the box out.
    const bool box = selecting && !handling && t.mode != kNormal;
    // A handled reason replaces the status words on the row, so it is the text to measure. The
    // arrow shows exactly when there is an approval, hence `handling` as the last argument.
    const WordsPlace words = wordsPlace(handled.isEmpty() ? t.words : handled, QVRScreen::width(),
                                        kindLeft(box ? 0 : -31), record.modelErr == kMarked, handling);
    return (marked ? 88 : 60) + growth + (words.ownLine ? wordsLineHeight() + 4 : 0);
}

void AttendDetialTableViewCell::report(const QString &operation, const QVariant &object)
{
    if (delegate)
        delegate->tableViewCell(this, operation, object);
}

// Order matters: the approval is settled before the mode, as it can end selecting, and the layout
// comes last because it reads the words and the visibility set here. A null record drops the data
// but leaves the row's former look.
void AttendDetialTableViewCell::configuration(const AttendPunchPtr &record)
{
    m_data = record;
    if (!record)
        return;
    const bool hasPlace = NSStrUtil::notEmptyOrNull(record->addr);
    m_locationArea->setVisible(hasPlace);
    m_lodationImage->setVisible(hasPlace);
    m_locationLabel->setText(hasPlace ? record->addr : QString());

    m_approvalId = approvalIdOf(*record);
    m_isHandling = !m_approvalId.isEmpty();
    // This method never turns selecting back on, so on a reused row it has to be set again before
    // configuring.
    if (m_isHandling)
        m_isSeleting = false;

    m_hasException = false;
    m_checkBtn->setSelected(record->isSelected);
    m_timeLabel->setText(record->timeString());
    m_onOffLabel->setText(isOnDuty(record->onOff) ? QStringLiteral("上班") : QStringLiteral("下班"));
    m_aType = record->onOff;
    m_deviceBtn->setVisible(record->modelErr == kMarked);

    const Texts t = textsOf(*record);
    m_hasException = t.exception;
    const QString handled = handledReason(record->reason);
    setWords(t.words, kNormalWords);
    m_statusLabel->setText(t.details);
    setAttendMode(t.mode);

    // Sent on each configuration of such a row, so the delegate can hear of the same record
    // several times as rows are reused.
    if (m_hasException && !m_isHandling)
        report(QStringLiteral("openEdit"), QVariant::fromValue(record));
    m_indicatiorImage->setVisible(m_isHandling);

    // The reason takes the place of the status words, while the details line keeps what was found.
    if (!handled.isEmpty())
        setWords(handled, kHandledWords);
    layoutSubviews();
}

void AttendDetialTableViewCell::setWords(const QString &words, const QColor &color)
{
    // The plain words are kept for measuring, because the label itself receives markup. Escaping
    // keeps characters such as "<" in the words from being read as tags.
    m_words = words;
    // The colour travels in the text: a palette set on a row's label is lost
    // when the style polishes the row again as the table takes it in.
    m_statusAndReasonLabel->setAttributedText(
        QStringLiteral("<span style=\"color:%1\">%2</span>").arg(color.name(), words.toHtmlEscaped()));
}

// Relies on m_isSeleting being final. It fixes the left shift and the top that layoutSubviews
// uses, but does not lay out itself.
void AttendDetialTableViewCell::setAttendMode(Mode mode)
{
    m_mode = mode;
    const bool box = m_isSeleting && mode != kNormal;
    m_checkBtn->setVisible(box);
    m_onOffLeading = box ? 0 : -31;
    if (mode == kMissing)
        m_onOffTop = 22;
    else if (mode == kNormal)
        m_onOffTop = 14;
    else
        m_onOffTop = 12;  // the layout's own distance for an exception row
    // Labels are made visible, never hidden; their texts are empty where
    // nothing applies.
    m_statusAndReasonLabel->show();
    m_timeLabel->show();
    m_statusLabel->show();
}

// Without an approval the tap has no effect here.
void AttendDetialTableViewCell::rowTapped()
{
    if (!m_approvalId.isEmpty())
        report(QStringLiteral("lookApproval"), m_approvalId);
}

void AttendDetialTableViewCell::selectBtnClick()
{
    // The choice is also written to the record, from which configuration restores it when the row
    // is reused.
    m_checkBtn->setSelected(!m_checkBtn->isSelected());
    if (m_data)
        m_data->isSelected = m_checkBtn->isSelected();
    // Passes the kind of the punch, not the record.
    report(QStringLiteral("selectClick"), m_aType);
}

void AttendDetialTableViewCell::equipmentDetailsAction()
{
    report(QStringLiteral("equipmentDetails"), QVariant::fromValue(m_data));
}

// Places the lines from top to bottom, with y as the top of the next one. At the standard size an
// exception row starts at 12, its details at 36 and its address at 58, ending at 76 within the 88
// points that calculate gives.
void AttendDetialTableViewCell::layoutSubviews()
{
    QVRCustomSeparatorCell::layoutSubviews();
    const int w = contentView()->width();
    const int left = kindLeft(m_onOffLeading);
    m_checkBtn->setGeometry(10, m_onOffTop - 1, 22, 22);
    const int line = punchLineHeight();
    const int small = smallLineHeight();
    const int timeLeft = left + ChosenFontScale::rounded(40);
    m_onOffLabel->setGeometry(left, m_onOffTop, ChosenFontScale::rounded(36), line);
    m_timeLabel->setGeometry(timeLeft, m_onOffTop, ChosenFontScale::rounded(60), line);
    // At the standard size the button is 28 high on a 20-point line, so starting 4 higher centres
    // it.
    m_deviceBtn->setGeometry(w - 40 - deviceWidth(), m_onOffTop - 4, deviceWidth(), ChosenFontScale::grown(28, 12));
    m_indicatiorImage->setGeometry(w - 28, m_onOffTop + 2 + (line - 20) / 2, 16, 16);
    int y = m_onOffTop + line + 4;
    // isHidden tells whether the widget itself was hidden; isVisible would also be false while the
    // row is not yet on screen and would give the words the wrong room.
    const WordsPlace words = wordsPlace(m_words, w, left, !m_deviceBtn->isHidden(), !m_indicatiorImage->isHidden());
    if (words.ownLine) {
        m_statusAndReasonLabel->setGeometry(words.left, y, words.width, wordsLineHeight());
        y += wordsLineHeight() + 4;
    } else {
        m_statusAndReasonLabel->setGeometry(words.left, m_onOffTop, words.width, line);
    }
    if (!m_statusLabel->text().isEmpty()) {
        m_statusLabel->setGeometry(left, y, w - left - 15, small);
        y += small + 4;
    } else {
        // An empty details line takes no height and leaves y alone, so the address moves up into
        // its place.
        m_statusLabel->setGeometry(left, y, w - left - 15, 0);
    }
    m_lodationImage->setGeometry(left, y + 2 + (small - 18) / 2, 12, 12);
    m_locationArea->setGeometry(left + 16, y, w - left - 31, small);
    // Coordinates are relative to the tap area, which is the label's parent.
    m_locationLabel->setGeometry(0, 0, m_locationArea->width(), small);
}
