#pragma once

// A view that shows a bound model value (see KVOSupportView). Views
// inherit it and override setContext; labels need not: they show texts.

#include <QVariant>

class QVRContextView {
public:
    virtual ~QVRContextView() = default;
    virtual void setContext(const QVariant &value) { (void)value; }
};
