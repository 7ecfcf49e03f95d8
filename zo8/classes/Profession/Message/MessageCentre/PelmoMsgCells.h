#pragma once

// The two cells of a received message in the message centre: the plain
// entry (logo, title, time, rich text, attachments with inline voice) and
// the entry that also shows, on the right, the record the message refers
// to (a line of its text or its first file) and the praise mark. Each class
// computes a message's row height before any cell exists.

#include "Core/Controls/QVRCustomSeparatorCell.h"

#include <QPointer>
#include <QString>
#include <memory>

class ImageView;
class Label;
class PelmoMsgReceivedModel;
class PlayAudio;
class QVRCoreLabel;
class QVRShowImageControl;
class TableView;
class ViewController;
class WorkProgressData;

// What the message centre hands a cell: the screen holding it, the table,
// the owner of inline voice views, the shared voice player and the entry
// whose voice plays.
struct PelmoMsgCellContext {
    QPointer<ViewController> containerViewController;
    QPointer<TableView> tableView;
    QPointer<QObject> voiceController;
    PlayAudio *palyaudio = nullptr;
    std::shared_ptr<WorkProgressData> playData;
};

class PelmoMsgTableViewCell : public QVRCustomSeparatorCell {
    Q_OBJECT
public:
    using Message = std::shared_ptr<PelmoMsgReceivedModel>;
    static constexpr int kTitleRowHeight = 18;
    // The name row for its 15-point text: kTitleRowHeight at the standard
    // size, higher by what that line grows at a larger one.
    static int titleRowHeight();

    explicit PelmoMsgTableViewCell(QWidget *parent = nullptr);

    // The text shown: the alert, else the entity's text.
    static QString rowText(const PelmoMsgReceivedModel &message);
    // The text's layout height at `width` in the member's font (14 f / 16).
    static double textHeight(const QString &text, double width);
    // 247 + W - 320: the design's width grown with the screen.
    static double textWidth();
    static double calculate(const Message &message);
    void configuration(const Message &message);

    Message message() const { return m_message; }
    ImageView *mlogo() const { return m_mlogo; }
    Label *title() const { return m_title; }
    QVRCoreLabel *content() const { return m_content; }
    Label *time() const { return m_time; }
    QVRShowImageControl *imageControl() const { return m_imageControl; }
    int titleHeight() const { return m_titleHeight; }

    // What the screen hands over before configuring.
    PelmoMsgCellContext context;

protected:
    void layoutSubviews() override;

private:
    Message m_message;
    ImageView *m_mlogo;
    Label *m_title;
    QVRCoreLabel *m_content;
    Label *m_time;
    QVRShowImageControl *m_imageControl;
    int m_titleHeight = kTitleRowHeight;
};

class PelmoMsgWithDetailTableViewCell : public QVRCustomSeparatorCell {
    Q_OBJECT
public:
    using Message = std::shared_ptr<PelmoMsgReceivedModel>;

    explicit PelmoMsgWithDetailTableViewCell(QWidget *parent = nullptr);

    // 190 + W - 320 at the standard size; narrower by what the record's
    // column grows at a larger one.
    static double textWidth();
    // The side of the record's square on the right: 60 at the standard size,
    // grown so its lines hold as many characters at a larger one.
    static int detailSide();
    static double calculate(const Message &message);
    void configuration(const Message &message);

    Message message() const { return m_message; }
    ImageView *mlogo() const { return m_mlogo; }
    Label *title() const { return m_title; }
    QVRCoreLabel *content() const { return m_content; }
    Label *time() const { return m_time; }
    Label *detailLabel() const { return m_detailLabel; }
    ImageView *detailImage() const { return m_detailImage; }
    ImageView *imageFavour() const { return m_imageFavour; }
    QVRShowImageControl *imageControl() const { return m_imageControl; }

    PelmoMsgCellContext context;

protected:
    void layoutSubviews() override;

private:
    Message m_message;
    ImageView *m_mlogo;
    Label *m_title;
    QVRCoreLabel *m_content;
    Label *m_time;
    Label *m_detailLabel;
    ImageView *m_detailImage;
    ImageView *m_imageFavour;
    QVRShowImageControl *m_imageControl;
};
