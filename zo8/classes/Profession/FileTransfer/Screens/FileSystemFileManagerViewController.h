#pragma once

// The transfer list of the company files ("文件管理"): two pages under two
// tab buttons, the uploads (an upload list of type 17, source 9) and the
// downloads (a file list of the member's source-9 downloads of the screen's
// company whose file is still stored). Shown modally; back dismisses it.

#include "Core/Screens/BaseViewController.h"

#include <QList>
#include <QPointer>
#include <memory>

class Button;
class DownLoadViewController;
class FileUpLoadViewController;
class PelmoDownloadFileModel;

class FileSystemFileManagerViewController : public BaseViewController {
    Q_OBJECT
public:
    static constexpr int kTabHeight = 41;
    static constexpr int kMaxRecords = 10000;

    explicit FileSystemFileManagerViewController(QWidget *parent = nullptr);
    ~FileSystemFileManagerViewController() override;

    FileUpLoadViewController *fileUploadView() const;
    DownLoadViewController *fileDownloadView() const;
    Button *btnUpload() const { return m_btnUpload; }
    Button *btnUploadLine() const { return m_btnUploadLine; }
    Button *btnDownload() const { return m_btnDownload; }
    Button *btnDownloadLine() const { return m_btnDownloadLine; }

    void btnUploadAciton();
    void btnDownloadAction();
    void backAction() override;

    // The member's finished or running source-9 downloads of the company,
    // newest first (at most kMaxRecords considered), whose file is stored;
    // finished ones whose file has gone are deleted. Nothing without a company.
    static QList<std::shared_ptr<PelmoDownloadFileModel>> storedDownloads(const QString &mid, const QString &coId);

protected:
    void viewDidLoad() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutPages();

    QPointer<FileUpLoadViewController> m_fileUploadView;
    QPointer<DownLoadViewController> m_fileDownloadView;
    QWidget *m_tabBar = nullptr;
    Button *m_btnUpload = nullptr;
    Button *m_btnUploadLine = nullptr;
    Button *m_btnDownload = nullptr;
    Button *m_btnDownloadLine = nullptr;
};
