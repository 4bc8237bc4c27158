// A small Windows program for the package test: started from a copy of the
// packaged program's folder, with the Qt DLLs and plugins the packages ship
// and their qt.conf, it writes what Qt loaded from them: the platform, then
// every image format it can read, one a line, into a file. A shipped plugin
// that does not load (a missing dependency, a Qt of another version) is
// then missing from the list.
//
//   kestrune_plugins OUT-FILE     exit 0, or 1 with a reason

#include <QFile>
#include <QGuiApplication>
#include <QImageReader>

#include <cstdio>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: kestrune_plugins OUT-FILE\n");
        return 1;
    }
    QFile out(QString::fromLocal8Bit(argv[1]));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "kestrune_plugins: cannot write %s\n", argv[1]);
        return 1;
    }
    out.write("platform " + QGuiApplication::platformName().toUtf8() + '\n');
    for (const QByteArray &format : QImageReader::supportedImageFormats())
        out.write("image " + format + '\n');
    return 0;
}
