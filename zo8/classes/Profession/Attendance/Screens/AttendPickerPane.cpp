#include "AttendPickerPane.h"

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
        setAttribute(Qt::WA_StyledBackground);
        setStyleSheet(QStringLiteral("background-color: rgba(0, 0, 0, 77);"));
    }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        QWidget::mouseReleaseEvent(event);
        if (m_tapped)
            m_tapped();
    }

private:
    std::function<void()> m_tapped;
};

}  // namespace

AttendPickerPane::AttendPickerPane(QObject *parent) : QObject(parent) {}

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
    close();
    if (!host)
        return;
    m_backView = new PaneBackdrop(host, [this] { close(); });
    m_picker = new OptionPicker(host);
    m_picker->setAutoFillBackground(true);
    QPalette palette = m_picker->palette();
    palette.setColor(QPalette::Window, Qt::white);
    m_picker->setPalette(palette);
    m_picker->setColumns(columns);
    m_confirm = new Button(host);
    m_confirm->setTitle(QStringLiteral("确定"));
    m_confirm->setTitleColor(QColor(0x44, 0xAD, 0xFF));
    m_confirm->setTitleFont(UIStyle::font(14));
    connect(m_confirm, &QAbstractButton::clicked, this, [confirm] {
        if (confirm)
            confirm();
    });
    const QRect area = host->rect();
    m_backView->setGeometry(area);
    const QRect pickerEnd(0, area.height() - kHeight, area.width(), kHeight);
    const QRect buttonEnd(area.width() - 80, pickerEnd.top(), 80, 34);
    for (QWidget *part : {static_cast<QWidget *>(m_backView.data()), static_cast<QWidget *>(m_picker.data()),
                          static_cast<QWidget *>(m_confirm.data())}) {
        part->show();
        part->raise();
    }
    for (const auto &[widget, end] : {std::pair<QWidget *, QRect>{m_picker, pickerEnd}, {m_confirm, buttonEnd}}) {
        widget->setGeometry(end.translated(0, kHeight));
        auto *slide = new QPropertyAnimation(widget, "geometry", widget);
        slide->setDuration(300);
        slide->setStartValue(end.translated(0, kHeight));
        slide->setEndValue(end);
        slide->start(QAbstractAnimation::DeleteWhenStopped);
    }
}

void AttendPickerPane::close()
{
    for (QWidget *part : {static_cast<QWidget *>(m_backView.data()), static_cast<QWidget *>(m_picker.data()),
                          static_cast<QWidget *>(m_confirm.data())}) {
        if (part) {
            part->hide();
            part->deleteLater();
        }
    }
    m_backView = nullptr;
    m_picker = nullptr;
    m_confirm = nullptr;
}
