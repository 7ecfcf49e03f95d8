#include "WorkCycleAlbumTableViewCell.h"

#include "../Model/WorkCycleData.h"

#include "Core/Model/Place/PelmoAddressModel.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Utils/QVRTimeUtil.h"
#include "Profession/Public/PelmoURLModel.h"
#include "Profession/Share/Feed/PelmoShareFeedMetrics.h"
#include "Profession/Share/Feed/PelmoShareLinkBox.h"
#include "UIKit/QVRScreen.h"
#include "UIKit/RichText/QVRCoreLabel.h"
#include "UIKit/RichText/QVRCoreLabelString.h"
#include "component/control/attach/QVRShowImageControl.h"
#include "component/text/BaseTextParserHandle.h"
#include "component/text/CoreLabelLinkHandle.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/TableView.h"
#include "ui/ViewController.h"

#include <QEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QtMath>

namespace {

constexpr int kAlbumDateGap = 20;
constexpr int kAlbumFold = 25;
constexpr int kAlbumPlace = 30;
constexpr int kAlbumLink = 55;
constexpr int kAlbumBottom = 15;

double albumScale()
{
    return PelmoShareFeedMetrics::fontSize() / 16.0;
}

int albumLeft()
{
    return qRound(70 * albumScale());
}

QFont albumFont()
{
    return PelmoShareFeedMetrics::font(15);
}

struct AlbumMeasured {
    int height = 0;
    int lines = 0;
};

AlbumMeasured albumMeasure(const WorkCycleData &post)
{
    AlbumMeasured out;
    if (post.content.isEmpty())
        return out;
    const auto size = QVRCoreLabelString::calculateSize(
        post.content, albumFont(), WorkCycleAlbumTableViewCell::contentWidth(),
        post.linesLimit() ? WorkCycleAlbumTableViewCell::kFoldLines : 0, BaseTextParserHandle::shareHandle(), QVariant());
    if (size) {
        out.height = qCeil(size->height);
        out.lines = size->lines;
    }
    return out;
}

QString placeText(const WorkCycleData &post)
{
    const auto place = post.address();
    return place ? place->addrDescription() : QString();
}

}  // namespace

WorkCycleAlbumTableViewCell::WorkCycleAlbumTableViewCell(QWidget *parent)
    : QVRCustomSeparatorCell(CellStyle::Default, kIdentifier, parent), m_pressTimer(new QTimer(this))
{
    QWidget *root = contentView();
    m_timeview = new QWidget(root);
    m_timeview->setObjectName(QStringLiteral("timeview"));
    m_timeDay = new Label(m_timeview);
    m_timeDay->setObjectName(QStringLiteral("timeDay"));
    QFont day;
    day.setPixelSize(22);
    day.setBold(true);
    m_timeDay->setTextFont(day);
    m_timeMonth = new Label(m_timeview);
    m_timeMonth->setObjectName(QStringLiteral("timeMonth"));
    m_timeMonth->setTextColor(QColor(0x666666));
    QFont month;
    month.setPixelSize(11);
    m_timeMonth->setTextFont(month);
    m_backView = new QWidget(root);
    m_backView->setAttribute(Qt::WA_StyledBackground, true);
    m_backView->setStyleSheet(QStringLiteral("background: #F8F8F8; border-radius: 1px;"));
    m_content = new QVRCoreLabel(root);
    m_content->setObjectName(QStringLiteral("content"));
    m_content->setParserDelegate(BaseTextParserHandle::shareHandle());
    m_content->setPreferredMaxLayoutWidth(contentWidth());
    m_content->setStyleSheet(QStringLiteral("background: transparent;"));
    m_content->setDelegate(CoreLabelLinkHandle::shareHandle());
    m_content->registerCopyAction();
    m_btnAll = new Button(QStringLiteral("全文"), root);
    m_btnAll->setObjectName(QStringLiteral("btnAll"));
    m_btnAll->setTitleColor(QColor(0x576B95));
    m_btnAll->setAction([this] { limitAction(); });
    m_btnAll->hide();
    m_imageControl = new QVRShowImageControl(root);
    m_imageControl->smallTag = 3;
    m_imageControl->bigTag = 1;
    m_imageControl->hide();
    m_urlView = new PelmoShareLinkBox([this] { urlClick(); }, root);
    m_urlView->setObjectName(QStringLiteral("urlView"));
    m_urlView->hide();
    m_labelMap = new Label(root);
    m_labelMap->setObjectName(QStringLiteral("labelMap"));
    m_labelMap->setTextColor(QColor(0x576B95));
    m_labelMap->setCursor(Qt::PointingHandCursor);
    m_labelMap->installEventFilter(this);
    m_labelMap->hide();

    m_pressTimer->setSingleShot(true);
    m_pressTimer->setInterval(kLongPressMs);
    connect(m_pressTimer, &QTimer::timeout, this, [this] {
        m_longPressed = true;
        longPressAction();
    });
    installEventFilter(this);
    for (QWidget *child : findChildren<QWidget *>())
        child->installEventFilter(this);
}

