#include "main_widget.h"

#include <QApplication>
#include <QtPlugin>

// A statically linked Qt on Windows carries its platform integration inside
// the executable and must be told to register it.
#if defined(Q_OS_WIN) && defined(QT_STATIC)
Q_IMPORT_PLUGIN(QWindowsIntegrationPlugin)
#endif

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    Main_Widget window;
    window.show();
    const int result = app.exec();
    return result;
}
