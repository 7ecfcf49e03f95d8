#pragma once

// The strip above the publish screen's tool bar: the chosen place, the
// category (its button opens the category list in choose mode) and the
// public/private switch. Some categories are private by nature: choosing
// one switches to "私密".

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

class Button;
class ImageView;
class Label;
class PelmoAddressModel;
class ViewController;
class WeiboTypeData;

class WeiboPulishSelectPlaceViewController : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 30;
    // kHeight grown with the strip's texts at the chosen size.
    static int stripHeight();

    explicit WeiboPulishSelectPlaceViewController(QWidget *parent = nullptr);

    void setFatherController(ViewController *father) { m_father = father; }
    // Called with the category chosen in the list, after the strip took it.
    std::function<void(const std::shared_ptr<WeiboTypeData> &)> selectTypeAction;
    // Called with YES for "公开", NO for "私密".
    std::function<void(bool)> openAction;

    void setType(const std::shared_ptr<WeiboTypeData> &type);
    std::shared_ptr<WeiboTypeData> type() const { return m_type; }
    void setAddress(const std::shared_ptr<PelmoAddressModel> &address);
    bool isOpen() const { return m_open; }
    void setOpen(bool open);

    Button *typeButton() const { return m_typeButton; }
    Button *openButton() const { return m_openButton; }
    Label *placeLabel() const { return m_place; }
    ImageView *placeIcon() const { return m_placeIcon; }
    // "wb_unlock.png" beside "公开", "wb_lock.png" beside "私密".
    ImageView *lockImage() const { return m_lockImage; }
    static QString lockImageName(bool open);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void chooseType();

    QPointer<ViewController> m_father;
    std::shared_ptr<WeiboTypeData> m_type;
    Label *m_place;
    ImageView *m_placeIcon;
    ImageView *m_lockImage;
    Button *m_typeButton;
    Button *m_openButton;
    bool m_open = true;
};