WorkCycleAlbumTableViewCell::~WorkCycleAlbumTableViewCell() = default;

double WorkCycleAlbumTableViewCell::contentWidth()
{
    return QVRScreen::width() - 100;
}

float WorkCycleAlbumTableViewCell::calculate(const WorkCycleData &post)
{
    const AlbumMeasured text = albumMeasure(post);
    double height = text.height;
    if (text.lines > kFoldLines)
        height += kAlbumFold;
    if (!placeText(post).isEmpty())
        height += kAlbumPlace;
    if (post.isURLType()) {
        height += kAlbumLink;
    } else {
        const double grid = QVRShowImageControl::heightForFileStr(post.files);
        height += grid;
        if (grid > 0 && text.height > 0)
            height += 5;
    }
    if (post.showTime)
        height += kAlbumDateGap;
    return float(height + kAlbumBottom);
}

void WorkCycleAlbumTableViewCell::clearup(const QList<std::shared_ptr<WorkCycleData>> &posts)
{
    const QFont font = albumFont();
    for (const auto &post : posts) {
        if (post)
            QVRCoreLabelString::clearup(post->content, font, contentWidth(), post->linesLimit() ? kFoldLines : 0,
                                        BaseTextParserHandle::shareHandle(), QVariant());
    }
}

QString WorkCycleAlbumTableViewCell::shownState(const WorkCycleData &post)
{
    const QChar gap(0x1F);
    return post.content + gap + post.files + gap + post.addr + gap + post.adName + gap + post.link + gap
        + post.gmtCreate + gap + QString::number(post.type) + gap + (post.showTime ? QLatin1Char('1') : QLatin1Char('0'));
}

void WorkCycleAlbumTableViewCell::configuration(const std::shared_ptr<WorkCycleData> &post)
{
    if (!post)
        return;
    // The same post, fold state and content: the layout stands. A changed
    // content (an edit that kept the id) lays the row out again.
    const QString state = shownState(*post);
    if (m_laidOut && m_data && m_data->msgNumber() == post->msgNumber() && post->linesLimit() == m_linesLimit
        && state == m_shownState) {
        m_data = post;
        return;
    }
    m_data = post;
    m_shownState = state;
    m_linesLimit = post->linesLimit();
    m_laidOut = true;
    ++m_layouts;
    CoreLabelLinkHandle::shareHandle()->setController(m_container);
    post->willDisplay = true;

    m_content->setTextFont(albumFont());
    m_content->setNumberOfLines(m_linesLimit ? kFoldLines : 0);
    m_content->setText(post->content);
    const AlbumMeasured text = albumMeasure(*post);
    m_textHeight = text.height;
    const bool folded = text.lines > kFoldLines;
    m_btnAll->setVisible(folded);
    if (folded)
        m_btnAll->setTitle(m_linesLimit ? QStringLiteral("全文") : QStringLiteral("收起"));

    m_gridHeight = 0;
    if (post->isURLType()) {
        m_urlView->show();
        m_imageControl->hide();
        const auto link = post->urlModel();
        m_urlView->title()->setText(link ? link->title : QString());
        PelmoShareFeedImages::showLinkImage(m_urlView->image(), link ? link->image : QString());
    } else {
        m_urlView->hide();
        m_gridHeight = qCeil(QVRShowImageControl::heightForFileStr(post->files));
        m_imageControl->setVisible(m_gridHeight > 0);
        if (m_gridHeight > 0) {
            m_imageControl->controller = m_container;
            m_imageControl->setImagesFileStr(post->files);
        }
    }

    const bool place = !placeText(*post).isEmpty();
    m_labelMap->setVisible(place);
    m_labelMap->setText(place ? post->addr : QString());

    m_timeview->setVisible(post->showTime);
    if (post->showTime) {
        const qint64 stamp = post->gmtCreate.toLongLong();
        const QDate date = stamp > 0 ? QVRTimeUtil::dateTimeForSeconds(stamp / 1000).date() : QDate();
        m_timeDay->setText(QString::asprintf("%02d", date.isValid() ? date.day() : 0));
        m_timeMonth->setText(QStringLiteral("%1月").arg(date.isValid() ? date.month() : 0));
    }
    layoutSubviews();
}

