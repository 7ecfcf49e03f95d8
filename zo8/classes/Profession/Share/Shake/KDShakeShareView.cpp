/*
 * Shows the screenshot panel, lets the user pick a platform and edit the text, and reports the
 * outcome once the board has slid away. Clicks travel from button to board to panel; the panel
 * plays the closing move first and only then calls its own delegate, passing itself as sender.
 * Opening is a chain too: the fade's end starts the tilt and slide. After the fade, every move
 * goes through animateTo, and m_running holds the current animation so that a new one replaces it.
 */
#include "KDShakeShareView.h"

#include <QHash>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QVariantAnimation>

namespace {

struct TypeLook {
    QColor color;
    QString mark;
};

// Built on first use and shared by all buttons.
const QHash<QString, TypeLook> &looks()
{
    static const QHash<QString, TypeLook> table{
        {QStringLiteral("SharePlatformTypeWechatSession"), {QColor(0x2DC100), QStringLiteral("微")}},
        {QStringLiteral("SharePlatformTypeWechatTimeline"), {QColor(0x3FAE2A), QStringLiteral("圈")}},
        {QStringLiteral("SharePlatformTypeTenxun"), {QColor(0x1B95E0), QStringLiteral("腾")}},
        {QStringLiteral("SharePlatformTypeSina"), {QColor(0xE6162D), QStringLiteral("博")}},
        {QStringLiteral("SharePlatformTypeQzone"), {QColor(0xF8B500), QStringLiteral("空")}},
        {QStringLiteral("SharePlatformTypeQQ"), {QColor(0x12B7F5), QStringLiteral("Q")}},
    };
    return table;
}

}  // namespace

// --- platform button

KDShakeShareButton::KDShakeShareButton(const QRect &frame, const QString &shareType, QWidget *parent)
    : QPushButton(parent), m_shareType(shareType)
{
    setGeometry(frame);
    setCursor(Qt::PointingHandCursor);
    // An unknown type leaves m_color invalid, so hasIcons() is false: the button paints nothing
    // but still exists and can be clicked.
    const auto it = looks().constFind(shareType);
    if (it != looks().cend()) {
        m_color = it->color;
        m_mark = it->mark;
    }
}

void KDShakeShareButton::setShareSelect(bool selected)
{
    m_shareSelect = selected;
    update();
}

void KDShakeShareButton::paintEvent(QPaintEvent *)
{
    // A type without icons draws nothing.
    if (!hasIcons())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_shareSelect ? m_color : QColor(0xC8C8C8));
    // Inset by one pixel so the smoothed edge is not clipped: a 24 by 24 button gets a 22 by 22
    // circle.
    painter.drawEllipse(rect().adjusted(1, 1, -1, -1));
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setPixelSize(12);
    painter.setFont(font);
    painter.drawText(rect(), Qt::AlignCenter, m_mark);
}

// --- board

KDShakeShareTextBoard::KDShakeShareTextBoard(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("shakeBoard"));
    // A plain QWidget subclass paints its style sheet background only with this attribute. The
    // #shakeBoard selector keeps the rule off the child widgets.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#shakeBoard{background:white;border-radius:5px;}"));
    m_textView = new QPlainTextEdit(this);
    m_textView->setStyleSheet(QStringLiteral("QPlainTextEdit{border:1px solid #E0E0E0;font-size:14px;}"));
    m_close = new QPushButton(QStringLiteral("关闭"), this);
    m_share = new QPushButton(QStringLiteral("分享"), this);
    for (QPushButton *button : {m_close, m_share}) {
        button->setFlat(true);
        button->setCursor(Qt::PointingHandCursor);
    }
    m_close->setStyleSheet(QStringLiteral("QPushButton{border:none;color:#888888;font-size:14px;}"));
    m_share->setStyleSheet(QStringLiteral("QPushButton{border:none;color:#44ADFF;font-size:14px;}"));
    connect(m_close, &QPushButton::clicked, this, [this] { btnCloseClick(); });
    connect(m_share, &QPushButton::clicked, this, [this] { btnShareClick(); });
}

void KDShakeShareTextBoard::setShareTypes(const QStringList &types, const QString &text,
                                          KDShakeShareTextBoardDelegate *delegate)
{
    // An earlier call with an empty type list does not count as set, since both lists are still
    // empty.
    if (!m_shareTypes.isEmpty() || !m_buttons.isEmpty())
        return;
    m_shareText = text;
    m_delegate = delegate;
    m_shareTypes = types;
    // The placeholder goes in as ordinary editor text, so toPlainText() returns it if the user
    // leaves it; m_shareText keeps the text as given.
    m_textView->setPlainText(text.trimmed().isEmpty() ? kPlaceholder : text);
    for (int i = 0; i < types.size(); ++i) {
        // Buttons are 24 wide with a gap of 4, starting just right of the close button, which ends
        // at x 40. The third one (i = 2) sits at 42 + 56 = 98.
        auto *button = new KDShakeShareButton(QRect(42 + 28 * i, 8, 24, 24), types.at(i), this);
        connect(button, &QPushButton::clicked, this, [this, button] { shareTypeButtonClick(button); });
        m_buttons.append(button);
        if (i == 0) {
            button->setShareSelect(true);
            m_selectButton = button;
        }
    }
    // The layout is computed once from the current size, so the board must have its geometry
    // before this call. At height 105 the text box runs from y 40 to 97.
    const int w = width();
    m_close->setGeometry(4, 4, 36, 32);
    m_share->setGeometry(w - 48, 4, 44, 32);
    m_textView->setGeometry(8, 40, w - 16, height() - 48);
}

