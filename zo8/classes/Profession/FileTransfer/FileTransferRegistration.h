#pragma once

// Plugs the transfer layer into the hub: the shared upload module's
// configurator and answer class, the file-key converters of the shared
// download module and the image loader, and the upload and download
// modules. Call once at start-up, before the hub's nobusinessConfig().

#include <memory>

class PelmoFileDownloadModule;
class PelmoFileUploadModule;

class FileTransferRegistration {
public:
    static void registerWithHub();
    // The shared modules' set-up alone (done by the module maker).
    static void configureSharedModules();

    // The hub's modules, or null before start-up.
    static std::shared_ptr<PelmoFileUploadModule> uploadModule();
    static std::shared_ptr<PelmoFileDownloadModule> downloadModule();
};
