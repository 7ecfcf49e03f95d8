#pragma once

// The device's hardware identifier and its marketing name. On Linux the
// hardware identifier is the kernel's machine name (uname -m, for example
// "x86_64"), the same value "hw.machine" gives on a desktop system; the
// table therefore names it "iPhone Simulator". Any thread may call these.

#include <QString>

class QVRFoundationDevice {
public:
    static QString getDeviceVersion();
    // The marketing name of an identifier; unknown identifiers unchanged.
    static QString detailModel();
    static QString detailModel(const QString &identifier);
};
