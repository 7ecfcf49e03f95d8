#pragma once

// An option of the client filter panel, and the title band of a group: a
// centred text on a rounded background; the follower group's band also
// shows the chosen member's name and an arrow on the right.

#include "ui/CollectionViewCell.h"

#include <functional>

class ImageView;
class Label;

class CRMClientScreeningCollectionViewCell : public CollectionViewCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("CRMClientScreeningCollectionViewCell");

    explicit CRMClientScreeningCollectionViewCell(QWidget *parent = nullptr);
    ~CRMClientScreeningCollectionViewCell() override;

    Label *text() const { return m_text; }
    Label *name() const { return m_name; }
    ImageView *image() const { return m_image; }
    // Chosen: blue with white text; otherwise grey.
    void setChosen(bool chosen);
    QColor fillColor() const { return m_fill; }
    void setFillColor(const QColor &color);
    // Runs on a tap of the band (the follower group's only).
    void setTapped(std::function<void()> tapped) { m_tapped = std::move(tapped); }
    bool hasTapAction() const { return bool(m_tapped); }
    void tap();
    // A group's title band: the title 5 points from the left edge.
    void setBand(bool band) { m_band = band; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    Label *m_text;
    Label *m_name;
    ImageView *m_image;
    QColor m_fill = Qt::white;
    std::function<void()> m_tapped;
    bool m_band = false;
};
