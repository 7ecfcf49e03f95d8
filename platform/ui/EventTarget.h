#pragma once

// What an application-wide event filter may ask of the object an event goes
// to. Such a filter sees the objects of every library, and the web engine's
// own (its page's input items) are built without type information: any call
// on one of them, even isWidgetType(), or a cast of it, is undefined
// behaviour, and the sanitizer build halts on it. These look at the object's
// type information first, without a call, and ask it nothing when it has
// none; none of our widgets or windows is such an object.

#include <QObject>
#include <QWidget>
#include <QWindow>

namespace EventTarget {

// The Itanium C++ ABI keeps a pointer to the class's type information in
// the word before the first slot of its virtual table; a library built
// without it leaves the word null.
inline bool hasTypeInfo(const QObject *object)
{
#if defined(__GXX_ABI_VERSION)
    const void *const *table = *reinterpret_cast<const void *const *const *>(object);
    return table && table[-1];
#else
    Q_UNUSED(object)
    return true;
#endif
}

inline QWidget *widget(QObject *watched)
{
    return watched && hasTypeInfo(watched) ? qobject_cast<QWidget *>(watched) : nullptr;
}

inline QWindow *window(QObject *watched)
{
    return watched && hasTypeInfo(watched) ? qobject_cast<QWindow *>(watched) : nullptr;
}

}  // namespace EventTarget
