#include "tests/support/Screen.h"
#include "tests/support/PaintCounter.h"
#include "winlib/forms/Form.h"
#include "winlib/qt/ControlBridge.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QEventLoop>
#include <QImage>
#include <QPointer>
#include <QTest>
#include <QWidget>

using winlib::WidgetOf;

namespace {

reference::Picture Painted(QWidget* widget)
{
    QImage image(widget->size(), QImage::Format_RGB32);
    // A spot that rendering leaves out shows as 0xFF00FF instead of leftover memory.
    image.fill(Qt::magenta);
    widget->render(&image);
    // On little-endian machines RGB32 holds blue, green, red, pad, the order FromBgrx reads.
    return reference::Picture::FromBgrx(image.constBits(), image.width(), image.height(),
                                        std::size_t(image.bytesPerLine()));
}

} // namespace

reference::Picture Painted(TForm& form)
{
    return Painted(WidgetOf(form));
}

reference::Picture Painted(TControl& control)
{
    return Painted(WidgetOf(control));
}

void ClickControl(TControl* control)
{
    QTest::mouseClick(WidgetOf(*control), Qt::LeftButton);
    ProcessEvents();
}

void ProcessEvents()
{
    // Runs the loop until it has nothing left to do and goes idle, as it does between clicks: the
    // events that are there and those they bring, until a pass finds none; then a loop of its own
    // up to where it tells that it would wait, as the canvases hear it, and leaves.
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    while (dispatcher->processEvents(QEventLoop::AllEvents)) {
    }
    QEventLoop loop;
    const QMetaObject::Connection idle = QObject::connect(
        dispatcher, &QAbstractEventDispatcher::aboutToBlock, &loop, &QEventLoop::quit);
    loop.exec();
    QObject::disconnect(idle);
}

// The counter is the widget's child and goes with it.
struct TPaintCount::TWatch
{
    QPointer<PaintCounter> Counter;
};

TPaintCount::TPaintCount(TControl& control)
    : m_watch(std::make_unique<TWatch>(TWatch{new PaintCounter(WidgetOf(control))}))
{
}

TPaintCount::~TPaintCount()
{
    delete m_watch->Counter;
}

int TPaintCount::Count() const
{
    return m_watch->Counter ? m_watch->Counter->Count() : 0;
}
