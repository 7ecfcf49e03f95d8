#pragma once

// A tappable button with a title, title colour, image and background per
// state (normal, highlighted while pressed, selected, disabled), like a
// phone's button. The tap runs the action and emits clicked().

#include <QAbstractButton>
#include <QColor>
#include <QHash>
#include <QMargins>
#include <QPixmap>
#include <QPointer>
#include <functional>

class Button : public QAbstractButton {
    Q_OBJECT
public:
    enum State { Normal = 0, Highlighted = 1, Selected = 2, Disabled = 4 };

    explicit Button(QWidget *parent = nullptr);
    explicit Button(const QString &title, QWidget *parent = nullptr);

    // A state without its own value falls back to Normal's.
    void setTitle(const QString &title, State state = Normal);
    QString titleForState(State state) const;
    void setTitleColor(const QColor &color, State state = Normal);
    QColor titleColorForState(State state) const;
    void setImage(const QPixmap &image, State state = Normal);
    QPixmap imageForState(State state) const;
    // Stretched over the whole button; with cap insets (points) only the
    // middle stretches and the corners keep their size.
    void setBackgroundImage(const QPixmap &image, State state = Normal, const QMargins &capInsets = QMargins());
    QPixmap backgroundImageForState(State state) const;
    QMargins backgroundCapInsetsForState(State state) const;
    void setBackgroundColor(const QColor &color, State state = Normal);
    void setCornerRadius(qreal radius);
    void setBorder(const QColor &color, qreal width);
    void setTitleFont(const QFont &font);
    // Space around image and title.
    void setContentEdgeInsets(const QMargins &insets);
    QMargins contentEdgeInsets() const { return m_insets; }
    // Sets `geometry` with side insets of at most `side`, narrowed (down to
    // `leastSide`) so the title fits: a tab of a row of tabs keeps its
    // title whole at a grown font in a narrow window.
    void setGeometryFittingTitle(const QRect &geometry, int side, int leastSide);
    // Where image and title sit inside the button.
    void setContentAlignment(Qt::Alignment alignment);
    // Space between the image and the title.
    void setImageTitleSpacing(int spacing);

    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    // The state the button draws now.
    State currentState() const;
    QString currentTitle() const { return titleForState(currentState()); }
    // The current title as drawn at the button's size: whole when it fits,
    // else cut with an ellipsis.
    QString shownTitle() const;
    // The width at which the current title shows whole beside the image
    // inside the insets; never below `designed`. A button laid out by hand
    // takes this so that a grown title is not cut.
    int fittingWidth(int designed = 0) const;
    // Where the current title's glyphs are drawn, in the button: a mark
    // beside the title (a dot, a count) sits clear of it.
    QRect titleInkRect() const;

    void setAction(std::function<void()> action) { m_action = std::move(action); }
    // A widget beside the button that names it (its caption): a tap on it
    // is a tap on the button, and a press on it shows the button pressed,
    // so an entry answers on its text as on its icon.
    void addCaption(QWidget *caption);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    template <typename T>
    T lookup(const QHash<int, T> &values, State state) const;
    struct ContentLayout {
        QRect image;
        QRect title;
        QString shown;
    };
    ContentLayout contentLayout(State state, const QPixmap &image) const;
    // The width left for the title beside the state's image.
    int titleRoom(State state) const;

    QHash<int, QString> m_titles;
    QHash<int, QColor> m_titleColors;
    QHash<int, QPixmap> m_images;
    QHash<int, QPixmap> m_backgrounds;
    QHash<int, QMargins> m_backgroundCaps;
    QHash<int, QColor> m_backgroundColors;
    qreal m_cornerRadius = 0;
    QColor m_borderColor;
    qreal m_borderWidth = 0;
    QMargins m_insets{8, 4, 8, 4};
    Qt::Alignment m_alignment = Qt::AlignCenter;
    int m_spacing = 4;
    bool m_selected = false;
    std::function<void()> m_action;
    QList<QPointer<QWidget>> m_captions;
    bool m_captionPressed = false;
};
