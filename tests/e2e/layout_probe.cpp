// Prints where the panel's and the dialog's controls sit, in window
// coordinates, so the end-to-end script can click them through X.
#include "main_widget.h"
#include "setting.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSlider>
#include <QTextStream>

// Each descendant that is a button, slider, combo box or line edit prints as "top-name widget-name
// x y", with its centre mapped into top's coordinates. Every other widget is skipped.
static void print_children(QWidget *top, QTextStream &out)
{
    const auto widgets = top->findChildren<QWidget *>();
    for (QWidget *w : widgets) {
        if (!qobject_cast<QAbstractButton *>(w) && !qobject_cast<QSlider *>(w) &&
            !qobject_cast<QComboBox *>(w) && !qobject_cast<QLineEdit *>(w))
            continue;
        const QPoint c = w->mapTo(top, w->rect().center());
        out << top->objectName() << ' ' << w->objectName() << ' ' << c.x() << ' ' << c.y() << '\n';
    }
}

int main(int argc, char *argv[])
{
    // Set before QApplication is built, because that is when the platform plugin is chosen, so the
    // probe needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream out(stdout);

    Main_Widget panel;
    panel.show();
    // Pending events are processed after show() so that positions are read after layout.
    app.processEvents();
    print_children(&panel, out);

    Setting dialog(&panel);
    dialog.show();
    app.processEvents();
    print_children(&dialog, out);
    out.flush();
    return 0;
}
