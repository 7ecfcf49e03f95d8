/*
 * Fills a grid cell with one voice file and sizes its bubble by the note's length. configuration()
 * stores the file, sets the label and reads the playing state from data, then calls layout() and
 * installs the tap handler, so data has to be set before it runs. A tap goes through
 * ZTVoiceEntrySupport with a callback that runs configuration() again on the stored file.
 */
#include "ZTVoicePlayCollectionViewCell.h"

#include "VoiceImages.h"
#include "ZTVoiceBubbleView.h"
#include "ZTVoiceEntrySupport.h"

#include "Core/Model/WorkProgressData.h"
#include "ui/ImageView.h"
#include "ui/UIStyle.h"

#include <QLabel>

namespace {
const QStringList kPlayingImages = {QStringLiteral("ReceiverVoiceNodePlaying001_voice@2x.png"),
                                    QStringLiteral("ReceiverVoiceNodePlaying002_voice@2x.png"),
                                    QStringLiteral("ReceiverVoiceNodePlaying003_voice@2x.png")};
constexpr int kVoiceType = 2;
}  // namespace

ZTVoicePlayCollectionViewCell::ZTVoicePlayCollectionViewCell(QWidget *parent)
    : CollectionViewCell(QString::fromLatin1(kReuseIdentifier), parent)
{
    const auto views = ZTVoiceEntrySupport::buildViews(contentView());
    m_backView = views.bubble;
    m_playImage = views.icon;
    m_label = views.label;
    m_animation = views.animation;
}

bool ZTVoicePlayCollectionViewCell::isIconAnimating() const
{
    return m_animation->isAnimating();
}

void ZTVoicePlayCollectionViewCell::configuration(const QVariantMap &file)
{
    m_file = file;
    if (!file.isEmpty()) {
        const int seconds = file.value(QStringLiteral("playTime")).toInt();
        if (seconds != 0)
            m_label->setText(QStringLiteral("%1''").arg(seconds));
    } else {
        // Without a file the length comes from data, rounded to whole seconds: 7.6 is shown as
        // 8''.
        m_label->setText(QString::asprintf("%.f''", data ? data->playTime : 0.0));
    }
    m_animation->showPlaying(data && data->soundStatu != 0, kPlayingImages,
                             QStringLiteral("ReceiverVoiceNodePlaying_voice@2x.png"), 3000);
    layout();
    m_backView->setImageName(QStringLiteral("ZTVoiceNodeBkg"));
    m_backView->setTapHandler([this] { tapAction(); });
}

void ZTVoicePlayCollectionViewCell::layout()
{
    if (!data)
        return;
    const QVariantList files = ZTVoiceEntrySupport::displayFiles(*data);
    if (files.isEmpty())
        return;
    // The width follows the first voice entry among data's files, not m_file. With no such entry t
    // stays 0 and the bubble is 50 wide.
    int t = 0;
    for (const QVariant &entry : files) {
        const QVariantMap voice = entry.toMap();
        if (voice.value(QStringLiteral("type")).toInt() == kVoiceType) {
            t = voice.value(QStringLiteral("playTime")).toInt();
            break;
        }
    }
    // Growth slows with length: 10 s gives 40 + 50 - 3 = 87, and 60 s gives 240 + 50 - 120 = 170,
    // the peak of the curve. The cap keeps 53 pixels of the cell free beside the bubble.
    int w = 4 * t + 50 - (t * t) / 30;
    if (w > width() - 10 - 40 - 3)
        w = width() - 53;
    m_backView->setGeometry(0, m_backView->y(), w, 40);
    m_playImage->setGeometry(10, 10, 20, 20);
    m_label->setGeometry(w + 10, m_backView->y() + 12, ZTVoiceEntrySupport::lengthWidth(),
                         ZTVoiceEntrySupport::lengthHeight());
}

void ZTVoicePlayCollectionViewCell::tapAction()
{
    ZTVoiceEntrySupport::tap(this, data, controller, [this] { configuration(m_file); });
}

void ZTVoicePlayCollectionViewCell::prepareForReuse()
{
    CollectionViewCell::prepareForReuse();
    // A recycled cell must not answer taps for its old entry; configuration() installs the handler
    // again.
    m_backView->setTapHandler({});
    m_animation->stop();
}
