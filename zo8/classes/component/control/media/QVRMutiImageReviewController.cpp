/*
 * Shows a list of photos full screen, one page each, with bars for ticking, full resolution, going
 * back and finishing. The pager asks for page views and reports page changes; the current page
 * then decides which asset the buttons act on. The tick state lives in the assets, while the
 * delegate grants or refuses a tick, supplies the count and receives the finish. An
 * application-wide event filter turns clicks on the photo into showing or hiding the bars. Assets,
 * first page and delegate have to be set before the view loads, as the loading reads them.
 */
#include "QVRMutiImageReviewController.h"

#include "QVRMutiImagePickerMarks.h"

#include "UIKit/PagePhotosView.h"
#include "UIKit/QVRMutiImageReView.h"
#include "UIKit/QVRZoomImageView.h"

#include "ui/Button.h"
#include "ui/EventTarget.h"
#include "ui/NavigationController.h"

#include <QApplication>
#include <QFileInfo>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QMouseEvent>

namespace {
constexpr int kBarHeight = 50;
}

QVRMutiImageReviewController::QVRMutiImageReviewController(QWidget *parent) : ViewController(parent) {}

QVRMutiImageReviewController::~QVRMutiImageReviewController()
{
    // The filter goes before the members it uses are destroyed. If the view never loaded, none was
    // installed and the call has no effect.
    qApp->removeEventFilter(this);
}

// Both limits are strict: 1024 bytes give "1024.00B", 1536 give "1.50K", and 1048576 still give
// "1024.00K".
QString QVRMutiImageReviewController::fileSize(qint64 bytes)
{
    if (bytes > 1048576)
        return QString::asprintf("%.2fM", bytes / 1048576.0);
    if (bytes > 1024)
        return QString::asprintf("%.2fK", bytes / 1024.0);
    return QString::asprintf("%.2fB", static_cast<double>(bytes));
}

void QVRMutiImageReviewController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    if (NavigationController *navigation = navigationController())
        navigation->setNavigationBarHidden(true);
}

// However the review is left, the screens shown next keep their bar.
void QVRMutiImageReviewController::viewWillDisappear(bool animated)
{
    if (NavigationController *navigation = navigationController())
        navigation->setNavigationBarHidden(false);
    ViewController::viewWillDisappear(animated);
}

