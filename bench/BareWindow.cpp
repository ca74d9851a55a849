// The reference for start-up figures: the least a Qt program with a window and a button costs.
#include "tests/reference/Layout.h"

#include <QApplication>
#include <QPushButton>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle("bare");
    using namespace reference::layout;
    // Where pixarta's window stands, so that both are under the pointer or neither is.
    window.setGeometry(kWindow.x, kWindow.y, kWindow.width, kWindow.height);
    QPushButton button("Button", &window);
    button.setGeometry(kZmensi.x, kZmensi.y, kZmensi.width, kZmensi.height);
    window.show();
    return application.exec();
}
