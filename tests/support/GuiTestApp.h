#pragma once
// The application object of a GUI test program, made once on first use: the offscreen platform, the
// Fusion style, the project's DejaVu fonts alone and DejaVu Sans, so that sizes and grabs do not depend on
// the machine. Grabs go below the test program's folder in the build tree.
#include <QApplication>
#include <QDir>
#include <QFont>
#include <QImage>
#include <QString>
#include <QStyleFactory>
#include <QWidget>

#include <gtest/gtest.h>

#include "tests/support/TestFonts.h"

// Fontconfig keeps its configuration for the life of the process; the leak checker is told so. Inline
// with C linkage and always emitted: one definition however many test files include this.
extern "C" inline __attribute__((used, visibility("default"))) const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

namespace fwktest {

inline QApplication* guiTestApp()
{
    if (auto* existing = qobject_cast<QApplication*>(QCoreApplication::instance()))
        return existing;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    pinTestFonts();
    static int argc = 1;
    static char name[] = "fwktest";
    static char* argv[] = {name, nullptr};
    // Held for the whole run; reachable, so not a leak.
    static QApplication* app = new QApplication(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(9);
    QApplication::setFont(font);
    return app;
}

// The base of a GUI test fixture: the application exists before the fixture's widgets are made.
class GuiTest : public ::testing::Test {
protected:
    GuiTest() { guiTestApp(); }
};

// Writes the picture to <test program folder>/grabs/<name>.png and returns the path.
inline QString saveGrab(const QImage& image, const QString& name)
{
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/grabs");
    QDir().mkpath(folder);
    const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".png");
    image.save(path);
    return path;
}

inline QImage grabWidget(QWidget& widget, const QString& name)
{
    const QImage image = widget.grab().toImage();
    saveGrab(image, name);
    return image;
}

} // namespace fwktest
