/*
 * Turns what the registrar reports about itself (model name, the 28h option byte, fields of the
 * 80h reply, the settings file's version selector) into values the main window applies: tape
 * width, warnings, status-byte captions, which optional parameter box to show, and the protocol
 * version. Models are told apart only by searching the model name with Contains, so one name can
 * match several codes; TapeWidthChars settles that by the order of its two lookups, and
 * OptionalParameterBoxFor by the order of its checks. No function keeps state, so each can be
 * called in any order.
 */
#include "app/ModelRules.h"

#include <array>

#include "platform/Numbers.h"

namespace {

// Bit 40h of the option byte: set means the narrow tape is selected.
constexpr int64_t NarrowTapeBit = 0x40;

// A case-sensitive substring test: "Velmar VR-9M6" contains "9M6", and "KSM-20M" contains
// "KSM-20".
bool Contains(const QString& model, const char* code) {
    return model.contains(QString::fromUtf8(code));
}

// A width the model prints by itself, unless the registrar reports its own positive width.
int OrReported(int width, int lineWidthChars) {
    // A reported width of 0 or below, such as the main window's starting -1, counts as not
    // reported.
    return lineWidthChars > 0 ? lineWidthChars : width;
}

}  // namespace

// Given that ReadHex reads the text as hexadecimal, "C0" is C0h; C0h & 40h is 40h, so narrow; "80"
// gives 0, so wide.
bool NarrowTapeSelected(const QString& optionByteText) {
    return (ReadHex(optionByteText) & NarrowTapeBit) != 0;
}

// Starts at 40, then lets each lookup overwrite it. Example: "Velmar KSM-20" with nothing reported
// gives 32 from the first table, and nothing in the second chain matches. "Velmar VR-9M6" with a
// wide tape and nothing reported gives 48; with 46 reported it gives 46. A name with "KD-07" gives
// 32 even when 46 is reported.
int TapeWidthChars(const QString& model, int lineWidthChars, bool narrowTape) {
    int width = OrReported(40, lineWidthChars);

    // Each of these models has its own width; when a name holds several codes the later one wins.
    struct ModelWidth {
        const char* Code;
        int Width;
    };
    // Every row is tried, so a name with both "8R1" and "2K8" ends at 32, the later row. A
    // positive reported width makes every match give the same value.
    static constexpr std::array<ModelWidth, 5> independent = {
        {{"4Q72", 38}, {"KSM-20", 32}, {"8R1", 40}, {"6W20", 36}, {"2K8", 32}}};
    for (const ModelWidth& row : independent)
        if (Contains(model, row.Code)) width = OrReported(row.Width, lineWidthChars);

    // Only the first of these that matches counts; "KD-07" prints 32 whatever the registrar reports.
    if (Contains(model, "KD-07"))
        width = 32;
    else if (Contains(model, "5Z83"))
        width = OrReported(narrowTape ? 42 : 44, lineWidthChars);
    else if (Contains(model, "9M6"))
        width = OrReported(narrowTape ? 42 : 48, lineWidthChars);
    else if (Contains(model, "Velmar VR-K44") || Contains(model, "Velmar VR-630") || Contains(model, "eVR-7350"))
        width = OrReported(narrowTape ? 40 : 42, lineWidthChars);
    return width;
}

QString TapeWarningText(bool narrowTape) {
    return narrowTape ? QStringLiteral("Внимание! В параметрах устройства выбрана узкая лента")
                      : QStringLiteral("Внимание! В параметрах устройства выбрана широкая лента");
}

// "4Q72" always counts. "KSM-20" counts only without the M or L suffix: "Velmar KSM-20" is true,
// "Velmar KSM-20M" is false.
bool HasDataTransferModule(const QString& model) {
    return Contains(model, "4Q72") ||
           (Contains(model, "KSM-20") && !Contains(model, "KSM-20M") && !Contains(model, "KSM-20L"));
}

CashDrawerBitCaptions StatusByte5Captions(bool dataTransferModule) {
    if (dataTransferModule)
        return {QStringLiteral("(1)Блокировка 72 часа данные не переданыв"),
                QStringLiteral("(2)Не все чеки переданы в модем, база данных не обнулена")};
    return {QStringLiteral("(1) Денежный ящик закрыт"), QStringLiteral("(2) Резерв")};
}

// Whole-name comparisons come first, then one substring test. "Velmar KSM-20" gets the small-font
// box. A list entry matches only a name that equals it exactly, so "KSM-20L" matches but "Velmar
// KSM-20L" does not.
OptionalParameterBox OptionalParameterBoxFor(const QString& model) {
    static constexpr std::array<const char*, 8> paper57mmModels = {"Velmar VR-K3",  "Velmar VR-K44", "Velmar VR-9M6",
                                                                   "Velmar VR-630", "Velmar VT-630", "Velmar VR-5Z38",
                                                                   "KSM-20L",       "KSM-20M"};
    if (model == QStringLiteral("Velmar KSM-20")) return OptionalParameterBox::ControlTapeSmallFont;
    for (const char* name : paper57mmModels)
        if (model == QString::fromUtf8(name)) return OptionalParameterBox::Paper57mm;
    if (Contains(model, "eVR-7350")) return OptionalParameterBox::Paper57mm;
    return OptionalParameterBox::None;
}

bool IsTkmFamily(const QString& model) {
    return Contains(model, "TKM");
}

// For model "A", version "1", third "B" in service mode the text is "   Модель:A,    Версия:1,
// B. Сервис.реж.".
QString ModelStatusText(const QString& model, const QString& version, const QString& third, bool serviceMode) {
    QString text = QStringLiteral("   Модель:") + model + QStringLiteral(",    Версия:") + version +
                   QStringLiteral(",     ") + third + QStringLiteral(".");
    if (serviceMode) text += QStringLiteral(" Сервис.реж.");
    return text;
}

// A field led by 6 gives 6; one whose leading number is 0 gives 10.
int PaymentFormCountFrom(const QString& field10) {
    const int count = LeadingDecimal(field10);
    return count == 0 ? 10 : count;
}

// A selector of 2 gives "3.00" whatever is reported; 7 gives nullopt, and the caller keeps its
// version.
std::optional<QString> ProtocolVersionFor(int ukrVersion, const QString& reportedVersion) {
    switch (ukrVersion) {
        case -1:
            return reportedVersion;
        case 0:
            return QStringLiteral("2.01");
        case 1:
            return QStringLiteral("2.02");
        case 2:
            return QStringLiteral("3.00");
        case 3:
            return QStringLiteral("3.01");
        default:
            return std::nullopt;
    }
}

// Only EConvertError is caught; any other exception from StrToInt passes to the caller.
std::optional<int> WholeNumberField(const QString& text) {
    try {
        return StrToInt(text);
    } catch (const EConvertError&) {
        return std::nullopt;
    }
}
