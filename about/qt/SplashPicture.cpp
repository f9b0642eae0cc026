// The program's picture that the splash and the About window show, decoded from the JPEG built into the program.
#include "about/qt/SplashPicture.h"

#include <QFile>

#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>

namespace {

struct TJpegError {
    jpeg_error_mgr Manager;
    std::jmp_buf Jump;
    char Message[JMSG_LENGTH_MAX];
};

[[noreturn]] void ErrorExit(j_common_ptr info)
{
    auto* error = reinterpret_cast<TJpegError*>(info->err);
    (*info->err->format_message)(info, error->Message);
    std::longjmp(error->Jump, 1);
}

void NoOutput(j_common_ptr) {}

}  // namespace

QImage DecodeJpeg(const QByteArray& data, QString* error)
{
    jpeg_decompress_struct info{};
    TJpegError jerr{};
    info.err = jpeg_std_error(&jerr.Manager);
    jerr.Manager.error_exit = ErrorExit;
    jerr.Manager.output_message = NoOutput;
    // Everything that must be released after a jump lives outside the jump's reach.
    QImage* image = new QImage;
    if (setjmp(jerr.Jump)) {
        jpeg_destroy_decompress(&info);
        delete image;
        if (error)
            *error = QString::fromLocal8Bit(jerr.Message);
        return QImage();
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(data.constData()),
                 static_cast<unsigned long>(data.size()));
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_EXT_RGBX;
    jpeg_start_decompress(&info);
    *image = QImage(static_cast<int>(info.output_width), static_cast<int>(info.output_height),
                    QImage::Format_RGBX8888);
    if (image->isNull()) {
        jpeg_destroy_decompress(&info);
        delete image;
        if (error)
            *error = QStringLiteral("The picture is too large.");
        return QImage();
    }
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = image->scanLine(static_cast<int>(info.output_scanline));
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    QImage result = std::move(*image);
    delete image;
    return result;
}

static void InitOptionsResources()
{
    Q_INIT_RESOURCE(about);
}

const QImage& SplashPicture()
{
    static const QImage picture = [] {
        InitOptionsResources();
        QFile file(":/JPEG/SPLASH");
        if (!file.open(QIODevice::ReadOnly))
            return QImage();
        return DecodeJpeg(file.readAll());
    }();
    return picture;
}
