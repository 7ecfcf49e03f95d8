#include "PeopleMainShareViewCell.h"

#include "Profession/Weibo/Model/WeiboData.h"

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
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/TableView.h"
#include "ui/ViewController.h"

#include <QtMath>

namespace {

constexpr int kPeopleLeft = 70;
constexpr int kPeopleDateColumn = 20;
constexpr int kPeopleFold = 25;
constexpr int kPeoplePlace = 30;
constexpr int kPeopleLink = 55;
constexpr int kPeopleBottom = 15;

QFont peopleFont()
{
    QFont font;
    font.setPixelSize(15);
    return font;
}

struct PeopleMeasured {
    int height = 0;
    int lines = 0;
};

PeopleMeasured peopleMeasure(const WeiboData &post)
{
    PeopleMeasured out;
    if (post.content.isEmpty())
        return out;
    const auto size = QVRCoreLabelString::calculateSize(post.content, peopleFont(), PeopleMainShareViewCell::contentWidth(),
                                                        post.linesLimit() ? PeopleMainShareViewCell::kFoldLines : 0,
                                                        BaseTextParserHandle::shareHandle(), QVariant());
    if (size) {
        out.height = qCeil(size->height);
        out.lines = size->lines;
    }
    return out;
}

bool peopleShowsLink(const WeiboData &post)
{
    return post.isURLType();
}

}  // namespace

PeopleMainShareViewCell::PeopleMainShareViewCell(QWidget *parent)
    : QVRCustomSeparatorCell(CellStyle::Default, kIdentifier, parent)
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
    m_urlView->hide();
    m_labelMap = new Label(root);
    m_labelMap->setObjectName(QStringLiteral("labelMap"));
    m_labelMap->setTextColor(QColor(0x576B95));
    m_labelMap->hide();
    m_btnMap = new Button(root);
    m_btnMap->setAction([this] { placeClickAction(); });
    m_btnMap->hide();
}

double PeopleMainShareViewCell::contentWidth()
{
    return 220 + (QVRScreen::width() - 320);
}

float PeopleMainShareViewCell::calculate(const WeiboData &post)
{
    const PeopleMeasured text = peopleMeasure(post);
    double height = text.height;
    if (text.lines > kFoldLines)
        height += kPeopleFold;
    if (!post.addr.isEmpty())
        height += kPeoplePlace;
    if (peopleShowsLink(post)) {
        height += kPeopleLink;
    } else {
        const double grid = QVRShowImageControl::heightForFileStr(post.files);
        height += grid;
        if (grid > 0 && text.height > 0)
            height += 5;
    }
    if (post.showTime)
        height += kPeopleDateColumn;
    return float(height + kPeopleBottom);
}

void PeopleMainShareViewCell::clearup(const QList<std::shared_ptr<WeiboData>> &posts)
{
    const QFont font = peopleFont();
    for (const auto &post : posts) {
        if (post)
            QVRCoreLabelString::clearup(post->content, font, contentWidth(), post->linesLimit() ? kFoldLines : 0,
                                        BaseTextParserHandle::shareHandle(), QVariant());
    }
}

