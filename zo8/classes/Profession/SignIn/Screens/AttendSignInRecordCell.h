#pragma once

// One field sign-in in an outing list: the member's avatar and name, the
// note as rich text, the photos, the place, the time and a mark when the
// sign-in belongs to a client visit. Taps on the place and on the member go
// to the delegate as "lookPlace" and "lookSomeOne" with the record.

#include "Core/Controls/QVRCustomSeparatorCell.h"

#include <QPointer>
#include <memory>

class Button;
class ImageView;
class Label;
class PelmoTableViewCellDelegate;
class QVRCoreLabel;
class QVRShowImageControl;
class SignInData;
class ViewController;

class AttendSignInRecordCell : public QVRCustomSeparatorCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("AttendSignInRecordCell");

    explicit AttendSignInRecordCell(QWidget *parent = nullptr);
    ~AttendSignInRecordCell() override;

    void configuration(const std::shared_ptr<SignInData> &record);
    // The row height; kept per record text, photos, width and font size.
    static double calculate(const SignInData &record);
    // Drops the kept note heights, so the next rows are measured cold.
    static void forgetNoteHeights();
    // The note's font: 15 points scaled by the member's chosen text size.
    static double noteFontSize();

    void setDelegate(PelmoTableViewCellDelegate *delegate) { m_delegate = delegate; }
    void setController(ViewController *controller);
    std::shared_ptr<SignInData> data() const { return m_data; }
    // Off while the host has no screen for one member's records.
    void setMemberTapEnabled(bool enabled);

    void placeTapAction();
    void nameAndMLogoTapActin();

    Label *nameLabel() const { return m_nameLabel; }
    Label *placeLabel() const { return m_placeLabel; }
    Label *timeLabel() const { return m_timeLabel; }
    QVRCoreLabel *contentLabel() const { return m_contentLabel; }
    QVRShowImageControl *imageContro() const { return m_imageContro; }
    ImageView *clientVisitImage() const { return m_clientVisitImage; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void report(const QString &operation);
    void layoutParts();

    PelmoTableViewCellDelegate *m_delegate = nullptr;
    QPointer<ViewController> m_controller;
    std::shared_ptr<SignInData> m_data;
    ImageView *m_headImage = nullptr;
    Label *m_nameLabel = nullptr;
    QVRCoreLabel *m_contentLabel = nullptr;
    QVRShowImageControl *m_imageContro = nullptr;
    Label *m_placeLabel = nullptr;
    Label *m_timeLabel = nullptr;
    ImageView *m_clientVisitImage = nullptr;
    Button *m_memberTap = nullptr;
    Button *m_placeTap = nullptr;
    double m_noteHeight = 0;
    double m_gridHeight = 0;
};
