// Shared helpers of the settings tests: debug-line capture and a readable
// rendering of what reached the simulated camera.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// Collects Qt debug messages while alive (warnings and worse go on to the
// previous handler).
class Debug_Capture
{
public:
    Debug_Capture();
    ~Debug_Capture();
    Debug_Capture(const Debug_Capture &) = delete;
    Debug_Capture &operator=(const Debug_Capture &) = delete;

    QStringList lines() const;
    void clear();
};

// The requests the simulated camera received since the last clear, one per
// entry: "set brightness 10", "set white_balance auto 6500", "get gamma",
// "set zoom_step 3". Extension-unit size probes are left out.
QStringList camera_requests();
void clear_camera_requests();

// A named descendant that the test cannot go on without.
template <typename T> T *child(QObject &parent, const QString &name)
{
    T *w = parent.findChild<T *>(name);
    if (!w)
        qFatal("no child %s", qPrintable(name));
    return w;
}

// The seven slider rows, top to bottom, as their object names end.
extern const QStringList setting_rows;
