#include "KDEmojiPageView.h"

#include "Core/Screens/PelmoViewSlide.h"

#include "UIKit/QVRFaceMap.h"
#include "UIKit/QVRScreen.h"
#include "UIKit/QVRUIKit.h"
#include "utils/ChosenFontScale.h"

#include "ui/PageControl.h"
#include "ui/ScrollView.h"

#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QPropertyAnimation>
#include <QPushButton>

// Out of the anonymous namespace: the resource's initialiser is global.
static void registerEmojiResources()
{
    static const bool registered = [] {
        Q_INIT_RESOURCE(emoji_pages);
        return true;
    }();
    Q_UNUSED(registered)
}

namespace {

constexpr int kAnimationMs = 250;
constexpr int kRows = 3;

QIcon emojiIcon(const QString &name)
{
    registerEmojiResources();
    QImage image(QStringLiteral(":/zo8/images/") + name);
    if (image.isNull())
        image = QVRUIKit::imageNamed(name);
    return QIcon(QPixmap::fromImage(image));
}

QPushButton *flatButton(QWidget *parent, const QRect &frame)
{
    auto *button = new QPushButton(parent);
    button->setFlat(true);
    button->setGeometry(frame);
    button->setStyleSheet(QStringLiteral("QPushButton{border:none;background:transparent;}"));
    return button;
}

}  // namespace

KDEmojiPageView::KDEmojiPageView(const QRect &frame, QWidget *parent, int screenWidth, const QVRFaceMap *map)
    : QWidget(parent), m_width(screenWidth > 0 ? screenWidth : QVRScreen::width())
{
    setGeometry(frame);
    const int w = m_width;
    auto *background = new QWidget(this);
    m_background = background;
    background->setGeometry(0, 0, w, kHeight);
    background->setStyleSheet(QStringLiteral("background:#F7F7F7;"));

    m_scrollView = new ScrollView(this);
    m_scrollView->setGeometry(0, 0, w, kHeight);
    m_scrollView->setPagingEnabled(true);
    m_scrollView->setShowsScrollIndicators(false);
    m_scrollView->setFrameShape(QFrame::NoFrame);
    m_scrollView->setStyleSheet(QStringLiteral("background:transparent;"));
    m_scrollView->setDidEndScrollingHandler([this](const QPoint &offset) {
        m_pageControl->setCurrentPage(m_width > 0 ? offset.x() / m_width : 0);
    });

    m_pageControl = new PageControl(this);
    m_pageControl->setPageIndicatorTintColor(QColor(0xBB, 0xBB, 0xBB));
    m_pageControl->setCurrentPageIndicatorTintColor(QColor(0x8B, 0x8B, 0x8B));
    m_pageControl->setValueChangedHandler([this](int page) { pageChange(page); });

    auto *bar = new QLabel(this);
    m_bar = bar;
    bar->setObjectName(QStringLiteral("ToolViewBkg_Black_ios7@2x.png"));
    bar->setGeometry(0, 180, w, 37);
    bar->setPixmap(emojiIcon(bar->objectName()).pixmap(w, 37));
    bar->setScaledContents(true);

    m_sendButton = flatButton(bar, QRect(w - 70, 0, 70, 37));
    m_sendButton->setIcon(emojiIcon(QStringLiteral("EmotionsSendBtnGrey_ios7@2x.png")));
    m_sendButton->setIconSize(m_sendButton->size());
    m_sendButton->setProperty("imageName", QStringLiteral("EmotionsSendBtnGrey_ios7@2x.png"));
    connect(m_sendButton, &QPushButton::clicked, this, &KDEmojiPageView::sendButtonClick);
    auto *title = new QLabel(QStringLiteral("发送"), m_sendButton);
    title->setGeometry(10, 0, 60, 34);
    title->setAlignment(Qt::AlignCenter);
    title->setStyleSheet(QStringLiteral("color:#555555;background:transparent;"));
    // 15 points at the chosen size; the label's 60 × 34 hold it whole at every size.
    title->setFont(ChosenFontScale::font(15));
    title->setAttribute(Qt::WA_TransparentForMouseEvents);

    drawIcons(map ? *map : QVRFaceMap::builtIn());
}

KDEmojiPageView::~KDEmojiPageView()
{
    // A slide still running goes with the view: its end block must not reach a view half destroyed.
    for (auto *running : findChildren<QPropertyAnimation *>(QString(), Qt::FindDirectChildrenOnly))
        disconnect(running, &QObject::destroyed, this, nullptr);
}

int KDEmojiPageView::rowCountForWidth(int screenWidth)
{
    if (screenWidth == 414)
        return 9;
    if (screenWidth == 375)
        return 8;
    return 7;
}

int KDEmojiPageView::pageCountForWidth(int screenWidth)
{
    // The last place of the third row is the delete key.
    return rowCountForWidth(screenWidth) * kRows - 1;
}

QRect KDEmojiPageView::frameForIndex(int index, int screenWidth)
{
    const int perPage = pageCountForWidth(screenWidth);
    const int perRow = rowCountForWidth(screenWidth);
    const int page = index / perPage;
    const int k = index % perPage;
    return {page * screenWidth + (k % perRow) * kFaceSide + 5, (k / perRow) * 48 + 10, kFaceSide, kFaceSide};
}

QRect KDEmojiPageView::deleteFrameForPage(int page, int screenWidth)
{
    return {page * screenWidth + (rowCountForWidth(screenWidth) * kFaceSide - kFaceSide) + 5, 106, kFaceSide, kFaceSide};
}

