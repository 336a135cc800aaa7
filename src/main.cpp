#include "main_widget.h"

#include <QApplication>
#include <QStyleFactory>
#include <QtPlugin>

#if !defined(Q_OS_WIN)
#include "signal_close.h"

#include <csignal>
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
    int result = 0;
#if !defined(Q_OS_WIN)
    int signal_number = 0;
#endif
    {
        QApplication app(argc, argv);
        Main_Widget window;
#if !defined(Q_OS_WIN)
        Signal_Close signal_close(&window);
#endif
        window.show();
        result = app.exec();
#if !defined(Q_OS_WIN)
        signal_number = signal_close.signal_number();
#endif
    }
#if !defined(Q_OS_WIN)
    // Closed by a signal: once everything is put away, end by that signal,
    // so that whoever sent it (a shell's Ctrl+C, a service manager) sees it
    // did its work.
    if (signal_number) {
        std::fflush(stdout);
        std::signal(signal_number, SIG_DFL);
        std::raise(signal_number);
    }
#endif
    return result;
}
