#pragma once

#include <QCache>
#include <QMutex>
#include <QString>

// Row heights measured once per key and kept for the rows a list asks for
// again as it scrolls. Lists also measure their next page on the request's
// thread, so the store is locked; the measuring itself runs outside the lock.
class KeptHeights {
public:
    explicit KeptHeights(int capacity = 4000) : m_heights(capacity) {}

    template <class Measure>
    double value(const QString &key, Measure &&measure)
    {
        double known = 0;
        if (find(key, &known))
            return known;
        const double height = measure();
        keep(key, height);
        return height;
    }

    void clear();

private:
    bool find(const QString &key, double *height);
    void keep(const QString &key, double height);

    QMutex m_mutex;
    QCache<QString, double> m_heights;
};