QString KDEmojiPageView::imageNameForIndex(int index)
{
    return keyForIndex(index) + QStringLiteral(".png");
}

QString KDEmojiPageView::keyForIndex(int index)
{
    if (index < 10)
        return QStringLiteral("f00%1").arg(index);
    if (index < 100)
        return QStringLiteral("f0%1").arg(index);
    return QStringLiteral("f%1@2x").arg(index);
}

void KDEmojiPageView::drawIcons(const QVRFaceMap &map)
{
    const int n = map.count();
    QWidget *content = m_scrollView->contentView();
    m_codes.clear();
    for (int i = 0; i < n; ++i) {
        const QString key = keyForIndex(i);
        m_codes.append(map.keys().contains(key) ? map.valueForKey(key) : QString());
        QPushButton *face = flatButton(content, frameForIndex(i, m_width));
        face->setIcon(emojiIcon(imageNameForIndex(i)));
        face->setIconSize(QSize(32, 32));
        face->setProperty("tag", kFirstTag + i);
        connect(face, &QPushButton::clicked, this, [this, i] { iconClick(kFirstTag + i); });
    }
    drawDeleteKeys();
}

void KDEmojiPageView::drawDeleteKeys()
{
    QWidget *content = m_scrollView->contentView();
    for (QPushButton *old : content->findChildren<QPushButton *>(QStringLiteral("backFace"), Qt::FindDirectChildrenOnly))
        delete old;
    const int n = int(m_codes.size());
    const int perPage = pageCountForWidth(m_width);
    m_pages = n / perPage + (n % perPage ? 1 : 0);
    for (int j = 0; j < m_pages; ++j) {
        QPushButton *remove = flatButton(content, deleteFrameForPage(j, m_width));
        remove->setObjectName(QStringLiteral("backFace"));
        QIcon icon = emojiIcon(QStringLiteral("backFace"));
        const QIcon pressed = emojiIcon(QStringLiteral("backFaceSelect"));
        for (const QSize &size : pressed.availableSizes())
            icon.addPixmap(pressed.pixmap(size), QIcon::Active);
        remove->setIcon(icon);
        remove->setIconSize(QSize(30, 30));
        connect(remove, &QPushButton::clicked, this, &KDEmojiPageView::deleteClick);
        remove->show();
    }
    m_scrollView->setContentSize(QSize(m_width * m_pages, kHeight));
    m_pageControl->setNumberOfPages(m_pages);
    m_pageControl->setCurrentPage(0);
}

void KDEmojiPageView::layOutForWidth(int screenWidth)
{
    m_width = screenWidth;
    m_background->setGeometry(0, 0, screenWidth, kHeight);
    m_bar->setGeometry(0, 180, screenWidth, 37);
    m_sendButton->move(screenWidth - 70, 0);
    for (QPushButton *face : m_scrollView->contentView()->findChildren<QPushButton *>(QString(), Qt::FindDirectChildrenOnly))
        if (const QVariant tag = face->property("tag"); tag.isValid())
            face->setGeometry(frameForIndex(tag.toInt() - kFirstTag, screenWidth));
    drawDeleteKeys();
    m_scrollView->setContentOffset(QPoint(0, 0), false);
}

void KDEmojiPageView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The window turned while the keyboard is in it: its rows, pages and
    // send key follow the screen's new width.
    if (width() > 0 && width() != m_width && width() == QVRScreen::width())
        layOutForWidth(width());
    m_scrollView->setGeometry(rect());
    m_pageControl->setGeometry(0, height() - 60, m_width, 20);
}

int KDEmojiPageView::currentPage() const
{
    return m_pageControl->currentPage();
}

void KDEmojiPageView::iconClick(int tag)
{
    const int index = tag - kFirstTag;
    if (m_delegate && index >= 0 && index < m_codes.size())
        m_delegate->emojiPageViewIconClick(this, m_codes.at(index));
}

void KDEmojiPageView::deleteClick()
{
    if (m_delegate)
        m_delegate->emojiPageViewDeleteClick(this);
}

void KDEmojiPageView::sendButtonClick()
{
    if (m_delegate)
        m_delegate->emojiPageViewSendClick(this);
}

void KDEmojiPageView::pageChange(int page)
{
    m_pageControl->setCurrentPage(page);
    m_scrollView->setContentOffset(QPoint(m_width * page, 0), true);
}

void KDEmojiPageView::showInView(QWidget *view, const QRect &frame, Animation animation)
{
    Q_UNUSED(animation)
    if (!view)
        return;
    m_showing = true;
    ++m_hideGeneration;  // a running hide no longer takes the keyboard away
    PelmoViewSlide::slideIn(this, view, m_width, frame);
}

void KDEmojiPageView::hide(Animation animation)
{
    // Pending slides end where they were going first.
    for (auto *running : findChildren<QPropertyAnimation *>(QString(), Qt::FindDirectChildrenOnly)) {
        running->setCurrentTime(running->totalDuration());
        running->stop();
    }
    m_showing = false;
    const quint64 generation = ++m_hideGeneration;
    auto *slide = new QPropertyAnimation(this, "geometry", this);
    slide->setDuration(kAnimationMs);
    slide->setEndValue(geometry().translated(0, kHeight));
    QPointer<KDEmojiPageView> self(this);
    // Stopped early (a new slide of the same frame stops it) or at its end:
    // either way it is deleted, and the block runs.
    connect(slide, &QObject::destroyed, this, [self, generation, animation] {
        if (self && self->m_hideGeneration == generation)
            self->QWidget::hide();
        if (animation)
            animation();
    });
    slide->start(QAbstractAnimation::DeleteWhenStopped);
}