void WorkCycleAlbumTableViewCell::layoutSubviews()
{
    QVRCustomSeparatorCell::layoutSubviews();
    const int width = int(contentWidth());
    const int left = albumLeft();
    int y = m_data && m_data->showTime ? kAlbumDateGap : 0;
    m_timeview->setGeometry(6, y, left - 8, 44);
    const int dayWidth = qRound(36 * albumScale());
    m_timeDay->setGeometry(0, 0, dayWidth, 30);
    m_timeMonth->setGeometry(dayWidth, 10, qMax(0, left - 8 - dayWidth), 16);
    const int top = y;
    m_content->setGeometry(left, y, width, m_textHeight);
    y += m_textHeight;
    if (!m_btnAll->isHidden()) {
        m_btnAll->setGeometry(left, y, 44, kAlbumFold);
        y += kAlbumFold;
    }
    if (!m_urlView->isHidden()) {
        m_urlView->setGeometry(left, y + 5, width, kAlbumLink - 10);
        y += kAlbumLink;
    } else if (!m_imageControl->isHidden()) {
        if (m_textHeight > 0)
            y += 5;
        m_imageControl->setGeometry(left, y, width, m_gridHeight);
        y += m_gridHeight;
    }
    if (!m_labelMap->isHidden()) {
        m_labelMap->setGeometry(left, y + 5, width, 20);
        y += kAlbumPlace;
    }
    m_backView->setGeometry(left - 4, top, width + 8, qMax(0, y - top + 4));
    m_backView->lower();
}

bool WorkCycleAlbumTableViewCell::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_labelMap && event->type() == QEvent::MouseButtonPress)
        m_placePress = static_cast<QMouseEvent *>(event)->globalPosition().toPoint();
    // A tap, not the end of a drag that began on the place line.
    if (watched == m_labelMap && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        const auto *release = static_cast<QMouseEvent *>(event);
        if (m_labelMap->rect().contains(release->position().toPoint())
            && (release->globalPosition().toPoint() - m_placePress).manhattanLength() < 10) {
            placeClickAction();
            return true;
        }
    }
    // Put back in the list's pool (hidden itself, not with the screen): its
    // thumbnails stop loading, and the next post it shows is laid out anew.
    if (watched == this && event->type() == QEvent::Hide && isHidden())
        cancelAllImageLoad();
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (m_longPress && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            m_longPressed = false;
            m_pressTimer->start();
        }
        break;
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
    case QEvent::Leave:
    case QEvent::Hide:
        m_pressTimer->stop();
        break;
    default:
        break;
    }
    return QVRCustomSeparatorCell::eventFilter(watched, event);
}

void WorkCycleAlbumTableViewCell::watchPressesFirst()
{
    // Installing again moves the filter to the front.
    installEventFilter(this);
}

bool WorkCycleAlbumTableViewCell::takeLongPress()
{
    const bool held = m_longPressed;
    m_longPressed = false;
    return held;
}

void WorkCycleAlbumTableViewCell::longPressAction()
{
    if (m_longPress && m_data)
        m_longPress(m_data);
}

void WorkCycleAlbumTableViewCell::cancelAllImageLoad()
{
    m_imageControl->cancelAllImageLoad();
    m_laidOut = false;
}

void WorkCycleAlbumTableViewCell::limitAction()
{
    if (!m_data)
        return;
    if (m_data->linesLimit()) {
        m_data->setLinesLimit(false);
        if (m_tableView)
            m_tableView->reloadData();
        return;
    }
    TableView *list = m_tableView;
    const IndexPath path = list ? list->indexPathForCell(this) : IndexPath{-1, -1};
    m_data->setLinesLimit(true);
    if (!list)
        return;
    list->reloadData();
    // The shortened post's top comes back into view, without animation.
    const QRect rect = list->rectForRow(path);
    if (rect.isNull() || rect.y() >= list->contentOffsetY())
        return;
    list->setContentOffsetY(rect.y());
}

void WorkCycleAlbumTableViewCell::placeClickAction()
{
    const auto place = m_data ? m_data->address() : nullptr;
    if (!place)
        return;
    ViewController *next =
        ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("ShowPlaceMapViewController"));
    if (next)
        next->setProperty("address", QVariant::fromValue(place));
    push(next);
}

void WorkCycleAlbumTableViewCell::urlClick()
{
    const auto link = m_data ? m_data->urlModel() : nullptr;
    if (!link)
        return;
    ViewController *next = ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("BrowseViewController"));
    if (next)
        next->setProperty("url", link->url);
    push(next);
}

void WorkCycleAlbumTableViewCell::push(ViewController *next)
{
    NavigationController *navigation = m_container ? m_container->navigationController() : nullptr;
    if (next && navigation)
        navigation->pushViewController(next, true);
    else
        delete next;
}
