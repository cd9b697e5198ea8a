#pragma once

#include <QApplication>
#include <QDeadlineTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

// Answers the next modal widget (or popup menu) of type T from the event loop; the flag tells whether one
// came. One still open at the deadline, answered or not, is closed, so a test fails instead of hanging.
template <typename T>
std::shared_ptr<bool> answerNextModal(std::function<void(T*)> answer, int timeoutMs = 10000)
{
    auto seen = std::make_shared<bool>(false);
    // Owned by the application, so one still watching when the suite ends goes with it.
    auto* timer = new QTimer(QCoreApplication::instance());
    timer->setInterval(10);
    const QDeadlineTimer deadline(timeoutMs);
    auto answered = std::make_shared<QPointer<QWidget>>();
    QObject::connect(timer, &QTimer::timeout, [timer, answer, seen, deadline, answered] {
        QWidget* modal = QApplication::activePopupWidget();
        if (!modal)
            modal = QApplication::activeModalWidget();
        const auto finish = [timer] {
            timer->stop();
            timer->deleteLater();
        };
        if (*seen) {
            // Answered; watch that the answer really closed it.
            if (answered->isNull() || !(*answered)->isVisible()) {
                finish();
            } else if (deadline.hasExpired()) {
                finish();
                (*answered)->close();
            }
        } else if (auto* wanted = qobject_cast<T*>(modal)) {
            *seen = true;
            *answered = wanted;
            answer(wanted);
        } else if (deadline.hasExpired()) {
            finish();
            if (modal)
                modal->close();
        }
    });
    timer->start();
    return seen;
}
