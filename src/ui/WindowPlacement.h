#pragma once
#include <QSize>

class QWidget;

// Where a form opens, as VCL's TForm::Position. A form opens centred over the main window unless it says
// otherwise in its constructor:
//     Position = poScreenCenter;  // centred on the screen (the main window, the status-byte view)
//     Position = poDesigned;      // where the form moved itself; only kept on the screen
enum TPosition { poMainFormCenter, poScreenCenter, poDesigned };

// The largest client area of any window: the smallest laptop screen the program is made for.
inline constexpr QSize MaxWindowClientSize{1366, 768};

// Sizes and places a top-level window just before it is shown; TForm::Show calls it for every form, so a
// window unit only gives its .ui geometry the client size its design asks for. The window opens at that size
// (at the first showing; later at the size it was left at), grown to what its layout needs in Qt's fonts,
// never larger than MaxWindowClientSize or the screen; a layout that cannot shrink that far is put into a
// scroll area so that every control stays reachable. The frame is then placed by `position` and moved as far
// as needed to lie wholly on the screen.
void FitAndPlaceWindow(QWidget& window, TPosition position, const QWidget* mainWindow);
