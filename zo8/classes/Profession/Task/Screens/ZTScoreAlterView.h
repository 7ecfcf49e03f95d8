#pragma once

// The acceptance of a task: one to five stars (five at first) and a comment
// of at most 256 characters, handed to the owner's block on confirm. Cancel
// and a tap on the dimmed ground close it with nothing.

#include "TaskInputOverlay.h"

#include <QList>
#include <functional>

class Button;
class QVRTextView;

class ZTScoreAlterView : public TaskInputOverlay {
    Q_OBJECT
public:
    static constexpr int kTextLimit = 256;
    static constexpr int kFirstStarTag = 101;

    explicit ZTScoreAlterView(QWidget *parent = nullptr);

    void setScoreAlterViewBlock(std::function<void(int score, const QString &comment)> block) { m_block = std::move(block); }

    // A star by its tag (101 to 105); any other tag changes nothing.
    void btScoreAction(int tag);
    void cancelAction();
    void makeAction();

    int score() const { return m_btScoreNumer; }
    Button *star(int n) const { return m_stars.value(n - 1); }
    QVRTextView *textViewScore() const { return m_text; }
    Button *makeBtn() const { return m_makeBtn; }
    Button *cancelBtn() const { return m_cancelBtn; }

private:
    QList<Button *> m_stars;
    QVRTextView *m_text = nullptr;
    Button *m_cancelBtn = nullptr;
    Button *m_makeBtn = nullptr;
    int m_btScoreNumer = 5;
    std::function<void(int, const QString &)> m_block;
};
