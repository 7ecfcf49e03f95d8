#pragma once

// A found chat message in the history searches: the sender's avatar and
// name, the message as rich text on one line (cut with "…" when longer) and
// its time. Rows are 60 high.

#include "ui/TableViewCell.h"

#include <QPointer>
#include <QString>
#include <memory>

class ImageView;
class Label;
class PelmoIMModel;
class QVRCoreLabel;
class ViewController;

class TalkSearchTableViewCell : public TableViewCell {
    Q_OBJECT
public:
    static inline const QString kReuseIdentifier = QStringLiteral("TalkSearchTableViewCell");
    static constexpr int kHeight = 60;

    explicit TalkSearchTableViewCell(QWidget *parent = nullptr);

    static int calculate(const std::shared_ptr<PelmoIMModel> &message);
    // The sender is the login user for own messages, else the partner.
    void configuration(const std::shared_ptr<PelmoIMModel> &message);

    ImageView *mlogo() const { return m_mlogo; }
    Label *name() const { return m_name; }
    QVRCoreLabel *content() const { return m_content; }
    Label *time() const { return m_time; }
    QPointer<ViewController> containerViewController;

protected:
    void layoutSubviews() override;

private:
    // Lays the message out at the row's width, cut to one line.
    void showContent();

    QString m_text;
    double m_shownWidth = -1;
    ImageView *m_mlogo;
    Label *m_name;
    QVRCoreLabel *m_content;
    Label *m_time;
};
