// Shared helpers of the settings tests: debug-line capture and a readable
// rendering of what reached the simulated camera.
#pragma once

#include <QString>
#include <QStringList>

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
