/*
 * Builds a shaded view with a text input box, and reports the two buttons to a delegate.
 * showInWindow attaches the view to a host, which must happen before the view is loaded and shown;
 * viewDidLoad then creates the widgets and computes their frames once. The members for the box,
 * field and buttons stay null until that has run. cancel and confirm only pass the tap on, so the
 * box remains until its owner removes it.
 */
#include "CustomAlertViewController.h"

#include "CustomAlertDelegate.h"

#include "UIKit/SettingColor.h"
#include "utils/ChosenFontScale.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/OverlayView.h"
#include "ui/TextField.h"
#include "ui/UIStyle.h"
#include "ui/Window.h"

#include <QMouseEvent>

namespace {

QSize mainScreenSize()
{
    // Without a key window the standard phone size stands in, so the layout still has a usable
    // width.
    if (Window *window = Window::keyWindow())
        return window->size();
    return QSize(Window::kPhoneWidth, Window::kPhoneHeight);
}

// A hairline in place of the "dv_line" pictures.
QWidget *hairline(QWidget *parent, const QRect &frame)
{
    auto *line = new QWidget(parent);
    line->setAttribute(Qt::WA_StyledBackground);
    line->setStyleSheet(QStringLiteral("background: #D9D9D9;"));
    line->setGeometry(frame);
    return line;
}

}  // namespace

CustomAlertViewController::CustomAlertViewController(const QString &title, QWidget *parent)
    : ViewController(parent), m_title(title)
{
    // Laid over the screen it asks about: only the shade covers that screen,
    // which a screen's own filled background would hide.
    setAutoFillBackground(false);
}

void CustomAlertViewController::viewDidLoad()
{
    const QSize screen = mainScreenSize();
    const int W = screen.width();
    // Three known screen widths get their own box width and top offset; other widths keep these
    // defaults. The box widths are all even, so halving them for the two buttons loses no point.
    int pw = 300;
    int top = 100;
    if (W == 320) {
        pw = 280;
        top = 80;
    } else if (W == 375) {
        pw = 310;
        top = 100;
    } else if (W == 414) {
        pw = 320;
        top = 150;
    }

    resize(screen);
    // Created before the box, so the box is stacked above it.
    auto *shade = new QWidget(this);
    shade->setObjectName(QStringLiteral("shade"));
    shade->setAttribute(Qt::WA_StyledBackground);
    shade->setStyleSheet(QStringLiteral("#shade { background: rgba(0, 0, 0, 178); }"));
    shade->setGeometry(QRect(QPoint(0, 0), screen));

    m_box = new QWidget(this);
    m_box->setObjectName(QStringLiteral("alertBox"));
    m_box->setAttribute(Qt::WA_StyledBackground);
    m_box->setStyleSheet(QStringLiteral("#alertBox { background: #FAFAFA; border-radius: 10px; }"));
    // Each line grows by what its text grows beyond the standard size; at
    // the standard size the box keeps its 148 points.
    const int titleHeight = ChosenFontScale::grown(34, 17);
    // The 30 points are the 15 above the title and 15 between title and field. At the standard
    // size the field starts at 34 + 30 = 64, the rule lies at 64 + 30 + 10 = 104, and the box ends
    // at 104 + 44 = 148.
    const int fieldTop = titleHeight + 30;
    const int fieldHeight = ChosenFontScale::grown(30, 14);
    const int rule = fieldTop + fieldHeight + 10;
    const int buttonHeight = ChosenFontScale::grown(44, 17);
    m_box->setGeometry((W - pw) / 2, top, pw, rule + buttonHeight);

    auto *titleLabel = new Label(m_title, m_box);
    titleLabel->setObjectName(QStringLiteral("titleLabel"));
    titleLabel->setTextAlignment(Qt::AlignCenter);
    titleLabel->setTextFont(ChosenFontScale::font(17));
    titleLabel->setGeometry(10, 15, pw - 30, titleHeight);

    m_textField = new TextField(m_box);
    m_textField->setObjectName(QStringLiteral("alertTextField"));
    m_textField->becomeFirstResponder();
    m_textField->setTextFont(ChosenFontScale::font(14));
    m_textField->setStyleSheet(QStringLiteral("TextField { border: 0.5px solid #C8C8C8; background: white; }"));
    // An empty view 5 points wide keeps the text away from the field's left border.
    auto *margin = new QWidget;
    margin->setFixedSize(5, fieldHeight);
    m_textField->setLeftView(margin, TextField::ViewMode::Always);
    m_textField->setGeometry(15, fieldTop, pw - 30, fieldHeight);

    hairline(m_box, QRect(0, rule, pw, 1));
    // Splits the button row at the same x where the confirm button begins.
    hairline(m_box, QRect(pw / 2, rule, 1, buttonHeight));

    m_cancelButton = new Button(QStringLiteral("取消"), m_box);
    m_cancelButton->setTitleColor(UIStyle::tintColor());
    m_cancelButton->setTitleFont(ChosenFontScale::font(17));
    m_cancelButton->setGeometry(0, rule, pw / 2, buttonHeight);
    m_cancelButton->setAction([this] { cancel(); });
    m_confirmButton = new Button(QStringLiteral("确定"), m_box);
    m_confirmButton->setTitleColor(UIStyle::tintColor());
    m_confirmButton->setTitleFont(ChosenFontScale::font(17));
    m_confirmButton->setGeometry(pw / 2, rule, pw / 2, buttonHeight);
    m_confirmButton->setAction([this] { confirm(); });
    // The rules lie under the buttons' edges; keep them visible.
    for (QObject *child : m_box->children()) {
        if (auto *w = qobject_cast<QWidget *>(child); w && !qobject_cast<Button *>(w) && w != m_textField && w != titleLabel)
            w->raise();
    }
}

void CustomAlertViewController::showInWindow(QWidget *window)
{
    // The given window wins over the default host; with neither, the view is not even loaded.
    QWidget *host = window ? window : OverlayView::defaultHost();
    if (!host)
        return;
    // Reparenting hides a widget in Qt, so show() has to follow.
    setParent(host);
    // Creates the text field that is focused below; it does nothing more when the box is shown a
    // second time, so text typed earlier is still there.
    loadViewIfNeeded();
    // Comes after loading because viewDidLoad sizes the view by the key window, while here it has
    // to fit the actual host.
    setGeometry(host->rect());
    show();
    // Puts the view above siblings already in the host.
    raise();
    m_textField->setFocus();
}

void CustomAlertViewController::mousePressEvent(QMouseEvent *event)
{
    // The shade swallows taps: the screens beneath stay untouched.
    event->accept();
}

// Without a delegate the tap has no effect and the box stays open.
void CustomAlertViewController::cancel()
{
    if (m_delegate)
        m_delegate->AlertViewcancelSend(this);
}

void CustomAlertViewController::confirm()
{
    // The text is read at the moment of the call and passed unchecked; if the view was never
    // loaded, the delegate gets an empty string.
    if (m_delegate)
        m_delegate->AlertViewConfirmWithMsssage(this, m_textField ? m_textField->text() : QString());
}
