/*
 * Declares the base client row, which subclasses extend by overriding configuration and
 * layoutSubviews. Both labels are protected so that a subclass can move and rename them.
 */
#pragma once

// A client row of the client list and the client search: the client's name
// and its business status. 55 points high.

#include "Core/Controls/QVRCustomSeparatorCell.h"

#include <QPointer>
#include <memory>

class CRMClientData;
class Label;
class ViewController;

class CRMMyClientListTableViewCell : public QVRCustomSeparatorCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("CRMMyClientListTableViewCell");
    static constexpr int kHeight = 55;

    explicit CRMMyClientListTableViewCell(QWidget *parent = nullptr);
    ~CRMMyClientListTableViewCell() override;

    static int calculate(const std::shared_ptr<CRMClientData> &) { return kHeight; }
    virtual void configuration(const std::shared_ptr<CRMClientData> &client);

    Label *busiStatus() const { return m_busiStatus; }
    Label *midstCkientname() const { return m_name; }
    void setContainerViewController(ViewController *screen) { m_containerViewController = screen; }

protected:
    // Lets a subclass register under its own reuse identifier, so its rows are not mixed up with
    // plain ones.
    CRMMyClientListTableViewCell(const QString &identifier, QWidget *parent);
    void layoutSubviews() override;
    Label *m_name;
    Label *m_busiStatus;

private:
    // Not owned; QPointer turns null once the screen is destroyed.
    QPointer<ViewController> m_containerViewController;
};
