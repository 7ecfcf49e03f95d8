#pragma once

// What the hub uses of the upload queue.

class PelmoFileUploadModuleProtocol {
public:
    virtual ~PelmoFileUploadModuleProtocol() = default;
    // Upload records left waiting (0) or sending (1) become failed (2).
    virtual void correctionLaunching() = 0;
};
