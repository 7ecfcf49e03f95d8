#pragma once

// What the hub uses of the discussion module.

class DiscussModuleProtocol {
public:
    virtual ~DiscussModuleProtocol() = default;
    // Own discussion messages left sending (5) become failed (6).
    virtual void correctionLaunching() = 0;
};
