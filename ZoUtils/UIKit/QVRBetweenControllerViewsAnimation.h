#pragma once

// Carries views from one screen to the next over a dimmed layer: the views
// leave their screens for a layer over the key window, the delegate moves
// each to its place on the new screen, then the layer goes with them.

#include "QVRAnimationProtocol.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

class QVRBetweenControllerViewsAnimationDataSource;
class QVRBetweenControllerViewsAnimationDelegate;

class QVRBetweenControllerViewsAnimation : public QObject, public QVRAnimationProtocol {
    Q_OBJECT
public:
    explicit QVRBetweenControllerViewsAnimation(QObject *parent = nullptr);
    ~QVRBetweenControllerViewsAnimation() override;

    // Not owned.
    QVRBetweenControllerViewsAnimationDelegate *delegate = nullptr;
    QVRBetweenControllerViewsAnimationDataSource *dataSource = nullptr;

    // The layer of a running transition, null otherwise.
    QWidget *view() const { return m_view; }
    QList<QWidget *> subViews() const;

    void prepareForAnimation(std::function<void()> block) override;
    void animateWithDuration(double seconds, std::function<void()> animation, std::function<void()> complete) override;

private:
    bool ready() const;

    QPointer<QWidget> m_view;
    QList<QPointer<QWidget>> m_subViews;
};
