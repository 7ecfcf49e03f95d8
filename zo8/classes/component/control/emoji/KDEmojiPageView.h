#pragma once

// The emoji keyboard: pages of faces from the kit's face map that slide
// sideways, a page indicator, a delete key on every page and a send button.
// It only reports taps; its owner edits and sends. The layout follows the
// screen width it is built for (three rows a page), and the screen's new
// width when the window is resized around it.

#include "Core/Screens/PelmoViewProtocol.h"

#include <QWidget>

class KDEmojiPageView;
class PageControl;
class QPushButton;
class QVRFaceMap;
class ScrollView;

class KDEmojiPageViewDelegate {
public:
    virtual ~KDEmojiPageViewDelegate() = default;
    // code: the face's text code; null when the map has no entry for it.
    virtual void emojiPageViewIconClick(KDEmojiPageView *view, const QString &code) { (void)view, (void)code; }
    virtual void emojiPageViewDeleteClick(KDEmojiPageView *view) { (void)view; }
    virtual void emojiPageViewSendClick(KDEmojiPageView *view) { (void)view; }
};

class KDEmojiPageView : public QWidget, public PelmoViewProtocol {
    Q_OBJECT
public:
    static constexpr int kHeight = 216;
    static constexpr int kFaceSide = 44;
    static constexpr int kFirstTag = 100;

    // screenWidth: the width the layout is made for (the main screen's when
    // 0); map: the faces (the kit's when null).
    explicit KDEmojiPageView(const QRect &frame, QWidget *parent = nullptr, int screenWidth = 0,
                             const QVRFaceMap *map = nullptr);
    ~KDEmojiPageView() override;

    // Faces per row and per page for a screen width.
    static int rowCountForWidth(int screenWidth);
    static int pageCountForWidth(int screenWidth);
    // The frame of face i and of page j's delete key in the scrolling content.
    static QRect frameForIndex(int index, int screenWidth);
    static QRect deleteFrameForPage(int page, int screenWidth);
    // Picture name and face-map key of face i.
    static QString imageNameForIndex(int index);
    static QString keyForIndex(int index);

    int pageCount() const { return pageCountForWidth(m_width); }
    int rowCount() const { return rowCountForWidth(m_width); }
    int numberOfPages() const { return m_pages; }
    int currentPage() const;
    QPushButton *sendButton() const { return m_sendButton; }
    ScrollView *scrollView() const { return m_scrollView; }
    PageControl *pageControl() const { return m_pageControl; }
    bool showing() const { return m_showing; }

    KDEmojiPageViewDelegate *delegate() const { return m_delegate; }
    // Not owned.
    void setDelegate(KDEmojiPageViewDelegate *delegate) { m_delegate = delegate; }

    // Puts the keyboard into the view at the frame (it slides up from the
    // view's bottom edge); the animation block is not used.
    void showInView(QWidget *view, const QRect &frame, Animation animation) override;
    void showInView(QWidget *view, const QRect &frame) { showInView(view, frame, nullptr); }
    void showInView(QWidget *view) { showInView(view, geometry(), nullptr); }
    // Slides down and leaves its parent; the block runs at the end either way.
    void hide(Animation animation) override;

    // The taps, also reached from the buttons.
    void iconClick(int tag);
    void deleteClick();
    void sendButtonClick();
    void pageChange(int page);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void drawIcons(const QVRFaceMap &map);
    // A delete key on every page, for the width laid out.
    void drawDeleteKeys();
    // Faces, pages and the send key placed for another screen width.
    void layOutForWidth(int screenWidth);

    ScrollView *m_scrollView = nullptr;
    PageControl *m_pageControl = nullptr;
    QPushButton *m_sendButton = nullptr;
    QWidget *m_background = nullptr;
    QWidget *m_bar = nullptr;
    KDEmojiPageViewDelegate *m_delegate = nullptr;
    QStringList m_codes;  // by face index; null where the map has none
    int m_width = 0;
    int m_pages = 0;
    bool m_showing = false;
    quint64 m_hideGeneration = 0;
};
