/*
 * Converts between the program's 0x00BBGGRR colour values and Qt colours, and names plain colours.
 * ToQColor sorts a value into one of three kinds: the markers clNone and clDefault, negative
 * system colours whose low byte picks a role from the current application palette, and plain
 * colours. ColorToRGB goes through ToQColor and FromQColor, so a system colour's result follows
 * the palette at the time of the call.
 */
#include "ui/TColor.h"

#include <QGuiApplication>
#include <QPalette>

namespace {

// The index is a system colour's low byte. Indices without a case, such as clBackground's 1, fall
// back to the window colour.
QColor SystemColor(int index) {
    const QPalette palette = QGuiApplication::palette();
    switch (index) {
        case 0:
            return palette.color(QPalette::Mid);
        case 2:
        case 13:
            return palette.color(QPalette::Highlight);
        case 5:
            return palette.color(QPalette::Base);
        case 8:
            return palette.color(QPalette::Text);
        case 14:
            return palette.color(QPalette::HighlightedText);
        case 15:
            return palette.color(QPalette::Button);
        case 16:
            return palette.color(QPalette::Dark);
        case 17:
            return palette.color(QPalette::Disabled, QPalette::Text);
        case 18:
            return palette.color(QPalette::ButtonText);
        case 20:
            return palette.color(QPalette::Light);
        case 23:
            return palette.color(QPalette::ToolTipText);
        case 24:
            return palette.color(QPalette::ToolTipBase);
        default:
            return palette.color(QPalette::Window);
    }
}

}  // namespace

QColor ToQColor(TColor color) {
    // Both markers are positive, so they are caught before the byte split below would read them as
    // ordinary colours.
    if (color == clNone) return QColor(Qt::transparent);
    if (color == clDefault) return QGuiApplication::palette().color(QPalette::Window);
    if (color < 0) return SystemColor(color & 0xFF);
    // Example: clRed, 0x0000FF, gives red 255, green 0 and blue 0.
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

TColor FromQColor(const QColor& color) {
    return RGBColor(color.red(), color.green(), color.blue());
}

TColor ColorToRGB(TColor color) {
    return color < 0 ? FromQColor(ToQColor(color)) : color;
}

QString ColorName(TColor color) {
    struct Named {
        TColor Color;
        const char* Name;
    };
    // clLtGray and clDkGray share their values with clSilver and clGray, so they get those names.
    // System colours and the markers get an empty string.
    static constexpr Named names[] = {
        {clBlack, "чёрный"},        {clMaroon, "бордовый"},   {clGreen, "зелёный"},     {clOlive, "оливковый"},
        {clNavy, "тёмно-синий"},    {clPurple, "фиолетовый"}, {clTeal, "сине-зелёный"}, {clGray, "серый"},
        {clSilver, "светло-серый"}, {clRed, "красный"},       {clLime, "ярко-зелёный"}, {clYellow, "жёлтый"},
        {clBlue, "синий"},          {clFuchsia, "пурпурный"}, {clAqua, "голубой"},      {clWhite, "белый"},
    };
    for (const Named& named : names)
        if (named.Color == color) return QString::fromUtf8(named.Name);
    return {};
}
