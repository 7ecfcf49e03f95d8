#pragma once

// The link box of a shared-link post: the link's picture at the left, its
// title beside it, and a tap area over the whole box.

#include <QWidget>

#include <functional>

class Button;
class ImageView;
class Label;

class PelmoShareLinkBox : public QWidget {
    Q_OBJECT
public:
    PelmoShareLinkBox(std::function<void()> tapAction, QWidget *parent);

    ImageView *image() const { return m_image; }
    Label *title() const { return m_title; }
    Button *button() const { return m_button; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    ImageView *m_image;
    Label *m_title;
    Button *m_button;
};
