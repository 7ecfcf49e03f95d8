#pragma once

// Handing a stored file to another application of the desktop (the phone's
// "open in" menu): whether any application takes the file's type, and
// opening the file with the desktop's default one.

#include <QString>
#include <memory>

class DocumentOpener {
public:
    virtual ~DocumentOpener();

    static std::shared_ptr<DocumentOpener> shared();
    static void setShared(std::shared_ptr<DocumentOpener> opener);

    // False when no application is known for the file's type.
    virtual bool canOpen(const QString &path) const = 0;
    // False when nothing took the file.
    virtual bool open(const QString &path) = 0;
};

// The desktop's answer: the default application of the file's MIME type as
// xdg-mime reports it; opening goes through the desktop services.
class DesktopDocumentOpener : public DocumentOpener {
public:
    bool canOpen(const QString &path) const override;
    bool open(const QString &path) override;
};
