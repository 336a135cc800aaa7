/*
 * Renders what the simulated camera received as readable text and captures Qt debug messages for
 * comparison in tests. render() turns each sim::Request into a line, using the id and selector
 * name tables, and camera_requests() maps the recorded list through it. Debug_Capture swaps in a
 * process-wide handler that appends debug text to one shared list until it is destroyed.
 */
#include "settings_test_support.h"

#include "sim_camera.h"

#include <QtGlobal>

const QStringList setting_rows = {"brightness", "contrast",      "saturation", "sharpness",
                                  "gamma",      "white_balance", "zoom"};

namespace {

// Shared by every Debug_Capture: the constructor empties the list and stores the handler it
// replaces.
QStringList captured;
QtMessageHandler previous_handler = nullptr;

void capture_handler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // Only debug messages are kept; others go to the saved handler, or are dropped when none was
    // saved.
    if (type == QtDebugMsg)
        captured << message;
    else if (previous_handler)
        previous_handler(type, context, message);
}

QString proc_amp_name(std::uint32_t id)
{
    switch (id) {
    case 0:
        return "brightness";
    case 1:
        return "contrast";
    case 2:
        return "hue";
    case 3:
        return "saturation";
    case 4:
        return "sharpness";
    case 5:
        return "gamma";
    case 7:
        return "white_balance";
    case 13:
        return "powerline";
    }
    // Unlisted ids render as "pa" plus the decimal id, e.g. 9 gives "pa9".
    return QString("pa%1").arg(id);
}

QString extension_unit_name(std::uint32_t selector)
{
    switch (selector) {
    case 0x11:
        return "preset";
    case 0x13:
        return "zoom_step";
    case 0x16:
        return "privacy";
    case 0x17:
        return "focus_step";
    }
    // Unlisted selectors render in hex, e.g. 0x20 gives "xu0x20".
    return QString("xu0x%1").arg(selector, 0, 16);
}

QString render(const sim::Request &r)
{
    switch (r.kind) {
    case sim::Request::PaSet: {
        QString text = "set " + proc_amp_name(r.id);
        // Flags 1 adds " auto", 2 adds nothing, any other value adds its hex; flags 1 with value
        // 6500 on id 7 gives "set white_balance auto 6500".
        if (r.flags == 1)
            text += " auto";
        else if (r.flags != 2)
            text += QString(" flags=0x%1").arg(r.flags, 0, 16);
        return text + " " + QString::number(r.value);
    }
    case sim::Request::PaGet:
        return "get " + proc_amp_name(r.id);
    case sim::Request::XuSet: {
        QString text = "set " + extension_unit_name(r.id);
        // Each data byte is appended in decimal; for selector 0x13 the text is then rebuilt from
        // byte 0 alone, so data {3, 0} gives "set zoom_step 3".
        for (std::uint8_t byte : r.data)
            text += " " + QString::number(byte);
        // Only byte 0 carries the value; the rest is padding.
        if (r.id == 0x13 && !r.data.empty())
            text = "set zoom_step " + QString::number(r.data[0]);
        return text;
    }
    case sim::Request::XuGet:
        return "get " + extension_unit_name(r.id);
    case sim::Request::CcSet:
        return QString("cc set %1 %2").arg(r.id).arg(r.value);
    case sim::Request::CcGet:
        return QString("cc get %1").arg(r.id);
    case sim::Request::XuProbe:
        break;
    }
    // XuProbe falls through to an empty string; camera_requests filters those out before calling
    // render.
    return QString();
}

} // namespace

Debug_Capture::Debug_Capture()
{
    captured.clear();
    previous_handler = qInstallMessageHandler(capture_handler);
}

Debug_Capture::~Debug_Capture()
{
    qInstallMessageHandler(previous_handler);
    previous_handler = nullptr;
}

QStringList Debug_Capture::lines() const
{
    return captured;
}

void Debug_Capture::clear()
{
    captured.clear();
}

QStringList camera_requests()
{
    QStringList out;
    for (const sim::Request &r : sim::requests()) {
        if (r.kind != sim::Request::XuProbe)
            out << render(r);
    }
    return out;
}

void clear_camera_requests()
{
    sim::clearRequests();
}
