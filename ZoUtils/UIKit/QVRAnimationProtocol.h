#pragma once

// A transition between two screens: prepared first, then run.

#include <functional>

class QVRAnimationProtocol {
public:
    virtual ~QVRAnimationProtocol() = default;
    virtual void prepareForAnimation(std::function<void()> block) = 0;
    virtual void animateWithDuration(double seconds, std::function<void()> animation, std::function<void()> complete) = 0;
};
