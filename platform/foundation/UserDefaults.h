#pragma once

// The phone's user defaults: typed values by key, registered defaults, stored
// as JSON in the data root. A change is in memory when the call returns and
// reaches the disk behind it, on the store's own thread (a temporary file
// flushed and renamed over the old one); synchronize(), the store's end, a
// data root change and the program's exit write what is still pending.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <memory>

class UserDefaults {
public:
    static UserDefaults &standardUserDefaults();
    // A store at an explicit file (tests).
    explicit UserDefaults(const QString &filePath);
    ~UserDefaults();
    UserDefaults(const UserDefaults &) = delete;
    UserDefaults &operator=(const UserDefaults &) = delete;

    QVariant objectForKey(const QString &key) const;  // stored, else registered default
    QString stringForKey(const QString &key) const;
    qint64 integerForKey(const QString &key) const;
    double doubleForKey(const QString &key) const;
    bool boolForKey(const QString &key) const;
    QVariantMap dictionaryForKey(const QString &key) const;
    QVariantList arrayForKey(const QString &key) const;
    bool contains(const QString &key) const;  // stored (not default)
    QStringList allKeys() const;                // the stored keys

    void setObject(const QString &key, const QVariant &value);  // a null QVariant removes
    void setString(const QString &key, const QString &value);
    void setInteger(const QString &key, qint64 value);
    void setDouble(const QString &key, double value);
    void setBool(const QString &key, bool value);
    void removeObjectForKey(const QString &key);
    void registerDefaults(const QVariantMap &defaults);
    // Writes what is pending, on the calling thread; re-reads nothing.
    // Whether everything set so far is on disk.
    bool synchronize();
    QString filePath() const;

    // Re-points the shared store at the current data root (after AppFolders changes).
    static void resetStandardUserDefaults();
    // synchronize() on every store still open (the program's end runs it too).
    static void synchronizeAll();

private:
    struct Private;
    // Shared with the write queued on the store's thread.
    std::shared_ptr<Private> d;
};
