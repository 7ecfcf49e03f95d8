#pragma once

// What the hub uses of the download module.

class PelmoFileDownloadModuleProtocol {
public:
    virtual ~PelmoFileDownloadModuleProtocol() = default;
    // Download records left waiting (0) or running (1) become failed (2).
    virtual void correctionLaunching() = 0;
};
