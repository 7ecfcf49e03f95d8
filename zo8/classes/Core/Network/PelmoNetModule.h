#pragma once

// The application's network module: the base module plus requests that
// cover a view with the platform's busy overlay (ProgressHUD) while they run.

#include "Network/QVRBaseNetworkModule.h"

#include <QPointer>
#include <QWidget>

class PelmoNetModule : public QVRBaseNetworkModule {
public:
    PelmoNetModule();
    ~PelmoNetModule() override;

    using QVRBaseNetworkModule::baseNetworkTask;
    // With a view: shows a busy overlay on it, and hides every busy overlay
    // of that view before either block runs. Without one: the base entry.
    QVRHttpRequestPtr baseNetworkTask(const QVRJsonModelPtr &param, QVRCompleteBlock completeBlock,
                                      QVRFailedBlock failedBlock, QWidget *view);

    // The busy overlays currently showing on a view.
    static int busyOverlayCount(const QWidget *view);
};
