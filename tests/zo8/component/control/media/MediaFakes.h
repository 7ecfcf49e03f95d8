#pragma once

// Stand-ins for the platform picker and the movie exporter, a screen that
// owns tools, and a fixture album of generated pictures.

#include "Core/Screens/BaseViewController.h"
#include "Image/QVRPhotoAlbum.h"

#include "services/MediaPicker.h"
#include "services/MovieExporter.h"
#include "ui/ScreenTestHelpers.h"
#include "ui/ViewController.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QTemporaryDir>
#include <QVariant>
#include <thread>

// Presents an empty screen per pick and answers when the test says so.
class FakeMediaPicker : public MediaPicker {
public:
    bool isSourceTypeAvailable(SourceType type) const override
    {
        return type != SourceType::Camera || cameraAvailable;
    }
    Authorization cameraAuthorizationStatus() const override { return camera; }
    ViewController *present(ViewController *presenter, const Request &request, Handler handler) override
    {
        requests.append(request);
        auto *screen = new ViewController();
        screen->setTitle(QStringLiteral("fake picker"));
        picker = screen;
        this->handler = std::move(handler);
        presenter->presentViewController(screen, false);
        return screen;
    }
    // Answers the open pick and lets the dismissal run.
    void answer(const Result &result)
    {
        auto h = handler;
        handler = {};
        if (h)
            h(result, picker);
        ScreenTestHelpers::settle();
    }
    void answerImage(const QImage &original, const QImage &edited = QImage())
    {
        Result result;
        result.cancelled = false;
        result.originalImage = original;
        result.editedImage = edited;
        answer(result);
    }
    void answerMovie(const QString &path)
    {
        Result result;
        result.cancelled = false;
        result.mediaPath = path;
        answer(result);
    }
    void cancel() { answer(Result()); }

    bool cameraAvailable = true;
    Authorization camera = Authorization::Authorized;
    QList<Request> requests;
    Handler handler;
    QPointer<ViewController> picker;
};

// Answers on its own thread, as the platform's exporter does.
class FakeMovieExporter : public MovieExporter {
public:
    void exportMpeg4(const QString &sourcePath, const QString &outputPath, Completion completion) override
    {
        sources.append(sourcePath);
        outputs.append(outputPath);
        const Outcome result = outcome;
        std::thread([result, outputPath, completion] {
            if (result.status == Status::Completed) {
                QFile file(outputPath);
                if (file.open(QIODevice::WriteOnly))
                    file.write("mp4");
            }
            completion(result);
        }).detach();
    }
    Outcome outcome{Status::Completed, 306, 10};  // 30.6 seconds
    QStringList sources;
    QStringList outputs;
};

// Installs both fakes for one test and puts the real ones back after it.
struct MediaFakesScope {
    MediaFakesScope()
    {
        MediaPicker::setShared(picker);
        MovieExporter::setShared(exporter);
    }
    ~MediaFakesScope()
    {
        MediaPicker::setShared(nullptr);
        MovieExporter::setShared(nullptr);
    }
    std::shared_ptr<FakeMediaPicker> picker = std::make_shared<FakeMediaPicker>();
    std::shared_ptr<FakeMovieExporter> exporter = std::make_shared<FakeMovieExporter>();
};

// Records what a tool's complete callback received.
struct Answers {
    QList<QVariant> results;
    int calls() const { return results.size(); }
    std::function<void(const QVariant &)> callback()
    {
        return [this](const QVariant &result) { results.append(result); };
    }
};

inline QImage solidPicture(int w, int h, QColor colour)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    QPainter painter(&image);
    painter.fillRect(0, 0, w / 4, h / 4, Qt::white);  // a corner that shows crops and turns
    return image;
}

// An album folder of generated pictures (set as the photo album).
class FixtureAlbum {
public:
    FixtureAlbum() { QVRPhotoAlbum::setPath(dir.path()); }
    ~FixtureAlbum() { QVRPhotoAlbum::setPath(QString()); }
    QString path() const { return dir.path(); }
    QString add(const QString &name, int w = 64, int h = 48, QColor colour = QColor(40, 120, 200),
                const QString &subfolder = QString())
    {
        const QString folder = subfolder.isEmpty() ? dir.path() : dir.filePath(subfolder);
        QDir().mkpath(folder);
        const QString file = QDir(folder).filePath(name);
        solidPicture(w, h, colour).save(file);
        return file;
    }

private:
    QTemporaryDir dir;
};
