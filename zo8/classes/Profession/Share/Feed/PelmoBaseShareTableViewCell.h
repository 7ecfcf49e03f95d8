#pragma once

// One post of a feed: avatar, name, rich text folded after 5 lines, a link
// box or the attachment grid, the time with the reply and delete buttons,
// and the reply area (an inner table of reply rows). It shows any post
// answering PelmoShareDisplayModelProtocol and reports what the user does
// to its delegate; it sends no request. Posts still being sent show a
// disabled reply button; failed ones one failed row that offers resending.
//
// Heights come from the post alone (calculate); subclasses give their own
// reply area through the reply-height function they hand to the base rule.

#include "Core/Model/PelmoShareDisplayModelProtocol.h"
#include "Core/Controls/QVRCustomSeparatorCell.h"
#include "FeedWeakDelegate.h"

#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

#include <QPointer>
#include <functional>

class Button;
class CoreLabelLinkHandle;
class ImageView;
class Label;
class PelmoShareCellDelegate;
class PelmoShareLinkBox;
class PelmoTableViewCellDelegate;
class QVRCoreLabel;
class QVRShowImageControl;
class TableView;
class ViewController;

class PelmoBaseShareTableViewCell : public QVRCustomSeparatorCell, public TableViewDataSource, public TableViewDelegate {
    Q_OBJECT
public:
    using Post = PelmoShareDisplayPtr;
    // The reply area of a post at a chosen text size.
    using ReplyHeight = float (*)(const PelmoShareDisplayModelProtocol &post, double fontSize);

    static constexpr int kTop = 35;          // the text's top
    static constexpr int kFixed = 73;        // avatar, name, time row, margins
    static constexpr int kReplyGap = 7;      // above the reply rows
    static constexpr int kFoldHeight = 25;
    static constexpr int kPlaceHeight = 30;
    static constexpr int kLinkHeight = 55;

    explicit PelmoBaseShareTableViewCell(const QString &reuseIdentifier = QStringLiteral("PelmoBaseShareTableViewCell"),
                                         QWidget *parent = nullptr);
    ~PelmoBaseShareTableViewCell() override;

    // The row height of a post in a table `rowWidth` wide (0: across the
    // screen), without a row.
    static float calculate(const PelmoShareDisplayModelProtocol &post, int rowWidth = 0);
    // The reply area; none in the base.
    static float heightForReply(const PelmoShareDisplayModelProtocol &post);
    static float heightForReply(const PelmoShareDisplayModelProtocol &post, double fontSize);
    // Drops the cached text layouts of the posts.
    static void clearup(const QList<Post> &posts);
    // The post text's font, width in a row `rowWidth` wide (0: across the
    // screen) and the measured text (height, and whether it is long: 6
    // lines or more).
    static QFont contentFont();
    static QFont contentFont(double fontSize);
    static double contentWidth(int rowWidth = 0);
    struct TextSize {
        double height = 0;
        int lines = 0;
        bool isLong() const { return lines >= 6; }
    };
    static TextSize measure(const PelmoShareDisplayModelProtocol &post);
    static TextSize measure(const PelmoShareDisplayModelProtocol &post, double fontSize, int rowWidth = 0);

    void configuration(const Post &post);
    Post model() const { return m_model; }

    ViewController *containerViewController() const;
    void setContainerViewController(ViewController *screen);
    // The feed list holding the cell: reloaded and scrolled on folding.
    TableView *tableView() const;
    void setTableView(TableView *table);
    // The table's width the row lays out across; without a table, the
    // screen's.
    int rowWidth() const;
    // The width the current post was laid out across.
    int laidOutWidth() const { return m_laidOutWidth; }
    // Not owned; a QObject delegate is forgotten when it goes. Operations
    // named by text go to it when it is a PelmoTableViewCellDelegate too.
    PelmoShareCellDelegate *delegate() const;
    void setDelegate(PelmoShareCellDelegate *delegate);
    PelmoTableViewCellDelegate *operationDelegate() const;

    virtual int smallImageThumbType() const { return 3; }
    virtual int bigImageThumbType() const { return 1; }

    // Actions.
    void limitAction();
    void deleteWeiboAction();
    void failedAction();
    virtual void btnReplyAction();
    void btnLookURLAction();
    void placeClickAction();
    void lookImageAction();
    void stopLoad();
    virtual void lookContact(const std::shared_ptr<ContactData> &contact);

    // Views.
    ImageView *mLogo() const { return m_mLogo; }
    Label *title() const { return m_title; }
    Label *time() const { return m_time; }
    QVRCoreLabel *content() const { return m_content; }
    Button *btnAll() const { return m_btnAll; }
    Button *btnReply() const { return m_btnReply; }
    Button *btnDelete() const { return m_btnDelete; }
    Button *btnFailed() const { return m_btnFailed; }
    QVRShowImageControl *imageContent() const { return m_imageContent; }
    QWidget *urlView() const;
    Label *urlTitle() const;
    ImageView *urlImage() const;
    Button *btnUrl() const;
    QWidget *replyContent() const { return m_replyContent; }
    QWidget *back() const { return m_back; }
    TableView *tableReply() const { return m_tableReply; }
    QWidget *lockView() const { return m_lockView; }
    Label *labelPlace() const { return m_labelPlace; }
    CoreLabelLinkHandle *coreLabelHandle() const { return m_coreLabelHandle; }
    IndexPath selectedReplyPath() const { return m_indexPath; }

    // Inner table.
    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override;

protected:
    // The base rule with a subclass's reply area; the text size is read
    // once for the whole row.
    static float calculateWith(const PelmoShareDisplayModelProtocol &post, ReplyHeight replyHeight, int rowWidth = 0);
    // Makes the cell the inner table's source and delegate; subclasses
    // register their rows first.
    virtual void setTableReply(TableView *table);
    // Just before the grid fills: what its cells take from it when made.
    virtual void prepareImageContent(const Post &post);
    // Near the end of configuration: place row, lock mark and the like.
    virtual void customConfiguration(const Post &post);
    // The row height the base lays out for the current post.
    virtual float rowHeight() const;
    void layoutSubviews() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    // A row whose table turned lays its post out again across the new width.
    void resizeEvent(QResizeEvent *event) override;

    // A confirmation; "确定"/"确认" runs onConfirm while the cell lives.
    void confirm(const QString &title, const QString &confirmTitle, std::function<void()> onConfirm);

    // The bottom of the post's own part (text, link or grid, place).
    int contentBottom() const { return kTop + m_bodyHeight; }

private:
    void showReplySheet(const PelmoShareReplyPtr &reply);
    void layoutBody();

    QPointer<ViewController> m_container;
    QPointer<TableView> m_tableView;
    FeedWeakDelegate<PelmoShareCellDelegate> m_delegate;
    Post m_model;
    CoreLabelLinkHandle *m_coreLabelHandle = nullptr;
    IndexPath m_indexPath;
    int m_laidOutWidth = 0;
    int m_bodyHeight = 0;
    int m_textHeight = 0;
    bool m_long = false;
    int m_gridHeight = 0;

    ImageView *m_mLogo;
    Label *m_title;
    Label *m_time;
    QVRCoreLabel *m_content;
    Button *m_btnAll;
    QVRShowImageControl *m_imageContent;
    PelmoShareLinkBox *m_urlView;
    QWidget *m_lockView;
    Label *m_labelPlace;
    Button *m_btnReply;
    Button *m_btnDelete;
    Button *m_btnFailed;
    QWidget *m_replyContent;
    QWidget *m_back;
    TableView *m_tableReply = nullptr;
};
