/*
 * Works out the line width used for centring header lines and centres a line with leading blanks.
 * CentredHeaderLine takes the width that HeaderLineChars returns and measures the text in code
 * page 1251 bytes.
 */
#include "utilities/HeaderText.h"

#include <algorithm>

#include "platform/Cp1251.h"

int HeaderLineChars(int lineWidthChars, const QString& modelName, bool narrowTape) {
    int chars = 40;
    if (lineWidthChars > 0) chars = lineWidthChars;
    const auto has = [&](const char* code) { return modelName.contains(QLatin1String(code)); };
    // These checks are independent, so a later match overrides an earlier one: a name containing
    // both "4Q72" and "6W20" gets 36.
    if (has("4Q72")) chars = 38;
    if (has("KSM-20")) chars = 32;
    if (has("8R1")) chars = 40;
    if (has("6W20")) chars = 36;
    if (has("2K8")) chars = 32;
    // This chain runs after the single checks and overrides any of them.
    if (has("KD-07"))
        chars = 32;
    else if (has("5Z83"))
        chars = narrowTape ? 42 : 44;
    else if (has("9M6"))
        chars = narrowTape ? 42 : 48;
    else if (has("Velmar VR-K44") || has("Velmar VR-630") || has("eVR-7350"))
        chars = narrowTape ? 40 : 42;
    // A positive reported width is applied again here so that no model match can override it.
    if (lineWidthChars > 0) chars = lineWidthChars;
    return chars;
}

QString CentredHeaderLine(const QString& text, int width, bool singleWidth) {
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first).unicode() <= 32)
        ++first;
    while (last > first && text.at(last - 1).unicode() <= 32)
        --last;
    const QString trimmed = text.mid(first, last - first);
    if (trimmed.isEmpty()) return trimmed;
    // The registrar counts bytes of code page 1251, one per character.
    const int length = static_cast<int>(ToCp1251Lossy(trimmed).size());
    // For example, width 40 and a 10-byte text at single width give 40 / 2 - 10 / 2 = 15 blanks;
    // at double width they give 40 / 4 - 5 = 5.
    const int pad = std::max(0, width / (singleWidth ? 2 : 4) - length / 2);
    return QString(pad, QLatin1Char(' ')) + trimmed;
}
