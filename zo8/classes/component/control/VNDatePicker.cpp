/*
 * Pairs a date wheel with a dimmed layer, both placed in the host by showInView(). The cancel
 * button, a tap on the layer and confirmAction() all close through cannelAction(), which detaches
 * the picker and drops the layer. The picker itself survives closing and can be shown again.
 */
#include "VNDatePicker.h"

#include "Core/Utils/QVRTimeUtil.h"
#include "UIKit/QVRScreen.h"

#include "ui/Button.h"
#include "ui/DatePicker.h"
#include "ui/UIStyle.h"

#include <QMouseEvent>

namespace vndatepicker {

// The dimmed area; a tap on it cancels.
class Dim : public QWidget {
public:
    Dim(std::function<void()> onTap, QWidget *parent) : QWidget(parent), m_onTap(std::move(onTap))
    {
        setAttribute(Qt::WA_StyledBackground);
        setStyleSheet(QStringLiteral("background: rgba(0,0,0,128);"));
    }

protected:
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        event->accept();
        if (m_onTap)
            m_onTap();
    }

private:
    std::function<void()> m_onTap;
};

}  // namespace vndatepicker

VNDatePicker *VNDatePicker::newDatePicker()
{
    auto *picker = new VNDatePicker();
    // The picker is 181 high, 40 for the buttons and 141 for the wheel, and ends 64 above the
    // screen height, where the dimmed layer ends too. For a height of 667 it spans 422 to 603.
    picker->setGeometry(0, QVRScreen::height() - 245, QVRScreen::width(), 181);
    return picker;
}

VNDatePicker::VNDatePicker(QWidget *parent) : QWidget(parent)
{
    UIStyle::ensureInstalled();
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    const int w = QVRScreen::width();
    auto *cancel = new Button(QStringLiteral("取消"), this);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    cancel->setGeometry(0, 0, 70, 40);
    cancel->setAction([this] { cannelAction(); });
    auto *confirm = new Button(QStringLiteral("确定"), this);
    confirm->setObjectName(QStringLiteral("confirmButton"));
    confirm->setGeometry(w - 70, 0, 70, 40);
    confirm->setTitleColor(QColor(0x45AEFF));
    confirm->setAction([this] { confirmAction(); });
    m_datePicker = new DatePicker(DatePicker::Mode::Date, this);
    m_datePicker->setGeometry(0, 40, w, 141);
    m_datePicker->setDate(QDateTime::fromSecsSinceEpoch(QVRTimeUtil::nowSeconds()));
}

// The layer is a child of the host, not of the picker, so it needs its own delete. The QPointer is
// null if the host freed it first.
VNDatePicker::~VNDatePicker()
{
    delete m_dimView;
}

void VNDatePicker::showInView(QWidget *host)
{
    if (!host)
        return;
    // Showing again without closing would otherwise leave the earlier layer in its host.
    delete m_dimView;
    m_dimView = new vndatepicker::Dim([this] { cannelAction(); }, host);
    m_dimView->setObjectName(QStringLiteral("datePickerDim"));
    m_dimView->setGeometry(0, 0, QVRScreen::width(), QVRScreen::height() - 64);
    m_dimView->show();
    m_dimView->raise();
    // From here until closing the host is the parent and would delete the picker with itself.
    // raise() comes after the layer's, so the picker lies above it.
    setParent(host);
    show();
    raise();
}

void VNDatePicker::confirmAction()
{
    // Whatever time the wheel holds, the answer names the start of the day.
    const QVRTimeUtil::Fields f = QVRTimeUtil::fieldsForSeconds(m_datePicker->date().toSecsSinceEpoch());
    const QDateTime midnight = QVRTimeUtil::localDateTime(QDate(f.year, f.month, f.day), QTime(0, 0));
    const QString day = QString::number(midnight.toSecsSinceEpoch() * 1000);
    // The day is read and the picker closed before the handler runs, so a handler that shows the
    // picker again does not have it closed straight afterwards.
    cannelAction();
    if (m_finishCallBack)
        m_finishCallBack(day);
}

void VNDatePicker::cannelAction()
{
    hide();
    setParent(nullptr);
    if (m_dimView) {
        m_dimView->hide();
        // A tap on the layer gets here from the layer's own event handler, so it must outlive this
        // call.
        m_dimView->deleteLater();
        m_dimView = nullptr;
    }
}
