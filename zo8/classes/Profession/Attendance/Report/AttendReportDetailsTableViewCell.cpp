/*
 * Turns one punch record into a row and sends the row's taps to the host through a single
 * delegate. The host takes the height from calculate and fills the row with configuration; both
 * measure the remark with the same font and width, so a change to the layout in one has to be
 * matched in the other. Configuration also derives the punch kind, approval id and exception flag,
 * which decide the buttons shown and what the click methods report. The record is shared with the
 * host, and the selection is stored in it.
 */
#include "AttendReportDetailsTableViewCell.h"

#include "AttendReportImages.h"

#include "Profession/Attendance/Model/AttendRecordDetailsData.h"
#include "Profession/Share/Feed/PelmoShareFeedMetrics.h"

#include "Core/Model/Contact/ContactData.h"
#include "component/control/attach/AvatarImageView.h"
#include "component/control/attach/QVRShowImageControl.h"

#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/UIStyle.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>

namespace {

// Width of the remark: 248 on a 320 wide screen, plus each pixel beyond that, up to a screen width
// of 414. So 375 gives 303, 414 and wider give 342, and without a screen 375 is assumed.
int detailsTextWidth()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    const int w = screen ? std::min(screen->geometry().width(), 414) : 375;
    return 248 + (w - 320);
}

// The place answers a tap.
class DetailsTapLabel : public Label {
public:
    using Label::Label;
    std::function<void()> tapped;

protected:
    // The label's own handling runs first, then the callback, if one is set.
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        Label::mouseReleaseEvent(event);
        if (tapped)
            tapped();
    }
};

}  // namespace

AttendReportDetailsTableViewCell::AttendReportDetailsTableViewCell(QWidget *parent)
    : QVRCustomSeparatorCell(CellStyle::Default, kIdentifier, parent),
      m_mLog(new ImageView(contentView())),
      m_name(new Label(contentView())),
      m_content(new Label(contentView())),
      m_imageContent(new QVRShowImageControl(contentView())),
      m_placeImage(new ImageView(contentView())),
      m_labelPlace(new DetailsTapLabel(contentView())),
      m_time(new Label(contentView())),
      m_equipmentModel(new Label(contentView())),
      m_equipmentDetails(new Button(QStringLiteral("设备详情"), contentView())),
      m_onOffLabel(new Label(contentView())),
      m_addApprovalBtn(new Button(QStringLiteral("异常处理"), contentView())),
      m_selectBtn(new Button(contentView()))
{
    m_mLog->setGeometry(12, 12, 40, 40);
    m_mLog->setCornerRadius(3);
    m_name->setGeometry(62, 12, 200, 18);
    m_name->setTextFont(UIStyle::font(15));
    m_content->setTextFont(UIStyle::font(15));
    m_content->setNumberOfLines(0);
    m_placeImage->setImage(PelmoShareFeedImages::image(QStringLiteral("feed_place")));
    m_labelPlace->setTextFont(UIStyle::font(12));
    m_labelPlace->setTextColor(QColor(0x18, 0x9A, 0xEC));
    // The cast holds because the constructor's initializer list creates m_labelPlace as a
    // DetailsTapLabel; the member's type is only Label.
    static_cast<DetailsTapLabel *>(m_labelPlace)->tapped = [this] { placeClickAction(); };
    for (Label *label : {m_time, m_equipmentModel, m_onOffLabel}) {
        label->setTextFont(UIStyle::font(12));
        label->setTextColor(QColor(0x99, 0x99, 0x99));
    }
    m_equipmentDetails->setTitleFont(UIStyle::font(12));
    m_equipmentDetails->setTitleColor(QColor(0x18, 0x9A, 0xEC));
    m_equipmentDetails->setAction([this] { equipmentDetailsAction(); });
    m_addApprovalBtn->setTitleFont(UIStyle::font(12));
    m_addApprovalBtn->setTitleColor(QColor(0xFF, 0x68, 0x17));
    m_addApprovalBtn->setAction([this] { approvalClick(); });
    m_addApprovalBtn->hide();
    // The tick, its colour and the blue fill are set for the Selected state alone, so setSelected
    // is enough to switch the button's look.
    m_selectBtn->setTitle(QString());
    m_selectBtn->setTitle(QStringLiteral("✓"), Button::Selected);
    m_selectBtn->setTitleColor(Qt::white, Button::Selected);
    m_selectBtn->setBackgroundColor(Qt::white);
    m_selectBtn->setBackgroundColor(QColor(0x18, 0x9A, 0xEC), Button::Selected);
    m_selectBtn->setAction([this] { selectBtnClick(); });
}

AttendReportDetailsTableViewCell::~AttendReportDetailsTableViewCell() = default;

