#include "ZTVoicePlay.h"

#include "VoiceImages.h"
#include "ZTVoiceBubbleView.h"
#include "ZTVoiceEntrySupport.h"

#include "Core/Model/WorkProgressData.h"
#include "ui/ImageView.h"
#include "ui/TableView.h"
#include "ui/UIStyle.h"

#include <QLabel>

namespace {
const QStringList kPlayingImages = {QStringLiteral("ReceiverVoiceNodePlaying001@2x.png"),
                                    QStringLiteral("ReceiverVoiceNodePlaying002@2x.png"),
                                    QStringLiteral("ReceiverVoiceNodePlaying003@2x.png")};
}  // namespace

ZTVoicePlay::ZTVoicePlay(QWidget *parent)
    : QWidget(parent)
    , m_backView(new ZTVoiceBubbleView(this))
    , m_playImage(new ImageView(m_backView))
    , m_label(new QLabel(this))
{
    m_backView->setGeometry(0, 5, 30, 40);
    m_playImage->setGeometry(0, 0, 30, 30);
    m_playImage->setContentMode(ImageView::ContentMode::AspectFit);
    m_animation = new VoiceImageAnimator(m_playImage);
    // The label sits beside the bubble (the bubble clips what lies outside it).
    m_label->setGeometry(30, 5, 40, 20);
    m_label->setFont(UIStyle::font(12));
    m_label->setStyleSheet(QStringLiteral("color: lightgray; background: transparent;"));
    layoutAnimation();
}

bool ZTVoicePlay::isIconAnimating() const
{
    return m_animation->isAnimating();
}

void ZTVoicePlay::layoutAnimation()
{
    const double playTime = data ? data->playTime : 0;
    m_label->setText(QStringLiteral("%1''").arg(int(playTime)));
    if (data && data->soundStatu != 0) {
        m_animation->start(kPlayingImages, 3000);
    } else {
        m_animation->stop();
        VoiceImages::show(m_playImage, QStringLiteral("ReceiverVoiceNodePlaying@2x.png"));
    }
    layout();
    m_backView->setImageName(QStringLiteral("ZTVoiceNodeBkg"));
    m_backView->setTapHandler([this] { tapAction(); });
}

void ZTVoicePlay::layout()
{
    const float t = data ? float(data->playTime) : 0.0f;
    const int w = int(70.0f + 4.0f * t - t * t / 30.0f);
    m_backView->setGeometry(0, m_backView->y(), w, 40);
    m_playImage->setGeometry(10, 12, 20, 20);
    m_label->setGeometry(m_backView->x() + w + 60, m_backView->y() + 12, 40, 20);
}

void ZTVoicePlay::tapAction()
{
    ZTVoiceEntrySupport::tap(this, data, controller, [this] {
        if (tableView)
            tableView->reloadData();
        layoutAnimation();
    });
}
