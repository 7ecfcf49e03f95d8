#pragma once

// File rows: the type icon, the name (two lines, shortened in the middle)
// and the size. The sent row follows its upload with a bar under the
// content; the received row says whether the file is on this device.

#include "KDTalkTableViewLeftCell.h"
#include "KDTalkTableViewRightCell.h"

#include <QPointer>

class QProgressBar;

class KDTalkTableViewFileRightCell : public KDTalkTableViewRightCell {
    Q_OBJECT
public:
    explicit KDTalkTableViewFileRightCell(const QString &reuseIdentifier = QStringLiteral("fileRightCell"),
                                          QWidget *parent = nullptr);
    ~KDTalkTableViewFileRightCell() override;
    void configuration(const Message &message) override;
    void layout() override;
    QString backViewImageNormal() const override;
    QString backViewImageHight() const override;

    ImageView *iconView() const { return m_iconView; }
    Label *nameLabel() const { return m_nameLabel; }
    Label *sizeLabel() const { return m_sizeLabel; }
    // The upload bar while it is shown; null otherwise.
    QProgressBar *progressView() const;

private:
    void showProgress(float fraction);
    void uploadChange(const Notification &notification, bool status);

    ImageView *m_iconView;
    Label *m_nameLabel;
    Label *m_sizeLabel;
    QPointer<QProgressBar> m_progressView;
    const PelmoIMModel *m_progressMessage = nullptr;
};

class KDTalkTableViewFileLeftCell : public KDTalkTableViewLeftCell {
    Q_OBJECT
public:
    KDTalkTableViewFileLeftCell(const QString &reuseIdentifier = QStringLiteral("fileLeftCell"), qint64 talkType = 0,
                                QWidget *parent = nullptr);
    void configuration(const Message &message) override;

    ImageView *iconView() const { return m_iconView; }
    Label *nameLabel() const { return m_nameLabel; }
    Label *sizeLabel() const { return m_sizeLabel; }
    Label *downloadLabel() const { return m_downloadLabel; }

private:
    ImageView *m_iconView;
    Label *m_nameLabel;
    Label *m_sizeLabel;
    Label *m_downloadLabel;
};
