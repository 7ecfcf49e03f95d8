#pragma once

// Labels shown as tags that flow left to right and wrap, optionally
// followed by a field in which a new label's name is typed. A tap on a tag,
// and a second backspace in the empty field (the first marks the last
// tag), hand that label to the delegate; return hands it the typed name.
// The view decides nothing itself: its owner chooses and unchooses.

#include "Core/Model/Contact/FriendLabelData.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class FriendLabelButton;
class FriendLabelView;
class __LabelEditTextField;

class FriendLabelViewDelegate {
public:
    virtual ~FriendLabelViewDelegate() = default;
    virtual void FriendLabelViewDidSelect(FriendLabelView *view, const FriendLabelDataPtr &label)
    {
        Q_UNUSED(view) Q_UNUSED(label)
    }
    virtual void FriendLabelViewCreateLabel(FriendLabelView *view, const QString &name)
    {
        Q_UNUSED(view) Q_UNUSED(name)
    }
    // The field changed its width while a name is typed; the owner may
    // measure the view again.
    virtual void FriendLabelViewTextChanged(FriendLabelView *view) { Q_UNUSED(view) }
};

class FriendLabelView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMargin = 5;
    static constexpr int kLine = 35;
    static constexpr int kFieldHeight = 30;
    static constexpr int kFieldMinimumWidth = 68;
    static constexpr int kFieldFontSize = 13;
    // kFieldMinimumWidth at the chosen size, so that "输入标签" fits.
    static int fieldMinimumWidth();

    // With `editable` the view carries its input field.
    explicit FriendLabelView(bool editable, QWidget *parent = nullptr);
    ~FriendLabelView() override;

    FriendLabelList labels() const { return m_labels; }
    void setLabels(const FriendLabelList &labels);
    QList<FriendLabelButton *> labelButtons() const { return m_labelButtons; }
    __LabelEditTextField *inputTextField() const { return m_inputTextField; }
    FriendLabelViewDelegate *delegate() const { return m_delegate; }
    void setDelegate(FriendLabelViewDelegate *delegate) { m_delegate = delegate; }

    // The height the view needs for `labels` at `width`, with an input
    // field of `fieldWidth` after the tags when `couldEdit`.
    static int heightFor(const FriendLabelList &labels, double width, bool couldEdit,
                         int fieldWidth = fieldMinimumWidth());
    // The field's width for its text: at least fieldMinimumWidth, growing with the text
    // up to 5 short of the view's right edge; 0 without a field.
    float widthForTextField() const;
    void layoutSubviews();
    void textDidChange();
    void buttonAction(FriendLabelButton *button);
    // Connects the field's return, backspace and change callbacks.
    void awakeFromNib();

protected:
    void resizeEvent(QResizeEvent *event) override;
    // A tap beside the tags starts typing.
    void mousePressEvent(QMouseEvent *event) override;

private:
    void keyboardComplete();
    void keyboardDelete();

    FriendLabelList m_labels;
    QList<FriendLabelButton *> m_labelButtons;
    QPointer<__LabelEditTextField> m_inputTextField;
    FriendLabelViewDelegate *m_delegate = nullptr;
};
