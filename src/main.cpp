#include "main_widget.h"

#include <QApplication>
#include <QStyleFactory>
#include <QtPlugin>

#if !defined(Q_OS_WIN)
#include "signal_close.h"

#include <cstdio>
#endif

// A statically linked Qt on Windows carries its platform integration inside
// the executable and must be told to register it.
#if defined(Q_OS_WIN) && defined(QT_STATIC)
Q_IMPORT_PLUGIN(QWindowsIntegrationPlugin)
#endif

int main(int argc, char *argv[])
{
#if !defined(Q_OS_WIN)
    // The camera's failure lines go to standard output: each must reach a
    // file or pipe when it is written, not at an exit that may never come.
    std::setvbuf(stdout, nullptr, _IOLBF, BUFSIZ);
    // The skins were drawn for the Windows style family, which paints a button
    // whose sheet says only "background:transparent" as nothing at all; the
    // default style elsewhere puts a dark bevel under the direction pad.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Windows")));
#endif
    QApplication app(argc, argv);
    Main_Widget window;
#if !defined(Q_OS_WIN)
    Signal_Close signal_close(&window);
#endif
    window.show();
    int result = app.exec();
#if !defined(Q_OS_WIN)
    // Closed by a signal: say so in the exit status, as the shell would.
    if (signal_close.signal_number())
        result = 128 + signal_close.signal_number();
#endif
    return result;
}
