#pragma once

// "当面邀请": shown to someone standing by; a code to scan for the app's
// download page, the company's logo and a line naming the company.

#include "Core/Screens/BaseViewController.h"

class ImageView;
class Label;

class FaceAskViewController : public BaseViewController {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("FaceAskViewController");

    explicit FaceAskViewController(QWidget *parent = nullptr);

    // The company the screen names: the hub's record of its company, else
    // the session's.
    QString companyName() const;
    QString companyLogo() const;
    QWidget *backView() const { return m_backView; }
    ImageView *pelmoImage() const { return m_pelmoImage; }
    ImageView *codeImage() const { return m_code; }
    Label *name() const { return m_name; }

protected:
    void viewDidLoad() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // The card across the window less 20 on each side (335 in a window 375
    // wide), its code and texts centred in it.
    void layoutCard();

    QWidget *m_backView = nullptr;
    QWidget *m_card = nullptr;
    ImageView *m_pelmoImage = nullptr;
    ImageView *m_code = nullptr;
    Label *m_name = nullptr;
};
