// The compiled-in image bundle: every image the windows name is there with its size,
// transparency and frame layout; the window outlines are where the windows expect them; and the
// bundle is registered before main by linking alone (this test never calls Q_INIT_RESOURCE and
// gets the bundle through a static library, the way the program does). The committed images are
// what the generator draws, within the rounding that differs from one CPU to another.

#include "image_difference.h"

#include <QDirIterator>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QResource>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

// Register and unregister the bundle named res; bundle_holds_exactly_the_images expects each call
// to answer 1.
int qInitResources_res();
int qCleanupResources_res();

namespace {

// Alpha means an alpha channel in a format that is not indexed. Opaque means no alpha channel.
// Indexed means 8-bit with at least one fully transparent table entry. image() enforces these.
enum Kind { Alpha, Opaque, Indexed };

struct Entry
{
    const char *path;
    // frames is the number of equal states laid side by side: arrow_top's 63 pixels over 3 frames
    // gives frames 21 pixels wide.
    int width, height, frames;
    Kind kind;
};

// The only images the bundle may hold: image() checks each one, and
// bundle_holds_exactly_the_images requires exactly these paths and no others.
const Entry kBundle[] = {
    {":/img/bg_all.png", 321, 522, 1, Alpha},
    {":/img/bg_top.png", 321, 456, 1, Alpha},
    {":/img/circle.png", 140, 140, 1, Alpha},
    {":/img/camera1.png", 43, 17, 1, Alpha},
    {":/img/camera2.png", 43, 33, 1, Alpha},
    {":/img/arrow_top.png", 63, 10, 3, Alpha},
    {":/img/arrow_bottom.png", 63, 10, 3, Alpha},
    {":/img/arrow_left.png", 30, 21, 3, Alpha},
    {":/img/arrow_right.png", 30, 21, 3, Alpha},
    {":/img/logo_normal.png", 150, 105, 1, Opaque},
    {":/img/logo_hover.png", 150, 105, 1, Opaque},
    {":/img/logo_pressed.png", 150, 105, 1, Opaque},
    {":/img/btn_normal.png", 66, 28, 1, Alpha},
    {":/img/btn_hover.png", 66, 28, 1, Alpha},
    {":/img/btn_pressed.png", 66, 28, 1, Alpha},
    {":/img/min_n.png", 14, 14, 1, Alpha},
    {":/img/min_h.png", 14, 14, 1, Alpha},
    {":/img/min_p.png", 14, 14, 1, Alpha},
    {":/img/close_n.png", 14, 14, 1, Alpha},
    {":/img/close_h.png", 14, 14, 1, Alpha},
    {":/img/close_p.png", 14, 14, 1, Alpha},
    {":/img/setting_bg.png", 406, 400, 1, Alpha},
    {":/cmb/combobox_normal.png", 129, 28, 1, Alpha},
    {":/cmb/combobox_hover.png", 129, 28, 1, Alpha},
    {":/cmb/combobox_push.png", 129, 28, 1, Alpha},
    {":/cmb/inputbtn_normal.png", 19, 22, 1, Alpha},
    {":/cmb/inputbtn_highlight.png", 19, 22, 1, Alpha},
    {":/cmb/inputbtn_down.png", 19, 22, 1, Alpha},
    {":/cmb/comboboxlist_bkg.png", 69, 56, 1, Indexed},
    {":/Slider/slider_bg.png", 24, 16, 1, Alpha},
    {":/Slider/slider_now.png", 11, 16, 1, Alpha},
    {":/Slider/slider_butten.png", 14, 16, 1, Alpha},
    {":/FrameBorder/frameBorderEffect_normalDraw.png", 80, 26, 1, Alpha},
    {":/FrameBorder/frameBorderEffect_mouseDownDraw.png", 80, 26, 1, Alpha},
    {":/CheckButton/checkbox_normal.png", 15, 15, 1, Indexed},
    {":/CheckButton/checkbox_hightlight.png", 15, 15, 1, Indexed},
    {":/CheckButton/checkbox_pushed.png", 15, 15, 1, Indexed},
    {":/CheckButton/checkbox_tick_normal.png", 15, 15, 1, Indexed},
    {":/CheckButton/checkbox_tick_highlight.png", 15, 15, 1, Indexed},
    {":/CheckButton/checkbox_tick_pushed.png", 15, 15, 1, Indexed},
};

QSet<QString> filesUnderRoot()
{
    QSet<QString> files;
    // Every registered bundle shows under ":/", so the bundle test compares this set with and
    // without its own bundle.
    QDirIterator it(QStringLiteral(":/"), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.insert(it.next());
    return files;
}

int alphaAt(const QString &path, int x, int y)
{
    return qAlpha(QImage(path).pixel(x, y));
}

bool sameImage(const QImage &a, const QImage &b)
{
    // Both are converted first, so equal pixels stored in different formats still compare equal.
    return a.convertToFormat(QImage::Format_ARGB32) == b.convertToFormat(QImage::Format_ARGB32);
}

// Every file the generator writes, relative to its output directory.
QStringList generated_files()
{
    QStringList files;
    for (const Entry &e : kBundle)
        files << QString::fromLatin1(e.path + 2);
    return files << QStringLiteral("ptzpanel.ico");
}

bool run_artgen(const QString &dir, const QProcessEnvironment &env)
{
    QProcess artgen;
    artgen.setProcessEnvironment(env);
    // The generator's output goes straight to the test's log. Success needs a finish within 300
    // seconds, a normal exit and exit code 0.
    artgen.setProcessChannelMode(QProcess::ForwardedChannels);
    artgen.start(QStringLiteral(ARTGEN), {dir});
    // a generous limit: the run takes a second on an idle machine
    return artgen.waitForFinished(300000) && artgen.exitStatus() == QProcess::NormalExit &&
           artgen.exitCode() == 0;
}

// Changes to a finished drawing: what rounding on another CPU may do to it, and the smallest
// edits a developer would make to the drawing code.
enum class Change {
    // Leaves the converted copy as it is, for a row that must pass.
    None,
    RoundSeeThrough,      // each partly transparent pixel's colour one step up or down
    QuarterPixelRight,    // the whole drawing moved by a quarter pixel
    MainColourThreeSteps, // the most used colour three steps lighter
    MainColourOneStep,    // the most used colour one step lighter
    // Drops the last column, so the sizes differ and every pixel counts.
    OneColumnLess,
};

QRgb lighter(QRgb c, int steps)
{
    // Each colour channel is raised and capped at 255, and alpha is kept: (250, 100, 0) three
    // steps lighter is (253, 103, 3).
    auto up = [steps](int v) { return std::min(v + steps, 255); };
    return qRgba(up(qRed(c)), up(qGreen(c)), up(qBlue(c)), qAlpha(c));
}

QImage changed(const QImage &original, Change change)
{
    // Works on an ARGB32 copy, so the committed image is never altered.
    QImage img = original.convertToFormat(QImage::Format_ARGB32);
    switch (change) {
    case Change::None:
        break;
    case Change::RoundSeeThrough: {
        // n counts only partly transparent pixels, so in scan order they alternate between one
        // step up and one step down, clamped to 0..255.
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const QRgb c = img.pixel(x, y);
                if (qAlpha(c) == 0 || qAlpha(c) == 255)
                    continue;
                auto step = [down = n++ % 2 == 1](int v) {
                    return std::clamp(v + (down ? -1 : 1), 0, 255);
                };
                img.setPixel(x, y,
                             qRgba(step(qRed(c)), step(qGreen(c)), step(qBlue(c)), qAlpha(c)));
            }
        break;
    }
    case Change::QuarterPixelRight: {
        // as the bilinear resampling of a drawing placed a quarter pixel further right
        const QImage pm = img.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QImage moved = pm;
        for (int y = 0; y < pm.height(); ++y)
            for (int x = 0; x < pm.width(); ++x) {
                const QRgb here = pm.pixel(x, y), left = x > 0 ? pm.pixel(x - 1, y) : 0;
                // Three parts of this pixel to one of its left neighbour, rounded: 255 beside 0
                // gives (765 + 2) / 4 = 191. Column 0 mixes with transparent 0. Premultiplied
                // values keep each channel within its alpha.
                auto mix = [](int h, int l) { return (3 * h + l + 2) / 4; };
                moved.setPixel(x, y,
                               qRgba(mix(qRed(here), qRed(left)), mix(qGreen(here), qGreen(left)),
                                     mix(qBlue(here), qBlue(left)),
                                     mix(qAlpha(here), qAlpha(left))));
            }
        img = moved;
        break;
    }
    case Change::MainColourThreeSteps:
    case Change::MainColourOneStep: {
        // Only fully opaque pixels are counted, and the colour used most among them is the one
        // lightened everywhere it appears.
        QHash<QRgb, int> uses;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (qAlpha(img.pixel(x, y)) == 255)
                    ++uses[img.pixel(x, y)];
        QRgb main = 0;
        for (auto it = uses.cbegin(); it != uses.cend(); ++it)
            if (it.value() > uses.value(main))
                main = it.key();
        // Three steps is beyond kRoundingPerChannel's 2. One step stays within it, so a one-step
        // row can fail only if the main colour covers more than a quarter of the pixels.
        const int steps = change == Change::MainColourOneStep ? 1 : 3;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (img.pixel(x, y) == main)
                    img.setPixel(x, y, lighter(main, steps));
        break;
    }
    case Change::OneColumnLess:
        // A copy one column narrower, so image_difference sees two sizes.
        img = img.copy(0, 0, img.width() - 1, img.height());
        break;
    }
    return img;
}

} // namespace

