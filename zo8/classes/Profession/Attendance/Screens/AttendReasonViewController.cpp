/*
 * Shows a single explanation as a title, a grey line with time and place, and a read-only text
 * filling the rest. viewDidLoad reads the public fields once, so the opener must set them before
 * the screen loads; later changes do not reach the labels.
 */
#include "AttendReasonViewController.h"

#include "Core/Screens/UIViewControllerPelmo.h"
#include "Core/Utils/QVRTimeUtil.h"

#include "ui/Label.h"
#include "utils/ChosenFontScale.h"

#include <QTextEdit>
#include <QVBoxLayout>

AttendReasonViewController::AttendReasonViewController(QWidget *parent) : BaseViewController(parent) {}

AttendReasonViewController::~AttendReasonViewController() = default;

QString AttendReasonViewController::titleFor(qint64 type)
{
    switch (type) {
    case 1: return QStringLiteral("迟到说明");
    case 2: return QStringLiteral("早退说明");
    case 3: return QStringLiteral("加班说明");
    case 4: return QStringLiteral("范围外说明");
    default: return QStringLiteral("打卡说明");
    }
}

void AttendReasonViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    UIViewControllerPelmo::setBackButton(this);
    setTitle(titleFor(type));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(15, 15, 15, 15);
    column->setSpacing(10);
    m_timeAndPlace = new Label(this);
    m_timeAndPlace->setTextFont(ChosenFontScale::font(14));
    m_timeAndPlace->setTextColor(QColor(0x99, 0x99, 0x99));
    m_timeAndPlace->setNumberOfLines(0);
    // The text is parsed as a number; anything that is not one counts as 0.
    QString line = QVRTimeUtil::getTimeStr1WithoutYear(time.toLongLong());
    if (!addr.isNull())
        line += QLatin1Char(' ') + addr;
    m_timeAndPlace->setText(line);
    m_detialTextView = new QTextEdit(this);
    m_detialTextView->setReadOnly(true);
    m_detialTextView->setFont(ChosenFontScale::font(15));
    // Plain text, so markup in the reason appears as typed.
    m_detialTextView->setPlainText(reason);
    column->addWidget(m_timeAndPlace);
    // Stretch 1 gives the text all the height the line above leaves.
    column->addWidget(m_detialTextView, 1);
}
