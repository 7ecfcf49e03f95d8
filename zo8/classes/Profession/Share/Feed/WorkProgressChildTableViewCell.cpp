#include "WorkProgressChildTableViewCell.h"

#include "Core/Model/WorkProgressData.h"

#include "Core/Model/Place/PelmoAddressModel.h"
#include "Core/Screens/ControllerManager.h"
#include "PelmoShareFeedMetrics.h"
#include "component/control/attach/QVRShowImageControl.h"
#include "component/text/CoreLabelLinkHandle.h"
#include "component/text/TitleTwoTextParserHandle.h"

#include "UIKit/QVRScreen.h"
#include "UIKit/RichText/QVRCoreLabel.h"
#include "UIKit/RichText/QVRCoreLabelString.h"
#include "UIKit/RichText/QVRStringSize.h"

#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"

#include <QtMath>

namespace {

bool workReplyHasPlace(const WorkProgressData &reply)
{
    const auto place = reply.address();
    return place && !place->addrDescription().isEmpty();
}

double workReplyTextHeight(const WorkProgressData &reply)
{
    const auto size = QVRCoreLabelString::calculateSize(reply.contentValue(), WorkProgressChildTableViewCell::textFont(),
                                                        WorkProgressChildTableViewCell::textWidth(), 0,
                                                        TitleTwoTextParserHandle::shareHandle(), reply.context());
    return size ? size->height : 0;
}

bool workReplyFailed(const WorkProgressData &reply)
{
    return reply.isLocal() && reply.uploadFailed();
}

}  // namespace

WorkProgressChildTableViewCell::WorkProgressChildTableViewCell(const QString &identifier, QWidget *parent)
    : QVRCustomSeparatorCell(CellStyle::Default, identifier, parent),
      m_content(new QVRCoreLabel(contentView())),
      m_placeView(new Button(contentView())),
      m_placeLabel(new Label(m_placeView)),
      m_imgControl(new QVRShowImageControl(contentView())),
      m_failed(new Label(QStringLiteral("发送失败，点击重发"), contentView()))
{
    m_failed->setObjectName(QStringLiteral("failedLabel"));
    m_failed->setTextColor(QColor(0xE6, 0x45, 0x40));
    m_failed->setFont(PelmoShareFeedMetrics::font(12, PelmoShareFeedMetrics::fontSize()));
    m_failed->hide();
    m_content->setObjectName(QStringLiteral("content"));
    m_content->setDelegate(CoreLabelLinkHandle::shareHandle());
    m_content->setParserDelegate(TitleTwoTextParserHandle::shareHandle());
    // Every line the height was measured for.
    m_content->setNumberOfLines(0);
    m_content->setPreferredMaxLayoutWidth(textWidth());
    m_placeView->setObjectName(QStringLiteral("placeView"));
    m_placeView->setBackgroundColor(Qt::transparent);
    m_placeView->setAction([this] { btnPlaceAction(); });
    m_placeLabel->setObjectName(QStringLiteral("placeLabel"));
    m_placeLabel->setTextColor(QColor(0x5E, 0x7F, 0xAC));
    m_placeLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_imgControl->setObjectName(QStringLiteral("imgControl"));
    m_imgControl->singleLine = false;
    m_imgControl->smallTag = 4;
    m_imgControl->bigTag = 1;
    setSelectionStyle(SelectionStyle::None);
}

QFont WorkProgressChildTableViewCell::textFont()
{
    return PelmoShareFeedMetrics::font(14, PelmoShareFeedMetrics::fontSize());
}

double WorkProgressChildTableViewCell::textWidth()
{
    return QVRScreen::width() - 92;
}

float WorkProgressChildTableViewCell::calculate(const WorkProgressData &reply)
{
    double h = 4 + workReplyTextHeight(reply);
    if (workReplyHasPlace(reply))
        h += kPlaceHeight;
    const double grid = QVRShowImageControl::keptHeightForFileStr(reply.files);
    if (grid > 0)
        h += grid + 5;
    if (workReplyFailed(reply))
        h += kFailedHeight;
    return float(h);
}

void WorkProgressChildTableViewCell::clearup(const QList<std::shared_ptr<WorkProgressData>> &replies)
{
    const QFont font = textFont();
    for (const auto &reply : replies) {
        if (reply)
            QVRCoreLabelString::clearup(reply->contentValue(), font, textWidth(), 0, TitleTwoTextParserHandle::shareHandle(),
                                        reply->context());
    }
}

void WorkProgressChildTableViewCell::configuration(const std::shared_ptr<WorkProgressData> &reply)
{
    m_data = reply;
    if (!reply)
        return;
    // Links in the reply open from the progress list.
    CoreLabelLinkHandle::shareHandle()->setController(controller);
    const auto place = reply->address();
    const bool hasPlace = place && !place->addrDescription().isEmpty();
    m_placeView->setVisible(hasPlace);
    if (hasPlace)
        m_placeLabel->setText(place->addrDescription());
    m_content->setTextFont(textFont());
    m_content->setPreferredMaxLayoutWidth(textWidth());
    m_content->setText(reply->contentValue(), reply->context());
    m_textHeight = qCeil(workReplyTextHeight(*reply));
    m_gridHeight = qCeil(QVRShowImageControl::keptHeightForFileStr(reply->files));
    m_imgControl->setVisible(m_gridHeight > 0);
    m_failed->setVisible(workReplyFailed(*reply));
    if (m_gridHeight > 0) {
        m_imgControl->controller = controller;
        m_imgControl->tableView = tableView;
        m_imgControl->player = player;
        m_imgControl->data = reply;
        m_imgControl->voiceController = voiceController;
        m_imgControl->setImagesFileStr(reply->files);
    }
    layoutSubviews();
}

void WorkProgressChildTableViewCell::btnPlaceAction()
{
    showPlace(controller ? controller->navigationController() : nullptr, m_data ? m_data->address() : nullptr);
}

void WorkProgressChildTableViewCell::showPlace(NavigationController *navigation, const std::shared_ptr<PelmoAddressModel> &place)
{
    if (!place || !navigation)
        return;
    ViewController *map =
        ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("ShowPlaceMapViewController"));
    if (!map)
        return;
    map->setProperty("address", QVariant::fromValue(place));
    navigation->pushViewController(map, true);
}

void WorkProgressChildTableViewCell::layoutSubviews()
{
    QVRCustomSeparatorCell::layoutSubviews();
    const int width = int(textWidth());
    int y = 2;
    m_content->setGeometry(6, y, width, m_textHeight);
    y += m_textHeight;
    if (m_placeView->isVisibleTo(this)) {
        m_placeView->setGeometry(6, y, width, kPlaceHeight);
        m_placeLabel->setGeometry(0, 0, width, kPlaceHeight);
        y += kPlaceHeight;
    }
    if (m_gridHeight > 0) {
        m_imgControl->setGeometry(6, y + 3, width, m_gridHeight);
        y += m_gridHeight + 5;
    }
    if (m_failed->isVisibleTo(this))
        m_failed->setGeometry(6, y, width, kFailedHeight);
}
