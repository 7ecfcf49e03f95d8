#pragma once

// One progress entry of a task or project as a chat-style row: avatar,
// author (and the member replied to), time, rich text, attachments, place
// line, and the reply / resend / delete controls. Actions go to the owner
// screen through WorkTalkCellDelegate; the row sends no request. The two
// variants (WorkTalkLeftCell, WorkTalkRightCell) differ in their bubble
// pictures and controls.
//
// Views are found by tag as well: 100 the bubble (long press), 99 and 101
// the avatar (rounded, filled), 105 a free container emptied on reuse.

#include "component/control/QVRNoneSeparatorCell.h"

#include <QPointer>
#include <QString>
#include <memory>

class Button;
class ImageView;
class KDTalkBubbleView;
class Label;
class PressHold;
class QFont;
class QVRCoreLabel;
class QVRShowImageControl;
class ViewController;
class WorkProgressData;
class WorkTalkCellDelegate;

class WorkTalkCell : public QVRNoneSeparatorCell {
    Q_OBJECT
public:
    using Progress = std::shared_ptr<WorkProgressData>;

    static inline const QString kDeleteTitle = QStringLiteral("删除进展");
    static inline const QString kResendTitle = QStringLiteral("再次发送");

    ~WorkTalkCell() override;

    // Shows the entry. The owner sets the screen, delegate, progress and
    // company first.
    virtual void configuration(const Progress &entry);
    // The row height of an entry, without a row.
    static float calculate(const WorkProgressData &entry);
    // Layout width of the text: the screen width less 90.
    static double contentWidth();
    static QFont contentFont();

    // Whether the login member may delete progress(): an administrator of
    // the row's company, or the author.
    bool canDeleteClick() const;
    void btnPlaceAction();
    // The long press on the bubble has begun.
    void longPressAction();
    // The double tap on the text.
    void doubleClickAction();

    ViewController *containerViewController() const;
    void setContainerViewController(ViewController *screen);
    Progress progress() const { return m_progress; }
    void setProgress(const Progress &entry) { m_progress = entry; }
    // Not owned; a QObject delegate is forgotten when it goes.
    WorkTalkCellDelegate *delegate() const;
    void setDelegate(WorkTalkCellDelegate *delegate);
    QString coId() const { return m_coId; }
    void setCoId(const QString &coId) { m_coId = coId; }

    ImageView *mlogo() const { return m_mlogo; }
    Label *name() const { return m_name; }
    Label *time() const { return m_time; }
    Button *btnReply() const { return m_btnReply; }
    Button *btnDelete() const { return m_btnDelete; }
    QWidget *failedView() const { return m_failedView; }
    QWidget *placeView() const { return m_placeView; }
    Label *placeLabel() const { return m_placeLabel; }
    QVRCoreLabel *content() const { return m_content; }
    QVRShowImageControl *imageControl() const { return m_imageControl; }
    KDTalkBubbleView *bubble() const { return m_bubble; }
    QWidget *viewWithTag(int tag) const;

    QString imgNormal() const { return m_imgNormal; }
    QString imgSelect() const { return m_imgSelect; }

    void prepareForReuse() override;

protected:
    WorkTalkCell(const QString &reuseIdentifier, bool rightSide, QWidget *parent);
    void setBubbleImages(const QString &normal, const QString &select);
    // Opens an alert ("取消", "确定") whose answer goes to alertClicked.
    void showAlert(const QString &title);
    // Base rule: "确定" (index 1) of the delete alert asks for the deletion.
    virtual void alertClicked(const QString &alertTitle, int index, const QString &buttonTitle);
    // Entry-state controls; the variants place their own markers.
    virtual void updateControls();
    void layoutRow();
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool m_right = false;
    QPointer<ViewController> m_container;
    Progress m_progress;
    WorkTalkCellDelegate *m_delegate = nullptr;
    QPointer<QObject> m_delegateObject;
    bool m_delegateIsObject = false;
    QString m_coId;
    QString m_imgNormal;
    QString m_imgSelect;

    ImageView *m_mlogo = nullptr;
    Label *m_name = nullptr;
    Label *m_time = nullptr;
    KDTalkBubbleView *m_bubble = nullptr;
    QVRCoreLabel *m_content = nullptr;
    QVRShowImageControl *m_imageControl = nullptr;
    QWidget *m_placeView = nullptr;
    Label *m_placeLabel = nullptr;
    QWidget *m_failedView = nullptr;
    Button *m_btnReply = nullptr;
    Button *m_btnDelete = nullptr;
    QWidget *m_extraView = nullptr;
    PressHold *m_longPress = nullptr;
};
