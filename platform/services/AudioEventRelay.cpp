#include "AudioEventRelay.h"

#include <QObject>

AudioEventRelay::AudioEventRelay() : m_context(new QObject), m_alive(std::make_shared<bool>(true)) {}

AudioEventRelay::~AudioEventRelay()
{
    *m_alive = false;
    // Later: the relay may go inside one of the context's own calls.
    m_context->deleteLater();
}

void AudioEventRelay::post(std::function<void()> call)
{
    std::shared_ptr<bool> alive = m_alive;
    QMetaObject::invokeMethod(
        m_context,
        [alive, call = std::move(call)] {
            if (*alive)
                call();
        },
        Qt::QueuedConnection);
}
