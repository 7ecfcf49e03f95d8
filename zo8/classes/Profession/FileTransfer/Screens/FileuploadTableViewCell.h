#pragma once

// One send of the upload list ("fileUploadCell"): the file's icon or
// thumbnail, its name, a line of size, date and sender, and the state
// (waiting, uploading with a percentage, failed, done). The row follows its
// outbox record through the transfer notifications, from its creation until
// it goes.

#include "Core/Controls/QVRCustomSeparatorCell.h"

#include "foundation/NotificationCenter.h"

#include <QList>
#include <memory>

class ImageView;
class Label;
class PelmoMsgSenderModel;

class FileuploadTableViewCell : public QVRCustomSeparatorCell {
    Q_OBJECT
public:
    explicit FileuploadTableViewCell(QWidget *parent = nullptr);
    ~FileuploadTableViewCell() override;

    void configuration(const std::shared_ptr<PelmoMsgSenderModel> &msg);
    std::shared_ptr<PelmoMsgSenderModel> msg() const { return m_msg; }

    // The four parts of the row (tags 101 to 104 of the layout).
    ImageView *logoView() const { return m_logo; }
    Label *nameLabel() const { return m_name; }
    Label *detailLabel() const { return m_detail; }
    Label *progress() const { return m_progress; }

    // The state text of an outbox record and its first upload record.
    static QString statusText(quint64 uploadStatus, float uploadProgress, quint64 msgStatus, bool hasUpload);

protected:
    void layoutSubviews() override;

private:
    void fileUploadStatuChange(const Notification &notification);

    std::shared_ptr<PelmoMsgSenderModel> m_msg;
    ImageView *m_logo;
    Label *m_name;
    Label *m_detail;
    Label *m_progress;
    QList<NotificationCenter::Token> m_tokens;
};
