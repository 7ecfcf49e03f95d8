/*
 * Lays a backdrop and a sliding wheel panel over a host widget, and holds them by guarded pointers
 * that also tell whether the pane is open. show clears an earlier opening, builds the parts as
 * children of the host and starts the slide; close hides them, schedules their deletion and
 * forgets them. The confirm button only runs the caller's callback, which reads picker() and then
 * calls close itself.
 */
#include "AttendPickerPane.h"

#include "component/control/ZTDatePickCustomView.h"
#include "ui/Button.h"
#include "ui/OptionPicker.h"
#include "ui/UIStyle.h"

#include <QMouseEvent>
#include <QPropertyAnimation>

namespace {

// A dark backdrop whose tap closes the pane.
class PaneBackdrop : public QWidget {
public:
    PaneBackdrop(QWidget *parent, std::function<void()> tapped) : QWidget(parent), m_tapped(std::move(tapped))
    {
        // A plain QWidget subclass paints a style sheet background only with this attribute.
        setAttribute(Qt::WA_StyledBackground);
        setStyleSheet(QStringLiteral("background-color: rgba(0, 0, 0, 77);"));
    }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        QWidget::mouseReleaseEvent(event);
        // The callback ends in close, called from inside this widget's own event handler, so it
        // must stay the last step.
        if (m_tapped)
            m_tapped();
    }

private:
    std::function<void()> m_tapped;
};

}  // namespace

AttendPickerPane::AttendPickerPane(QObject *parent) : QObject(parent) {}

// The parts are children of the host, not of this object, so they would stay on screen without
// this call.
AttendPickerPane::~AttendPickerPane()
{
    close();
}

OptionPicker *AttendPickerPane::picker() const
{
    return m_picker;
}

void AttendPickerPane::show(QWidget *host, const QList<QStringList> &columns, std::function<void()> confirm)
{
    // Runs before the host check, so a null host still closes an open pane.
    close();
    if (!host)
        return;
    m_backView = new PaneBackdrop(host, [this] { close(); });
    // The shared picker layout: "确定" in a bar of its own above the wheel.
    m_panel = new QWidget(host);
    m_panel->setObjectName(QStringLiteral("attendPickerPanel"));
    m_panel->setAttribute(Qt::WA_StyledBackground);
    m_panel->setAttribute(Qt::WA_NoMousePropagation);
    // The id selector keeps the white background to the panel, so its children do not inherit it.
    m_panel->setStyleSheet(QStringLiteral("#attendPickerPanel { background: white; }"));
    m_picker = new OptionPicker(m_panel);
    m_picker->setAutoFillBackground(true);
    QPalette palette = m_picker->palette();
    palette.setColor(QPalette::Window, Qt::white);
    m_picker->setPalette(palette);
    m_picker->setColumns(columns);
    m_confirm = new Button(m_panel);
    m_confirm->setTitle(QStringLiteral("确定"));
    m_confirm->setTitleColor(QColor(0x44, 0xAD, 0xFF));
    m_confirm->setTitleFont(UIStyle::font(14));
    connect(m_confirm, &QAbstractButton::clicked, this, [confirm] {
        if (confirm)
            confirm();
    });
    const QRect area = host->rect();
    const int w = area.width();
    const int height = ZTDatePickCustomView::kBarHeight + ZTDatePickCustomView::kWheelHeight;
    m_backView->setGeometry(area);
    m_picker->setGeometry(ZTDatePickCustomView::wheelFrame(w));
    m_confirm->setGeometry(ZTDatePickCustomView::confirmFrame(w));
    const QRect end(0, area.height() - height, w, height);
    // The backdrop is raised first and the panel after it, which leaves the panel on top.
    for (QWidget *part : {static_cast<QWidget *>(m_backView.data()), m_panel.data()}) {
        part->show();
        part->raise();
    }
    m_panel->setGeometry(end.translated(0, height));
    // The panel owns the animation, so closing during the slide ends both. With a host 800 high
    // and a pane of 260, the top edge moves from 800 to 540.
    auto *slide = new QPropertyAnimation(m_panel, "geometry", m_panel);
    slide->setDuration(300);
    slide->setStartValue(end.translated(0, height));
    slide->setEndValue(end);
    slide->start(QAbstractAnimation::DeleteWhenStopped);
}

void AttendPickerPane::close()
{
    for (QWidget *part : {static_cast<QWidget *>(m_backView.data()), m_panel.data()}) {
        if (part) {
            part->hide();
            // Deferred, since close may run from a click on one of these very widgets.
            part->deleteLater();
        }
    }
    // Cleared at once, so isShown is false before the deletion happens.
    m_backView = nullptr;
    m_panel = nullptr;
    m_picker = nullptr;
    m_confirm = nullptr;
}
