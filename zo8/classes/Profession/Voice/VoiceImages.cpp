/*
 * Loads the voice pictures by name and steps an image view through a list of them on a timer.
 * show() sets the picture and its name together, and the animator uses it for frames and still
 * pictures alike.
 */
#include "VoiceImages.h"

#include "Core/Screens/PelmoImage.h"
#include "ui/ImageView.h"

#include <QTimer>

static void initVoiceResources()
{
    // The library is static: its resources register only when asked.
    static const bool done = [] {
        Q_INIT_RESOURCE(voice);
        return true;
    }();
    Q_UNUSED(done);
}

QImage VoiceImages::image(const QString &name)
{
    initVoiceResources();
    return PelmoImage::imageNamed(name);
}

void VoiceImages::show(ImageView *view, const QString &name)
{
    view->setImage(image(name));
    PelmoImage::setImageName(view, name);
}

// The animator is a child of the view, so the bare pointer needs no guard.
VoiceImageAnimator::VoiceImageAnimator(ImageView *view) : QObject(view), m_view(view), m_timer(new QTimer(this))
{
    connect(m_timer, &QTimer::timeout, this, &VoiceImageAnimator::step);
}

void VoiceImageAnimator::start(const QStringList &names, int periodMs)
{
    if (names.isEmpty())
        return;
    m_names = names;
    m_index = 0;
    VoiceImages::show(m_view, m_names.first());
    // Three names over 3000 ms give 1000 ms each; the floor of 1 keeps a very short period from
    // giving a zero interval.
    m_timer->start(std::max(1, periodMs / int(names.size())));
}

void VoiceImageAnimator::showPlaying(bool playing, const QStringList &frames, const QString &still, int periodMs)
{
    if (playing) {
        start(frames, periodMs);
    } else {
        stop();
        VoiceImages::show(m_view, still);
    }
}

void VoiceImageAnimator::stop()
{
    m_timer->stop();
}

bool VoiceImageAnimator::isAnimating() const
{
    return m_timer->isActive();
}

void VoiceImageAnimator::step()
{
    // start() takes no empty list, so the divisor is never 0.
    m_index = (m_index + 1) % int(m_names.size());
    VoiceImages::show(m_view, m_names.at(m_index));
}
