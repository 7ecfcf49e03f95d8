#pragma once

// The source sheets: a choice of source ("拍照", "相册中选取", "视频"...) put in
// front of the user before a pick starts; the entry tapped starts the
// matching tool with the same screen and callbacks, whose result is the one
// the caller gets. The sheet tools keep nothing and do not register with
// the screen; cancelling a sheet calls nothing back.

#include "Foundation/QVRBaseTool.h"

#include <QStringList>
#include <functional>
#include <memory>

class QVRSelectSourceTool : public QVRBaseTool {
public:
    // Shows the sheet in the key window. The base operation is not run.
    void operate(QObject *viewController, InitCallback initCallback, CompleteCallback completeCallback) override;
    // The entries, in display order ("取消" is added after them).
    virtual QStringList entries() const = 0;

    // Opens the tool of a tapped entry; unknown titles open nothing. Holds
    // nothing of the sheet tool, which may be gone by then.
    using Opener = void (*)(const QString &entry, QObject *viewController, const InitCallback &initCallback,
                            const CompleteCallback &completeCallback);
    virtual Opener opener() const = 0;

protected:
    static void start(const std::shared_ptr<QVRViewControllerToolProtocol> &tool, QObject *viewController,
                      InitCallback initCallback, CompleteCallback completeCallback);
};

// One photo: chat background, colleague-circle header picture.
class SelectSingleImageTool : public QVRSelectSourceTool {
public:
    QStringList entries() const override;

    Opener opener() const override { return &open; }

private:
    static void open(const QString &entry, QObject *viewController, const InitCallback &initCallback,
                     const CompleteCallback &completeCallback);
};

// One photo cropped in the picker: avatars, company logo.
class SelectSingleImageEditedTool : public QVRSelectSourceTool {
public:
    QStringList entries() const override;

    Opener opener() const override { return &open; }

private:
    static void open(const QString &entry, QObject *viewController, const InitCallback &initCallback,
                     const CompleteCallback &completeCallback);
};

// Several photos; the camera's one photo comes as a list of one.
class SelectMutiImagesTool : public QVRSelectSourceTool {
public:
    QStringList entries() const override;

    Opener opener() const override { return &open; }

private:
    static void open(const QString &entry, QObject *viewController, const InitCallback &initCallback,
                     const CompleteCallback &completeCallback);
};

// One video.
class SelectVedioTool : public QVRSelectSourceTool {
public:
    QStringList entries() const override;

    Opener opener() const override { return &open; }

private:
    static void open(const QString &entry, QObject *viewController, const InitCallback &initCallback,
                     const CompleteCallback &completeCallback);
};

// Photo, video or file attachments.
class SelectGroupFileTool : public QVRSelectSourceTool {
public:
    // The company file system's chooser ("文件"); until one is installed the
    // entry opens nothing and logs a line.
    using FileToolFactory = std::function<std::shared_ptr<QVRViewControllerToolProtocol>()>;
    static void setFileToolFactory(FileToolFactory factory);
    // A new chooser from the installed factory; null when none is installed.
    static std::shared_ptr<QVRViewControllerToolProtocol> newFileTool();

    QStringList entries() const override;

    Opener opener() const override { return &open; }

private:
    static void open(const QString &entry, QObject *viewController, const InitCallback &initCallback,
                     const CompleteCallback &completeCallback);
};
