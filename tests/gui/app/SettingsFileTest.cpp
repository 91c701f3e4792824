/*
 * Tests how the main window's activation reads the settings file in the working directory and how
 * the close button writes it. It covers first-start creation with default values and a single
 * report for a file that cannot be read or created, with the defaults then used. It also covers
 * which Communication values reach the edits and how long values are cut, and the refusal to save
 * text the file's code page cannot hold. Other tests check the window caption, the shared state
 * before any window is shown, the order in which forms are created, and the ID_DEV validity check.
 * The permission cases drop root privileges for the steps that must meet a denied access.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <optional>

#include "app/BuildInfo.h"
#include "app/MainSettings.h"
#include "app/Unit1.h"
#include "device/DeviceReply.h"
#include "gui/app/MainWindowFixture.h"
#include "platform/IniFile.h"
#include "state/Unit2.h"
#include "support/Unprivileged.h"
#include "utilities/Unit11.h"
#include "utilities/Unit3.h"

namespace {

// Forty characters long, used to show that reading it back keeps only the first 29.
const QString Address40 = QStringLiteral("abcdefghij0123456789abcdefghij0123456789");

// A key missing from the section reads back as "?". 300 is the buffer size handed to the reader.
QString Saved(const QString& key) {
    return GetPrivateProfileString("Communication", key, "?", 300, Form2->IniFileName);
}

}  // namespace

TEST_F(MainWindowTest, FirstStartCreatesTheSettingsFileWithItsFourValues) {
    boxes.Expect("Файл fpinit.ini отсутствует.\n Создание файла!");
    Form1->Show();

    // No Communication section is written. The new file holds four values in three sections, so
    // both edits stay empty.
    EXPECT_EQ(ReadIni(), QByteArray("[CountryMode]\r\nCountry code=0\r\n"
                                    "[Fiscal Printer]\r\nExtendedTax=1\r\n"
                                    "[LogFile]\r\nLog=0\r\nLogName=kastor.log\r\n"));
    EXPECT_EQ(Form1->Edit1->Text(), "");
    EXPECT_EQ(Form1->Edit2->Text(), "");
    EXPECT_EQ(Form2->WorkingDirectory, QDir::currentPath());
    EXPECT_EQ(Form2->IniFileName, IniPath());

    // The next activation finds the file.
    Form1->N5->Click();
    EXPECT_TRUE(modals.WasShown(Form3));
    EXPECT_EQ(boxes.Count(), 1);
}

// What each activation says of a settings file it cannot use: one message naming the file and the reason, the
// defaults in the edits, and the file (or what stands in its place) left as it was.
TEST_F(MainWindowTest, DirectoryInThePlaceOfTheSettingsFileIsReportedOnceAndTheDefaultsAreUsed) {
    // A directory named like the settings file makes the path exist but unreadable as a file.
    ASSERT_TRUE(QDir(workDir.path()).mkdir(QStringLiteral("fpinit.ini")));
    // The path is shown with the platform's separators, so the expected text is built the same
    // way.
    boxes.Expect(QStringLiteral("Файл настроек \"") + QDir::toNativeSeparators(IniPath()) +
                 QStringLiteral("\" прочитать не удалось: на его месте каталог.\n"
                                "Программа работает с настройками по умолчанию, файл остаётся как есть."));
    Form1->Show();
    EXPECT_EQ(Form1->Edit1->Text(), "");
    EXPECT_TRUE(QFileInfo(IniPath()).isDir());

    // Every later activation finds the same: it is not reported again.
    Form1->N5->Click();
    EXPECT_TRUE(modals.WasShown(Form3));
    EXPECT_EQ(boxes.Count(), 1);

    // Closing saves nothing in its place.
    Form1->Edit1->SetText(QStringLiteral("10.0.0.9"));
    Form1->Button1->Click();
    // The close button saved nothing, so the directory still stands where the file would be.
    EXPECT_TRUE(QFileInfo(IniPath()).isDir());
}

TEST_F(MainWindowTest, SettingsFileWithoutReadPermissionIsReportedAndKept) {
    WriteIni("[Communication]\r\nAddress=10.0.0.7\r\n");
    // The file grants only owner write, so a process that is not its owner and not root cannot
    // read it.
    ASSERT_TRUE(QFile::setPermissions(IniPath(), QFileDevice::WriteOwner));
    // The directory stays readable and enterable by others, so the process can still reach the
    // file once it runs without root privileges.
    ASSERT_TRUE(QFile::setPermissions(workDir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                          QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                                          QFileDevice::ExeOther));
    boxes.ExpectContaining(
        QStringLiteral("прочитать не удалось: нет прав доступа.\n"
                       "Программа работает с настройками по умолчанию"));
    {
        // Privileges return when this block ends, before the permissions are put back below.
        const WithoutRootPrivileges unprivileged;
        ASSERT_TRUE(unprivileged.Entered());
        Form1->Show();
        EXPECT_EQ(Form1->Edit1->Text(), "");
        Form1->Edit1->SetText(QStringLiteral("10.0.0.9"));
        // Closing under the same denial must not overwrite the file, as the final read confirms.
        Form1->Button1->Click();
    }
    EXPECT_EQ(boxes.Count(), 1);
    EXPECT_TRUE(boxes.Shown()[0].Text.contains(QDir::toNativeSeparators(IniPath())));
    // Read permission comes back only so ReadIni can confirm the content is unchanged.
    ASSERT_TRUE(QFile::setPermissions(IniPath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    EXPECT_EQ(ReadIni(), QByteArray("[Communication]\r\nAddress=10.0.0.7\r\n"));
}

struct NotCreatedCase {
    const char* Name;
    const char* Directory;  // the working directory, under the test's own
    // When false, the directory is never created, which gives the missing-directory case.
    bool ReadOnly;          // the working directory exists and an ordinary user may not write there
    const char* Reason;
};

void PrintTo(const NotCreatedCase& c, std::ostream* out) {
    *out << c.Name;
}

class SettingsFileNotCreated : public MainWindowTest, public ::testing::WithParamInterface<NotCreatedCase> {};

TEST_P(SettingsFileNotCreated, SaysSoAndThatTheDefaultsAreUsed) {
    const NotCreatedCase& c = GetParam();
    const QString directory = workDir.filePath(QString::fromUtf8(c.Directory));
    // The read-only case creates the directory without write for anyone. The parent directory is
    // opened to others so the unprivileged process can enter it.
    if (c.ReadOnly) {
        ASSERT_TRUE(QDir(workDir.path()).mkdir(QString::fromUtf8(c.Directory)));
        ASSERT_TRUE(QFile::setPermissions(directory, QFileDevice::ReadOwner | QFileDevice::ExeOwner |
                                                         QFileDevice::ReadOther | QFileDevice::ExeOther));
        ASSERT_TRUE(QFile::setPermissions(workDir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                              QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                                              QFileDevice::ExeOther));
    }
    // Set before Show so the activation looks for the file in this directory.
    Form2->WorkingDirectory = directory;
    const QString file = QDir::toNativeSeparators(QDir(directory).filePath(QStringLiteral("fpinit.ini")));
    boxes.Expect(QStringLiteral("Файл настроек \"") + file +
                 QStringLiteral("\" отсутствует, и создать его не удалось: ") + QString::fromUtf8(c.Reason) +
                 QStringLiteral(".\nПрограмма работает с настройками по умолчанию."));
    {
        // Optional so root privileges are dropped only in the read-only case.
        std::optional<WithoutRootPrivileges> unprivileged;
        if (c.ReadOnly) {
            unprivileged.emplace();
            ASSERT_TRUE(unprivileged->Entered());
        }
        Form1->Show();
        // A second activation must not repeat the report, as the box count of one shows.
        Form1->N5->Click();
    }
    EXPECT_EQ(boxes.Count(), 1);
    EXPECT_FALSE(QFileInfo::exists(QDir(directory).filePath(QStringLiteral("fpinit.ini"))));
    EXPECT_EQ(Form1->Edit1->Text(), "");
    // The failed file does not disable the connect button.
    EXPECT_TRUE(Form1->Button3->Enabled());
    // Owner write comes back so the temporary directory can be removed.
    if (c.ReadOnly)
        QFile::setPermissions(directory, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// The generator names each instance by its Name field instead of by an index.
INSTANTIATE_TEST_SUITE_P(Cases, SettingsFileNotCreated,
                         ::testing::Values(NotCreatedCase{"ReadOnlyDirectory", "ro", true, "нет прав доступа"},
                                           NotCreatedCase{"DirectoryGone", "gone", false,
                                                          "нет такого файла или каталога"}),
                         [](const ::testing::TestParamInfo<NotCreatedCase>& info) { return info.param.Name; });

TEST_F(MainWindowTest, ActivationPausesAndLeavesTheButtonsEnabled) {
    ShowMainWindowWith("Address=10.0.0.7\r\n");
    // The activation makes exactly one pause of 1000, recorded by the test clock.
    EXPECT_EQ(clock.Sleeps(), std::vector<int>{1000});
    EXPECT_TRUE(Form1->Button1->Enabled());
    EXPECT_TRUE(Form1->Button3->Enabled());
    EXPECT_TRUE(Form1->N5->Enabled());
    EXPECT_EQ(Form1->Edit1->Text(), "10.0.0.7");
}

struct IdDevCase {
    const char* UseLine;  // the UseIDdef line, or none
    const char* Expected;
};

void PrintTo(const IdDevCase& c, std::ostream* out) {
    *out << '"' << c.UseLine << '"';
}

class IdDevFromSettings : public MainWindowTest, public ::testing::WithParamInterface<IdDevCase> {};

TEST_P(IdDevFromSettings, FillsTheEditOnlyWhenUseIdDefIsOne) {
    // A value set before the activation shows whether the file's ID_DEV replaced it.
    Form1->Edit2->SetText("555555555");
    ShowMainWindowWith(QByteArray("IDDEV=ab12cd34e\r\n") + GetParam().UseLine);
    EXPECT_EQ(Form1->Edit2->Text(), QString::fromUtf8(GetParam().Expected));
}

// Only "1" makes the file's ID_DEV fill the edit, upper-cased, as "ab12cd34e" becomes "AB12CD34E".
// "0", "2", an empty value or no line at all leave "555555555".
INSTANTIATE_TEST_SUITE_P(UseIdDef, IdDevFromSettings,
                         ::testing::Values(IdDevCase{"UseIDdef=1\r\n", "AB12CD34E"},
                                           IdDevCase{"UseIDdef=0\r\n", "555555555"},
                                           IdDevCase{"UseIDdef=2\r\n", "555555555"},
                                           IdDevCase{"UseIDdef=\r\n", "555555555"}, IdDevCase{"", "555555555"}));

TEST_F(MainWindowTest, IdDevLongerThanItsBufferIsCut) {
    // Thirteen digits in the file give the first nine, "123456789".
    ShowMainWindowWith("IDDEV=1234567890123\r\nUseIDdef=1\r\n");
    EXPECT_EQ(Form1->Edit2->Text(), "123456789");
}

TEST_F(MainWindowTest, AddressOfFortyCharactersComesBackAsItsFirstTwentyNine) {
    // Forty characters in the file come back as the first 29.
    ShowMainWindowWith("Address=" + Address40.toLatin1() + "\r\n");
    EXPECT_EQ(Form1->Edit1->Text(), Address40.left(29));
}

TEST_F(MainWindowTest, TypedAddressGivesWayToTheSavedOneAtTheNextActivation) {
    ShowMainWindowWith("Address=192.168.1.1\r\n");
    Form1->Edit1->SetText("10.0.0.5");
    // The activation after the About window replaces typed text with the saved value.
    Form1->N5->Click();
    EXPECT_EQ(Form1->Edit1->Text(), "192.168.1.1");
}

TEST_F(MainWindowTest, LongNameTheSavedAddressWasCutFromStaysWhole) {
    // The edit already holds the whole 40-character name whose first 29 characters the file gives
    // back. The activation then leaves the full name instead of cutting it.
    ShowMainWindowWith("Address=" + Address40.toLatin1() + "\r\n");
    Form1->Edit1->SetText(Address40);
    Form1->N5->Click();
    EXPECT_EQ(Form1->Edit1->Text(), Address40);
}

TEST_F(MainWindowTest, HeadFootParReachesTheHeaderWindowAtEveryActivation) {
    WriteIni("[Fiscal Printer]\r\nHeadFootPar=2\r\n");
    Form1->Show();
    EXPECT_EQ(Form11->HeadFootDefault, 2);

    // The file is rewritten between activations, to show HeadFootPar is read again each time, not
    // only at the first.
    WriteIni("[Fiscal Printer]\r\nHeadFootPar=1\r\n");
    Form1->N5->Click();
    EXPECT_EQ(Form11->HeadFootDefault, 1);
}

TEST_F(MainWindowTest, CloseButtonSavesBothEditsAsTyped) {
    // Close saves the edits as typed: "12ab" is written although the ID_DEV check tested at the
    // end rejects it.
    ShowMainWindowWith("UseIDdef=1\r\n");
    Form1->Edit1->SetText("registrar.example");
    Form1->Edit2->SetText("12ab");
    Form1->Button1->Click();

    EXPECT_FALSE(Form1->Visible());
    EXPECT_EQ(Saved("Address"), "registrar.example");
    EXPECT_EQ(Saved("IDDEV"), "12ab");
    // 1000 comes from the activation, then 100, 100 and 500 from closing.
    EXPECT_EQ(clock.Sleeps(), (std::vector<int>{1000, 100, 100, 500}));
    EXPECT_EQ(LampsOf(*Form1), (Lamps{clRed, clRed}));
}

TEST_F(MainWindowTest, CloseButtonRefusesAnEditTheSettingsFileCannotHold) {
    ShowMainWindowWith("Address=10.0.0.1\r\nIDDEV=123456789\r\nUseIDdef=1\r\n");
    const QByteArray before = ReadIni();
    clock.ClearSleeps();
    // A single character outside code page 1251, while the Cyrillic text around it fits.
    const QString notInCodePage = QStringLiteral("\u4F8B");

    Form1->Edit1->SetText("касса-" + notInCodePage + ".example");
    boxes.Expect(
        "Поле \"IP адрес или DNS\" содержит символы, которые нельзя записать в fpinit.ini "
        "(кодовая страница 1251).\nИсправьте значение.");
    // The refused close keeps the window open and leaves the file byte for byte as before.
    Form1->Button1->Click();
    EXPECT_TRUE(Form1->Visible());
    EXPECT_EQ(ReadIni(), before);

    Form1->Edit1->SetText("касса.example");
    Form1->Edit2->SetText("12345678" + notInCodePage);
    boxes.Expect(
        "Поле \"ID_DEV\" содержит символы, которые нельзя записать в fpinit.ini "
        "(кодовая страница 1251).\nИсправьте значение.");
    Form1->Button1->Click();
    EXPECT_TRUE(Form1->Visible());
    EXPECT_EQ(ReadIni(), before);
    // Neither refusal reached the pauses the close otherwise makes.
    EXPECT_TRUE(clock.Sleeps().empty());

    // Once corrected, the edits are saved (Cyrillic included) and the window closes.
    Form1->Edit2->SetText("12345678");
    Form1->Button1->Click();
    EXPECT_FALSE(Form1->Visible());
    EXPECT_EQ(Saved("Address"), "касса.example");
    EXPECT_EQ(Saved("IDDEV"), "12345678");
}

TEST_F(MainWindowTest, ClosingByTheTitleBarSavesNothing) {
    ShowMainWindowWith("Address=10.0.0.1\r\n");
    const QByteArray before = ReadIni();
    Form1->Edit1->SetText("10.9.9.9");
    // Closing by the title bar does not run the close button's save, so the file is unchanged.
    Form1->Close();
    EXPECT_FALSE(Form1->Visible());
    EXPECT_EQ(ReadIni(), before);
}

TEST_F(MainWindowTest, CaptionShowsTheVersionAndTheBuildDate) {
    EXPECT_EQ(Form1->Caption(), "ПО Kastornet (вер. 2.03 от " + BuildDateText() + ")");
    // The build date must be a three-letter month, a day padded with a space, and a four-digit
    // year, for example "Mar  5 2024".
    EXPECT_TRUE(QRegularExpression("^[A-Z][a-z]{2} [ 1-3][0-9] [0-9]{4}$").match(BuildDateText()).hasMatch())
        << BuildDateText().toStdString();
}

// Checked before any window is shown, right after the forms are created.
TEST_F(MainWindowTest, SharedStateStartsEmpty) {
    EXPECT_EQ(Form2->LastReply, nullptr);
    EXPECT_EQ(Form2->StatusReadFlag, 0);
    EXPECT_EQ(Form2->ModelFamilyFlag, 0);
    EXPECT_EQ(Form2->UkrVersion, 0);
    EXPECT_EQ(Form2->ProtocolVersion, "");
    EXPECT_EQ(Form2->AccessLevel, "");
    EXPECT_EQ(Form2->ElJournalText, "");
    EXPECT_EQ(Form2->WorkingDirectory, "");
    EXPECT_EQ(Form2->IniFileName, "");
    EXPECT_EQ(Form1->LineWidthChars, -1);
    EXPECT_EQ(Form1->TaxGroupCount, 0);
    EXPECT_EQ(Form1->DeviceModelName, "");
}

TEST_F(MainWindowTest, StartUpCreatesEveryWindowMainWindowFirst) {
    // 58 forms in all: TForm1 to TForm57 in creation order at indexes 0 to 56, then TForm65 last.
    EXPECT_EQ(Application->FormCount(), 58);
    EXPECT_EQ(Application->MainForm(), Form1);
    EXPECT_EQ(Application->Forms(1), Form2);
    EXPECT_EQ(Application->Forms(57)->objectName(), "TForm65");
    for (int i = 0; i < 57; ++i)
        EXPECT_EQ(Application->Forms(i)->objectName(), QStringLiteral("TForm%1").arg(i + 1));
}

struct IdDevValidity {
    const char* Text;
    bool Valid;
};

void PrintTo(const IdDevValidity& c, std::ostream* out) {
    *out << '"' << c.Text << '"';
}

class IdDevCheck : public ::testing::TestWithParam<IdDevValidity> {};

// For example, "000000001" is valid, while "000000000", eight or ten characters, a sign, a space,
// letters and the empty string are not.
TEST_P(IdDevCheck, NineCharactersOfAWholeNumberAboveZero) {
    EXPECT_EQ(IsValidIdDev(QString::fromUtf8(GetParam().Text)), GetParam().Valid) << GetParam().Text;
}

INSTANTIATE_TEST_SUITE_P(Texts, IdDevCheck,
                         ::testing::Values(IdDevValidity{"123456789", true}, IdDevValidity{"000000001", true},
                                           IdDevValidity{"12345678", false}, IdDevValidity{"1234567890", false},
                                           IdDevValidity{"abcdefghi", false}, IdDevValidity{"000000000", false},
                                           IdDevValidity{"-12345678", false}, IdDevValidity{"1234 5678", false},
                                           IdDevValidity{"", false}));
