// Entry point: the application, the stage window and, once the game is loaded, the preloader.
#include <QApplication>
#include <QGuiApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    return 0;
}
