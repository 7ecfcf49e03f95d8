#pragma once

// One read notice (request 933): title in the bar, who started it and when,
// the text with working links, a cover picture (the first file when it is a
// picture), the attachment grid and the read and unread counts, which open
// the two member lists. Blank until the notice arrives; opened without
// network it shows a toast and loads when it appears again with network.

#include "Core/Screens/BaseTableViewController.h"

#include <QVariantList>
#include <memory>

class Button;
class DiscussReadData;
class ImageView;
class Label;
class QVRCoreLabel;
class QVRShowImageControl;
class TableViewCell;

class ChatReadDetailsViewController : public BaseTableViewController {
    Q_OBJECT
    Q_PROPERTY(QString readId MEMBER readId)
public:
    enum Row { PromoterRow = 0, CoverRow = 1, ContentRow = 2, GridRow = 3, ButtonsRow = 4, RowCount = 5 };

    explicit ChatReadDetailsViewController(QWidget *parent = nullptr);
    ~ChatReadDetailsViewController() override;

    QString readId;

    void setupView(const std::shared_ptr<DiscussReadData> &notice);
    void lookImage();
    void readBtnAction();
    void unReadBtnAction();

    std::shared_ptr<DiscussReadData> readData() const { return m_readData; }
    Label *time() const { return m_time; }
    Label *readPromoter() const { return m_readPromoter; }
    QVRCoreLabel *content() const { return m_content; }
    ImageView *imageView() const { return m_imageView; }
    QVRShowImageControl *imageControl() const { return m_imageControl; }
    Button *readBtn() const { return m_readBtn; }
    Button *unreadBtn() const { return m_unreadBtn; }

    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;

    // The cover row's rule: the files' first entry is a map and a picture.
    static bool firstFileIsPicture(const QVariantList &files);
    static bool isPictureMime(const QString &mime);

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void load();
    void openMemberList(const QString &identifier);
    QVariantList files() const;

    std::shared_ptr<DiscussReadData> m_readData;
    bool m_requested = false;
    bool m_tapInstalled = false;
    bool m_appeared = false;
    Label *m_time;
    Label *m_readPromoter;
    QVRCoreLabel *m_content;
    ImageView *m_imageView;
    QVRShowImageControl *m_imageControl;
    Button *m_readBtn;
    Button *m_unreadBtn;
    TableViewCell *m_rows[RowCount];
};
