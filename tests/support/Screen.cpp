#include "tests/support/Screen.h"
#include "winlib/controls/ControlBridge.h"
#include "winlib/forms/FormBridge.h"

#include <QApplication>
#include <QEventLoop>
#include <QImage>
#include <QTest>
#include <QTimer>
#include <QWidget>

namespace {

QImage Painted(QWidget* widget)
{
    QImage image(widget->size(), QImage::Format_RGB32);
    image.fill(Qt::magenta);
    widget->render(&image);
    return image;
}

} // namespace

QImage PaintedForm(TForm& form)
{
    return Painted(WidgetOf(form));
}

QImage PaintedControl(TControl& control)
{
    return Painted(WidgetOf(control));
}

std::uint32_t ColorAt(const QImage& image, int x, int y)
{
    const QRgb c = image.pixel(x, y);
    return qRed(c) | (qGreen(c) << 8) | (static_cast<std::uint32_t>(qBlue(c)) << 16);
}

void ClickControl(TControl* control)
{
    QTest::mouseClick(WidgetOf(*control), Qt::LeftButton);
    ProcessEvents();
}

void ProcessEvents()
{
    // Runs the loop until it has nothing left to do and goes idle, as it does between clicks.
    QEventLoop loop;
    QTimer::singleShot(1, &loop, &QEventLoop::quit);
    loop.exec();
}
