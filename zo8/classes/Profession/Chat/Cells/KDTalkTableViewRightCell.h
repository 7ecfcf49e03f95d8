#pragma once

// The sent side: avatar at the right edge, bubble to its left, and left of
// the bubble one status mark: the receipt, the sending indicator or the
// failed button (which offers resend and delete).

#include "KDTalkTableViewCell.h"

class Button;
class KDActivityIndicatorView;

class KDTalkTableViewRightCell : public KDTalkTableViewCell {
    Q_OBJECT
public:
    explicit KDTalkTableViewRightCell(const QString &reuseIdentifier, QWidget *parent = nullptr);

    void configuration(const Message &message) override;
    void layout() override;
    void prepareForReuse() override;

    ImageView *receiptView() const { return m_receiptView; }
    KDActivityIndicatorView *indicator() const { return m_indicator; }
    Button *btnFailed() const { return m_btnFailed; }
    // The failed button's sheet.
    virtual void upLoadContent();
    // Its answer by title.
    void failedSheetClicked(const QString &title);

protected:
    // Marks 5 points left of a frame, centred on its height.
    void placeStatusMarks(const QRect &beside);

private:
    ImageView *m_receiptView = nullptr;
    KDActivityIndicatorView *m_indicator = nullptr;
    Button *m_btnFailed = nullptr;
};
