#pragma once

// A delegate the cell does not own: a QObject delegate is forgotten when it
// goes, any other lives as long as its owner says.

#include <QObject>
#include <QPointer>

template <typename Delegate>
class FeedWeakDelegate {
public:
    Delegate *get() const
    {
        if (m_isObject && !m_object)
            return nullptr;
        return m_delegate;
    }
    void set(Delegate *delegate)
    {
        m_delegate = delegate;
        m_object = dynamic_cast<QObject *>(delegate);
        m_isObject = m_object != nullptr;
    }

private:
    Delegate *m_delegate = nullptr;
    QPointer<QObject> m_object;
    bool m_isObject = false;
};
