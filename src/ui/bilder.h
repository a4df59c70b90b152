#pragma once
// The program's own pictures, drawn rather than shipped: the window icon and
// the picture of the start-up window.
#include <QIcon>
#include <QPixmap>

namespace duktron::ui {

// A duct bend with an air arrow, on a rounded square.
QPixmap Programbild(int storlek);
QIcon Programikon();
// 341 x 256: a duct network over a blueprint grid, with name and version.
QPixmap Startbild();

}  // namespace duktron::ui
