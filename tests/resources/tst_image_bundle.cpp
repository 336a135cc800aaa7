// The compiled-in image bundle: every image the windows name is there with its size,
// transparency and frame layout; the window outlines are where the windows expect them; and the
// bundle is registered before main by linking alone (this test never calls Q_INIT_RESOURCE and
// gets the bundle through a static library, the way the program does).

#include <QDirIterator>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QResource>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

int qInitResources_res();
int qCleanupResources_res();

namespace {

enum Kind { Alpha, Opaque, Indexed };

struct Entry
{
    const char *path;
    int width, height, frames;
    Kind kind;
};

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
    return a.convertToFormat(QImage::Format_ARGB32) == b.convertToFormat(QImage::Format_ARGB32);
}

} // namespace

Q_DECLARE_METATYPE(Kind)

class TestImageBundle : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // resource paths must not depend on where the program is started
        QVERIFY(QDir::setCurrent(QDir::tempPath()));
    }

    // The committed images are what the generator draws, and it draws the same bytes every time:
    // a generator change that was not re-run, or output that varies between runs, shows here.
    void generator_is_repeatable_and_was_run()
    {
        QTemporaryDir first, second;
        QVERIFY(first.isValid() && second.isValid());
        for (const QTemporaryDir *dir : {&first, &second}) {
            QProcess artgen;
            artgen.start(QStringLiteral(ARTGEN), {dir->path()});
            QVERIFY(artgen.waitForFinished(120000));
            QCOMPARE(artgen.exitStatus(), QProcess::NormalExit);
            QCOMPARE(artgen.exitCode(), 0);
        }
        QStringList files{QStringLiteral("ptzpanel.ico")};
        for (const Entry &e : kBundle)
            files << QString::fromLatin1(e.path + 2);
        for (const QString &file : files) {
            QFile a(first.filePath(file)), b(second.filePath(file));
            QVERIFY2(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly), qPrintable(file));
            QVERIFY2(a.readAll() == b.readAll(), qPrintable(file + QStringLiteral(" varies")));
        }
        for (const Entry &e : kBundle)
            QVERIFY2(sameImage(QImage(first.filePath(QString::fromLatin1(e.path + 2))),
                               QImage(QString::fromLatin1(e.path))),
                     qPrintable(QStringLiteral("%1 differs from the generator's drawing: run the "
                                               "artwork target")
                                    .arg(QLatin1String(e.path))));
        QFile drawn(first.filePath(QStringLiteral("ptzpanel.ico"))),
            committed(QStringLiteral(PTZPANEL_ICON));
        QVERIFY(drawn.open(QIODevice::ReadOnly) && committed.open(QIODevice::ReadOnly));
        QVERIFY2(drawn.readAll() == committed.readAll(), "the icon differs from the generator's");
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
        QCOMPARE(resource.compressionAlgorithm(), QResource::NoCompression);
        // a bundle in format version 1 carries no modification times
        QVERIFY(!resource.lastModified().isValid());
        // no locale: the same file answers under any language
        QVERIFY(QResource(path, QLocale(QLocale::German, QLocale::Germany)).isValid());

        QImageReader reader(path);
        QCOMPARE(QString::fromLatin1(reader.format()), QStringLiteral("png"));
        const QImage img = reader.read();
        QVERIFY2(!img.isNull(), qPrintable(reader.errorString()));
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
            QVERIFY(std::any_of(table.begin(), table.end(), [](QRgb c) { return qAlpha(c) == 0; }));
            break;
        }
        }

        // every frame of a strip shows something, and no two states look alike
        QCOMPARE(width % frames, 0);
        QVector<QImage> cut;
        for (int i = 0; i < frames; ++i) {
            const QImage frame = img.copy(i * width / frames, 0, width / frames, height);
            bool visible = false;
            for (int y = 0; y < frame.height() && !visible; ++y)
                for (int x = 0; x < frame.width() && !visible; ++x)
                    visible = qAlpha(frame.pixel(x, y)) > 0;
            QVERIFY2(visible, qPrintable(QStringLiteral("frame %1 is empty").arg(i)));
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

        auto row = [](const char *image, const char *what, int x, int y, const char *expected) {
            QTest::addRow("%s %s", image, what)
                << QStringLiteral(":/img/%1.png").arg(QLatin1String(image)) << x << y
                << QString::fromLatin1(expected);
        };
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
        const QRgb panel = bg.pixel(160, 110); // under the direction pad
        QCOMPARE(bg.pixel(90, 330), panel);    // under the logo
        QCOMPARE(bg.pixel(95, 42), panel);     // under the pad's top-left corner

        const QImage img = QImage(path).convertToFormat(QImage::Format_RGB32);
        const int w = img.width(), h = img.height();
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
        QCOMPARE(qCleanupResources_res(), 1);
        const QSet<QString> without = filesUnderRoot();
        QStringList dirsLeft;
        for (const char *dir : {"img", "cmb", "Slider", "FrameBorder", "CheckButton"})
            if (QFileInfo::exists(QStringLiteral(":/") + QLatin1String(dir)))
                dirsLeft << QLatin1String(dir);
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
