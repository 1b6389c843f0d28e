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

// The dialogs' text font: Calibri, 13 px, regular, set out glyph by glyph
// without OpenType shaping (no kerning or ligatures, which Latin text does
// not need). Nothing else in the widget draws this face, and the font
// cache keeps what a face needed for the life of the program: shaped, the
// face's positioning table (83 kB in Carlito) and its shaping plans would
// stay in memory after the dialog closed.
QFont dialogTextFont();

} // namespace nimbora
