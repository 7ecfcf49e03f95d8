#pragma once

// The work circle's module of the hub: starting a new post. A sheet asks
// for the kind (photo, video, album pictures or video, text); the picked
// files go to the publish screen, the text choice opens the text-only one.

#include <QString>
#include <functional>

class ViewController;

class WorkCycleModule {
public:
    // Receives the publish screen after it is made and before it is shown.
    using InitController = std::function<void(ViewController *publish)>;

    static inline const char *kCreateScreen = "WorkCycleCreateViewController";
    static inline const char *kCreateTextScreen = "WorkCycleCreateOnlyTextViewController";

    void createWorkCycle(ViewController *screen, InitController initController);
    // The sheet's choice, by title.
    void chose(ViewController *screen, const QString &title, InitController initController);

private:
    static void present(ViewController *screen, ViewController *next);
};
