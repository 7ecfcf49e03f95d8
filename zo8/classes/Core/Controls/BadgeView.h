#pragma once

// The unread mark of tabs, conversation rows and work-bench entries: 0 hides
// it, -1 shows a small dot, 1 to 99 the number, larger values (and -2 or
// less) "99+" (or, on a badge made in code at a position, a fixed picture).

#include "ui/ImageView.h"

#include <QPoint>

class Label;

class BadgeView : public ImageView {
    Q_OBJECT
public:
    enum Type { FromLayout = 1, AtPosition = 2 };

    // A 22 x 22 badge made in code with its top-left corner at the point.
    static BadgeView *initWithPosition(const QPoint &position, QWidget *parent = nullptr);
    // A badge laid out in a screen's layout at that origin (22 x 22).
    static BadgeView *initWithLayoutOrigin(const QPoint &origin, QWidget *parent = nullptr);

    BadgeView(const QPoint &origin, int type, QWidget *parent = nullptr);

    void setBadgeValue(int value);
    int badgeValue() const { return m_badgeValue; }
    // How the badge was made; takes effect at the next setBadgeValue.
    int type() const { return m_type; }
    void setType(int type) { m_type = type; }
    // 1: a positive value shows on the "f_attach_count" picture.
    quint64 badgeType() const { return m_badgeType; }
    void setBadgeType(quint64 type) { m_badgeType = type; }

    Label *badgeLabel() const { return m_badgeLabel; }
    // The name of the picture shown now.
    QString backgroundImageName() const;

    // A badge without a parent (a tab badge between two tab screens) is
    // never shown: it would become a window of its own.
    void setVisible(bool visible) override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void showImage(const QString &name);
    void centreLabel();

    Label *m_badgeLabel;
    int m_badgeValue = 0;
    int m_type;
    quint64 m_badgeType = 0;
};
