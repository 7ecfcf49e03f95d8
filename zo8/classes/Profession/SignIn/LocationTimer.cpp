/*
 * Starts single-shot timers, made by the factory when one is set and by a QTimer otherwise.
 */
#include "LocationTimer.h"

#include <QTimer>

namespace {

class QtLocationTimer : public LocationTimer {
public:
    QtLocationTimer(int ms, std::function<void()> fire)
    {
        m_timer.setSingleShot(true);
        m_timer.setInterval(ms);
        // The connection ends with m_timer, so dropping the last pointer to this object cancels a
        // pending firing just as invalidate() does.
        QObject::connect(&m_timer, &QTimer::timeout, [fire = std::move(fire)] {
            if (fire)
                fire();
        });
        m_timer.start();
    }
    void invalidate() override { m_timer.stop(); }

private:
    QTimer m_timer;
};

LocationTimer::Factory &locationTimerFactory()
{
    // Created at first use, so it is ready even for a caller that runs during static
    // initialisation.
    static LocationTimer::Factory factory;
    return factory;
}

}  // namespace

LocationTimer::~LocationTimer() = default;

std::shared_ptr<LocationTimer> LocationTimer::scheduled(int ms, std::function<void()> fire)
{
    if (const auto &factory = locationTimerFactory())
        return factory(ms, std::move(fire));
    return std::make_shared<QtLocationTimer>(ms, std::move(fire));
}

void LocationTimer::setFactory(Factory factory)
{
    locationTimerFactory() = std::move(factory);
}
