// Writes the program's picture as PNG theme icons: icon_pictures <folder> <size>... gives
// <folder>/<size>x<size>/apps/org.velmo.Velmo.png for each size.
#include "app/qt/AppIcons.h"

#include <QDir>
#include <QGuiApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: icon_pictures <folder> <size>...\n");
        return 2;
    }
    for (int i = 2; i < argc; ++i) {
        const int size = QString(argv[i]).toInt();
        const QString folder = QString("%1/%2x%2/apps").arg(QString::fromLocal8Bit(argv[1])).arg(size);
        if (size <= 0 || !QDir().mkpath(folder) || !VelmoMainPicture(size).save(folder + "/org.velmo.Velmo.png")) {
            std::fprintf(stderr, "icon_pictures: cannot write the %s picture into %s\n", argv[i], qPrintable(folder));
            return 1;
        }
    }
    return 0;
}
