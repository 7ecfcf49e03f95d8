/*
 * Gives tests control over what the avatar and group-logo code asks for from outside. Picture
 * requests are parked under their address until a test answers them, which makes late and
 * out-of-order replies repeatable. The discussion and the record store are filled from plain
 * values and keep everything in memory. Screens registered here carry their identifier as object
 * name, so a test can tell which one was opened.
 */
#pragma once

// A hand-driven picture loader for the rounded avatars, a person record, a
// discussion and a store of composite-logo records.

#include "component/control/attach/QVRGrouplogoImageView.h"
#include "component/control/attach/RadiusImageView.h"

#include "Cache/QVRFileCache.h"
#include "Core/Screens/ControllerManager.h"
#include "ui/ViewController.h"
#include "Foundation/QVRJsonModel.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QImage>
#include <QMutex>
#include <QStringList>

// The loader hook is static and the installed function captures this object, so only one instance
// should be alive at a time. The destructor has to reset the hook, or a later request would call
// into a destroyed object.
class FakeAvatarLoader {
public:
    FakeAvatarLoader()
    {
        RadiusImageView::setLoader([this](const QString &address, std::function<void(const QImage &)> done) {
            asked.append(address);
            // A second request for an address replaces the first one's callback, while asked
            // records both.
            pending.insert(address, std::move(done));
        });
    }
    ~FakeAvatarLoader() { RadiusImageView::setLoader({}); }

    void answer(const QString &address, const QImage &image)
    {
        // The entry is removed before the callback runs, so the callback may request the same
        // address again. An address nobody asked for yields an empty function and nothing happens.
        auto done = pending.take(address);
        if (done)
            done(image);
    }
    void answerAll(const QColor &color)
    {
        // keys() returns a separate list, so answer can remove entries during the loop.
        for (const QString &address : pending.keys())
            answer(address, square(color));
    }
    static QImage square(const QColor &color, int side = 40)
    {
        QImage image(side, side, QImage::Format_ARGB32);
        image.fill(color);
        return image;
    }

    QStringList asked;
    QHash<QString, std::function<void(const QImage &)>> pending;
};

class TestPerson : public QVRJsonModel {
    Q_GADGET
    QVR_MODEL(TestPerson)
    Q_PROPERTY(QString mid MEMBER mid)
    Q_PROPERTY(QString mLogo MEMBER mLogo)
    Q_PROPERTY(QString coId MEMBER coId)
    Q_PROPERTY(quint32 source MEMBER source)
    Q_PROPERTY(quint32 status MEMBER status)
public:
    QString mid;
    QString mLogo;
    QString coId;
    quint32 source = 2;
    quint32 status = 0;

    static std::shared_ptr<TestPerson> make(const QString &mid, const QString &mLogo, quint32 source = 2,
                                            quint32 status = 0)
    {
        auto p = std::make_shared<TestPerson>();
        p->mid = mid;
        p->mLogo = mLogo;
        p->coId = QStringLiteral("1001");
        p->source = source;
        p->status = status;
        return p;
    }
};

class FakeDiscussion : public GroupLogoDiscussion {
public:
    FakeDiscussion(const QString &id, const QStringList &logos) : m_id(id), m_logos(logos) {}
    QString dId() const override { return m_id; }
    // One id for each logo, counted from 20000: three logos give "20000,20001,20002". This list is
    // not cut, whereas getJoinManUrls stops at nine, so twelve logos give twelve ids but nine
    // addresses.
    QVariant manIds() const override
    {
        QStringList ids;
        for (int i = 0; i < m_logos.size(); ++i)
            ids.append(QString::number(20000 + i));
        return ids.join(QLatin1Char(','));
    }
    QStringList getJoinManUrls() override { return m_logos.mid(0, 9); }

private:
    QString m_id;
    QStringList m_logos;
};

class FakeLogoStore : public GroupLogoRecordStore {
public:
    struct Row {
        QString userMid;
        QString manIds;
        QString iconStrs;
    };
    // A row answers only the user it was stored for. On a miss *out stays untouched, and the
    // lookup is still counted.
    bool iconStrs(const QString &dId, const QString &userMid, QVariantList *out) override
    {
        QMutexLocker lock(&mutex);
        ++lookups;
        auto it = rows.constFind(dId);
        if (it == rows.constEnd() || it->userMid != userMid)
            return false;
        *out = QJsonDocument::fromJson(it->iconStrs.toUtf8()).array().toVariantList();
        return true;
    }
    void insert(const QString &dId, const QString &userMid, const QString &manIds, const QString &icons) override
    {
        QMutexLocker lock(&mutex);
        // Rows are keyed by discussion alone, so storing for another user replaces the earlier
        // row.
        rows.insert(dId, {userMid, manIds, icons});
    }

    // Held by both methods. A test that reads rows or lookups while another thread may call the
    // store has to take it as well.
    QMutex mutex;
    QHash<QString, Row> rows;
    int lookups = 0;
};

// Empty screens under the given identifiers, named after them.
inline void registerNamedScreens(const QStringList &identifiers)
{
    for (const QString &name : identifiers) {
        // The name is captured by value because the factory runs long after the loop variable is
        // gone.
        ControllerManager::registerScreen(name, [name] {
            auto *screen = new ViewController();
            screen->setObjectName(name);
            return screen;
        });
    }
}
