#pragma once

// Downloads the user asked for, each tracked by a stored download record so
// that lists can show, pause and resume it and find the file again after a
// restart. The transfer itself is the shared download module's; a finished
// file is registered in the shared file cache under the file's url.
// Progress moves in whole percent steps, each stored with the record.
//
// Main thread only.

#include "Core/Hub/PelmoFileDownloadModuleProtocol.h"
#include "Model/PelmoDownloadFileModel.h"

#include <QHash>
#include <QString>
#include <functional>
#include <memory>

class QVRDownloadFileModule;

class PelmoFileDownloadModule : public PelmoFileDownloadModuleProtocol {
public:
    using ShowText = std::function<void(const QString &text)>;

    PelmoFileDownloadModule();
    // Through `transport` instead of the shared download module.
    explicit PelmoFileDownloadModule(std::shared_ptr<QVRDownloadFileModule> transport);
    ~PelmoFileDownloadModule() override;

    // A new stored record, started; null without a file.
    PelmoDownloadFileModelPtr downLoadFile(const PelmoFileModelPtr &file, quint64 source);
    // Starts an existing record again (after a pause or a failure).
    void downloadFile(const PelmoDownloadFileModelPtr &record);
    // Stops a running download; its partial data stays.
    void pauseFile(const PelmoDownloadFileModelPtr &record);
    // Cancels a running download of the file, then removes the downloaded
    // file, its cache entry and every record of its address.
    void deleteFile(const PelmoFileModelPtr &file);
    // The running record of the address, else the stored one, else null.
    PelmoDownloadFileModelPtr fileDownloading(const QString &url) const;
    // Running downloads by transport id (decimal text).
    QHash<QString, PelmoDownloadFileModelPtr> downloadFiles() const { return m_downloadFiles; }

    void correctionLaunching() override;

    // How the failure of a first start is shown (default: a toast on the
    // key window).
    void setShowText(ShowText show) { m_showText = std::move(show); }

private:
    struct Attempt;
    void start(const PelmoDownloadFileModelPtr &record, bool first);

    std::shared_ptr<QVRDownloadFileModule> m_transport;
    QHash<QString, PelmoDownloadFileModelPtr> m_downloadFiles;
    // The live attempt per transport id; a paused attempt's late reports are
    // ignored.
    QHash<QString, std::shared_ptr<Attempt>> m_attempts;
    ShowText m_showText;
    std::shared_ptr<char> m_alive = std::make_shared<char>(0);
};
