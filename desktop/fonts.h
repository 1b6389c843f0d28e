#pragma once
// The widget's two faces. Calibri is taken from its metric-compatible clone
// Carlito; Tahoma from the clone that Wine ships, loaded from its file
// because it lies outside the system's font folders.
#include <QFont>

namespace nimbora {

// Registers the Tahoma clone (regular and bold) with the application when
// its files are present. Call once, after the QApplication exists.
void loadWidgetFonts();

// Fonts by character height in pixels (the em, without internal leading),
// with sans-serif fallbacks when the preferred faces are missing.
QFont calibriFont(int pixelHeight, bool bold);
QFont tahomaFont(int pixelHeight, bool bold);

} // namespace nimbora
