#pragma once

// The QR card ("QRCodeViewController") of the user or of a company: the
// server gives the text (322 personal, 387 company), the screen draws the
// code beside the avatar or logo, the name and the number, and lets the
// user save the card to the album (long press) or share it ("分享").
// Inputs by key: "mCoId" (company id, may be empty) and "isCo" (any
// non-empty text: the company card). A company's code is kept as PNG in the
// preferences and shown from there on later visits.

#include "Core/Screens/BaseViewController.h"

class ImageView;
class Label;
class PressHold;
class QWidget;

class QRCodeViewController : public BaseViewController {
    Q_OBJECT
    Q_PROPERTY(QString mCoId MEMBER m_mCoId)
    Q_PROPERTY(QString isCo MEMBER m_isCo)
public:
    static constexpr int kCodeSide = 240;

    explicit QRCodeViewController(QWidget *parent = nullptr);
    ~QRCodeViewController() override;

    QString coId() const;
    bool isSuccess() const { return m_isSuccess; }
    QWidget *backView() const { return m_backView; }
    ImageView *codeImage() const { return m_codeImage; }
    Label *nameLabel() const { return m_name; }
    Label *codeLabel() const { return m_code; }
    Label *codeLab() const { return m_codeLab; }

    void loadFaceAsk();
    void loadPeopleFaceAsk();
    // The long press; only its beginning acts.
    void loogTap(bool began);
    void shareExternal();

protected:
    void viewDidLoad() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void askCode(int itype, bool company);
    // The card across the window less 20 on each side (335 in a window 375
    // wide), the code centred in it.
    void layoutCard();
    void showCode(const QImage &code);

    QString m_mCoId;
    QString m_isCo;
    bool m_isSuccess = false;
    QWidget *m_backView = nullptr;
    ImageView *m_pelmoImage = nullptr;
    ImageView *m_mLog = nullptr;
    Label *m_name = nullptr;
    Label *m_code = nullptr;
    ImageView *m_codeImage = nullptr;
    Label *m_codeLab = nullptr;
    PressHold *m_pressTimer = nullptr;
};