// A missing punch has a fixed height. Otherwise a remark 18 high with a place and no photos gives
// 18 + 15 + 44 + 70 = 147.
int AttendReportDetailsTableViewCell::calculate(const AttendRecordDetailsData &record)
{
    if (record.gmt == 0)
        return 103;
    const QFontMetrics metrics(UIStyle::font(15));
    const QRect text = metrics.boundingRect(QRect(0, 0, detailsTextWidth(), 100000), Qt::TextWordWrap, record.common);
    // The division counts text lines in whole numbers: at a line spacing of 18, a text 108 high
    // counts as 6 and gets the extra 25, while one 90 high counts as 5 and does not.
    int height = text.height();
    if (metrics.lineSpacing() > 0 && text.height() / metrics.lineSpacing() >= 6)
        height += 25;
    if (!record.addr.isEmpty())
        height += 15;
    const int grid = int(QVRShowImageControl::heightForFileStr(record.files));
    // The extra 5 is the gap that configuration leaves below the photos.
    if (grid > 0)
        height += grid + 5;
    return height + 44 + 70;
}

void AttendReportDetailsTableViewCell::report(const QString &operation, const QVariant &object)
{
    if (delegate)
        delegate(operation, object);
}

// Reads edit, allowEdit, delegate and containerViewController, so the host sets them first and
// calls this again after changing them. Rows are reused, so tags, exception flag and approval
// button are reset before the null check, and a null record does not keep those from the previous
// punch.
void AttendReportDetailsTableViewCell::configuration(const Record &record)
{
    m_model = record;
    // qDeleteAll frees the views but leaves their pointers in the list, so the clear must follow
    // or the next call would delete them twice.
    qDeleteAll(m_tagViews);
    m_tagViews.clear();
    m_tags.clear();
    m_addApprovalBtn->hide();
    m_hasException = false;
    if (!record)
        return;
    m_selectBtn->setSelected(record->isSelected);
    const AttendRecordDetailsData &r = *record;
    const int textWidth = detailsTextWidth();

    const auto person = ContactData::getContact(r.mid, r.coId());
    m_name->setText(person ? person->displayName() : QString());
    AvatarImageView::setMlogo(m_mLog, person, containerViewController);
    m_content->setText(r.common);
    m_time->setText(r.timeString());
    m_aType = r.onOff;
    m_onOffLabel->setText(r.onOff == QLatin1String("1") || r.onOff == QLatin1String("3") ? QStringLiteral("上班")
                                                                                          : QStringLiteral("下班"));
    // Only 1 shows the model name. Any other value shows the device button, which sits at the same
    // left edge, so the two are never visible together.
    const bool knownDevice = r.modelErr == 1;
    m_equipmentModel->setText(r.model);
    m_equipmentModel->setVisible(knownDevice);
    m_equipmentDetails->setVisible(!knownDevice);

    const int grid = int(QVRShowImageControl::heightForFileStr(r.files));
    m_imageContent->controller = containerViewController;
    if (grid > 0) {
        m_imageContent->setImagesFileStr(r.files);
        m_imageContent->show();
    } else {
        m_imageContent->hide();
    }

    int x = 85;
    // Places one tag and moves x past it: two tags 30 wide land at 85 and 120. The view is shown
    // explicitly because a child added to a visible parent starts hidden in Qt. The exception flag
    // is only ever switched on here, so a later harmless tag cannot clear it.
    const auto tag = [this, &x](const QString &image, bool exception) {
        const QSize size = AttendReportImages::tagSize(image);
        const int width = size.width();
        auto *view = new ImageView(contentView());
        view->setGeometry(x, 15, width, size.height());
        AttendReportImages::show(view, image);
        view->show();
        m_tagViews << view;
        m_tags << qMakePair(image, x);
        x += width + 5;
        m_hasException = m_hasException || exception;
    };
    const bool onDuty = r.onOff == QLatin1String("1") || r.onOff == QLatin1String("3");
    // The status and place tags make the punch an exception; the device and extra tags are for
    // information only.
    if (r.status == 2)
        tag(onDuty ? QStringLiteral("icon_chidao.png") : QStringLiteral("icon_zaotui.png"), true);
    if (r.locusErr == 2)
        tag(QStringLiteral("icon_fanweiwai.png"), true);
    if (r.modelErr == 2)
        tag(QStringLiteral("icon_xinshebei.png"), false);
    if (r.extra == 2)
        tag(QStringLiteral("icon_jiaban.png"), false);

    m_labelPlace->setText(r.addr);
    m_labelPlace->setVisible(!r.addr.isEmpty());
    m_placeImage->show();
    // No punch time means a missing punch. This has to come after the general setup because it
    // hides views and replaces the text set above, and it counts as an exception even without a
    // tag.
    if (r.gmt == 0) {
        m_labelPlace->hide();
        m_placeImage->hide();
        m_equipmentModel->hide();
        m_equipmentDetails->hide();
        m_content->setText(QStringLiteral("未打卡"));
        m_hasException = true;
    }
    // Each of the four punch kinds has its own approval id; a code other than 1, 2 or 3 falls to
    // the last one.
    m_approvalId = r.onOff == QLatin1String("1")   ? r.approveIdOn
                   : r.onOff == QLatin1String("2") ? r.approveIdOff
                   : r.onOff == QLatin1String("3") ? r.approveIdOnNoon
                                                   : r.approveIdOffNoon;
    // An approval settles the exception, so this runs after all the checks that raise it. A punch
    // with status 2 and an approval keeps its tag but can no longer be selected, and its button
    // opens the approval.
    if (!m_approvalId.isEmpty())
        m_hasException = false;
    m_selectBtn->setVisible(edit && m_hasException);

    // Geometry below the name: remark, photos, place, then time and kind.
    const QFontMetrics metrics(UIStyle::font(15));
    // Measured from the label and not from the record, since a missing punch has had its text
    // replaced by now.
    const int textHeight = metrics.boundingRect(QRect(0, 0, textWidth, 100000), Qt::TextWordWrap, m_content->text()).height();
    int y = 36;
    m_content->setGeometry(62, y, textWidth, textHeight);
    y += textHeight + 5;
    if (grid > 0) {
        m_imageContent->setGeometry(62, y, textWidth, grid);
        y += grid + 5;
    }
    m_placeImage->setGeometry(62, y + 2, 10, 12);
    m_labelPlace->setGeometry(76, y, textWidth - 14, 16);
    y += 20;
    // Makes room for the select button, which spans 62 to 90: the kind label starts at 97 beside
    // it and at 64 without it.
    const int kindLeft = m_selectBtn->isVisible() ? 35 : 2;
    m_selectBtn->setGeometry(62, y, 28, 22);
    m_onOffLabel->setGeometry(62 + kindLeft, y, 32, 22);
    m_time->setGeometry(62 + kindLeft + 34, y, 40, 22);
    m_equipmentModel->setGeometry(62 + kindLeft + 80, y, 110, 22);
    m_equipmentDetails->setGeometry(62 + kindLeft + 80, y, 70, 22);
    m_addApprovalBtn->setGeometry(62 + textWidth - 70, y, 70, 22);
    m_imageContent->raise();
    m_content->raise();

    // This reaches the host from inside configuration, on every pass over such a row and before
    // the approval button is set. The record travels as a shared pointer to QVRJsonModel, so the
    // receiver has to unpack that type and cast it down.
    if (m_hasException && !edit && m_approvalId.isEmpty())
        report(QStringLiteral("openEdit"), QVariant::fromValue(std::static_pointer_cast<QVRJsonModel>(record)));
    // An existing approval can be viewed even when allowEdit is off; a new one needs both an open
    // exception and allowEdit. In other cases the button stays hidden from the reset at the top.
    if (!m_approvalId.isEmpty()) {
        m_addApprovalBtn->setTitle(QStringLiteral("查看处理"));
        m_addApprovalBtn->show();
    } else if (m_hasException && allowEdit) {
        m_addApprovalBtn->setTitle(QStringLiteral("异常处理"));
        m_addApprovalBtn->show();
    }
}

// One button serves both cases, told apart by the approval id from the last configuration. Viewing
// passes that id, adding passes the punch kind code.
void AttendReportDetailsTableViewCell::approvalClick()
{
    if (!m_approvalId.isEmpty())
        report(QStringLiteral("lookApproval"), m_approvalId);
    else
        report(QStringLiteral("addApproval"), m_aType);
}

void AttendReportDetailsTableViewCell::selectBtnClick()
{
    // The new state is written to the record before the host is told, so the host can read it
    // there, and configuration restores it when the row is reused.
    m_selectBtn->setSelected(!m_selectBtn->isSelected());
    if (m_model)
        m_model->isSelected = m_selectBtn->isSelected();
    report(QStringLiteral("selectClick"), m_aType);
}

void AttendReportDetailsTableViewCell::placeClickAction()
{
    if (m_model)
        report(QStringLiteral("placeClickAction"), QVariant::fromValue(std::static_pointer_cast<QVRJsonModel>(m_model)));
}

void AttendReportDetailsTableViewCell::equipmentDetailsAction()
{
    if (m_model)
        report(QStringLiteral("equipmentDetails"), QVariant::fromValue(std::static_pointer_cast<QVRJsonModel>(m_model)));
}
