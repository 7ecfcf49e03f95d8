#pragma once

// One video recorded with the camera or chosen from the album, converted to
// an MPEG-4 file of medium quality in "QVRVedioCache" of the documents. The
// result is a map {"QVRVedioSelectFilePath", "QVRVedioSelectVedioDuration"
// (whole seconds, cut)}. Backing out and a failed conversion answer nothing.

#include "Foundation/QVRBaseTool.h"

#include <QString>
#include <QVariantMap>

class ViewController;

class QVRVedioSelectTool : public QVRBaseTool {
public:
    static const QString &filePathKey();
    static const QString &durationKey();
    static const QString &maximumDurationKey();
    static constexpr qint64 kDefaultMaxDuration = 31;

    explicit QVRVedioSelectTool(bool bLintColor = true) : m_bLintColor(bLintColor) {}
    bool bLintColor() const { return m_bLintColor; }
    // Recording seconds; read from the options by the camera tool only.
    qint64 maxDuration() const { return m_maxDuration; }
    void setMaxDuration(qint64 seconds) { m_maxDuration = seconds; }

    // "<documents>/QVRVedioCache", made when missing.
    static QString vedioCacheFolder();
    // A new file name of that folder: date, random number, "Vedio.mp4".
    static QString newVedioFilePath();
    // The result map of a converted movie.
    static QVariantMap vedioResult(const QString &path, qint64 durationValue, qint32 timescale);

    void operate(QObject *viewController, InitCallback initCallback, CompleteCallback completeCallback) override;

protected:
    virtual bool fromCamera() const = 0;
    void showPicker();

private:
    bool m_bLintColor;
    qint64 m_maxDuration = kDefaultMaxDuration;
};

class QVRVedioSelectFromCameraTool : public QVRVedioSelectTool {
public:
    using QVRVedioSelectTool::QVRVedioSelectTool;
    void selectFramCamera();

protected:
    bool fromCamera() const override { return true; }
};

class QVRVedioSelectFromLibraryTool : public QVRVedioSelectTool {
public:
    using QVRVedioSelectTool::QVRVedioSelectTool;
    void selectFromLibrary();

protected:
    bool fromCamera() const override { return false; }
};
