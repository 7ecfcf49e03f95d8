/*
 * Shows one kept draft on a tinted panel, with a time and a state on the first line and the place
 * under them. configuration() fills the labels from the draft and then lays the row out at once.
 * The state is worked out from whether the draft has an id, and the positions are fixed to suit
 * the row's constant height.
 */
#include "CRMListTableViewCell.h"

#include "Profession/CRM/Visit/Model/CRMDraftData.h"

#include "utils/ChangeFontLabel.h"

#include "ui/Label.h"

#include <QDateTime>

CRMListTableViewCell::CRMListTableViewCell(QWidget *parent)
    : QVRCustomSeparatorCell(CellStyle::Default, kIdentifier, parent),
      m_panel(new QWidget(contentView())),
      m_time(new Label(m_panel)),
      m_place(new Label(m_panel)),
      m_state(new Label(m_panel))
{
    m_panel->setObjectName(QStringLiteral("view"));
    m_panel->setAutoFillBackground(true);
    QPalette palette = m_panel->palette();
    palette.setColor(QPalette::Window, QColor(0xED, 0xFA, 0xFE));
    m_panel->setPalette(palette);
    m_time->setObjectName(QStringLiteral("visitTimeLab"));
    m_place->setObjectName(QStringLiteral("visitAddLab"));
    m_state->setObjectName(QStringLiteral("textLab"));
    QFont font;
    font.setPixelSize(14);
    m_time->setTextFont(font);
    m_time->setTextColor(QColor(0x33, 0x33, 0x33));
    font.setPixelSize(12);
    m_place->setTextFont(font);
    m_place->setTextColor(QColor(0x99, 0x99, 0x99));
    m_state->setTextFont(font);
    m_state->setTextColor(QColor(0x5E, 0x7F, 0xAC));
    m_state->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    for (Label *label : {m_time, m_place, m_state})
        ChangeFontLabel::applySelectedFontSize(label);
}

CRMListTableViewCell::~CRMListTableViewCell() = default;

QString CRMListTableViewCell::timeText(qint64 milliseconds)
{
    // The division drops the milliseconds, which the text doesn't show: 90500 becomes 90 seconds,
    // read as minute 1.
    const QDateTime when = QDateTime::fromSecsSinceEpoch(milliseconds / 1000);
    return QString::asprintf("%02d-%02d %02d:%02d", when.date().month(), when.date().day(), when.time().hour(),
                             when.time().minute());
}

void CRMListTableViewCell::configuration(const std::shared_ptr<CRMDraftData> &draft)
{
    if (!draft)
        return;
    // Only present values are shown; a reused row keeps the rest.
    if (!draft->Place.isEmpty())
        m_place->setText(draft->Place);
    if (!draft->recordDate.isEmpty())
        m_time->setText(timeText(draft->recordDate.toLongLong()));
    // Set for every draft, unlike the two above: an empty id means the record is still a draft,
    // any other id that it is synced.
    m_state->setText(draft->id.isEmpty() ? QStringLiteral("拜访记录，已存为草稿") : QStringLiteral("拜访记录，已同步"));
    layoutSubviews();
}

void CRMListTableViewCell::layoutSubviews()
{
    QVRCustomSeparatorCell::layoutSubviews();
    const int w = contentView()->width();
    const int h = contentView()->height();
    // In a row 55 high the panel is 45 high and the two lines fill 2 to 42. The state label ends
    // 10 inside the panel's right edge, since pw - 170 + 160 = pw - 10.
    m_panel->setGeometry(10, 5, qMax(0, w - 20), qMax(0, h - 10));
    const int pw = m_panel->width();
    m_time->setGeometry(10, 2, 110, 20);
    m_state->setGeometry(qMax(0, pw - 170), 2, 160, 20);
    m_place->setGeometry(10, 22, qMax(0, pw - 20), 20);
}
