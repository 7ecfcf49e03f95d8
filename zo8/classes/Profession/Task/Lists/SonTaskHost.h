#pragma once

// What the screen embedding the sub-task list answers.
class SonTaskHost {
public:
    virtual ~SonTaskHost() = default;
    // Slides the host's header out of sight (true) or back (false).
    virtual void sonTaskSetHeadHidden(bool hidden) = 0;
    // A sub-task was restarted: the host reloads its task.
    virtual void sonTaskUpdateHost() = 0;
};
