#pragma once

// One row of the file list: the file's icon, name, size and date, its
// download state, and a button opening the actions that fit the state.
// The row follows its file's download records through the transfer
// notifications from its creation until it goes.

#include "Core/Controls/QVRCustomSeparatorCell.h"

#include "foundation/NotificationCenter.h"

#include <QList>
#include <QPointer>
#include <memory>

class Button;
class DownLoadViewController;
class ImageView;
class Label;
class PelmoDownloadFileModel;
class PelmoFileModel;

class DownLoadCell : public QVRCustomSeparatorCell {
    Q_OBJECT
public:
    explicit DownLoadCell(QWidget *parent = nullptr);
    ~DownLoadCell() override;

    DownLoadViewController *containerVC() const { return m_containerVC; }
    void setContainerVC(DownLoadViewController *list) { m_containerVC = list; }

    void setContentByUrl(const std::shared_ptr<PelmoFileModel> &file, const QString &talkId, const QString &dId);
    // The titles the action menu offers in the row's state.
    QStringList menuTitles() const;
    void btnOperation();

    void downloadAction();
    void pauseAction();
    void deleteAction();
    void downloadAgainAction();
    void openAction();
    void sendToAction();

    std::shared_ptr<PelmoFileModel> file() const { return m_file; }
    std::shared_ptr<PelmoDownloadFileModel> downloadRecord() const { return m_downloadRecord; }
    ImageView *mLogo() const { return m_mLogo; }
    Label *name() const { return m_name; }
    Label *fileSize() const { return m_fileSize; }
    Label *progress() const { return m_progress; }
    Button *operation() const { return m_operation; }

    void prepareForReuse() override;

protected:
    void layoutSubviews() override;

private:
    void transferChanged(const Notification &notification);
    bool fileStored() const;

    QPointer<DownLoadViewController> m_containerVC;
    std::shared_ptr<PelmoFileModel> m_file;
    std::shared_ptr<PelmoDownloadFileModel> m_downloadRecord;
    QString m_talkId;
    QString m_dId;
    ImageView *m_mLogo;
    Label *m_name;
    Label *m_fileSize;
    Label *m_progress;
    Button *m_operation;
    QList<NotificationCenter::Token> m_tokens;
};
