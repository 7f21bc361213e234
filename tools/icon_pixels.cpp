// Turns the PNG icons into the raw pixels the program embeds, so that it hands them to Qt at
// start-up without decoding an image or loading an image-format plugin:
//   icon_pixels OUTPUT PNG...
// For each image, in the order given: its width and its height as 32-bit numbers, then its
// rows of premultiplied ARGB pixels, one 32-bit number each, all in this machine's byte order.

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <cstdint>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: icon_pixels OUTPUT PNG...\n");
        return 2;
    }
    QFile output(QString::fromLocal8Bit(argv[1]));
    if (!output.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "icon_pixels: cannot write %s\n", argv[1]);
        return 1;
    }
    for (int i = 2; i < argc; ++i) {
        const QImage image = QImage(QString::fromLocal8Bit(argv[i]))
                                 .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        if (image.isNull()) {
            std::fprintf(stderr, "icon_pixels: cannot read %s\n", argv[i]);
            return 1;
        }
        const std::uint32_t size[] = {static_cast<std::uint32_t>(image.width()),
                                      static_cast<std::uint32_t>(image.height())};
        output.write(reinterpret_cast<const char*>(size), sizeof size);
        for (int y = 0; y < image.height(); ++y) {
            output.write(reinterpret_cast<const char*>(image.constScanLine(y)),
                         static_cast<qint64>(image.width()) * 4);
        }
    }
    return output.error() == QFileDevice::NoError ? 0 : 1;
}
