/*
 * Stacks a member's failed sends of one kind, and on request the pending ones, as rows above a
 * list's head, each failed row with a button to send it again and one to drop it. reload() throws
 * the old rows away, reads the outbox anew, builds the rows and sizes the widget to them. It runs
 * after a row's buttons are used and when a status notification for an entry of the kind calls for
 * it. The constructor only places the head, so the first rows need a reload() from outside or such
 * a notification.
 */
#include "OutboxFailedSendsView.h"

#include "PelmoOutboxFailures.h"

#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Core/Model/File/PelmoTransportNotification.h"
#include "Core/Model/Message/PelmoMsgSenderModel.h"
#include "foundation/NotificationCenter.h"
#include "utils/ChosenFontScale.h"

#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/ProgressHUD.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

OutboxFailedSendsView::OutboxFailedSendsView(qint64 kind, QWidget *head, QWidget *parent)
    : QWidget(parent), m_column(new QVBoxLayout(this)), m_kind(kind), m_head(head)
{
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    if (m_head) {
        // The head keeps its own height: the layout would give it what a
        // row leaves, and the next count would take that as its height.
        m_headHeight = m_head->height();
        m_head->setFixedHeight(m_headHeight);
        m_column->addWidget(m_head);
    }
    resize(parent ? parent->width() : 320, m_headHeight);
    QPointer<OutboxFailedSendsView> self(this);
    m_statusToken = NotificationCenter::defaultCenter().addObserver(
        PelmoTransportNotification::statusName(), [self](const Notification &notification) {
            const auto entry =
                std::dynamic_pointer_cast<PelmoMsgSenderModel>(QVRJsonModel::modelFromValue(notification.object));
            // Status 2 is failed and 3 is sent, so a list without pending rows has nothing to
            // redraw for a 1; one that shows them must also react when a send begins.
            if (self && entry && qint64(entry->msgType) == self->m_kind
                && (self->m_showsPending || entry->transportStatus() >= 2))
                self->reload();
        });
}

int OutboxFailedSendsView::rowHeight()
{
    // The rows' fixed height and the total in reload() both come from here; if they differed, the
    // head would be squeezed or left with a gap.
    return ChosenFontScale::grown(kRowHeight, 15.0);
}

OutboxFailedSendsView::~OutboxFailedSendsView()
{
    NotificationCenter::defaultCenter().removeObserver(m_statusToken);
}

void OutboxFailedSendsView::reload()
{
    // Rows above the head.
    while (m_column->count() > (m_head ? 1 : 0)) {
        // takeAt() hands over the item but leaves the widget a child of this view, so the two are
        // disposed of separately.
        QLayoutItem *item = m_column->takeAt(0);
        // Its button may be the one whose tap runs this.
        if (QWidget *row = item->widget()) {
            row->hide();
            // The row stays a child until the event loop deletes it; without its name, a search by
            // name finds only the new rows.
            row->setObjectName(QString());
            row->deleteLater();
        }
        delete item;
    }
    const QString member = PelmoMainModuleProtocol::currentMid();
    const auto failed = PelmoOutboxFailures::entries(member, m_kind, true);
    const auto sending =
        m_showsPending ? PelmoOutboxFailures::pending(member, m_kind) : QList<std::shared_ptr<PelmoMsgSenderModel>>();
    QPointer<OutboxFailedSendsView> self(this);
    int at = 0;
    // A row with the entry's title and its state; the line for more.
    const auto addRow = [this, &at](const QString &name, const std::shared_ptr<PelmoMsgSenderModel> &entry,
                                    const QString &stateText, const QColor &stateColor, const QColor &titleColor) {
        auto *row = new QWidget(this);
        row->setObjectName(name);
        row->setFixedHeight(rowHeight());
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(15, 0, 10, 0);
        auto *title = new Label(PelmoOutboxFailures::titleOf(entry), row);
        title->setTextFont(ChosenFontScale::font(15));
        if (titleColor.isValid())
            title->setTextColor(titleColor);
        auto *state = new Label(stateText, row);
        state->setTextFont(ChosenFontScale::font(13));
        state->setTextColor(stateColor);
        line->addWidget(title, 1);
        line->addWidget(state);
        // Inserting at a running index instead of appending keeps the head last: pending rows come
        // first, then the failed ones.
        m_column->insertWidget(at++, row);
        return line;
    };
    const QColor grey(0x99, 0x99, 0x99);
    for (const auto &entry : sending)
        addRow(QStringLiteral("pendingSend"), entry, QStringLiteral("发送中"), grey, grey);
    for (const auto &entry : failed) {
        QHBoxLayout *line =
            addRow(QStringLiteral("failedSend"), entry, QStringLiteral("发送失败"), QColor(0xF0, 0x4B, 0x4B), QColor());
        QWidget *row = line->parentWidget();
        auto *again = new Button(QStringLiteral("重新发送"), row);
        auto *drop = new Button(QStringLiteral("删除"), row);
        for (Button *button : {again, drop}) {
            button->setTitleFont(ChosenFontScale::font(14));
            button->setTitleColor(QColor(0x2A, 0x8D, 0xE6));
            button->setFixedHeight(ChosenFontScale::grown(30, 14.0));
        }
        line->addSpacing(8);
        line->addWidget(again);
        line->addWidget(drop);
        // The resend is started before the list is read again, so that the reload sees the entry's
        // new state and its row can go.
        again->setAction([self, entry] {
            PelmoOutboxFailures::resend(entry, [self](bool ok, const QString &why) {
                if (!self || ok)
                    return;
                // The row stays failed; the member is told why, as the form was.
                ProgressHUD::showToast(self->window(), why);
                self->reload();
            });
            if (self)
                self->reload();
        });
        // What was written would be lost: asked first, as every delete is.
        drop->setAction([self, entry] {
            if (!self)
                return;
            auto *alert = new AlertView(QStringLiteral("确定删除？"), QString(), QStringLiteral("取消"),
                                        {QStringLiteral("确定")}, [self, entry](int, const QString &title) {
                                            // The alert reports the title that was tapped, so the
                                            // cancel button ends here and nothing is removed.
                                            if (title != QStringLiteral("确定"))
                                                return;
                                            PelmoOutboxFailures::remove(entry);
                                            if (self)
                                                self->reload();
                                        });
            alert->show(self->window());
        });
    }
    const int before = height();
    m_rows = int(failed.size() + sending.size());
    // With rowHeight() at 44, a head 50 high, one pending and two failed sends, this gives 3 * 44
    // + 50 = 182.
    resize(width(), m_rows * rowHeight() + m_headHeight);
    // One failed row replaced by another leaves the height as it was, and the owner is not called.
    if (height() != before && m_changed)
        m_changed();
}
