/*
 * Shows one voice note inline, as a bubble sized by its length with the seconds beside it, and
 * hands taps to ZTVoiceEntrySupport. layoutAnimation() does the whole redraw from data: text,
 * animation, geometry and bubble picture. It runs from the constructor and after a tap has changed
 * the state, so data set later shows only once it runs again.
 */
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
const QStringList kVoicePlayingImages = {QStringLiteral("ReceiverVoiceNodePlaying001@2x.png"),
                                    QStringLiteral("ReceiverVoiceNodePlaying002@2x.png"),
                                    QStringLiteral("ReceiverVoiceNodePlaying003@2x.png")};
}  // namespace

ZTVoicePlay::ZTVoicePlay(QWidget *parent) : QWidget(parent)
{
    // The label sits beside the bubble, not in it: the bubble clips what
    // lies outside it.
    const auto views = ZTVoiceEntrySupport::buildViews(this);
    m_backView = views.bubble;
    m_playImage = views.icon;
    m_label = views.label;
    m_animation = views.animation;
    layoutAnimation();
}

bool ZTVoicePlay::isIconAnimating() const
{
    return m_animation->isAnimating();
}

void ZTVoicePlay::layoutAnimation()
{
    // Without data the length counts as 0; fractions are cut, so 7.9 seconds show as 7''.
    const double playTime = data ? data->playTime : 0;
    m_label->setText(QStringLiteral("%1''").arg(int(playTime)));
    m_animation->showPlaying(data && data->soundStatu != 0, kVoicePlayingImages,
                             QStringLiteral("ReceiverVoiceNodePlaying@2x.png"), 3000);
    layout();
    m_backView->setImageName(QStringLiteral("ZTVoiceNodeBkg"));
    m_backView->setTapHandler([this] { tapAction(); });
}

void ZTVoicePlay::layout()
{
    const float t = data ? float(data->playTime) : 0.0f;
    // The width grows ever more slowly and peaks at 60 seconds: 0 gives 70, 30 gives 160 and 60
    // gives 190, while 65 falls back to 189.
    const int w = int(70.0f + 4.0f * t - t * t / 30.0f);
    m_backView->setGeometry(0, m_backView->y(), w, 40);
    m_playImage->setGeometry(10, 12, 20, 20);
    // The label follows the bubble's right edge: for 30 seconds it starts at x 220 and, with the
    // bubble at y 5, at y 17.
    m_label->setGeometry(m_backView->x() + w + 60, m_backView->y() + 12, ZTVoiceEntrySupport::lengthWidth(),
                         ZTVoiceEntrySupport::lengthHeight());
}

void ZTVoicePlay::tapAction()
{
    ZTVoiceEntrySupport::tap(this, data, controller, [this] {
        if (tableView)
            tableView->reloadData();
        layoutAnimation();
    });
}
