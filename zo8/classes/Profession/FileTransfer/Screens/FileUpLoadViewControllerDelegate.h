#pragma once

// How a screen that owns attachments tells the upload list what to send
// for each file: the upload's parameters (request code and company) and the
// business request sent once the file is up (the outbox adds the file's
// address under "fiUrls"). Each is asked once per file, for a new object.

#include <memory>

class FileUpLoadViewController;
class ServiceParam;

class FileUpLoadViewControllerDelegate {
public:
    virtual ~FileUpLoadViewControllerDelegate() = default;
    virtual std::shared_ptr<ServiceParam> fileUploadParamForUploadFileController(FileUpLoadViewController *list) = 0;
    virtual std::shared_ptr<ServiceParam> fessionForUploadFileController(FileUpLoadViewController *list) = 0;
};