// Registered so that QTest data columns can hold Kind and Change.
Q_DECLARE_METATYPE(Kind)
Q_DECLARE_METATYPE(Change)

class TestImageBundle : public QObject
{
    Q_OBJECT

    QTemporaryDir drawn, drawn_again; // two runs of the generator

private slots:
    void initTestCase()
    {
        // resource paths must not depend on where the program is started
        QVERIFY(QDir::setCurrent(QDir::tempPath()));
        // The generator runs twice into two temporary directories that live as long as the test
        // object; later tests read both.
        QVERIFY(drawn.isValid() && drawn_again.isValid());
        const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        QVERIFY(run_artgen(drawn.path(), env));
        QVERIFY(run_artgen(drawn_again.path(), env));
    }

    // Two runs of the generator on one machine agree byte for byte: output that varies between
    // runs shows here.
    void generator_is_repeatable()
    {
        // Each file the generator should write is compared whole. A missing file fails the open
        // check, naming the file.
        for (const QString &file : generated_files()) {
            QFile a(drawn.filePath(file)), b(drawn_again.filePath(file));
            QVERIFY2(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly), qPrintable(file));
            QVERIFY2(a.readAll() == b.readAll(), qPrintable(file + QStringLiteral(" varies")));
        }
    }

    // The committed images are what the generator draws here, within rounding: a generator
    // change that was not re-run shows, another CPU's antialiasing does not.
    void committed_images_are_the_drawing_data()
    {
        // Each row pairs the generator's relative path with the committed resource path; the
        // icon's committed path comes from PTZPANEL_ICON.
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("committed");
        for (const Entry &e : kBundle)
            QTest::newRow(e.path + 2)
                << QString::fromLatin1(e.path + 2) << QString::fromLatin1(e.path);
        QTest::newRow("ptzpanel.ico")
            << QStringLiteral("ptzpanel.ico") << QStringLiteral(PTZPANEL_ICON);
    }

    void committed_images_are_the_drawing()
    {
        QFETCH(QString, file);
        QFETCH(QString, committed);
        // The committed image is the expected one and the fresh drawing the actual one, so a
        // change of size fails outright.
        const Image_Difference d =
            image_difference(QImage(committed), QImage(drawn.filePath(file)));
        QVERIFY2(within_rounding(d),
                 qPrintable(QStringLiteral("%1: %2, more than rounding: run the artwork target")
                                .arg(file, describe(d))));
    }

    // What another CPU draws: Qt picks its drawing and conversion routines by the features of
    // the CPU it runs on, so the generator is run again with the newer ones switched off.
    void drawing_of_a_plainer_cpu_is_within_rounding()
    {
        QTemporaryDir plain;
        QVERIFY(plain.isValid());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_NO_CPU_FEATURE"),
                   QStringLiteral("avx512f avx512bw avx2 avx f16c sse4.2 sse4.1 ssse3 sse3"));
        QVERIFY(run_artgen(plain.path(), env));
        for (const QString &file : generated_files()) {
            // Bundle images are found under ":/"; only the icon lives outside the bundle.
            const QString committed = file.endsWith(QLatin1String(".ico"))
                                          ? QStringLiteral(PTZPANEL_ICON)
                                          : QStringLiteral(":/") + file;
            const Image_Difference d =
                image_difference(QImage(committed), QImage(plain.filePath(file)));
            QVERIFY2(within_rounding(d), qPrintable(file + QStringLiteral(": ") + describe(d)));
        }
    }

    // The tolerance itself: what rounding does to a drawing passes, the smallest change a
    // developer would make to one does not.
    void tolerance_data()
    {
        // Each row names a committed image, a change and whether the changed copy must still count
        // as rounding.
        QTest::addColumn<QString>("path");
        QTest::addColumn<Change>("change");
        QTest::addColumn<bool>("passes");
        QTest::newRow("unchanged") << ":/img/bg_top.png" << Change::None << true;
        QTest::newRow("every see-through pixel's colour a step off, a window button")
            << ":/img/min_h.png" << Change::RoundSeeThrough << true;
        QTest::newRow("every see-through pixel's colour a step off, an arrow")
            << ":/img/arrow_top.png" << Change::RoundSeeThrough << true;
        QTest::newRow("every see-through pixel's colour a step off, a check box")
            << ":/CheckButton/checkbox_tick_normal.png" << Change::RoundSeeThrough << true;
        QTest::newRow("a glyph a quarter pixel to the right")
            << ":/img/arrow_top.png" << Change::QuarterPixelRight << false;
        QTest::newRow("a small glyph a quarter pixel to the right")
            << ":/img/min_n.png" << Change::QuarterPixelRight << false;
        QTest::newRow("a shape a quarter pixel to the right")
            << ":/img/camera1.png" << Change::QuarterPixelRight << false;
        QTest::newRow("the main colour three steps lighter, a button")
            << ":/img/btn_pressed.png" << Change::MainColourThreeSteps << false;
        QTest::newRow("the main colour three steps lighter, the check box")
            << ":/CheckButton/checkbox_normal.png" << Change::MainColourThreeSteps << false;
        QTest::newRow("the panel colour one step lighter")
            << ":/img/bg_top.png" << Change::MainColourOneStep << false;
        QTest::newRow("the settings panel one step lighter")
            << ":/img/setting_bg.png" << Change::MainColourOneStep << false;
        QTest::newRow("the logo's backdrop one step lighter")
            << ":/img/logo_normal.png" << Change::MainColourOneStep << false;
        QTest::newRow("another size") << ":/img/close_n.png" << Change::OneColumnLess << false;
    }

    void tolerance()
    {
        QFETCH(QString, path);
        QFETCH(Change, change);
        QFETCH(bool, passes);
        const QImage committed(path);
        // Both directions are tested: a too-loose tolerance fails the rows expected to fail, and a
        // too-tight one fails the rows expected to pass.
        const Image_Difference d = image_difference(committed, changed(committed, change));
        QVERIFY2(within_rounding(d) == passes, qPrintable(describe(d)));
    }

    void image_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("frames");
        QTest::addColumn<Kind>("kind");
        for (const Entry &e : kBundle)
            QTest::newRow(e.path) << QString::fromLatin1(e.path) << e.width << e.height << e.frames
                                  << e.kind;
    }

    void image()
    {
        QFETCH(QString, path);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, frames);
        QFETCH(Kind, kind);

        const QResource resource(path);
        QVERIFY(resource.isValid());
        // Each entry must be stored uncompressed.
        QCOMPARE(resource.compressionAlgorithm(), QResource::NoCompression);
        // a bundle in format version 1 carries no modification times
        QVERIFY(!resource.lastModified().isValid());
        // no locale: the same file answers under any language
        QVERIFY(QResource(path, QLocale(QLocale::German, QLocale::Germany)).isValid());

        QImageReader reader(path);
        QCOMPARE(QString::fromLatin1(reader.format()), QStringLiteral("png"));
        const QImage img = reader.read();
        QVERIFY2(!img.isNull(), qPrintable(reader.errorString()));
        // The size must equal the table's, so a redrawn image of another size fails here before
        // any pixel test.
        QCOMPARE(img.size(), QSize(width, height));

        switch (kind) {
        case Alpha:
            QVERIFY(img.hasAlphaChannel());
            QVERIFY(img.format() != QImage::Format_Indexed8);
            break;
        case Opaque:
            QVERIFY(!img.hasAlphaChannel());
            break;
        case Indexed: {
            QCOMPARE(img.format(), QImage::Format_Indexed8);
            const QVector<QRgb> table = img.colorTable();
            // At least one colour-table entry must be fully transparent.
            QVERIFY(std::any_of(table.begin(), table.end(), [](QRgb c) { return qAlpha(c) == 0; }));
            break;
        }
        }

        // every frame of a strip shows something, and no two states look alike
        QCOMPARE(width % frames, 0);
        QVector<QImage> cut;
        for (int i = 0; i < frames; ++i) {
            // Frame i starts at i * width / frames: arrow_left's 30 pixels give frames at 0, 10
            // and 20, each 10 wide.
            const QImage frame = img.copy(i * width / frames, 0, width / frames, height);
            bool visible = false;
            // A frame counts as visible at its first pixel with any alpha, and the scan stops
            // there.
            for (int y = 0; y < frame.height() && !visible; ++y)
                for (int x = 0; x < frame.width() && !visible; ++x)
                    visible = qAlpha(frame.pixel(x, y)) > 0;
            QVERIFY2(visible, qPrintable(QStringLiteral("frame %1 is empty").arg(i)));
            // Each frame is compared with every earlier one, so three frames make three
            // comparisons.
            for (const QImage &earlier : cut)
                QVERIFY(!sameImage(earlier, frame));
            cut.append(frame);
        }
    }

    void states_differ_data()
    {
        QTest::addColumn<QStringList>("paths");
        QTest::newRow("text button")
            << QStringList{":/img/btn_normal.png", ":/img/btn_hover.png", ":/img/btn_pressed.png"};
        QTest::newRow("logo") << QStringList{":/img/logo_normal.png", ":/img/logo_hover.png",
                                             ":/img/logo_pressed.png"};
        QTest::newRow("minimise") << QStringList{":/img/min_n.png", ":/img/min_h.png",
                                                 ":/img/min_p.png"};
        QTest::newRow("close") << QStringList{":/img/close_n.png", ":/img/close_h.png",
                                              ":/img/close_p.png"};
        QTest::newRow("camera") << QStringList{":/img/camera1.png", ":/img/camera2.png"};
        QTest::newRow("check box") << QStringList{
            ":/CheckButton/checkbox_normal.png",         ":/CheckButton/checkbox_hightlight.png",
            ":/CheckButton/checkbox_pushed.png",         ":/CheckButton/checkbox_tick_normal.png",
            ":/CheckButton/checkbox_tick_highlight.png", ":/CheckButton/checkbox_tick_pushed.png"};
        QTest::newRow("combo box") << QStringList{
            ":/cmb/combobox_normal.png", ":/cmb/combobox_hover.png", ":/cmb/combobox_push.png"};
        QTest::newRow("drop-down") << QStringList{
            ":/cmb/inputbtn_normal.png", ":/cmb/inputbtn_highlight.png", ":/cmb/inputbtn_down.png"};
        QTest::newRow("line edit")
            << QStringList{":/FrameBorder/frameBorderEffect_normalDraw.png",
                           ":/FrameBorder/frameBorderEffect_mouseDownDraw.png"};
    }

    // the states of one control must be told apart
    void states_differ()
    {
        QFETCH(QStringList, paths);
        // Every pair is compared once, so the six check box images make 15 comparisons.
        for (int i = 0; i < paths.size(); ++i)
            for (int j = i + 1; j < paths.size(); ++j)
                QVERIFY2(!sameImage(QImage(paths[i]), QImage(paths[j])),
                         qPrintable(paths[i] + QStringLiteral(" looks like ") + paths[j]));
    }

    void transparent_rows_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        // Ranges are inclusive. bg_top's last row is 455 and bg_all's last three are 519 to 521,
        // from their heights of 456 and 522.
        QTest::newRow("bg_top above the panel") << ":/img/bg_top.png" << 0 << 2;
        QTest::newRow("bg_top below the panel") << ":/img/bg_top.png" << 455 << 455;
        QTest::newRow("bg_all above the panel") << ":/img/bg_all.png" << 0 << 2;
        QTest::newRow("bg_all below the bar") << ":/img/bg_all.png" << 519 << 521;
    }

    void transparent_rows()
    {
        QFETCH(QString, path);
        QFETCH(int, first);
        QFETCH(int, last);
        const QImage img(path);
        for (int y = first; y <= last; ++y)
            for (int x = 0; x < img.width(); ++x)
                QVERIFY2(qAlpha(img.pixel(x, y)) == 0,
                         qPrintable(QStringLiteral("(%1, %2) is not transparent").arg(x).arg(y)));
    }

    void outline_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<QString>("expected"); // "clear", "opaque" or "covered" (alpha above 0)

        // Names the row "image what" and builds the path ":/img/<image>.png".
        auto row = [](const char *image, const char *what, int x, int y, const char *expected) {
            QTest::addRow("%s %s", image, what)
                << QStringLiteral(":/img/%1.png").arg(QLatin1String(image)) << x << y
                << QString::fromLatin1(expected);
        };
        // Both backgrounds get the same panel checks, since folding swaps one for the other.
        for (const char *bg : {"bg_top", "bg_all"}) {
            row(bg, "top-left corner", 0, 0, "clear");
            row(bg, "top row middle", 160, 3, "opaque");
            row(bg, "top row left of the panel", 20, 3, "clear");
            row(bg, "top row first column", 40, 3, "covered");
            row(bg, "top row before the first column", 39, 3, "clear");
            row(bg, "top row last column", 280, 3, "covered");
            row(bg, "top row after the last column", 281, 3, "clear");
            row(bg, "bottom row middle", 160, 454, "opaque");
            row(bg, "bottom row first column", 37, 454, "covered");
            row(bg, "bottom row before the first column", 36, 454, "clear");
            row(bg, "bottom row last column", 284, 454, "covered");
            row(bg, "bottom row after the last column", 285, 454, "clear");
            row(bg, "widest left column", 2, 228, "opaque");
            row(bg, "left of the widest column", 1, 228, "clear");
            row(bg, "widest right column", 318, 228, "opaque");
            row(bg, "right of the widest column", 319, 228, "clear");
        }
        // Only bg_all has the bar, whose rows run from 455 to 518.
        row("bg_all", "bar top row", 160, 455, "opaque");
        row("bg_all", "bar bottom row", 160, 518, "opaque");
        row("bg_all", "bar widest left column", 1, 487, "opaque");
        row("bg_all", "left of the bar", 0, 487, "clear");
        row("bg_all", "bar widest right column", 320, 487, "opaque");
        row("bg_all", "bar top-left corner", 1, 455, "clear");
        row("bg_all", "bar bottom-right corner", 320, 518, "clear");

        row("setting_bg", "top-left corner", 0, 0, "clear");
        row("setting_bg", "top-right corner", 405, 0, "clear");
        row("setting_bg", "bottom-left corner", 0, 399, "clear");
        row("setting_bg", "bottom-right corner", 405, 399, "clear");
        row("setting_bg", "middle of the top edge", 203, 0, "opaque");
        row("setting_bg", "middle of the left edge", 0, 200, "opaque");
        row("setting_bg", "middle of the right edge", 405, 200, "opaque");
        row("setting_bg", "middle of the bottom edge", 203, 399, "opaque");
        row("setting_bg", "inside a corner's curve", 5, 5, "opaque");
    }

    void outline()
    {
        QFETCH(QString, path);
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(QString, expected);
        const int alpha = alphaAt(path, x, y);
        // "clear" needs alpha 0, "opaque" needs 255, and anything else needs more than 0.
        if (expected == QLatin1String("clear"))
            QCOMPARE(alpha, 0);
        else if (expected == QLatin1String("opaque"))
            QCOMPARE(alpha, 255);
        else
            QVERIFY2(alpha > 0, qPrintable(QStringLiteral("alpha %1").arg(alpha)));
    }

    void opaque_areas_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QRect>("area");
        // right() and bottom() are inclusive, so QRect(2, 50, 317, 356) covers x 2 to 318 and y 50
        // to 405.
        QTest::newRow("bg_top panel") << ":/img/bg_top.png" << QRect(2, 50, 317, 356);
        QTest::newRow("bg_top panel, straight top") << ":/img/bg_top.png" << QRect(50, 3, 221, 60);
        QTest::newRow("bg_all panel") << ":/img/bg_all.png" << QRect(2, 50, 317, 356);
        QTest::newRow("bg_all bar") << ":/img/bg_all.png" << QRect(1, 468, 320, 38);
        QTest::newRow("setting_bg") << ":/img/setting_bg.png" << QRect(0, 15, 406, 370);
        QTest::newRow("circle, every pixel") << ":/img/circle.png" << QRect(0, 0, 140, 140);
    }

    void opaque_areas()
    {
        QFETCH(QString, path);
        QFETCH(QRect, area);
        const QImage img(path);
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                QVERIFY2(qAlpha(img.pixel(x, y)) == 255,
                         qPrintable(QStringLiteral("(%1, %2) is see-through").arg(x).arg(y)));
    }

    // Folding swaps the two backgrounds: the panel must not change shape when it does.
    void folded_and_expanded_panels_match()
    {
        const QImage top(QStringLiteral(":/img/bg_top.png")),
            all(QStringLiteral(":/img/bg_all.png"));
        // Rows 0 to 454 only: row 455 is bg_top's clear last row but the top of bg_all's bar.
        for (int y = 0; y < 455; ++y)
            for (int x = 0; x < 321; ++x)
                QVERIFY2(qAlpha(top.pixel(x, y)) == qAlpha(all.pixel(x, y)),
                         qPrintable(QStringLiteral("(%1, %2)").arg(x).arg(y)));
    }

    void opaque_pictures_blend_into_the_panel_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>(
            "wholeEdge"); // else only the corners: the pad's ring meets the edges
        QTest::newRow("circle") << ":/img/circle.png" << false;
        QTest::newRow("logo normal") << ":/img/logo_normal.png" << true;
        QTest::newRow("logo hover") << ":/img/logo_hover.png" << true;
        QTest::newRow("logo pressed") << ":/img/logo_pressed.png" << true;
    }

    // The opaque pictures sit on the flat panel; where they meet it they must be the panel's own
    // colour, or they show as boxes.
    void opaque_pictures_blend_into_the_panel()
    {
        QFETCH(QString, path);
        QFETCH(bool, wholeEdge);
        const QImage bg(QStringLiteral(":/img/bg_top.png"));
        // The two samples below must equal this one, so one panel colour holds under the pad and
        // under the logo.
        const QRgb panel = bg.pixel(160, 110); // under the direction pad
        QCOMPARE(bg.pixel(90, 330), panel);    // under the logo
        QCOMPARE(bg.pixel(95, 42), panel);     // under the pad's top-left corner

        // RGB32 reads back with alpha 255, matching the opaque panel sample, so only colour is
        // compared.
        const QImage img = QImage(path).convertToFormat(QImage::Format_RGB32);
        const int w = img.width(), h = img.height();
        // The whole border, or only the three pixels nearest each corner along each side; corner
        // points may be listed twice.
        QVector<QPoint> edge;
        for (int x = 0; x < w; ++x)
            if (wholeEdge || x < 3 || x >= w - 3)
                edge << QPoint(x, 0) << QPoint(x, h - 1);
        for (int y = 0; y < h; ++y)
            if (wholeEdge || y < 3 || y >= h - 3)
                edge << QPoint(0, y) << QPoint(w - 1, y);
        for (const QPoint &pt : edge)
            QVERIFY2(img.pixel(pt) == panel,
                     qPrintable(QStringLiteral("(%1, %2) is %3, the panel %4")
                                    .arg(pt.x())
                                    .arg(pt.y())
                                    .arg(img.pixel(pt), 8, 16)
                                    .arg(panel, 8, 16)));
    }

    // Exactly the 40 images make up the bundle: unregistering it takes away those and nothing else.
    void bundle_holds_exactly_the_images()
    {
        const QSet<QString> registered = filesUnderRoot();
        // Unregistering must answer 1. What vanishes from ":/" is then the bundle's share, and
        // none of its directories may remain.
        QCOMPARE(qCleanupResources_res(), 1);
        const QSet<QString> without = filesUnderRoot();
        QStringList dirsLeft;
        for (const char *dir : {"img", "cmb", "Slider", "FrameBorder", "CheckButton"})
            if (QFileInfo::exists(QStringLiteral(":/") + QLatin1String(dir)))
                dirsLeft << QLatin1String(dir);
        // Registered again before the comparisons, so the final check finds an image readable once
        // more.
        QCOMPARE(qInitResources_res(), 1);

        QSet<QString> expected;
        for (const Entry &e : kBundle)
            expected.insert(QString::fromLatin1(e.path));
        QCOMPARE(registered - without, expected);
        QCOMPARE(dirsLeft, QStringList());
        QVERIFY(!QImage(QStringLiteral(":/img/bg_all.png")).isNull());
    }

    void names_are_case_sensitive_data()
    {
        QTest::addColumn<QString>("path");
        // Names one letter or one spelling away from an entry must not resolve: resource paths
        // match exactly.
        QTest::newRow("slider handle, corrected spelling") << ":/Slider/slider_button.png";
        QTest::newRow("lower-case directory") << ":/slider/slider_butten.png";
        QTest::newRow("check box hover, corrected spelling")
            << ":/CheckButton/checkbox_highlight.png";
        QTest::newRow("upper-case img") << ":/Img/bg_all.png";
        QTest::newRow("combo pressed under the arrow's name") << ":/cmb/combobox_down.png";
    }

    void names_are_case_sensitive()
    {
        QFETCH(QString, path);
        QVERIFY(!QFileInfo::exists(path));
        QVERIFY(QImage(path).isNull());
    }

    // The Windows icon is written by hand by the generator: it must be a valid icon file.
    void windows_icon()
    {
        QImageReader reader(QStringLiteral(PTZPANEL_ICON));
        QCOMPARE(QString::fromLatin1(reader.format()), QStringLiteral("ico"));
        // Exactly one 64 by 64 image with alpha, a clear corner pixel and an opaque centre pixel.
        QCOMPARE(reader.imageCount(), 1);
        const QImage icon = reader.read();
        QVERIFY2(!icon.isNull(), qPrintable(reader.errorString()));
        QCOMPARE(icon.size(), QSize(64, 64));
        QVERIFY(icon.hasAlphaChannel());
        QCOMPARE(qAlpha(icon.pixel(0, 0)), 0);
        QCOMPARE(qAlpha(icon.pixel(32, 32)), 255);
    }
};

// images only: no window system is needed, so none is started
QTEST_GUILESS_MAIN(TestImageBundle)
#include "tst_image_bundle.moc"
