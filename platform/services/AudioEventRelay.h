#pragma once

// Reports of an audio object (finished, failed) delivered from the event
// loop, so that a handler may replace the object that reports; nothing is
// delivered once the relay is gone. Also the context of the object's signal
// connections, which end with it.

#include <functional>
#include <memory>

class QObject;

class AudioEventRelay {
public:
    AudioEventRelay();
    ~AudioEventRelay();
    AudioEventRelay(const AudioEventRelay &) = delete;
    AudioEventRelay &operator=(const AudioEventRelay &) = delete;

    QObject *context() const { return m_context; }
    void post(std::function<void()> call);

private:
    QObject *m_context;
    std::shared_ptr<bool> m_alive;
};