void QVRMutiImageReviewController::viewDidLoad()
{
    if (NavigationController *navigation = navigationController())
        navigation->setNavigationBarHidden(true);
    m_black = new QWidget(this);
    m_black->setAttribute(Qt::WA_StyledBackground);
    m_black->setStyleSheet(QStringLiteral("background: black;"));
    m_black->setGeometry(rect());
    // While the pager is being constructed m_pageView is still null, which is why imageAtIndex and
    // pageChange check it.
    m_pageView = new PagePhotosView(rect(), this, false, static_cast<qint64>(m_firstPage));
    m_pageView->setParent(this);
    m_pageView->show();
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("QVRMutiImageReviewController { background: black; }"));

    m_topView = new QWidget(this);
    m_topView->setObjectName(QStringLiteral("topView"));
    m_topView->setAttribute(Qt::WA_StyledBackground);
    m_topView->setStyleSheet(QStringLiteral("#topView { background: rgba(20,20,20,200); }"));
    m_bottomView = new QWidget(this);
    m_bottomView->setObjectName(QStringLiteral("bottomView"));
    m_bottomView->setAttribute(Qt::WA_StyledBackground);
    m_bottomView->setStyleSheet(QStringLiteral("#bottomView { background: rgba(20,20,20,200); }"));

    m_backButton = new Button(QStringLiteral("返回"), this);
    m_backButton->setObjectName(QStringLiteral("backButton"));
    m_backButton->setTitleColor(Qt::white);
    m_backButton->setAction([this] { backAction(); });
    m_rightButton = new Button(this);
    m_rightButton->setObjectName(QStringLiteral("rightButton"));
    QVRMutiImagePickerMarks::styleTickButton(m_rightButton, 40);
    m_rightButton->setAction([this] { selectAction(); });

    m_btnFullResolution = new Button(m_bottomView);
    m_btnFullResolution->setObjectName(QStringLiteral("btnFullResolution"));
    QVRMutiImagePickerMarks::styleTickButton(m_btnFullResolution, 30);
    m_btnFullResolution->setAction([this] { selectFullResolutionAction(); });
    m_fullResolutionLabel = new QLabel(m_bottomView);
    m_fullResolutionLabel->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    m_btnFullResolution->addCaption(m_fullResolutionLabel);
    m_imageCount = new QLabel(m_bottomView);
    QVRMutiImagePickerMarks::styleBadge(m_imageCount);
    m_labelCount = new QLabel(m_bottomView);
    m_labelCount->setAlignment(Qt::AlignCenter);
    m_labelCount->setStyleSheet(QStringLiteral("color: white; background: transparent; font-size: 13px;"));
    m_btnFinish = new Button(QStringLiteral("完成"), m_bottomView);
    m_btnFinish->setObjectName(QStringLiteral("btnFinish"));
    m_btnFinish->setTitleColor(QVRMutiImagePickerMarks::green());
    m_btnFinish->setAction([this] { finishAction(); });

    m_currentPage = static_cast<qint64>(m_firstPage);
    // Needs the tick button, the toggle and its label, so it comes after all of them are made.
    showPageState(currentAsset());
    m_bottomView->raise();
    m_topView->raise();
    // The tick and back buttons are siblings of the top bar, not its children, so they are raised
    // after it to stay on top and clickable.
    m_rightButton->raise();
    m_backButton->raise();
    selectCountChange();
    // Installed last, because tapAction and shouldReceiveTouch use the bars and buttons without
    // checking for null. It sits on the application since clicks land on child widgets, not on the
    // review itself.
    qApp->installEventFilter(this);
}

void QVRMutiImageReviewController::resizeEvent(QResizeEvent *event)
{
    ViewController::resizeEvent(event);
    // A resize can come before viewDidLoad, when there is nothing to lay out.
    if (!m_pageView)
        return;
    m_black->setGeometry(rect());
    m_pageView->setGeometry(rect());
    m_topView->setGeometry(0, 0, width(), kBarHeight + 14);
    m_backButton->setGeometry(4, 14, 60, kBarHeight);
    m_rightButton->setGeometry(width() - 54, 19, 40, 40);
    m_bottomView->setGeometry(0, height() - kBarHeight, width(), kBarHeight);
    m_btnFullResolution->setGeometry(8, 10, 30, 30);
    m_fullResolutionLabel->setGeometry(42, 0, 160, kBarHeight);
    // The badge and the number share one rectangle; the number is the later child and so is drawn
    // on top. The 22 by 22 size is what makes the badge's corner radius of 11 a circle.
    m_imageCount->setGeometry(width() - 92, 14, 22, 22);
    m_labelCount->setGeometry(width() - 92, 14, 22, 22);
    m_btnFinish->setGeometry(width() - 66, 0, 60, kBarHeight);
}

// Null for a page outside the list, which includes page 0 of an empty list. Callers check for it.
QVRALAssetPtr QVRMutiImageReviewController::currentAsset() const
{
    if (m_currentPage < 0 || m_currentPage >= m_assets.size())
        return nullptr;
    return m_assets.at(m_currentPage);
}

void QVRMutiImageReviewController::showFullResolution(bool on)
{
    m_btnFullResolution->setSelected(on);
    const qreal alpha = on ? 1.0 : 0.4;
    for (QWidget *part : {static_cast<QWidget *>(m_btnFullResolution), static_cast<QWidget *>(m_fullResolutionLabel)}) {
        auto *effect = qobject_cast<QGraphicsOpacityEffect *>(part->graphicsEffect());
        // One effect per widget is made on first use and then only changed; the widget owns it.
        if (!effect) {
            effect = new QGraphicsOpacityEffect(part);
            part->setGraphicsEffect(effect);
        }
        effect->setOpacity(alpha);
    }
}