void KDShakeShareTextBoard::shareTypeButtonClick(KDShakeShareButton *button)
{
    // Clicking the selected button again changes nothing, so one choice always remains once made.
    if (!button || button == m_selectButton)
        return;
    if (m_selectButton)
        m_selectButton->setShareSelect(false);
    m_selectButton = button;
    button->setShareSelect(true);
}

void KDShakeShareTextBoard::btnCloseClick()
{
    m_textView->clearFocus();
    if (m_delegate)
        m_delegate->shakeShareTextBoardCloseAction(this);
}

void KDShakeShareTextBoard::btnShareClick()
{
    // With an empty type list nothing was ever selected, and a click on share is ignored.
    if (!m_delegate || !m_selectButton)
        return;
    // The text as the user left it on the board.
    m_delegate->shakeShareTextBoardShareAction(this, m_selectButton->shareType(), m_textView->toPlainText());
}

// --- panel

KDShakeShareView::KDShakeShareView(QWidget *window) : QWidget(window)
{
    setObjectName(QStringLiteral("KDShakeShareView"));
    if (window)
        setGeometry(window->rect());
    m_board = new KDShakeShareTextBoard(this);
}

void KDShakeShareView::shareTopPlatform(const QStringList &types, const QString &text, const QImage &image,
                                        KDShakeShareTextBoardDelegate *delegate)
{
    m_delegate = delegate;
    // Must precede setShareTypes, which reads the board's size. In a window 600 high the board
    // starts hidden at y 620 and later rests at 485, its bottom 10 above the edge.
    m_board->setGeometry(10, boardHiddenY(), width() - 20, KDShakeShareTextBoard::kHeight);
    // The panel makes itself the board's delegate, to put the closing animation between a click
    // and the outer delegate.
    m_board->setShareTypes(types, text, this);
    m_image = image;
    m_opacity = 0.2;
    m_rotation = 0;
    // A child added to a window already on screen stays hidden until shown; raise() then puts it
    // above its siblings.
    show();
    raise();
    auto *fade = new QVariantAnimation(this);
    fade->setDuration(kAnimationMs);
    fade->setStartValue(0.2);
    fade->setEndValue(1.0);
    connect(fade, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_opacity = v.toDouble();
        update();
    });
    connect(fade, &QVariantAnimation::finished, this,
            [this] { animateTo(kTilt, boardRestY(), kAnimationMs, {}); });
    m_running = fade;
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

// Moves tilt and board on one 0 to 1 progress value, starting from wherever they are now, so an
// interrupted move continues without a jump. Going from y 620 to 485, halfway gives int(552.5) =
// 552.
void KDShakeShareView::animateTo(double rotation, int boardY, int ms, std::function<void()> done)
{
    // Stopping an animation before its end does not emit finished, so the replaced one's `done`
    // never runs. A tap during the closing slide thus cancels the pending close or share, and a
    // second click on close still yields one report.
    if (m_running)
        m_running->stop();
    const double fromRotation = m_rotation;
    const int fromY = m_board->y();
    auto *move = new QVariantAnimation(this);
    move->setDuration(ms);
    move->setStartValue(0.0);
    move->setEndValue(1.0);
    connect(move, &QVariantAnimation::valueChanged, this, [this, fromRotation, rotation, fromY, boardY](const QVariant &v) {
        const double t = v.toDouble();
        m_rotation = fromRotation + (rotation - fromRotation) * t;
        m_board->move(m_board->x(), int(fromY + (boardY - fromY) * t));
        update();
    });
    connect(move, &QVariantAnimation::finished, this, [this, rotation, boardY, done] {
        // Sets the exact end values, free of rounding from the interpolation.
        m_rotation = rotation;
        m_board->move(m_board->x(), boardY);
        update();
        // Last, because it can lead the delegate to hide the panel and schedule its deletion.
        if (done)
            done();
    });
    m_running = move;
    move->start(QAbstractAnimation::DeleteWhenStopped);
}

void KDShakeShareView::tapAction()
{
    m_board->textView()->clearFocus();
    // Passing the current tilt as the target leaves the picture as it is and moves only the board.
    animateTo(m_rotation, boardRestY(), kTapAnimationMs, {});
}

void KDShakeShareView::shakeShareTextBoardCloseAction(QObject *)
{
    QPointer<KDShakeShareView> self(this);
    animateTo(0, boardHiddenY(), kAnimationMs, [self] {
        // The sender must be the panel, not the board: KDShakeShareServer hides and deletes
        // whatever widget it receives here.
        if (self && self->m_delegate)
            self->m_delegate->shakeShareTextBoardCloseAction(self);
    });
}

void KDShakeShareView::shakeShareTextBoardShareAction(QObject *, const QString &type, const QString &text)
{
    QPointer<KDShakeShareView> self(this);
    // Type and text are captured by value because they are used only after the slide. The server's
    // share action closes the panel itself, so no separate close call follows.
    animateTo(0, boardHiddenY(), kAnimationMs, [self, type, text] {
        if (self && self->m_delegate)
            self->m_delegate->shakeShareTextBoardShareAction(self, type, text);
    });
}

void KDShakeShareView::paintEvent(QPaintEvent *)
{
    if (m_image.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setOpacity(m_opacity);
    const QPointF centre = QRectF(rect()).center();
    // Shifts the origin to the centre and back so the picture turns about its middle instead of
    // the top left corner.
    painter.translate(centre);
    // m_rotation is in radians and QPainter takes degrees: kTilt, about -0.157, becomes -9, a
    // counter-clockwise turn.
    painter.rotate(m_rotation * 180.0 / M_PI);
    painter.translate(-centre);
    painter.drawImage(QRectF(rect()), m_image);
}

void KDShakeShareView::mousePressEvent(QMouseEvent *event)
{
    // Buttons take their own presses; anything else brings the board back.
    tapAction();
    // Keeps the press from passing on to the window underneath.
    event->accept();
}
