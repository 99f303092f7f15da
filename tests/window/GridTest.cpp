// The subtitle grid as the refresh fills it, and how table texts are shown.
#include <algorithm>
#include <vector>

#include <wx/button.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/grid.h>
#include <wx/statusbr.h>

#include "WindowTestSupport.h"
#include "gui/SubtitleGridTable.h"
#include "gui/TextDecoding.h"
#include "commands/SubtitleGrid.h"
#include "export/MicroDvdWriter.h"
#include "model/SubTable.h"

namespace subtrak::test {
namespace {

const char* const CzechUtf8 = "P\xC5\x99\xC3\xADli\xC5\xA1 \xC5\xBElu\xC5\xA5ou\xC4\x8Dk\xC3\xBD";  // Příliš žluťoučký
const char* const CzechCp1250 = "P\xF8\xEDli\x9A \x9Elu\x9Dou\xE8k\xFD";
const char* const Headers[GridColumns] = {"#", "From", "To", "Subtitle text"};

TEST(DisplayText, ValidUtf8AsUtf8AnythingElseAsWindows1250)
{
    SetDetectedEncoding(TEncoding::Windows1250);  // as at start and after a reset
    const struct {
        const char* Bytes;
        const char* ShownUtf8;
    } cases[] = {
        {"", ""},
        {"plain text|second line", "plain text|second line"},
        {CzechUtf8, CzechUtf8},
        {CzechCp1250, CzechUtf8},
        {"\x8A\x9A\x8E\x9E", "\xC5\xA0\xC5\xA1\xC5\xBD\xC5\xBE"},  // ŠšŽž
        {"caf\xC3", "caf\xC4\x82"},                                  // a cut-off sequence is not UTF-8: Ă
        {"\xC0\xAF", "\xC5\x94\xC5\xBB"},                            // an overlong "/" is not UTF-8: ŔŻ
        {"\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xE2\x82\xAC"},            // a surrogate is not UTF-8: í, nbsp, €
        {"a\x81z", "a\xEF\xBF\xBDz"},  // a byte Windows-1250 leaves undefined: U+FFFD
    };
    for (const auto& c : cases)
        EXPECT_EQ(std::string(DisplayText(c.Bytes).utf8_str()), c.ShownUtf8) << c.Bytes;
}

// Texts that are not UTF-8 quote the file: they follow the encoding shown,
// while the program's own texts (valid UTF-8) stay as they are.
TEST(DisplayText, QuotesOfTheFileFollowTheEncodingShown)
{
    const char* const quote = "Invalid time format: \"\xCF\xF0\xE8\xE2\xE5\xF2\"";  // "Привет" in Windows-1251
    SetDetectedEncoding(TEncoding::Windows1251);
    EXPECT_EQ(std::string(DisplayText(quote).utf8_str()),
              "Invalid time format: \"\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82\"");
    EXPECT_EQ(std::string(DisplayText(CzechUtf8).utf8_str()), CzechUtf8);
    ChooseEncoding(TEncoding::Koi8R);
    EXPECT_EQ(std::string(DisplayText("\xF0\xD2\xC9\xD7\xC5\xD4").utf8_str()),
              "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82");
    EXPECT_EQ(std::string(BoxText("one\r\xF0\xD2\xC9\xD7\xC5\xD4").utf8_str()),
              "one\n\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82");
    SetDetectedEncoding(TEncoding::Windows1250);
    EXPECT_FALSE(ChosenEncoding().has_value()) << "a new guess drops the choice";
}

// One text in each encoding the window offers (and ISO-8859-5, which a guess
// may name), through wx's converters.
TEST(DecodeText, EveryEncodingShowsItsLetters)
{
    const struct {
        TEncoding Encoding;
        const char* Bytes;
        const char* ShownUtf8;
    } cases[] = {
        {TEncoding::Utf8, "P\xC5\x99\xC3\xADli\xC5\xA1 \xC5\xBElu\xC5\xA5ou\xC4\x8Dk\xC3\xBD", "P\xC5\x99\xC3\xADli\xC5\xA1 \xC5\xBElu\xC5\xA5ou\xC4\x8Dk\xC3\xBD"},  // Příliš žluťoučký
        {TEncoding::Windows1250, "P\xF8\xEDli\x9A \x9Elu\x9Dou\xE8k\xFD", "P\xC5\x99\xC3\xADli\xC5\xA1 \xC5\xBElu\xC5\xA5ou\xC4\x8Dk\xC3\xBD"},  // Příliš žluťoučký
        {TEncoding::Windows1251, "\xCF\xF0\xE8\xE2\xE5\xF2, \xEC\xE8\xF0", "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82, \xD0\xBC\xD0\xB8\xD1\x80"},  // Привет, мир
        {TEncoding::Windows1252, "Caf\xE9 \xE0 \x80", "Caf\xC3\xA9 \xC3\xA0 \xE2\x82\xAC"},  // Café à €
        {TEncoding::Windows1253, "\xCA\xE1\xEB\xE7\xEC\xDD\xF1\xE1", "\xCE\x9A\xCE\xB1\xCE\xBB\xCE\xB7\xCE\xBC\xCE\xAD\xCF\x81\xCE\xB1"},  // Καλημέρα
        {TEncoding::Windows1254, "\xDEi\xFEli a\xF0" "a\xE7", "\xC5\x9Ei\xC5\x9Fli a\xC4\x9F" "a\xC3\xA7"},  // Şişli ağaç
        {TEncoding::Windows1255, "\xF9\xEC\xE5\xED", "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D"},  // שלום
        {TEncoding::Windows1256, "\xD3\xE1\xC7\xE3", "\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85"},  // سلام
        {TEncoding::Windows1257, "\xC0\xFEuolas \xEBjo", "\xC4\x84\xC5\xBEuolas \xC4\x97jo"},  // Ąžuolas ėjo
        // A tone mark is a byte of its own, drawn with the letter before it.
        {TEncoding::Windows1258, "Vi\xEA\xF2t", "Vi\xC3\xAA\xCC\xA3t"},  // Việt
        {TEncoding::Windows874, "\xCA\xC7\xD1\xCA\xB4\xD5", "\xE0\xB8\xAA\xE0\xB8\xA7\xE0\xB8\xB1\xE0\xB8\xAA\xE0\xB8\x94\xE0\xB8\xB5"},  // สวัสดี
        {TEncoding::Iso8859_7, "\xB6\xEA\xEF\xF5", "\xCE\x86\xCE\xBA\xCE\xBF\xCF\x85"},  // Άκου
        {TEncoding::Iso8859_2, "\xA9\xBB" "astn\xFD", "\xC5\xA0\xC5\xA5" "astn\xC3\xBD"},  // Šťastný
        {TEncoding::Koi8R, "\xF0\xD2\xC9\xD7\xC5\xD4", "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82"},  // Привет
        // As Windows writes Shift_JIS: a backslash stays a backslash.
        {TEncoding::ShiftJis, "\x93\xFA\x96{\x8C\xEA\x82\xCC\x8E\x9A\x96\x8B\\", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xAE\xE5\xAD\x97\xE5\xB9\x95\\"},  // 日本語の字幕\ .
        // A four-byte character too.
        {TEncoding::Gb18030, "\xD6\xD0\xCE\xC4\xD7\xD6\xC4\xBB\x81\x30\x84\x36", "\xE4\xB8\xAD\xE6\x96\x87\xE5\xAD\x97\xE5\xB9\x95\xC2\xA5"},  // 中文字幕¥
        {TEncoding::Big5, "\xA4\xA4\xA4\xE5\xA6r\xB9\xF5", "\xE4\xB8\xAD\xE6\x96\x87\xE5\xAD\x97\xE5\xB9\x95"},  // 中文字幕
        // And a syllable only CP949 has.
        {TEncoding::EucKr, "\xC7\xD1\xB1\xB9\xBE\xEE \xC0\xDA\xB8\xB7 \x8C\x63", "\xED\x95\x9C\xEA\xB5\xAD\xEC\x96\xB4 \xEC\x9E\x90\xEB\xA7\x89 \xEB\x98\xA0"},  // 한국어 자막 똠
        {TEncoding::Iso8859_5, "\xBF\xE0\xD8\xD2\xD5\xE2", "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82"},  // Привет
    };
    for (const auto& c : cases)
        EXPECT_EQ(std::string(DecodeText(c.Bytes, c.Encoding).utf8_str()), c.ShownUtf8) << EncodingName(c.Encoding);
}

// A byte that does not decode shows as U+FFFD, alone: the characters around
// it keep their letters, and nothing vanishes.
TEST(DecodeText, BytesThatDoNotDecodeShowAsReplacementCharacters)
{
    const std::string r = "\xEF\xBF\xBD";
    const struct {
        TEncoding Encoding;
        std::string Bytes;
        std::string ShownUtf8;
    } cases[] = {
        // "При" + a stray byte + "вет" in UTF-8.
        {TEncoding::Utf8, "\xD0\x9F\xD1\x80\xD0\xB8\xFF\xD0\xB2\xD0\xB5\xD1\x82",
         "\xD0\x9F\xD1\x80\xD0\xB8" + r + "\xD0\xB2\xD0\xB5\xD1\x82"},
        {TEncoding::Utf8, "\xD0", r},  // cut off
        {TEncoding::ShiftJis, "\x82\xA0\xFF\x82\xA0", "\xE3\x81\x82" + r + "\xE3\x81\x82"},
        {TEncoding::Big5, "\xA4\xA4\xA4", "\xE4\xB8\xAD" + r},
        {TEncoding::EucKr, "a\xFFz", "a" + r + "z"},
        {TEncoding::Windows1251, "a\x98z", "a" + r + "z"},        // left undefined
        {TEncoding::Iso8859_2, "a\x85z", "a" + r + "z"},          // a C1 control: shows as nothing
        {TEncoding::Windows1250, "a\x81z", "a" + r + "z"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(std::string(DecodeText(c.Bytes, c.Encoding).utf8_str()), c.ShownUtf8) << EncodingName(c.Encoding);
}

TEST(DecodeText, LongTextsOfMultiByteEncodingsAreCutAtWholeCharacters)
{
    const std::string a = "\x82\xA0";  // あ in Shift_JIS
    const std::string shownA = "\xE3\x81\x82";
    const auto times = [](const std::string& piece, int count) {
        std::string text;
        for (int i = 0; i < count; ++i)
            text += piece;
        return text;
    };
    EXPECT_EQ(std::string(DecodeText(times(a, 1000), TEncoding::ShiftJis).utf8_str()), times(shownA, 1000));
    EXPECT_EQ(std::string(DecodeText(times(a, 1001), TEncoding::ShiftJis).utf8_str()),
              times(shownA, 1000) + "\xE2\x80\xA6");
    EXPECT_EQ(std::string(DecodeText(times(a, 1'000'000), TEncoding::ShiftJis).utf8_str()),
              times(shownA, 1000) + "\xE2\x80\xA6");
    // Damaged: every byte its own character.
    EXPECT_EQ(std::string(DecodeText(std::string(5000, '\xFF'), TEncoding::Big5).utf8_str()),
              times("\xEF\xBF\xBD", 1000) + "\xE2\x80\xA6");
}

TEST(DisplayText, BoxLinesSeparatedByCrShowAsLines)
{
    SetDetectedEncoding(TEncoding::Windows1250);
    EXPECT_EQ(BoxText("one\rtwo\r\rfour"), "one\ntwo\n\nfour");
    EXPECT_EQ(BoxText("one\r\ntwo\nthree"), "one\ntwo\nthree");
    EXPECT_EQ(BoxText("tab\tstays"), "tab\tstays");
    // The code page is the whole text's: the first line alone would be UTF-8.
    EXPECT_EQ(std::string(BoxText("\xC5\x99\r\xF8").utf8_str()), "\xC4\xB9\xE2\x84\xA2\n\xC5\x99");
}

// A message that quotes a damaged file's line, and a status text that does,
// show the first 1000 characters of each line; the rest would freeze the
// window while the window system measures it.
TEST_F(TWindowsTest, LongLinesOfBoxesAndStatusTextsAreCut)
{
    Form1->Show();
    const std::string line(3'000'000, 'x');
    const std::string shown = std::string(1000, 'x') + "\xE2\x80\xA6";
    Services->SetStatusText("Invalid time format (hh:mm:ss,ttt): \"" + line + "\"");
    EXPECT_EQ(std::string(Form1->StatusBar1->GetStatusText(1).utf8_str()),
              "Invalid time format (hh:mm:ss,ttt): \"" + std::string(963, 'x') + "\xE2\x80\xA6");
    TSeenBox box;
    wxTEST_DIALOG(Services->ShowBox("Subtitle number 2: \r" + line + "\rend", "Invalid format", TBoxKind::Error),
                  TExpectBox("Invalid format", wxID_OK, &box));
    EXPECT_EQ(box.Message, "Subtitle number 2: \n" + shown + "\nend");
}

class GridTest : public TWindowsTest {
protected:
    wxGrid& Grid() { return *Form1->StringGridTable; }

    void ShowSubLines() { subtrak::ShowSubLines(*Services, Form1->SubLines); }

    void Fill(const std::vector<TSubLine>& entries)
    {
        Form1->SubLines.Reset();
        Form1->SubLines.Count = static_cast<int>(entries.size());
        for (int i = 1; i <= Form1->SubLines.Count; ++i)
            Form1->SubLines[i] = entries[static_cast<std::size_t>(i - 1)];
    }

    std::vector<std::string> Row(int row)
    {
        std::vector<std::string> cells;
        for (int col = 0; col < GridColumns; ++col)
            cells.push_back(GridCellShown(Grid(), col, row));
        return cells;
    }

    // Every column as wide as its widest text in the font it is drawn in,
    // header included, plus 5 pixels and at least 20.
    void ExpectFittedWidths()
    {
        std::vector<int> fitted;
        for (int col = 0; col < GridColumns; ++col) {
            int widest = 0;
            for (int row = 0; row <= Grid().GetNumberRows(); ++row) {
                const bool label = row == 0 || col == 0;
                const wxFont font = label ? Grid().GetLabelFont() : Grid().GetDefaultCellFont();
                int width = 0;
                int height = 0;
                Grid().GetTextExtent(wxString::FromUTF8(GridCellShown(Grid(), col, row)), &width, &height, nullptr,
                                     nullptr, &font);
                widest = std::max(widest, width);
            }
            fitted.push_back(std::max(widest + 5, 20));
        }
        // Sizes are checked once whatever the window system still had to do
        // is done.
        WaitUntil([&] {
            for (int col = 0; col < GridColumns; ++col)
                if (GridColumnWidth(Grid(), col) != fitted[static_cast<std::size_t>(col)])
                    return false;
            return true;
        });
        for (int col = 0; col < GridColumns; ++col)
            EXPECT_EQ(GridColumnWidth(Grid(), col), fitted[static_cast<std::size_t>(col)]) << "column " << col;
    }
};

TEST_F(GridTest, AfterResetOneBlankRowFittedToItsTexts)
{
    Form1->SubLines.Reset();
    ShowSubLines();
    ASSERT_EQ(Grid().GetNumberRows() + 1, 2);
    EXPECT_EQ(Row(1), (std::vector<std::string>{"1", "?", "?", ""}));
    EXPECT_EQ(GridColumnWidth(Grid(), 0), 20) << "'#' and '1' are narrower than 15 pixels";
    ExpectFittedWidths();
    EXPECT_EQ(Grid().GetRowSize(0), 16);
    EXPECT_EQ(Grid().GetColLabelSize(), 18);
}

// Hangul and Han come from fallback fonts that are taller than the grid's:
// their rows are as tall as the text as drawn, with the margin a Latin row
// has, so that nothing is cut at the bottom; Latin rows keep 16 pixels.
TEST_F(GridTest, RowsAreAsTallAsTheirTallestTextAsDrawn)
{
    const std::string hangul = "\xEC\x95\x88\xEB\x85\x95\xED\x95\x98\xEC\x84\xB8\xEC\x9A\x94";  // 안녕하세요
    const std::string han = "\xE4\xBD\xA0\xE5\xA5\xBD|\xE4\xB8\x96\xE7\x95\x8C";  // 你好|世界
    Fill({{1, 2, "Latin"}, {3, 4, hangul}, {5, 6, han}});
    ShowSubLines();
    const wxFont font = Grid().GetDefaultCellFont();
    const auto drawnHeight = [&](const std::string& text) {
        int width = 0;
        int height = 0;
        Grid().GetTextExtent(wxString::FromUTF8(text), &width, &height, nullptr, nullptr, &font);
        return height;
    };
    const int margin = 16 - drawnHeight("Ag");
    ASSERT_GT(margin, 0);
    WaitUntil([&] { return Grid().GetRowSize(1) >= drawnHeight(hangul) + margin; });
    EXPECT_EQ(Grid().GetRowSize(0), 16);
    for (const int row : {1, 2}) {
        const std::string& text = row == 1 ? hangul : han;
        EXPECT_EQ(Grid().GetRowSize(row), std::max(16, drawnHeight(text) + margin)) << row;
    }
    // Shown again in another table, the rows are fitted anew.
    Fill({{1, 2, "Latin"}, {3, 4, "only"}, {5, 6, "Latin"}});
    ShowSubLines();
    for (const int row : {0, 1, 2})
        EXPECT_EQ(Grid().GetRowSize(row), 16) << row;
}

// In a tall row (a text in a taller fallback font makes one) the row's
// number, its frames and its text are drawn level with each other: the
// middle of each one's ink on the screen is the same line, give or take the
// glyphs' own shapes.
TEST_F(GridTest, TallRowsDrawTheirCellsLevel)
{
    Form1->Show();
    ASSERT_TRUE(WaitUntilOnScreen(Form1));
    Fill({{1234, 5678, "Hello"}});
    ShowSubLines();
    constexpr int Tall = 48;
    Grid().SetRowSize(0, Tall);
    Grid().ClearSelection();
    Form1->ButtonImport->SetFocus();

    // The middle of the dark pixels within `rect` of `window`, from the
    // rect's top; -1 while nothing is drawn there.
    const auto inkMiddle = [](wxWindow* window, const wxRect& rect) {
        const wxPoint origin = window->ClientToScreen(rect.GetTopLeft());
        wxBitmap bitmap(rect.GetSize());
        {
            wxScreenDC screen;
            wxMemoryDC memory(bitmap);
            memory.Blit(0, 0, rect.GetWidth(), rect.GetHeight(), &screen, origin.x, origin.y);
        }
        const wxImage image = bitmap.ConvertToImage();
        int top = -1;
        int bottom = -1;
        for (int y = 0; y < image.GetHeight(); ++y)
            for (int x = 0; x < image.GetWidth(); ++x)
                if (image.GetRed(x, y) + image.GetGreen(x, y) + image.GetBlue(x, y) < 3 * 110) {
                    top = top < 0 ? y : top;
                    bottom = y;
                }
        return top < 0 ? -1.0 : (top + bottom) / 2.0;
    };
    // The row's label, then From, To and the text; each inside its borders.
    const auto middles = [&] {
        Form1->Update();
        Flush();
        std::vector<double> found;
        wxWindow* labels = Grid().GetGridRowLabelWindow();
        const int labelTop = Grid().CalcScrolledPosition(wxPoint(0, 0)).y;
        found.push_back(inkMiddle(labels, wxRect(2, labelTop + 2, Grid().GetRowLabelSize() - 4, Tall - 4)));
        for (int col = 0; col < 3; ++col) {
            wxRect cell = Grid().CellToRect(0, col);
            cell.SetPosition(Grid().CalcScrolledPosition(cell.GetPosition()));
            found.push_back(inkMiddle(Grid().GetGridWindow(), cell.Deflate(2)));
        }
        return found;
    };
    std::vector<double> seen;
    WaitUntil([&] {
        seen = middles();
        return std::none_of(seen.begin(), seen.end(), [](double middle) { return middle < 0; });
    });
    ASSERT_EQ(seen.size(), 4u);
    for (std::size_t i = 0; i < seen.size(); ++i) {
        EXPECT_GE(seen[i], 0) << "cell " << i << " is not drawn";
        EXPECT_NEAR(seen[i], seen[3], 2.5) << "cell " << i << " against the text";
    }
}

TEST_F(GridTest, ShowsFramesRoundedAndUnsetFramesAsQuestionMarks)
{
    Fill({{12.5, 37.49, "first line|second line"}, {-1, 100, "no start"}, {62.5, std::nullopt, ""}, {-0.4, -2, "odd"}});
    ShowImportedTable(*Services, Form1->SubLines, " (25.000 fps).");
    ASSERT_EQ(Grid().GetNumberRows() + 1, 5);
    EXPECT_EQ(Row(1), (std::vector<std::string>{"1", "13", "37", "first line|second line"}));
    EXPECT_EQ(Row(2), (std::vector<std::string>{"2", "?", "100", "no start"}));
    EXPECT_EQ(Row(3), (std::vector<std::string>{"3", "63", "?", ""}));
    EXPECT_EQ(Row(4), (std::vector<std::string>{"4", "-0", "-2", "odd"}));
    ExpectFittedWidths();
    EXPECT_EQ(Form1->StatusBar1->GetStatusText(1), "Import confirmed and successfully done (25.000 fps).");
    EXPECT_TRUE(Form1->ButtonSave->IsEnabled());
}

TEST_F(GridTest, TextsShowDecodedWhileTheTableKeepsItsBytes)
{
    Fill({{1, 2, CzechUtf8}, {3, 4, CzechCp1250}});
    ShowSubLines();
    EXPECT_EQ(GridCellShown(Grid(), ColText, 1), CzechUtf8);
    EXPECT_EQ(GridCellShown(Grid(), ColText, 2), CzechUtf8);
    EXPECT_EQ(Form1->SubLines[2].Text, CzechCp1250);
}

// A column dragged elsewhere by its header takes its values with it: the
// next refresh still writes every value under its own header.
TEST_F(GridTest, MovedColumnsKeepTheirValuesUnderTheirHeaders)
{
    Fill({{10, 20, "before"}});
    ShowSubLines();
    Grid().SetColPos(ColText - 1, 0);  // the text column dragged to the front
    Grid().SetColPos(ColFrom - 1, 2);
    Fill({{30, 40, "after the move"}, {50, std::nullopt, "second"}});
    ShowSubLines();

    const std::vector<std::string> expected[] = {
        {"1", "30", "40", "after the move"},
        {"2", "50", "?", "second"},
    };
    for (int position = 0; position < 3; ++position) {
        const int col = Grid().GetColAt(position) + 1;
        EXPECT_EQ(GridCellShown(Grid(), col, 0), Headers[col]);
        for (int row = 1; row <= 2; ++row)
            EXPECT_EQ(GridCellShown(Grid(), col, row), expected[row - 1][static_cast<std::size_t>(col)])
                << "header " << Headers[col] << ", row " << row;
    }
    EXPECT_EQ(Grid().GetColAt(0) + 1, ColText);
    EXPECT_EQ(Grid().GetColLabelValue(Grid().GetColAt(0)), "Subtitle text");
    EXPECT_EQ(Grid().GetCellValue(0, Grid().GetColAt(0)), "after the move");
    ExpectFittedWidths();
}

// The widest text is found by its pixels, not by its length; a tab's width
// depends on where it stands.
TEST_F(GridTest, WidestTextIsFoundWhateverItsLength)
{
    Fill({{1, 2, "iiiiiiiiiiiiiiiiiiiiiiiiiiiiii"}, {3, 4, "WWWWWWWWWWWWWWWWWW"}, {5, 6, "AVAVAVAVAVAVAVAVAVAV"},
          {7, 8, "fi fl ffi ffl fi fl ffi ffl fi fl"}, {9, 10, "x\tx"}, {11, 12, "\t\t\t\t\t\t"}});
    ShowSubLines();
    ExpectFittedWidths();
}

// A cell shows at most 1000 characters, whole ones, and then "…"; the
// widths are fitted to what is shown, and the table keeps every byte.
TEST_F(GridTest, LongTextsShowTheirFirstThousandCharacters)
{
    const std::string r = "\xC5\x99";  // ř in UTF-8
    const std::string smile = "\xF0\x9F\x98\x80";
    const std::string ellipsis = "\xE2\x80\xA6";
    const auto times = [](const std::string& piece, int count) {
        std::string text;
        for (int i = 0; i < count; ++i)
            text += piece;
        return text;
    };
    const struct {
        std::string Text;
        std::string Shown;
    } cases[] = {
        {std::string(1000, 'x'), std::string(1000, 'x')},                             // fits exactly
        {std::string(1001, 'x'), std::string(1000, 'x') + ellipsis},                  // one too many
        {times(r, 1500), times(r, 1000) + ellipsis},                                  // two bytes each
        {std::string(999, 'a') + smile + "b", std::string(999, 'a') + smile + ellipsis},  // four at the edge
        // Windows-1250, as the table's texts are guessed to be: 58 whole
        // phrases of 17 characters, then the first 14 of the next.
        {times(std::string(CzechCp1250) + " ", 100),
         times(std::string(CzechUtf8) + " ", 58) + "P\xC5\x99\xC3\xADli\xC5\xA1 \xC5\xBElu\xC5\xA5ou\xC4\x8D" + ellipsis},
        {std::string(3'000'000, 'w'), std::string(1000, 'w') + ellipsis},
    };
    std::vector<TSubLine> entries;
    for (const auto& c : cases)
        entries.push_back({1, 2, c.Text});
    Fill(entries);
    ShowSubLines();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const int row = static_cast<int>(i) + 1;
        EXPECT_EQ(GridCellShown(Grid(), ColText, row), cases[i].Shown) << "row " << row;
        EXPECT_EQ(Form1->SubLines[row].Text, cases[i].Text) << "row " << row;
    }
    ExpectFittedWidths();
    EXPECT_NE(MicroDvdText(Form1->SubLines).find("{1}{2}" + cases[5].Text + "\r\n"), std::string::npos);
}

TEST_F(GridTest, EmptyImportLeavesTheHeaderRowAlone)
{
    Form1->SubLines.Count = 0;
    ShowImportedTable(*Services, Form1->SubLines, ".");
    EXPECT_EQ(Grid().GetNumberRows(), 0);
    EXPECT_EQ(GridCellShown(Grid(), ColText, 0), "Subtitle text");
    EXPECT_EQ(Form1->StatusBar1->GetStatusText(1), "Import confirmed and successfully done.");
    EXPECT_TRUE(Form1->ButtonSave->IsEnabled());

    // A table cut at its capacity says so, as the batch row does.
    Form1->SubLines.Cut = true;
    ShowImportedTable(*Services, Form1->SubLines, " (25.000 fps).");
    EXPECT_EQ(Form1->StatusBar1->GetStatusText(1),
              "Import confirmed and successfully done (25.000 fps); cut at 2500 subtitles.");
    Form1->SubLines.Cut = false;
}

TEST_F(GridTest, FullTableGives2501RowsThenShrinksAgain)
{
    std::vector<TSubLine> entries;
    for (int i = 1; i <= MaxSubLines; ++i)
        entries.push_back({i * 50.0, i * 50.0 + 40, "Subtitle number " + std::to_string(i) + "|second line"});
    Fill(entries);
    ShowSubLines();
    ASSERT_EQ(Grid().GetNumberRows() + 1, 2501);
    EXPECT_EQ(Row(1), (std::vector<std::string>{"1", "50", "90", "Subtitle number 1|second line"}));
    EXPECT_EQ(Row(2500), (std::vector<std::string>{"2500", "125000", "125040", "Subtitle number 2500|second line"}));
    ExpectFittedWidths();

    Fill({{1, 2, "only"}});
    ShowSubLines();
    ASSERT_EQ(Grid().GetNumberRows() + 1, 2);
    EXPECT_EQ(Row(1), (std::vector<std::string>{"1", "1", "2", "only"}));
    ExpectFittedWidths();
}

}  // namespace
}  // namespace subtrak::test
