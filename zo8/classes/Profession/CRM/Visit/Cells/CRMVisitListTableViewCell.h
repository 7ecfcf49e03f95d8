#pragma once

// One visit or communication record in the CRM feeds: the shared praise-and-
// reply post cell with the record's client line under its text (the client
// button and business status on the visit feed, the status alone on a
// client's timeline, a mark on visit records), its place line, and an
// author avatar that opens the visit feed of that member.

#include "Profession/Share/Feed/PelmoShareWithFavourTableViewCell.h"

class CRMVisitListTableViewCell : public PelmoShareWithFavourTableViewCell {
    Q_OBJECT
    Q_PROPERTY(QString cType READ cType WRITE setCType)
public:
    static constexpr int kClientHeight = 22;
    // The client line: 22 points, more when the client's name at the chosen
    // font size needs more.
    static int clientHeight();
    static constexpr int kReplyTop = 10;

    explicit CRMVisitListTableViewCell(const QString &reuseIdentifier = QStringLiteral("CRMVisitListTableViewCell"),
                                       QWidget *parent = nullptr);
    ~CRMVisitListTableViewCell() override;

    // Row height without the screen's margin.
    static float calculate(const PelmoShareDisplayModelProtocol &post);
    static float heightForReply(const PelmoShareDisplayModelProtocol &post);
    static float heightForReply(const PelmoShareDisplayModelProtocol &post, double fontSize);
    static void clearup(const QList<Post> &posts);

    // "1" visit feed (client button), "2" a client's timeline.
    QString cType() const { return m_cType; }
    void setCType(const QString &type) { m_cType = type; }

    Button *companyBut() const { return m_companyBut; }
    Label *planLab() const { return m_planLab; }
    // Reports "companyClickAction" with the record.
    void companyAction();

protected:
    void customConfiguration(const Post &post) override;
    float rowHeight() const override;
    void layoutSubviews() override;
    void lookContact(const std::shared_ptr<ContactData> &contact) override;
    // A tap on the place line reports "placeClickAction".
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString m_cType;
    Button *m_companyBut;
    Label *m_planLab;
};
