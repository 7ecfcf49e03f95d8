#pragma once

// What a screen of the program answers beyond the platform's screen: its
// refresh (update, reload, clear), which change kinds it refreshes for, the
// callbacks through which it reports back to the screen that opened it, the
// screen hosting it as a page, and the two refresh flags.
//
// The screen bases mix it in; the shared behaviour (UIViewControllerPelmo)
// reaches these members on any screen that has them and uses its defaults on
// screens that have not.

#include "ui/ViewController.h"

#include <QPointer>
#include <QVariant>
#include <functional>

struct Notification;

class QVRViewControllerCommProtocol {
public:
    using Callback = std::function<void(const QVariant &object)>;

    virtual ~QVRViewControllerCommProtocol();

    // --- refresh; the defaults do nothing
    virtual void update() {}
    virtual void reload() {}
    // Releases feed or chat state; sent when the screen leaves its stack.
    virtual void clear() {}
    virtual void initDataForView(const QVariant &data, const QString &key)
    {
        Q_UNUSED(data) Q_UNUSED(key)
    }
    // Whether a post of the refresh notification with these kinds concerns
    // the screen (bits of PelmoViewControllerUpdate::Kind).
    virtual bool shouldUpdateForPushData(qint64 kinds)
    {
        Q_UNUSED(kinds) return false;
    }
    // Applies the shared refresh rule; type lists replace it.
    virtual void receivePushMsg(qint64 kinds);
    virtual void uploadStatusChanged(const Notification &notification);
    virtual void onResult(const QVariant &result, const QVariant &data)
    {
        Q_UNUSED(result) Q_UNUSED(data)
    }

    // --- flags: a refresh is due at the next appearance; the view has loaded
    bool shouldUpdate() const { return m_shouldUpdate; }
    void setShouldUpdate(bool value) { m_shouldUpdate = value; }
    bool updated() const { return m_updated; }
    void setUpdated(bool value) { m_updated = value; }

    // --- callbacks the opening screen sets; the screen runs them itself
    Callback backActionCallback() const { return m_backActionCallback; }
    void setBackActionCallback(Callback callback) { m_backActionCallback = std::move(callback); }
    Callback finishActionCallback() const { return m_finishActionCallback; }
    void setFinishActionCallback(Callback callback) { m_finishActionCallback = std::move(callback); }
    Callback updateActionCallback() const { return m_updateActionCallback; }
    void setUpdateActionCallback(Callback callback) { m_updateActionCallback = std::move(callback); }
    Callback viewDidAppearCallback() const { return m_viewDidAppearCallback; }
    void setViewDidAppearCallback(Callback callback) { m_viewDidAppearCallback = std::move(callback); }

    // The screen that hosts this one as a page (not owned).
    ViewController *fatherController() const { return m_fatherController; }
    void setFatherController(ViewController *father) { m_fatherController = father; }

    qint64 updateKey() const { return m_updateKey; }
    void setUpdateKey(qint64 key) { m_updateKey = key; }

private:
    bool m_shouldUpdate = false;
    bool m_updated = false;
    Callback m_backActionCallback;
    Callback m_finishActionCallback;
    Callback m_updateActionCallback;
    Callback m_viewDidAppearCallback;
    QPointer<ViewController> m_fatherController;
    qint64 m_updateKey = 0;
};
