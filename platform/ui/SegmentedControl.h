#pragma once

// A row of segments, one selected, like the phone's segmented control.

#include <QStringList>
#include <QWidget>
#include <functional>

class QButtonGroup;
class QPushButton;

class SegmentedControl : public QWidget {
    Q_OBJECT
public:
    explicit SegmentedControl(const QStringList &titles = {}, QWidget *parent = nullptr);

    void setTitles(const QStringList &titles);
    QStringList titles() const { return m_titles; }
    int numberOfSegments() const { return m_titles.size(); }
    void setTitleForSegment(const QString &title, int index);
    // -1: none selected.
    int selectedSegmentIndex() const { return m_selected; }
    void setSelectedSegmentIndex(int index);
    void setTintColor(const QColor &color);
    // Runs when the user taps another segment.
    void setValueChangedHandler(std::function<void(int index)> handler) { m_handler = std::move(handler); }
    QPushButton *segmentButton(int index) const;

private:
    void rebuild();

    QStringList m_titles;
    int m_selected = -1;
    QList<QPushButton *> m_buttons;
    QButtonGroup *m_group;
    std::function<void(int)> m_handler;
};
