// How the program adapts to the model the registrar reports.
#include "app/ModelRules.h"

#include <gtest/gtest.h>

#include <QString>
#include <ostream>

// Lets gtest print the enum by name in failure messages; each listed enumerator writes its text
// and returns, and any other value writes nothing.
void PrintTo(OptionalParameterBox box, std::ostream* out) {
    switch (box) {
        case OptionalParameterBox::ControlTapeSmallFont:
            *out << "control-tape small font";
            return;
        case OptionalParameterBox::Paper57mm:
            *out << "57 mm paper";
            return;
        case OptionalParameterBox::None:
            *out << "none";
            return;
    }
}

namespace {

// One TapeWidthChars call: the model name, the line width the registrar reported, the narrow-tape
// flag, and the expected width in characters.
struct WidthCase {
    const char* Model;
    int LineWidth;
    bool Narrow;
    int Expected;
};
// Prints only the inputs, so a failing row names the model, width and tape it was given.
void PrintTo(const WidthCase& c, std::ostream* out) {
    *out << '"' << c.Model << "\" width " << c.LineWidth << (c.Narrow ? " narrow" : " wide");
}

class TapeWidth : public ::testing::TestWithParam<WidthCase> {};

// The model is converted from UTF-8, so these ASCII names pass through unchanged.
TEST_P(TapeWidth, FollowsTheModelAndTheReportedWidth) {
    const WidthCase& c = GetParam();
    EXPECT_EQ(TapeWidthChars(QString::fromUtf8(c.Model), c.LineWidth, c.Narrow), c.Expected);
}

// The rows show a reported width above zero winning over the model's own width: "FAKE-01" gives 40
// with 0 or -1 but 42 with 42. "4Q72-6W20" and "6W20-4Q72" both give 36, so the result follows the
// order of the rows, not where each code sits in the name. "5Z83 9M6" on wide tape gives 44, which
// is 5Z83's wide value.
INSTANTIATE_TEST_SUITE_P(Models, TapeWidth,
                         ::testing::Values(
                             // Unknown models print 40 unless the registrar reports a width.
                             WidthCase{"FAKE-01", 0, false, 40}, WidthCase{"FAKE-01", -1, true, 40},
                             WidthCase{"FAKE-01", 42, false, 42}, WidthCase{"", 0, false, 40},
                             // Models with a width of their own.
                             WidthCase{"Velmar VR-4Q72", 0, false, 38}, WidthCase{"Velmar VR-4Q72", 36, false, 36},
                             WidthCase{"Velmar KSM-20", 0, false, 32}, WidthCase{"KSM-20L", 0, true, 32},
                             WidthCase{"KSM-20L", 48, true, 48}, WidthCase{"Velmar VR-K8R1", 0, false, 40},
                             WidthCase{"Velmar VR-6W20", 0, false, 36}, WidthCase{"TKM2K8", 0, false, 32},
                             WidthCase{"TKM2K8", 44, false, 44},
                             // Several codes in one name: the later row wins.
                             WidthCase{"4Q72-6W20", 0, false, 36}, WidthCase{"6W20-4Q72", 0, false, 36},
                             WidthCase{"KSM-20 8R1", 0, false, 40},
                             // "KD-07" prints 32 whatever the registrar reports, and stops the rows after it.
                             WidthCase{"Velmar KD-07", 48, false, 32}, WidthCase{"Velmar KD-07", 0, false, 32},
                             WidthCase{"KD-07 5Z83", 0, true, 32}, WidthCase{"4Q72 KD-07", 38, false, 32},
                             // Tape-dependent widths.
                             WidthCase{"Velmar VR-5Z83", 0, true, 42}, WidthCase{"Velmar VR-5Z83", 0, false, 44},
                             WidthCase{"Velmar VR-5Z83", 30, false, 30}, WidthCase{"Velmar VR-9M6", 0, true, 42},
                             WidthCase{"Velmar VR-9M6", 0, false, 48}, WidthCase{"5Z83 9M6", 0, false, 44},
                             WidthCase{"Velmar VR-K44", 0, true, 40}, WidthCase{"Velmar VR-K44", 0, false, 42},
                             WidthCase{"Velmar VR-K44", 44, false, 44}, WidthCase{"Velmar VR-630", 0, false, 42},
                             WidthCase{"eVR-7350", 0, true, 40}, WidthCase{"VR-K44", 0, true, 40},
                             // The search is case-sensitive.
                             WidthCase{"velmar vr-k44", 0, false, 40}, WidthCase{"ksm-20", 0, false, 40}));

// Expected results of the three model predicates for one model name.
struct ModelCase {
    const char* Model;
    bool Modem;
    OptionalParameterBox Box;
    bool Tkm;
};
// Only the model name is printed; the expected values appear in gtest's own failure text.
void PrintTo(const ModelCase& c, std::ostream* out) {
    *out << '"' << c.Model << '"';
}

class ModelAdaptation : public ::testing::TestWithParam<ModelCase> {};

// All three predicates are checked against the same QString, so one row shows how a single name is
// classified in every respect.
TEST_P(ModelAdaptation, ChoosesModuleBoxAndFamily) {
    const ModelCase& c = GetParam();
    const QString model = QString::fromUtf8(c.Model);
    EXPECT_EQ(HasDataTransferModule(model), c.Modem);
    EXPECT_EQ(OptionalParameterBoxFor(model), c.Box);
    EXPECT_EQ(IsTkmFamily(model), c.Tkm);
}

// Short aliases that keep the table rows below readable.
constexpr OptionalParameterBox ControlTape = OptionalParameterBox::ControlTapeSmallFont;
constexpr OptionalParameterBox Paper57 = OptionalParameterBox::Paper57mm;
constexpr OptionalParameterBox NoBox = OptionalParameterBox::None;

// The rows show that the box does not come from a plain substring match. "Velmar KSM-20" gives the
// control-tape box, but the same name with a trailing space gives none. "KSM-20L" alone gives 57
// mm paper, but "Velmar KSM-20L" gives none. "VR-5Z38" gives 57 mm but "VR-5Z83" gives none.
// "tkm2k8" is not in the TKM family, so that check is case-sensitive. "4Q72 KSM-20L" has a module
// because of its 4Q72 code.
INSTANTIATE_TEST_SUITE_P(
    Models, ModelAdaptation,
    ::testing::Values(
        ModelCase{"Velmar VR-4Q72", true, NoBox, false}, ModelCase{"Velmar KSM-20", true, ControlTape, false},
        ModelCase{"Velmar KSM-20 ", true, NoBox, false}, ModelCase{"KSM-20L", false, Paper57, false},
        ModelCase{"KSM-20M", false, Paper57, false}, ModelCase{"Velmar KSM-20L", false, NoBox, false},
        ModelCase{"4Q72 KSM-20L", true, NoBox, false}, ModelCase{"Velmar VR-K3", false, Paper57, false},
        ModelCase{"Velmar VR-K44", false, Paper57, false}, ModelCase{"Velmar VR-9M6", false, Paper57, false},
        ModelCase{"Velmar VR-630", false, Paper57, false}, ModelCase{"Velmar VT-630", false, Paper57, false},
        ModelCase{"Velmar VR-5Z38", false, Paper57, false}, ModelCase{"Velmar VR-5Z83", false, NoBox, false},
        ModelCase{"Velmar eVR-7350 plus", false, Paper57, false}, ModelCase{"Velmar VR-K44 plus", false, NoBox, false},
        ModelCase{"TKM2K8", false, NoBox, true}, ModelCase{"tkm2k8", false, NoBox, false},
        ModelCase{"", false, NoBox, false}));

// The flag picks between two caption pairs for bits 0 and 1. With the module, both bits describe
// data transfer. Without it, bit 0 is the cash drawer and bit 1 is reserved. Only the drawer
// captions have a space after the "(n)" prefix, and the strings are compared exactly.
TEST(ModelRules, StatusByte5CaptionsFollowTheModule) {
    const CashDrawerBitCaptions module = StatusByte5Captions(true);
    EXPECT_EQ(module.Bit0, QStringLiteral("(1)Блокировка 72 часа данные не переданыв"));
    EXPECT_EQ(module.Bit1, QStringLiteral("(2)Не все чеки переданы в модем, база данных не обнулена"));
    const CashDrawerBitCaptions drawer = StatusByte5Captions(false);
    EXPECT_EQ(drawer.Bit0, QStringLiteral("(1) Денежный ящик закрыт"));
    EXPECT_EQ(drawer.Bit1, QStringLiteral("(2) Резерв"));
}

// The text is read as hex and bit 40h is tested: C3h = 1100 0011b and 7Fh both have it, and
// lowercase digits are accepted, while 3Fh and 80h lack it. Empty or unparsable text counts as
// wide tape.
TEST(ModelRules, NarrowTapeIsBit40OfTheHexOptionByte) {
    EXPECT_TRUE(NarrowTapeSelected(QStringLiteral("40")));
    EXPECT_TRUE(NarrowTapeSelected(QStringLiteral("C3")));
    EXPECT_TRUE(NarrowTapeSelected(QStringLiteral("7f")));
    EXPECT_FALSE(NarrowTapeSelected(QStringLiteral("3F")));
    EXPECT_FALSE(NarrowTapeSelected(QStringLiteral("80")));
    EXPECT_FALSE(NarrowTapeSelected(QStringLiteral("")));
    EXPECT_FALSE(NarrowTapeSelected(QStringLiteral("zz")));
    EXPECT_EQ(TapeWarningText(true), QStringLiteral("Внимание! В параметрах устройства выбрана узкая лента"));
    EXPECT_EQ(TapeWarningText(false), QStringLiteral("Внимание! В параметрах устройства выбрана широкая лента"));
}

// Every field keeps its label and fixed run of leading blanks even when empty: three before the
// model, four before the version, five before the third field, and a closing period. The optional
// flag appends the service-mode tag after that period. InServiceMode looks at bit 01h only, so 41h
// is in service mode and 40h is not.
TEST(ModelRules, StatusTextJoinsTheThreeFieldsWithTheirBlanks) {
    EXPECT_EQ(ModelStatusText(QStringLiteral("Velmar VR-K44"), QStringLiteral("3.00"), QStringLiteral("1234")),
              QStringLiteral("   Модель:Velmar VR-K44,    Версия:3.00,     1234."));
    EXPECT_EQ(ModelStatusText(QStringLiteral("M"), QStringLiteral("V"), QStringLiteral("T"), true),
              QStringLiteral("   Модель:M,    Версия:V,     T. Сервис.реж."));
    EXPECT_EQ(ModelStatusText({}, {}, {}), QStringLiteral("   Модель:,    Версия:,     ."));
    EXPECT_TRUE(InServiceMode(0x01));
    EXPECT_TRUE(InServiceMode(0x41));
    EXPECT_FALSE(InServiceMode(0x40));
}

// A leading space is skipped and text after the digits is ignored ("4x" gives 4). Zero, empty or
// non-numeric text all fall back to 10.
TEST(ModelRules, PaymentFormCountIsTheLeadingNumberOrTen) {
    EXPECT_EQ(PaymentFormCountFrom(QStringLiteral("0")), 10);
    EXPECT_EQ(PaymentFormCountFrom(QStringLiteral("")), 10);
    EXPECT_EQ(PaymentFormCountFrom(QStringLiteral("abc")), 10);
    EXPECT_EQ(PaymentFormCountFrom(QStringLiteral(" 7")), 7);
    EXPECT_EQ(PaymentFormCountFrom(QStringLiteral("4x")), 4);
    EXPECT_EQ(PaymentFormCountFrom(QStringLiteral("12")), 12);
}

// Selector -1 passes the given version through, 0 to 3 map to four fixed versions, and any other
// selector has no version.
TEST(ModelRules, ProtocolVersionBySelector) {
    EXPECT_EQ(ProtocolVersionFor(-1, QStringLiteral("4.00")), QStringLiteral("4.00"));
    EXPECT_EQ(ProtocolVersionFor(0, QStringLiteral("4.00")), QStringLiteral("2.01"));
    EXPECT_EQ(ProtocolVersionFor(1, QStringLiteral("4.00")), QStringLiteral("2.02"));
    EXPECT_EQ(ProtocolVersionFor(2, QStringLiteral("4.00")), QStringLiteral("3.00"));
    EXPECT_EQ(ProtocolVersionFor(3, QStringLiteral("4.00")), QStringLiteral("3.01"));
    EXPECT_EQ(ProtocolVersionFor(4, QStringLiteral("4.00")), std::nullopt);
    EXPECT_EQ(ProtocolVersionFor(-2, QStringLiteral("4.00")), std::nullopt);
}

// The whole text must be a signed decimal. Empty text, trailing letters and a value too large for
// the field such as 99999999999 all give nullopt.
TEST(ModelRules, WholeNumberFieldsMustBeDecimal) {
    EXPECT_EQ(WholeNumberField(QStringLiteral("42")), 42);
    EXPECT_EQ(WholeNumberField(QStringLiteral("0")), 0);
    EXPECT_EQ(WholeNumberField(QStringLiteral("-3")), -3);
    EXPECT_EQ(WholeNumberField(QStringLiteral("")), std::nullopt);
    EXPECT_EQ(WholeNumberField(QStringLiteral("4a")), std::nullopt);
    EXPECT_EQ(WholeNumberField(QStringLiteral("abc")), std::nullopt);
    EXPECT_EQ(WholeNumberField(QStringLiteral("99999999999")), std::nullopt);
}

}  // namespace
