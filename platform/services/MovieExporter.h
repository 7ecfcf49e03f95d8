#pragma once

// Converts a movie into an MPEG-4 file of medium quality, off the main
// thread. The local exporter runs ffmpeg; tests install a fake.

#include <QString>
#include <functional>
#include <memory>

class MovieExporter {
public:
    enum class Status { Unknown = 0, Waiting = 1, Exporting = 2, Completed = 3, Failed = 4, Cancelled = 5 };
    struct Outcome {
        Status status = Status::Unknown;
        // Of the source movie; value over time scale, as the platform reports.
        qint64 durationValue = 0;
        qint32 durationTimescale = 0;
    };
    // Runs on a background thread.
    using Completion = std::function<void(const Outcome &outcome)>;

    virtual ~MovieExporter();

    static std::shared_ptr<MovieExporter> shared();
    static void setShared(std::shared_ptr<MovieExporter> exporter);

    // Starts the export and returns at once. Whatever the export leaves at
    // the output path stays there, finished or not.
    virtual void exportMpeg4(const QString &sourcePath, const QString &outputPath, Completion completion) = 0;
};

class FfmpegMovieExporter : public MovieExporter {
public:
    // Longer exports are stopped and count as failed.
    static constexpr int kTimeLimitMs = 10 * 60 * 1000;

    void exportMpeg4(const QString &sourcePath, const QString &outputPath, Completion completion) override;
    // The same, on the calling thread.
    static Outcome exportNow(const QString &sourcePath, const QString &outputPath, int timeLimitMs = kTimeLimitMs);
};
