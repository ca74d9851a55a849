/*
 * Looks every 5 ms for a visible modal message box, notes what it shows and closes it, so that a
 * test waiting in the box's own event loop can go on.
 */
#include "tests/support/BoxWatcher.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

TBoxWatcher::TBoxWatcher()
{
    m_timer.setInterval(5);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { Poll(); });
    m_timer.start();
}

void TBoxWatcher::Poll()
{
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible())
        return;
    m_boxes.push_back(TBox{box->windowTitle(), box->text(), box->icon() == QMessageBox::Critical,
                           box->standardButtons() == QMessageBox::Ok, box->isModal(),
                           box->parentWidget()});
    // A box without an OK button is rejected instead.
    box->button(QMessageBox::Ok) ? box->button(QMessageBox::Ok)->click() : box->reject();
}
