// Build step: turns the window icon's PNGs into C++ arrays of premultiplied
// ARGB32 pixels, so the program builds its icon without an image reader
// (a reader looks through every image format plugin before it decodes).
//
//   kestrune_rawicons OUT.cpp ICON-16.png ICON-32.png ...
// Each PNG must be square.

#include <QFile>
#include <QImage>
#include <QTextStream>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: kestrune_rawicons OUT.cpp ICON.png...\n");
        return 2;
    }
    QFile out(QString::fromLocal8Bit(argv[1]));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        std::fprintf(stderr, "kestrune_rawicons: cannot write %s\n", argv[1]);
        return 1;
    }
    QTextStream s(&out);
    s << "// Made by kestrune_rawicons from the icon's PNGs; do not edit.\n"
         "#include \"app/windowicons.h\"\n\n"
         "namespace kestrune {\nnamespace {\n";
    QStringList entries;
    for (int i = 2; i < argc; ++i) {
        const QString path = QString::fromLocal8Bit(argv[i]);
        const QImage image = QImage(path).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        if (image.isNull() || image.width() != image.height()) {
            std::fprintf(stderr, "kestrune_rawicons: %s is not a square picture\n", argv[i]);
            return 1;
        }
        const QString name = QStringLiteral("icon%1").arg(i - 2);
        s << "const std::uint32_t " << name << "[] = {";
        for (int y = 0; y < image.height(); ++y) {
            const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x)
                s << (x % 8 ? " " : "\n    ") << QStringLiteral("0x%1,").arg(line[x], 8, 16, QLatin1Char('0'));
        }
        s << "\n};\n";
        entries << QStringLiteral("{%1, %2}").arg(image.width()).arg(name);
    }
    s << "const RawIcon all[] = {" << entries.join(QStringLiteral(", ")) << "};\n"
      << "} // namespace\n\n"
         "const std::span<const RawIcon> windowIcons{all};\n\n"
         "} // namespace kestrune\n";
    s.flush();
    return out.error() == QFileDevice::NoError ? 0 : 1;
}
