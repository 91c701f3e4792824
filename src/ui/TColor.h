#pragma once
#include <QColor>
#include <cstdint>

// Colours in the Windows byte order 0x00BBGGRR; negative values (0xFF0000nn) name system colours.
enum TColor : std::int32_t {
    clBlack = 0x000000,
    clMaroon = 0x000080,
    clGreen = 0x008000,
    clOlive = 0x008080,
    clNavy = 0x800000,
    clPurple = 0x800080,
    clTeal = 0x808000,
    clGray = 0x808080,
    clSilver = 0xC0C0C0,
    clRed = 0x0000FF,
    clLime = 0x00FF00,
    clYellow = 0x00FFFF,
    clBlue = 0xFF0000,
    clFuchsia = 0xFF00FF,
    clAqua = 0xFFFF00,
    clLtGray = 0xC0C0C0,
    clDkGray = 0x808080,
    clWhite = 0xFFFFFF,
    clNone = 0x1FFFFFFF,
    clDefault = 0x20000000,

    // System colours: 0xFF000000 + the system colour index.
    clScrollBar = -0x01000000 + 0,
    clBackground = -0x01000000 + 1,
    clActiveCaption = -0x01000000 + 2,
    clWindow = -0x01000000 + 5,
    clWindowText = -0x01000000 + 8,
    clHighlight = -0x01000000 + 13,
    clHighlightText = -0x01000000 + 14,
    clBtnFace = -0x01000000 + 15,
    clBtnShadow = -0x01000000 + 16,
    clGrayText = -0x01000000 + 17,
    clBtnText = -0x01000000 + 18,
    clBtnHighlight = -0x01000000 + 20,
    clInfoText = -0x01000000 + 23,
    clInfoBk = -0x01000000 + 24,
};

// A plain colour from its red, green and blue parts.
constexpr TColor RGBColor(int red, int green, int blue) {
    return static_cast<TColor>((red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16));
}

// The colour as Qt shows it; system colours come from the application palette.
QColor ToQColor(TColor color);
// The plain colour of a Qt colour (alpha dropped).
TColor FromQColor(const QColor& color);
// A system colour resolved to its plain value; a plain colour stays as it is.
TColor ColorToRGB(TColor color);
// The name of a plain colour as the program speaks it ("красный" for clRed), for screen readers; empty for a
// colour without a name of its own.
QString ColorName(TColor color);
