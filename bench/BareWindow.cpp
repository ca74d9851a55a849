// The reference for start-up figures: the least a Qt program with a window and a button costs.
#include <QApplication>
#include <QPushButton>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle("bare");
    window.resize(606, 548);
    QPushButton button("Button", &window);
    button.setGeometry(8, 24, 75, 25);
    window.show();
    return application.exec();
}
