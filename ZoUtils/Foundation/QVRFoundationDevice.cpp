/*
 * Reads the machine name from the kernel and translates it through a fixed table into a readable
 * model name. The version without an argument feeds the machine name into the one with an
 * argument, which does the lookup and can also be used for an identifier from elsewhere.
 */
#include "QVRFoundationDevice.h"

#include <QHash>
#include <sys/utsname.h>

QString QVRFoundationDevice::getDeviceVersion()
{
    struct utsname info {};
    // On failure the null text passes through detailModel unchanged, as it is not in the table.
    if (uname(&info) != 0)
        return QString();
    return QString::fromUtf8(info.machine);
}

QString QVRFoundationDevice::detailModel()
{
    return detailModel(getDeviceVersion());
}

QString QVRFoundationDevice::detailModel(const QString &identifier)
{
    // Built on the first call and only read afterwards; C++ makes the initialisation of a local
    // static run once even when threads arrive together. The table lists identifiers by name, and
    // the lambda turns it round into one entry per identifier: "iPhone7,1" leads to "iPhone 6
    // Plus" and "iPhone7,2" to "iPhone 6".
    static const QHash<QString, QString> names = [] {
        const struct {
            const char *name;
            std::initializer_list<const char *> ids;
        } table[] = {
            {"iPhone 1G", {"iPhone1,1"}},
            {"iPhone 3G", {"iPhone1,2"}},
            {"iPhone 3GS", {"iPhone2,1"}},
            {"iPhone 4", {"iPhone3,1", "iPhone3,3"}},
            {"iphone 4", {"iPhone3,2"}},
            {"iPhone 4S", {"iPhone4,1"}},
            {"iPhone5", {"iPhone5,1", "iPhone5,2"}},
            {"iPhone 5s", {"iPhone6,1", "iPhone6,2"}},
            {"iPhone 6 Plus", {"iPhone7,1"}},
            {"iPhone 6", {"iPhone7,2"}},
            {"iPhone 6s", {"iPhone8,1"}},
            {"iPhone 6s Plus", {"iPhone8,2"}},
            {"iPhone 7", {"iPhone9,1"}},
            {"iPhone 7 Plus", {"iPhone9,2"}},
            {"iPod Touch", {"iPod1,1"}},
            {"iPod Touch 2G", {"iPod2,1"}},
            {"iPod Touch 3G", {"iPod3,1"}},
            {"iPod Touch 4G", {"iPod4,1"}},
            {"iPod Touch 5G", {"iPod5,1"}},
            {"iPod Touch 6G", {"iPod7,1"}},
            {"iPad", {"iPad1,1"}},
            {"iPad 2", {"iPad2,1", "iPad2,2", "iPad2,3", "iPad2,4"}},
            {"iPad 3", {"iPad3,1", "iPad3,2", "iPad3,3"}},
            {"iPad 4", {"iPad3,4", "iPad3,5", "iPad3,6"}},
            {"iPad Air", {"iPad4,1", "iPad4,2", "iPad4,3"}},
            {"iPad Air 2", {"iPad5,3", "iPad5,4"}},
            {"iPad mini 1G", {"iPad2,5", "iPad2,6", "iPad2,7"}},
            {"iPad mini 2", {"iPad4,4", "iPad4,5", "iPad4,6"}},
            {"iPad mini 3", {"iPad4,7", "iPad4,8", "iPad4,9"}},
            {"iPad mini 4", {"iPad5,1", "iPad5,2"}},
            {"iPhone Simulator", {"i386", "x86_64"}},
        };
        QHash<QString, QString> map;
        for (const auto &row : table) {
            for (const char *id : row.ids) {
                // insert() would replace an earlier entry, so without this test the last row
                // naming an identifier would win.
                if (!map.contains(QLatin1String(id)))  // first match wins
                    map.insert(QLatin1String(id), QLatin1String(row.name));
            }
        }
        return map;
    }();
    // The identifier doubles as the fallback: "x86_64" gives "iPhone Simulator", while "aarch64"
    // comes back as it is.
    return names.value(identifier, identifier);
}