qreal QVRMutiImageReviewController::alphaOf(QWidget *view)
{
    auto *effect = view ? qobject_cast<QGraphicsOpacityEffect *>(view->graphicsEffect()) : nullptr;
    return effect ? effect->opacity() : 1.0;
}

void QVRMutiImageReviewController::showPageState(const QVRALAssetPtr &asset)
{
    // Without an asset the controls keep what they showed before. The button is null until the
    // view has loaded.
    if (!asset || !m_rightButton)
        return;
    m_rightButton->setSelected(asset->selected());
    showFullResolution(asset->isFullResolution());
    // The size is read from the file at each call. A file that does not exist counts as 0 and
    // shows "0.00B".
    m_fullResolutionLabel->setText(QStringLiteral("原图(%1)").arg(fileSize(QFileInfo(asset->asset()).size())));
}

int QVRMutiImageReviewController::numberOfPages()
{
    return m_assets.size();
}

QWidget *QVRMutiImageReviewController::imageAtIndex(int index)
{
    // A page the pager can spare is filled again instead of building a new one. An index outside
    // the list returns a page without configuring it.
    auto *page = qobject_cast<QVRMutiImageReView *>(m_pageView ? m_pageView->getReuserView() : nullptr);
    if (!page)
        page = new QVRMutiImageReView(rect());
    if (index >= 0 && index < m_assets.size())
        page->configuration(m_assets.at(index)->asset());
    return page;
}

void QVRMutiImageReviewController::pageChange(quint64 page)
{
    m_currentPage = static_cast<qint64>(page);
    showPageState(currentAsset());
    if (!m_pageView)
        return;
    const QList<QWidget *> &views = m_pageView->imageViews();
    // Views are matched by their position: on page 2, view 2 gets true and the others false.
    // Entries of another type are skipped.
    for (int i = 0; i < views.size(); ++i)
        if (auto *zoom = qobject_cast<QVRZoomImageView *>(views.at(i)))
            zoom->reset(i == static_cast<int>(page));
}

// Unticking is allowed without asking, while ticking needs a delegate that agrees; a refusal
// leaves the asset as it was. The flag changes before the delegate is told, so the delegate sees
// the new state.
void QVRMutiImageReviewController::selectAction()
{
    const QVRALAssetPtr asset = currentAsset();
    if (!asset)
        return;
    if (asset->selected()) {
        m_rightButton->setSelected(false);
        asset->setSelected(false);
        if (m_delegate)
            m_delegate->reviewDidUnSelect(this, asset);
    } else if (m_delegate && m_delegate->reviewCouldSelect(this, asset)) {
        m_rightButton->setSelected(true);
        asset->setSelected(true);
        m_delegate->reviewDidSelect(this, asset);
    }
    // Reads the asset again after the delegate has run, so the button shows the asset's state
    // whatever happened in between.
    showPageState(asset);
    selectCountChange();
}

// Independent of the tick: the flag changes on the asset alone and the delegate is not told.
void QVRMutiImageReviewController::selectFullResolutionAction()
{
    const QVRALAssetPtr asset = currentAsset();
    if (!asset)
        return;
    asset->setIsFullResolution(!asset->isFullResolution());
    showFullResolution(asset->isFullResolution());
}

void QVRMutiImageReviewController::selectCountChange()
{
    if (!m_delegate || !m_labelCount)
        return;
    // The count comes from the delegate, because ticks may include photos that are not among the
    // pages here. At 0 both badge and number disappear.
    const qint64 n = m_delegate->reviewSelectCountChange(this);
    m_labelCount->setText(QString::number(n));
    m_imageCount->setVisible(n >= 1);
    m_labelCount->setVisible(n >= 1);
}

