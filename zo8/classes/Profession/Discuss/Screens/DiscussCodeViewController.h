#pragma once

// "会议二维码": the card of one discussion (group avatar, full title and the
// QR code of the text that request 937 gives). A long press on the card
// saves it to the album once the code is drawn; "分享" hands it to the share
// panel. Input by key: "discuss" (the record as a QVRJsonModelPtr). The
// code is asked for on every opening and kept as PNG in the preferences.

#include "Core/Screens/BaseViewController.h"

#include <memory>

class DiscussData;
class ImageView;
class Label;
class PressHold;
class QVRGrouplogoImageView;

class DiscussCodeViewController : public BaseViewController {
    Q_OBJECT
    Q_PROPERTY(QVariant discuss WRITE setDiscussValue READ discussValue)
public:
    static constexpr int kCodeCode = 937;
    static constexpr int kCodeSide = 240;
    // The least room beside the code inside the card.
    static constexpr int kCodeMargin = 10;

    explicit DiscussCodeViewController(QWidget *parent = nullptr);
    ~DiscussCodeViewController() override;

    std::shared_ptr<DiscussData> discuss() const { return m_discuss; }
    bool isSuccess() const { return m_isSuccess; }
    QWidget *backView() const { return m_backView; }
    Label *name() const { return m_name; }
    ImageView *codeImage() const { return m_codeImage; }

    void loadFaceAsk();
    // The long press; only its beginning acts.
    void loogTap(bool began);
    void shareExternal();

protected:
    void viewDidLoad() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void setDiscussValue(const QVariant &value);
    QVariant discussValue() const;
    // The card across the screen's width, its title's box at the chosen size.
    void layoutCard();

    std::shared_ptr<DiscussData> m_discuss;
    bool m_isSuccess = false;
    QWidget *m_backView = nullptr;
    Label *m_name = nullptr;
    QVRGrouplogoImageView *m_mLog = nullptr;
    ImageView *m_codeImage = nullptr;
    PressHold *m_pressTimer = nullptr;
};
