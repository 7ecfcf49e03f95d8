/*
 * Fills and lays out the top row of a member's report from one AttendanceData. The constructor
 * makes the views once, configuration() rewrites the texts and the avatar on each call, and
 * layoutSubviews() places them by the current font scale. from and to are public state that
 * configuration() reads, so a caller sets or clears them before calling it.
 */
#include "IndividualAttendReportHeadTableViewCell.h"

#include "AttendanceData.h"

#include "Profession/Public/PublicImages.h"

#include "Core/Model/Contact/ContactData.h"
#include "Core/Screens/PelmoImage.h"
#include "Core/Utils/QVRTimeUtil.h"
#include "Foundation/NSStrUtil.h"
#include "Image/CacheImageView.h"

#include "ui/ImageView.h"
#include "ui/Label.h"
#include "utils/ChosenFontScale.h"

namespace {

// A plain QWidget child paints no background of its own, so autoFillBackground has to be on for
// the palette colour to show as a line.
QWidget *headLine(QWidget *parent)
{
    auto *view = new QWidget(parent);
    view->setAutoFillBackground(true);
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, QColor(0xE5, 0xE5, 0xE5));
    view->setPalette(palette);
    return view;
}

}  // namespace

IndividualAttendReportHeadTableViewCell::IndividualAttendReportHeadTableViewCell(QWidget *parent)
    : QVRCustomSeparatorCell(CellStyle::Default, kIdentifier, parent),
      m_mLog(new ImageView(contentView())),
      m_name(new Label(contentView())),
      m_normal(new Label(contentView())),
      m_time(new Label(contentView())),
      m_lineH(headLine(contentView()))
{
    m_mLog->setCornerRadius(20);
    m_name->setTextFont(ChosenFontScale::font(15));
    m_normal->setTextFont(ChosenFontScale::font(12));
    m_normal->setTextColor(QColor(0x99, 0x99, 0x99));
    m_time->setTextFont(ChosenFontScale::font(12));
    m_time->setTextColor(QColor(0x59, 0x59, 0x59));
    m_time->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The order matters: entry i captions m_totals[i], configuration() fills the totals by the
    // same index, and the getters in the header return fixed entries.
    static const char *captions[] = {"出勤", "请假", "未打卡", "迟到", "早退"};
    for (int i = 0; i < 5; ++i) {
        m_totals[i] = new Label(contentView());
        m_totals[i]->setTextFont(ChosenFontScale::font(14));
        m_totals[i]->setTextAlignment(Qt::AlignCenter);
        m_captions[i] = new Label(QString::fromUtf8(captions[i]), contentView());
        m_captions[i]->setTextFont(ChosenFontScale::font(11));
        m_captions[i]->setTextColor(QColor(0x99, 0x99, 0x99));
        m_captions[i]->setTextAlignment(Qt::AlignCenter);
        if (i < 4)
            m_lines[i] = headLine(contentView());
    }
    setSelectionStyle(SelectionStyle::None);
}

double IndividualAttendReportHeadTableViewCell::height(quint64 fontSize)
{
    // Zero counts as size 16. Size 20 gives 119 * 20 / 16 = 148.75, which the caller has to round.
    return kBaseHeight * double(fontSize ? fontSize : 16) / 16.0;
}

void IndividualAttendReportHeadTableViewCell::configuration(const AttendanceData &data, const QString &year,
                                                           const QString &month)
{
    const auto contact = ContactData::getContact(data.mid, data.coId());
    const QImage people = publicImage(QStringLiteral("people"));
    if (contact && NSStrUtil::notEmptyOrNull(contact->mLogoValue())) {
        // arg() runs on the suffix alone, so percent escapes in the logo address are left as they
        // are. The recorded name is cleared next; otherwise a reused cell would still report
        // people.png.
        CacheImageView::setImageWithURL(m_mLog, contact->mLogoValue() + QStringLiteral("&th=%1").arg(4), people);
        PelmoImage::setImageName(m_mLog, QString());
    } else {
        m_mLog->setImage(people);
        PelmoImage::setImageName(m_mLog, QStringLiteral("people.png"));
    }
    m_name->setText(contact ? contact->displayName() : QString());
    // The month text is the default and a non-empty from replaces it. to is not tested; an empty
    // one would be read as 0.
    m_time->setText(QStringLiteral("%1年%2月").arg(year, month));
    if (NSStrUtil::notEmptyOrNull(from))
        m_time->setText(QStringLiteral("%1-%2").arg(QVRTimeUtil::getMDStr(from.toLongLong()),
                                                     QVRTimeUtil::getMDStr(to.toLongLong())));
    m_normal->setText(data.dName);
    // The server's totals as sent; nothing is computed here.
    m_totals[0]->setText(QStringLiteral("%1天").arg(data.all));
    m_totals[1]->setText(QStringLiteral("%1小时").arg(data.leave));
    m_totals[2]->setText(QStringLiteral("%1天").arg(data.noOn));
    m_totals[3]->setText(QStringLiteral("%1次").arg(data.late));
    m_totals[4]->setText(QStringLiteral("%1次").arg(data.early));
}

void IndividualAttendReportHeadTableViewCell::layoutSubviews()
{
    QVRCustomSeparatorCell::layoutSubviews();
    const int w = contentView()->width();
    const int h = contentView()->height();
    m_mLog->setGeometry(15, 10, 40, 40);
    // Lines grow with their texts at the chosen size and push the ones
    // below them down; the row itself grows by the same factor.
    const int nameHeight = ChosenFontScale::grown(20, 15);
    const int groupHeight = ChosenFontScale::grown(18, 12);
    const int totalHeight = ChosenFontScale::grown(20, 14);
    const int captionHeight = ChosenFontScale::grown(18, 11);
    const int groupTop = 10 + nameHeight + 2;
    // The rule stays at least 10 below the avatar, which ends at 50. With line heights 20 and 18,
    // groupTop is 32 and both sides give 60; taller text moves the rule down.
    const int rule = qMax(60, groupTop + groupHeight + 10);
    m_name->setGeometry(65, 10, w - 200, nameHeight);
    m_normal->setGeometry(65, groupTop, w - 200, groupHeight);
    m_time->setGeometry(w - 140, 10, 125, ChosenFontScale::grown(20, 12));
    m_lineH->setGeometry(0, rule, w, 1);
    const int column = w / 5;
    // Centres total and caption in the space under the rule. With h 119, rule 60 and heights 20
    // and 18, top is 60 + 19 / 2 = 69 in whole numbers.
    const int top = rule + (h - rule - totalHeight - captionHeight - 2) / 2;
    for (int i = 0; i < 5; ++i) {
        m_totals[i]->setGeometry(column * i, top, column, totalHeight);
        m_captions[i]->setGeometry(column * i, top + totalHeight, column, captionHeight);
        if (i < 4)
            m_lines[i]->setGeometry(column * (i + 1), rule + 10, 1, h - rule - 20);
    }
}
