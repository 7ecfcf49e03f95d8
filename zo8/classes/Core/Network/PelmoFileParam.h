#pragma once

// One file part of a request, sent as a multipart form field.

#include <QString>

class PelmoFileParam {
public:
    QString fileName;  // name given to the server for the part
    QString filePath;  // local file whose bytes are sent
    QString fileMime;  // MIME type of the part
    QString fileKey;   // form field name (set by the four-argument form only)
};
