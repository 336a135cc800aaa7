// TERM, INT and HUP close the panel the way its close button does, from the
// event loop, so every hold and move it started gets its stop. POSIX only.
#pragma once

#include <QObject>

#if defined(Q_OS_WIN)
#error "Closing on signals is POSIX only: keep it out of the Windows build"
#endif

class QSocketNotifier;
class QWidget;

class Signal_Close : public QObject
{
    Q_OBJECT
public:
    // Takes over TERM, INT and HUP until destroyed; `window` is closed at the
    // first of them. One instance at a time.
    explicit Signal_Close(QWidget *window, QObject *parent = nullptr);
    ~Signal_Close() override;

    // The signal that closed the window, or 0.
    int signal_number() const { return received; }

private slots:
    void handle_signal();

private:
    QWidget *window;
    QSocketNotifier *notifier = nullptr;
    int received = 0;
};
