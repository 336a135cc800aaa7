#include "main_widget.h"

#include <QApplication>
#include <QStyleFactory>
#include <QtPlugin>

// A statically linked Qt on Windows carries its platform integration inside
// the executable and must be told to register it.
#if defined(Q_OS_WIN) && defined(QT_STATIC)
Q_IMPORT_PLUGIN(QWindowsIntegrationPlugin)
#endif

int main(int argc, char *argv[])
{
#if !defined(Q_OS_WIN)
    // The skins were drawn for the Windows style family, which paints a button
    // whose sheet says only "background:transparent" as nothing at all; the
    // default style elsewhere puts a dark bevel under the direction pad.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Windows")));
#endif
    QApplication app(argc, argv);
    Main_Widget window;
    window.show();
    const int result = app.exec();
    return result;
}
