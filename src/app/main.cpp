#include <QApplication>

#include "app/MainWindow.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  padloom::MainWindow window;
  window.Start();
  return app.exec();
}
