#pragma once

// A small menu that drops from a button: a white box with an arrow pointing
// at the button, one row per title, over the whole window. A tap on a row
// reports its title and closes the menu; a tap outside only closes it.

#include "ui/OverlayView.h"

#include <QStringList>
#include <functional>

class Button;

class CRMDropMenuView : public OverlayView {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 40;
    static constexpr int kWidth = 130;
    static constexpr int kArrow = 8;

    // `anchor` is in the host's coordinates.
    CRMDropMenuView(const QStringList &titles, const QRect &anchor, std::function<void(const QString &title)> picked);
    void show(QWidget *host = nullptr);
    void pick(int index);
    void dismiss();
    QList<Button *> rows() const { return m_rows; }

protected:
    void layoutContent() override;
    void backgroundTapped() override;
    void paintEvent(QPaintEvent *event) override;

private:
    QRect box() const;
    // A row: 40 high, higher where a title grown at the chosen size needs it.
    int rowHeight() const;

    QStringList m_titles;
    QRect m_anchor;
    std::function<void(const QString &)> m_picked;
    QList<Button *> m_rows;
};