void PeopleMainShareViewCell::configuration(const std::shared_ptr<WeiboData> &post)
{
    if (!post)
        return;
    // The same post in the same fold state: nothing to lay out again.
    if (m_laidOut && m_data && m_data->msgId.toLongLong() == post->msgId.toLongLong()
        && post->linesLimit() == m_linesLimit) {
        m_data = post;
        return;
    }
    m_data = post;
    m_linesLimit = post->linesLimit();
    m_laidOut = true;
    ++m_layouts;
    CoreLabelLinkHandle::shareHandle()->setController(m_container);

    m_content->setTextFont(peopleFont());
    m_content->setNumberOfLines(m_linesLimit ? kFoldLines : 0);
    m_content->setText(post->content);
    const PeopleMeasured text = peopleMeasure(*post);
    m_textHeight = text.height;
    const bool long_ = text.lines > kFoldLines;
    m_btnAll->setVisible(long_);
    if (long_)
        m_btnAll->setTitle(m_linesLimit ? QStringLiteral("全文") : QStringLiteral("收起"));

    m_gridHeight = 0;
    if (peopleShowsLink(*post)) {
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

    const bool place = !post->addr.isEmpty();
    m_labelMap->setVisible(place);
    m_btnMap->setVisible(place);
    m_labelMap->setText(post->addr);

    m_timeview->setVisible(post->showTime);
    if (post->showTime) {
        // No stamp has no date: the column shows 00 and 0月.
        const qint64 stamp = post->gmtCreate.toLongLong();
        const QDate date = stamp > 0 ? QVRTimeUtil::dateTimeForSeconds(stamp / 1000).date() : QDate();
        m_timeDay->setText(QString::asprintf("%02d", date.isValid() ? date.day() : 0));
        m_timeMonth->setText(QStringLiteral("%1月").arg(date.isValid() ? date.month() : 0));
    }
    layoutSubviews();
}

void PeopleMainShareViewCell::layoutSubviews()
{
    QVRCustomSeparatorCell::layoutSubviews();
    const int width = int(contentWidth());
    int y = m_data && m_data->showTime ? kPeopleDateColumn : 0;
    m_timeview->setGeometry(10, y, 56, 44);
    m_timeDay->setGeometry(0, 0, 28, 30);
    m_timeMonth->setGeometry(28, 10, 28, 16);
    const int top = y;
    m_content->setGeometry(kPeopleLeft, y, width, m_textHeight);
    y += m_textHeight;
    if (!m_btnAll->isHidden()) {
        m_btnAll->setGeometry(kPeopleLeft, y, 44, kPeopleFold);
        y += kPeopleFold;
    }
    if (!m_urlView->isHidden()) {
        m_urlView->setGeometry(kPeopleLeft, y + 5, width, kPeopleLink - 10);
        y += kPeopleLink;
    } else if (!m_imageControl->isHidden()) {
        if (m_textHeight > 0)
            y += 5;
        m_imageControl->setGeometry(kPeopleLeft, y, width, m_gridHeight);
        y += m_gridHeight;
    }
    if (!m_labelMap->isHidden()) {
        m_labelMap->setGeometry(kPeopleLeft, y + 5, width, 20);
        m_btnMap->setGeometry(kPeopleLeft, y + 5, width, 20);
        y += kPeoplePlace;
    }
    m_backView->setGeometry(kPeopleLeft - 4, top, width + 8, qMax(0, y - top + 4));
    m_backView->lower();
}

void PeopleMainShareViewCell::stopLoad()
{
    m_imageControl->cancelAllImageLoad();
}

void PeopleMainShareViewCell::limitAction()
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
    // The folded row's top comes into view, without animation.
    const QRect rect = list->rectForRow(path);
    if (rect.isNull() || rect.y() >= list->contentOffsetY())
        return;
    list->setContentOffsetY(rect.y());
}

void PeopleMainShareViewCell::placeClickAction()
{
    const auto place = m_data ? m_data->address() : nullptr;
    if (!place)
        return;
    ViewController *next = ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("ShowPlaceMapViewController"));
    if (next)
        next->setProperty("address", QVariant::fromValue(place));
    push(next);
}

void PeopleMainShareViewCell::urlClick()
{
    const auto link = m_data ? m_data->urlModel() : nullptr;
    if (!link)
        return;
    ViewController *next = ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("BrowseViewController"));
    if (next)
        next->setProperty("url", link->url);
    push(next);
}

void PeopleMainShareViewCell::push(ViewController *next)
{
    NavigationController *navigation = m_container ? m_container->navigationController() : nullptr;
    if (next && navigation)
        navigation->pushViewController(next, true);
    else
        delete next;
}
