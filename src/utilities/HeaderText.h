#pragma once
#include <QString>

// Rules of the receipt header and advertising lines that need no window.

// Characters per printed line for centring: a positive width the registrar reported wins; otherwise the
// connected model (its name searched case-sensitively) and the tape width decide, 40 when nothing matches.
int HeaderLineChars(int lineWidthChars, const QString& modelName, bool narrowTape);

// The text centred on a line of `width` characters: trimmed of characters 0 to 32 at both ends, then given
// width / d - length / 2 blanks in front (d is 2 for single, 4 for double width; both divisions truncate; a
// negative count gives none). A text that trims to nothing comes back empty.
QString CentredHeaderLine(const QString& text, int width, bool singleWidth);
