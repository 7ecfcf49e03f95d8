#pragma once

// The set-up every benchmark program shares: the application its code
// needs, a data root of its own with its preferences read afresh, the
// benchmark library and the ratio reporter. A program makes one first,
// builds what its benchmarks need, and hands run() its closing goal lines:
//
//   int main(int argc, char **argv)
//   {
//       BenchMain bench(argc, argv, BenchMain::Widgets | BenchMain::DataRoot);
//       return bench.run([](BenchRatioReporter &reporter) { reporter.goal(...); });
//   }
//
// ZO_BENCH_ROOT chooses the file system the data root lives on (for
// example a tmpfs, to set the disk's sync cost apart).

#include "BenchRatio.h"

#include "foundation/AppFolders.h"
#include "foundation/UserDefaults.h"

#include <QApplication>
#include <QTimer>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

class BenchMain {
public:
    enum Option {
        NoApplication = 0,
        Core = 1,           // a QCoreApplication
        Widgets = 2,        // a QApplication, offscreen unless a platform is set
        WebEngine = 4,      // a QApplication that may show web pages, named as the client
        DataRoot = 8,       // a temporary data root
        FreshDefaults = 16  // the preferences read again from that root
    };

    BenchMain(int &argc, char **argv, int options) : m_argc(argc), m_argv(argv)
    {
        if (options & (Widgets | WebEngine)) {
            if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
                qputenv("QT_QPA_PLATFORM", "offscreen");
            if (options & WebEngine) {
                qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
                QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
            }
            m_app = std::make_unique<QApplication>(argc, argv);
            if (options & WebEngine)
                QApplication::setApplicationName(QStringLiteral("zo8"));
        } else if (options & Core) {
            m_app = std::make_unique<QCoreApplication>(argc, argv);
        }
        if (options & DataRoot) {
            const QString base = qEnvironmentVariable("ZO_BENCH_ROOT");
            m_root = std::make_unique<QTemporaryDir>((base.isEmpty() ? QDir::tempPath() : base)
                                                     + QStringLiteral("/zo-bench-XXXXXX"));
            AppFolders::setDataRoot(m_root->path());
            if (options & FreshDefaults)
                UserDefaults::resetStandardUserDefaults();
        }
    }

    QString dataRoot() const { return m_root ? m_root->path() : QString(); }

    // Runs the benchmarks the arguments choose, then the goals; 1 without
    // running anything when an argument is unknown.
    int run(const std::function<void(BenchRatioReporter &)> &goals)
    {
        benchmark::Initialize(&m_argc, m_argv);
        if (benchmark::ReportUnrecognizedArguments(m_argc, m_argv))
            return 1;
        BenchRatioReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        if (goals)
            goals(reporter);
        benchmark::Shutdown();
        // Ends as the client does, so work still running in the background
        // finishes before the application goes.
        if (m_app) {
            QTimer::singleShot(0, m_app.get(), &QCoreApplication::quit);
            QCoreApplication::exec();
        }
        return 0;
    }

private:
    int &m_argc;
    char **m_argv;
    std::unique_ptr<QCoreApplication> m_app;
    std::unique_ptr<QTemporaryDir> m_root;
};
