#include "SelectTimeViewController.h"

#include "KDCalendarView.h"

#include "Core/Screens/UIViewControllerPelmo.h"

#include "ui/NavigationController.h"
#include "ui/Window.h"

SelectTimeViewController::SelectTimeViewController(QWidget *parent) : BaseViewController(parent)
{
}

void SelectTimeViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();  // also the 0xF8F8F8 background
    UIViewControllerPelmo::setBackButton(this);
    // Text that holds no number starts at now, like empty text.
    bool ok = false;
    const qint64 milliseconds = m_currentTime.trimmed().toLongLong(&ok);
    if (ok) {
        m_calendar = KDCalendarView::defaultCalendar(QPoint(0, 0), QDateTime::fromSecsSinceEpoch(milliseconds / 1000), this);
    } else {
        m_calendar = KDCalendarView::defaultCalendar(QPoint(0, 0), this);
    }
    m_calendar->setShowType(m_showType);
    const int screenWidth = Window::keyWindow() ? Window::keyWindow()->width() : Window::kPhoneWidth;
    m_calendar->setGeometry(0, 0, screenWidth, m_calendar->height());
    UIViewControllerPelmo::setRightBtn(this, QStringLiteral("确定"), [this] { selectAction(); });
}

QVariantMap SelectTimeViewController::result() const
{
    if (!m_calendar)
        return {};
    // The chosen day, like "timestamp": the month on screen may be another
    // one when the user paged after tapping a day.
    return {
        {QStringLiteral("year"), m_calendar->chosenYear()},
        {QStringLiteral("month"), m_calendar->chosenMonth()},
        {QStringLiteral("day"), m_calendar->chosenDay()},
        {QStringLiteral("hour"), m_calendar->hour()},
        {QStringLiteral("minute"), m_calendar->minute()},
        {QStringLiteral("timestamp"), m_calendar->timestamp()},
    };
}

void SelectTimeViewController::selectAction()
{
    if (const Callback callback = finishActionCallback())
        callback(result());
    if (NavigationController *navigation = navigationController())
        navigation->popViewController(true);
}
