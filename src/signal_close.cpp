#include "signal_close.h"

#include <QApplication>
#include <QSocketNotifier>
#include <QWidget>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

const int handled_signals[] = {SIGTERM, SIGINT, SIGHUP};
const int signal_count = sizeof handled_signals / sizeof handled_signals[0];

// The actions the process had before, to go back to.
struct sigaction previous_actions[signal_count];
bool taken[signal_count] = {};

// [0] is written by the handler, [1] read by the event loop.
int signal_pipe[2] = {-1, -1};

// Only async-signal-safe work here: the byte wakes the event loop.
void on_signal(int number)
{
    const int saved_errno = errno;
    const unsigned char byte = static_cast<unsigned char>(number);
    // A full pipe already has a signal waiting; this one adds nothing.
    ssize_t written = ::write(signal_pipe[0], &byte, 1);
    (void)written;
    errno = saved_errno;
}

void restore_previous_actions()
{
    for (int i = 0; i < signal_count; ++i) {
        if (taken[i])
            ::sigaction(handled_signals[i], &previous_actions[i], nullptr);
        taken[i] = false;
    }
}

} // namespace

Signal_Close::Signal_Close(QWidget *window, QObject *parent) : QObject(parent), window(window)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signal_pipe) != 0) {
        signal_pipe[0] = signal_pipe[1] = -1;
        return; // the signals keep their default action
    }
    for (int fd : signal_pipe)
        ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    // The handler must never block on a full pipe.
    ::fcntl(signal_pipe[0], F_SETFL, ::fcntl(signal_pipe[0], F_GETFL) | O_NONBLOCK);
    notifier = new QSocketNotifier(signal_pipe[1], QSocketNotifier::Read, this);
    connect(notifier, SIGNAL(activated(int)), this, SLOT(handle_signal()));

    struct sigaction action = {};
    action.sa_handler = on_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int i = 0; i < signal_count; ++i) {
        // A signal ignored from the start (nohup, a background job) stays
        // ignored: whoever started the panel asked for that.
        if (::sigaction(handled_signals[i], nullptr, &previous_actions[i]) != 0 ||
            previous_actions[i].sa_handler == SIG_IGN)
            continue;
        taken[i] = ::sigaction(handled_signals[i], &action, nullptr) == 0;
    }
}

Signal_Close::~Signal_Close()
{
    if (signal_pipe[0] < 0)
        return;
    // The previous actions come back before the pipe goes, so a late signal
    // cannot write into a descriptor that has been reused.
    restore_previous_actions();
    delete notifier;
    ::close(signal_pipe[0]);
    ::close(signal_pipe[1]);
    signal_pipe[0] = signal_pipe[1] = -1;
}

void Signal_Close::handle_signal()
{
    unsigned char byte = 0;
    if (::read(signal_pipe[1], &byte, 1) != 1 || received)
        return;
    received = byte;
    // From here on a second signal ends the program at once, should the
    // close itself hang.
    restore_previous_actions();
    // A modal dialog runs its own loop inside the window's slot: it goes
    // first, then the window closes as its close button closes it.
    if (QWidget *modal = QApplication::activeModalWidget())
        modal->close();
    window->close();
}
