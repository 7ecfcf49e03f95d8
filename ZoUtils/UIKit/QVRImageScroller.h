#pragma once

// One page of the image viewer: shows the small picture at once and loads
// the full one by address (with a percentage over the small one while it
// downloads), reports single taps, and offers saving to the photo album or
// the caller's own actions on a long press.

#include "QVRZoomImageView.h"

#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <functional>

#include "QVRPercentProgressView.h"

class QVRImageScroller : public QVRZoomImageView {
    Q_OBJECT
public:
    using LongCallback = std::function<void(const QString &url, const QString &buttonTitle)>;
    using TapAction = std::function<void(ImageView *imageView)>;

    explicit QVRImageScroller(const QRect &frame, QWidget *parent = nullptr);
    explicit QVRImageScroller(QWidget *parent = nullptr);
    QVRImageScroller(const QImage &image, const QRect &frame, QWidget *parent = nullptr);

    // Shows the picture, fits it and allows the long press.
    void setImage(const QImage &image);
    void setImageWithURL(const QVariant &url);
    // The small picture from the loader's memory store only.
    void setImageWithURL(const QVariant &url, const QString &smallUrl);
    // `url` may be a picture itself.
    void setImageWithURL(const QVariant &url, const QImage &smallImage);

    // The action runs with the page's image view on a single tap while the
    // target exists.
    void addTarget(QObject *target, TapAction action);

    QStringList names() const { return m_names; }
    void setNames(const QStringList &names) { m_names = names; }
    LongCallback longCallback() const { return m_longCallback; }
    void setLongCallback(LongCallback callback) { m_longCallback = std::move(callback); }
    QVRPercentProgressView *indicator() const { return m_indicator; }
    QObject *controller() const { return m_controller; }
    void setController(QObject *controller) { m_controller = controller; }
    bool longPressEnabled() const { return m_longPressEnabled; }
    // A picture the member may only look at opens no sheet on a hold.
    void setLongPressAllowed(bool allowed) { m_longPressAllowed = allowed; }

    // The sheet of the long press (shown in the window).
    void longPressAction();
    // A sheet button, by its title.
    void actionSheetClicked(const QString &title);
    // Ends a save: hides the overlays and tells the outcome.
    void didFinishSaving(bool ok);
    // The single tap as the recogniser reports it.
    void tapOnce();

signals:
    void imageSaved(bool ok);

protected:
    void singleTap(const QPointF &location) override;
    void longPress(const QPointF &location) override;

private:
    void showPicture(const QImage &image);
    void removeIndicator();

    QPointer<QObject> m_target;
    TapAction m_action;
    QStringList m_names;
    LongCallback m_longCallback;
    QPointer<QVRPercentProgressView> m_indicator;
    QPointer<QObject> m_controller;
    bool m_longPressEnabled = false;
    bool m_longPressAllowed = true;
    quint64 m_loadGeneration = 0;
};
