// The error handler: the rows it writes on the screen as it stands, the rows it hands to the
// host, the end of file that only sets a flag, and F10 that cannot cut the report short.
#include "app/error_handler.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "hosts/headless/headless_driver.h"
#include "shell_test_support.h"

namespace dotveil::testing {
namespace {

// Most tests hand an error number straight to HandleDeviceError on a fresh device, then compare
// the ProgramEnd it returns with the screen it leaves. The table drives one parameterised test,
// while the single cases first arrange the cursor, the key queue or the end-of-file number
// themselves. The last two tests follow the report further out: one runs the headless host on an
// empty folder, and the other feeds hand-built ends to ErrorReportLines. Mode, colour and cursor
// have to be set before the handler is called, because it writes with whatever it finds.
struct ErrorCase {
  int number;
  std::vector<std::string> screen_rows;  // rows 1 on, as the screen shows them at the end
  std::vector<std::string> rows;         // every row written, in order
};

// Defined before the table because the table copies it while the file's globals are initialised,
// which happens in order of definition.
const std::string kContact = "Write down the number and contact me.";

// The two lists differ only for 53. There all four rows are recorded in rows, but at the end the
// screen shows just "File Not Found!!!!!" in row 1, so screen_rows has one entry. Numbers with no
// text of their own, such as 5, 54 and 76, stop after the contact row. The texts are compared
// exactly, including the two spaces on each side of the number.
const ErrorCase kErrorCases[] = {
    {5,
     {"Error number  5  has occured", "", kContact},
     {"Error number  5  has occured", "", kContact}},
    {9,
     {"Error number  9  has occured", "", kContact, "", "Subscript out of range!!!"},
     {"Error number  9  has occured", "", kContact, "", "Subscript out of range!!!"}},
    {53,
     {"File Not Found!!!!!"},
     {"Error number  53  has occured", "", kContact, "File Not Found!!!!!"}},
    {54,
     {"Error number  54  has occured", "", kContact},
     {"Error number  54  has occured", "", kContact}},
    {64,
     {"Error number  64  has occured", "", kContact, "", "Bad file name!!!!"},
     {"Error number  64  has occured", "", kContact, "", "Bad file name!!!!"}},
    {76,
     {"Error number  76  has occured", "", kContact},
     {"Error number  76  has occured", "", kContact}},
};

// ShellTest already derives from the GoogleTest base class, so only the parameter interface is
// added; TestWithParam would bring in that base a second time.
class ErrorHandlerTest : public ShellTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(ErrorHandlerTest, WritesItsRowsOnTheScreenAsItStands) {
  const ErrorCase& error = GetParam();
  device.SetScreenMode(ScreenMode::Graphics640x480);
  device.SetTextColour(12);
  AppState state;
  const std::optional<ProgramEnd> ending = HandleDeviceError(device, state, error.number);
  // Stops the test here if the handler returned nothing, since the next lines read through the
  // optional.
  ASSERT_TRUE(ending.has_value());
  EXPECT_EQ(ending->reason, ProgramEnd::Reason::Error);
  EXPECT_EQ(ending->error_number, error.number);
  EXPECT_EQ(ending->error_rows, error.rows);
  EXPECT_EQ(state.end_of_file, 0);
  EXPECT_EQ(screen().mode(), ScreenMode::Graphics640x480);  // not switched back to text
  // Checks all 30 rows of this mode, so a stray row below the report fails too. For 53, row 1 must
  // be the 19 characters of the message and 61 blanks, and rows 2 to 30 must be blank.
  for (int row = 1; row <= 30; ++row) {
    const std::string text =
        row <= static_cast<int>(error.screen_rows.size()) ? error.screen_rows[row - 1] : "";
    // An expected row must not be longer than 80 characters, or the unsigned subtraction wraps
    // round.
    EXPECT_EQ(RowText(screen(), row), text + std::string(80 - text.size(), ' ')) << row;
  }
  EXPECT_EQ(screen().Cell(1, 1).foreground, 12);  // in the text colour in force
}

INSTANTIATE_TEST_SUITE_P(Numbers, ErrorHandlerTest, ::testing::ValuesIn(kErrorCases),
                         [](const auto& test_info) {
                           // The number becomes part of the test name, so each number may stand in
                           // the table only once and must not be negative: GoogleTest wants unique
                           // names without a minus sign.
                           return std::to_string(test_info.param.number);
                         });

using ErrorHandlerBasicsTest = ShellTest;

TEST_F(ErrorHandlerBasicsTest, EndOfFileSetsTheFlagAndWritesNothing) {
  device.SetScreenMode(ScreenMode::Graphics640x480);
  AppState state;
  // An empty optional means that the program does not end; the caller learns of the end of file
  // from the state alone.
  EXPECT_EQ(HandleDeviceError(device, state, error_number::kInputPastEnd), std::nullopt);
  EXPECT_EQ(state.end_of_file, 1);
  EXPECT_EQ(RowText(screen(), 1), std::string(80, ' '));
  // The cursor still at its start rules out blanks or line feeds, which the comparison of row 1
  // alone would not show.
  EXPECT_EQ(screen().cursor_row(), 1);
  EXPECT_EQ(screen().cursor_column(), 1);
}

TEST_F(ErrorHandlerBasicsTest, WritesFromTheCursorWhereverItStands) {
  device.SetScreenMode(ScreenMode::Text80x25);
  // With the cursor in row 10 the report takes row 10, an empty row 11 and the contact text in row
  // 12, while row 1 stays blank.
  device.SetTextPosition(10, 1);
  AppState state;
  HandleDeviceError(device, state, 61);
  EXPECT_EQ(RowText(screen(), 10).substr(0, 29), "Error number  61  has occured");
  EXPECT_EQ(RowText(screen(), 12).substr(0, kContact.size()), kContact);
  EXPECT_EQ(RowText(screen(), 1), std::string(80, ' '));
}

TEST_F(ErrorHandlerBasicsTest, F10NotedDuringTheReportDoesNotReplaceIt) {
  int quits = 0;
  device.ArmQuitKey(" Quit", [&quits] { ++quits; });
  // The key goes straight into the device's own queue, so it is already waiting when the handler
  // starts and needs no request to the host.
  device.keys().Push(F10());
  AppState state;
  const std::optional<ProgramEnd> ending = HandleDeviceError(device, state, 9);
  ASSERT_TRUE(ending.has_value());
  EXPECT_EQ(quits, 0);
  // Row 5 is the last row of the report for 9, after the number, a blank, the contact text and
  // another blank. Finding it there shows that the report was written to its end.
  EXPECT_EQ(RowText(screen(), 5).substr(0, 25), "Subscript out of range!!!");
}

// A number that is not negative gets a blank where the minus sign would stand, and each number is
// followed by one blank: 53 takes four characters, -7 takes three.
TEST(ErrorHandlerNumberText, IsWrittenAsPrintNumberWritesIt) {
  EXPECT_EQ(NumberText(53), " 53 ");
  EXPECT_EQ(NumberText(0), " 0 ");
  EXPECT_EQ(NumberText(-7), "-7 ");
}

TEST(HeadlessErrorEnd, TheHostRepeatsTheRowsOnStandardError) {
  TempFolder folder;
  // The folder is empty and the script has no keys, so the run ends at the first data file it
  // cannot find, dotveil.dat.
  const HeadlessResult result = RunHeadlessScript("", folder.path(), RunProgram);
  EXPECT_EQ(result.exit_code, kExitProgramError);
  // Standard output is only searched for the short end line, while standard error is compared
  // whole. There the empty row of the report comes out as an empty line.
  EXPECT_NE(result.out.find("end: error 53"), std::string::npos);
  // The rows as the screen had them, then what the screen has no room for: the file, where the
  // data files were looked for, and how to lay out a working folder.
  EXPECT_EQ(result.err,
            "Error number  53  has occured\n\nWrite down the number and contact me.\n"
            "File Not Found!!!!!\n"
            "dotveil-headless: error 53 (File Not Found) reading dotveil.dat\n"
            "dotveil-headless: the program's data files (dotveil.dat, vis.dat, dotpat.dat, "
            "circpat.dat, squrpat.dat) are looked for in " +
                std::filesystem::absolute(folder.path()).string() +
                "\n"
                "dotveil-headless: --folder DIR lays out a working folder with them and works "
                "there, such as --folder ~/Dotveil\n");
}

TEST(ErrorReportLinesTest, SayWhatFailedWithWhichFile) {
  struct Case {
    int number;
    const char* doing;
    const char* file;
    std::vector<std::string> lines;
  };
  // The two hint lines are expected only when error 53 meets one of the program's own data files.
  // VIS.DAT gets them although it is in upper case; SPHERE.d2 with 53 and dotveil.dat with 75 do
  // not.
  const std::string hint_folder =
      "dotveil: the program's data files (dotveil.dat, vis.dat, "
      "dotpat.dat, circpat.dat, squrpat.dat) are looked for in /w";
  const std::string hint_layout =
      "dotveil: --folder DIR lays out a working folder with them and works there, such as "
      "--folder ~/Dotveil";
  // With no operation, as for 9, the line ends after the error's name. With an operation but no
  // file, as for 64, it ends in "writing" and a blank.
  const Case cases[] = {
      {53, "reading", "SPHERE.d2", {"dotveil: error 53 (File Not Found) reading SPHERE.d2"}},
      {61, "writing", "NIGHT.PAL", {"dotveil: error 61 (Disk Full) writing NIGHT.PAL"}},
      {9, "", "", {"dotveil: error 9 (Subscript Out of Range)"}},
      {64, "writing", "", {"dotveil: error 64 (Bad File Name) writing "}},
      {53,
       "reading",
       "VIS.DAT",
       {"dotveil: error 53 (File Not Found) reading VIS.DAT", hint_folder, hint_layout}},
      {53,
       "reading",
       "squrpat.dat",
       {"dotveil: error 53 (File Not Found) reading squrpat.dat", hint_folder, hint_layout}},
      {75,
       "reading",
       "dotveil.dat",
       {"dotveil: error 75 (Path/File Access Error) reading dotveil.dat"}},
  };
  for (const Case& c : cases) {
    // The end is built by hand, so the wording is tested without a device or any real file.
    ProgramEnd end;
    end.reason = ProgramEnd::Reason::Error;
    end.error_number = c.number;
    end.error_operation = c.doing;
    end.error_file = c.file;
    EXPECT_EQ(ErrorReportLines(end, "dotveil", "/w"), c.lines) << c.number << " " << c.file;
  }
  // An end left at its default values gives no lines at all.
  EXPECT_TRUE(ErrorReportLines(ProgramEnd{}, "dotveil", "/w").empty());
}

}  // namespace
}  // namespace dotveil::testing