void QVRMutiImageReviewController::tapAction()
{
    // The top bar's state decides for all four parts, so they switch together. The two buttons are
    // listed because they are not children of the bar. isHidden looks at the widget's own flag,
    // where isVisible would also depend on its parents.
    const bool hidden = !m_topView->isHidden();
    for (QWidget *part : {m_topView, m_bottomView, static_cast<QWidget *>(m_rightButton),
                          static_cast<QWidget *>(m_backButton)})
        part->setHidden(hidden);
}

bool QVRMutiImageReviewController::shouldReceiveTouch(QWidget *touched) const
{
    for (QWidget *button : {static_cast<QWidget *>(m_btnFinish), static_cast<QWidget *>(m_backButton),
                            static_cast<QWidget *>(m_rightButton)})
        if (touched == button)
            return false;
    return true;
}

// As on the phone, a control's own tap wins over the page's: the bars must
// stay while the release reaches the control.
bool QVRMutiImageReviewController::takesOwnTap(QWidget *touched) const
{
    // The text belongs to the toggle, so it takes the tap only while the toggle is enabled. A
    // disabled control leaves the tap to the page.
    if (touched == m_fullResolutionLabel)
        return m_btnFullResolution->isEnabled();
    auto *control = qobject_cast<QAbstractButton *>(touched);
    return control && control->isEnabled();
}

void QVRMutiImageReviewController::backAction()
{
    // The callback runs before the pop, and also when there is no navigation controller to pop
    // from.
    if (m_backActionCallback)
        m_backActionCallback(nullptr);
    NavigationController *navigation = navigationController();
    if (!navigation)
        return;
    navigation->popViewController(true);
}

// With nothing ticked, the shown photo is ticked first, so finishing hands over at least that one.
// With two photos ticked, those two are the result and the shown one is not added. If the delegate
// refuses the tick, the review stays open and nothing is finished.
void QVRMutiImageReviewController::finishAction()
{
    if (m_delegate && m_delegate->reviewSelectCountChange(this) == 0) {
        const QVRALAssetPtr asset = currentAsset();
        if (!asset || !m_delegate->reviewCouldSelect(this, asset))
            return;
        m_rightButton->setSelected(true);
        asset->setSelected(true);
        m_delegate->reviewDidSelect(this, asset);
    }
    if (m_delegate)
        m_delegate->reviewFinishAction(this);
}

bool QVRMutiImageReviewController::eventFilter(QObject *watched, QEvent *event)
{
    // The tap recogniser: a click (press and release in one place) on the
    // review, except on its three buttons.
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonRelease)
        return false;
    QWidget *widget = EventTarget::widget(watched);
    // The filter sees the mouse events of the whole application, so those outside this review or
    // arriving while it is not visible are ignored.
    if (!widget || !isVisible() || (widget != this && !isAncestorOf(widget)))
        return false;
    auto *mouse = static_cast<QMouseEvent *>(event);
    if (event->type() == QEvent::MouseButtonPress) {
        m_pressed = widget;
        // Global coordinates keep the distance right even if the widget itself moves between press
        // and release.
        m_pressPos = mouse->globalPosition().toPoint();
        return false;
    }
    // A swipe between pages must not count as a tap. The limit is the sum of both distances: 5
    // across and 3 down is 8 and passes, 5 and 4 is 9 and does not. m_pressed turns null if the
    // pressed widget is deleted, so it cannot match a later one by address.
    if (m_pressed != widget || (mouse->globalPosition().toPoint() - m_pressPos).manhattanLength() > 8)
        return false;
    m_pressed = nullptr;
    // Checks the parents too, up to the review, so a click on something inside a button counts as
    // the button's.
    for (QWidget *w = widget; w && w != this; w = w->parentWidget())
        if (!shouldReceiveTouch(w) || takesOwnTap(w))
            return false;
    tapAction();
    // False on every path: the filter only watches, and the clicked widget still receives its
    // event.
    return false;
}
