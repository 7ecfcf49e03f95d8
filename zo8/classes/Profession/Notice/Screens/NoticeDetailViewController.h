#pragma once

// One company notice, always loaded from the server (402): title, time and
// company, the notice picture, the content with working links, the
// attachments, the scope and the publisher. Reports the notice read (407)
// when the answer asks for it. Administrators (role 2 and above) get "统计",
// the read statistics. Blank until the notice arrives; opened without
// network it shows a toast and loads when it appears again with network.

#include "Core/Screens/BaseTableViewController.h"

#include <memory>

class ImageView;
class Label;
class NoticeData;
class QVRCoreLabel;
class QVRShowImageControl;
class TableViewCell;

class NoticeDetailViewController : public BaseTableViewController {
    Q_OBJECT
    Q_PROPERTY(qint64 id MEMBER id)
public:
    static inline const QString kIdentifier = QStringLiteral("NoticeDetailViewController");
    static inline const QString kStatisticsIdentifier = QStringLiteral("NoticeReadedStatisticsViewController");
    enum Row { TitleRow, TimeRow, ImageRow, ContentRow, FilesRow, ScopeRow, PersonRow, RowCount };
    // How the attachment grid treats a notice's "files".
    enum class Grid { Hidden, Shown, Unchanged };

    explicit NoticeDetailViewController(QWidget *parent = nullptr);
    ~NoticeDetailViewController() override;

    qint64 id = 0;

    std::shared_ptr<NoticeData> notice() const { return m_notice; }
    void setupView(const std::shared_ptr<NoticeData> &notice);
    void lookImage();
    void trunToStatistics();
    // Several files, or one that is not a picture, show the grid; one
    // picture is the notice's own picture; a value that is not a list shows
    // none; one entry that is not a file leaves the grid as it was.
    static Grid gridFor(const QString &files);

    Label *titleLabel() const { return m_titleLabel; }
    Label *timeLabel() const { return m_timeLabel; }
    ImageView *imageView() const { return m_imageView; }
    QVRCoreLabel *contentLabel() const { return m_contentLabel; }
    QVRShowImageControl *imageControl() const { return m_imageControl; }
    Label *scope() const { return m_scope; }
    Label *personLabel() const { return m_personLabel; }

    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void load();
    void readNotce();
    void setContentVisible(bool visible);

    std::shared_ptr<NoticeData> m_notice;
    bool m_requested = false;
    bool m_appeared = false;
    bool m_tapInstalled = false;
    Label *m_titleLabel;
    Label *m_timeLabel;
    ImageView *m_imageView;
    QVRCoreLabel *m_contentLabel;
    QVRShowImageControl *m_imageControl;
    Label *m_scope;
    Label *m_personLabel;
    TableViewCell *m_rows[RowCount];
};
