#pragma once

// The zoomable preview of one album photo; the full-screen picture is read
// off the main thread and shown only while the view still holds its photo.

#include "QVRZoomImageView.h"

class QVRMutiImageReView : public QVRZoomImageView {
    Q_OBJECT
public:
    explicit QVRMutiImageReView(const QRect &frame, QWidget *parent = nullptr);

    QString asset() const { return m_asset; }
    void configuration(const QString &asset);

signals:
    // The picture of the asset is on screen.
    void imageShown(const QString &asset);

private:
    QString m_asset;
};
