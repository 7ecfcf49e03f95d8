#pragma once

// "拍照": one front-camera photo and where it goes. For a punch from a
// device new to the member (opened by the clock-in screen with the punch's
// place, kind and test results) the photo either goes with a punch sent
// here or on to the reason screen when the punch needs an explanation. For
// a field sign-in (`fromSignIn`) it starts a new sign-in; as an extra
// sign-in picture (`signInAddImage`) it goes back through
// finishActionCallback. One punch at a time: "完成" is ignored while one is
// being sent, and a refused punch keeps the photo for another try.

#include "Core/Screens/BaseViewController.h"

#include <QImage>
#include <memory>

class Button;
class ImageView;
class PelmoAddressModel;

class AttendTakePhotoViewController : public BaseViewController {
    Q_OBJECT
    Q_PROPERTY(QString yestoday READ yestoday WRITE setYestoday)
    // Set by key by the field sign-in screens, which see only the identifier.
    Q_PROPERTY(bool fromSignIn MEMBER fromSignIn)
    Q_PROPERTY(bool signInAddImage MEMBER signInAddImage)
public:
    static inline const QString kIdentifier = QStringLiteral("AttendTakePhotoViewController");

    explicit AttendTakePhotoViewController(QWidget *parent = nullptr);
    ~AttendTakePhotoViewController() override;

    std::shared_ptr<PelmoAddressModel> address;
    bool hasRule = false;
    bool isInScope = false;
    // The punch falls outside its time window (late on duty, early off duty).
    bool isTimeAvailable = false;
    qint64 clickType = 0;
    qint64 extra = 0;
    bool fromSignIn = false;
    bool signInAddImage = false;

    QString yestoday() const { return m_yestoday; }
    void setYestoday(const QString &value) { m_yestoday = value; }
    bool imageChanged() const { return m_imageChanged; }
    bool sending() const { return m_sending; }
    QImage photo() const;
    Button *btnPhoto() const { return m_btnPhoto; }

    void takePhoto();
    void finishTakePhoto();

protected:
    void viewDidLoad() override;

private:
    void setPhoto(const QImage &image);
    void openReason(qint64 type, bool handYesterday);
    void punchWithPhoto();

    Button *m_btnPhoto = nullptr;
    ImageView *m_photoImageView = nullptr;
    QString m_yestoday;
    bool m_imageChanged = false;
    bool m_sending = false;
};
