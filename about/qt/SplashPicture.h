#pragma once
// The program's picture that the splash and the About window show, decoded from the JPEG built into the program.
#include <QByteArray>
#include <QImage>
#include <QString>

// Decodes JPEG data with libjpeg; a null image, with the reason in *error, when it is not a JPEG it can read.
QImage DecodeJpeg(const QByteArray& data, QString* error = nullptr);

// The program's picture (the resource "SPLASH" of type "JPEG"), decoded once.
const QImage& SplashPicture();
