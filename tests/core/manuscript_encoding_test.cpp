// Manuscripts in the common encodings become the GBK text the engines read.
#include "core/text/manuscript_encoding.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include "core/material/kt_doc.h"
#include "core/material/manuscript_preview.h"
#include "core/text/gbk.h"
#include "temp_folder.h"

namespace kt {
namespace {

// Fixtures are written in UTF-8 here and encoded with iconv, so each one
// says in plain text what it holds.
std::string Encode(const std::string& utf8, const char* to) {
  // iconv_open takes the target encoding first and the source second. Targets named UTF-16LE and
  // UTF-16BE add no byte order mark of their own, so a fixture that needs one carries it in its
  // UTF-8 text.
  iconv_t cd = iconv_open(to, "UTF-8");
  // iconv wants writable input, hence the copy. Four bytes of room for each UTF-8 byte, plus 16,
  // is more than the encodings used here take.
  std::string in = utf8, out(utf8.size() * 4 + 16, '\0');
  char* inPtr = in.data();
  char* outPtr = out.data();
  size_t inLeft = in.size(), outLeft = out.size();
  // iconv returns -1 for a character the target lacks, so a fixture that cannot be encoded fails
  // here under the name of its encoding and not later as a decoding error.
  EXPECT_NE(iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft), static_cast<size_t>(-1)) << to;
  iconv_close(cd);
  // iconv has counted outLeft down by what it wrote, so the difference is the length used and the
  // zero padding goes.
  out.resize(out.size() - outLeft);
  return out;
}

// Long enough for the detector to be sure of the legacy encodings.
const std::string kSimplified =
    "今天我们一起练习中文打字，这个程序可以帮助大家提高输入的速度和准确率。"
    "学习需要耐心和时间，每天练习一点，进步就会很明显。打字的时候要注意手指的位置，"
    "眼睛看着文稿，不要看键盘。练习结束以后，程序会显示成绩报告。";
// The same sentences in traditional characters. Big5 has no codes for many simplified ones, and
// Encode would fail on them.
const std::string kTraditional =
    "今天我們一起練習中文打字，這個程式可以幫助大家提高輸入的速度和準確率。"
    "學習需要耐心和時間，每天練習一點，進步就會很明顯。打字的時候要注意手指的位置，"
    "眼睛看著文稿，不要看鍵盤。練習結束以後，程式會顯示成績報告。";

// The bytes EF BB BF are U+FEFF in UTF-8, so Encode turns them into the mark FF FE for UTF-16LE
// and FE FF for UTF-16BE. No mark may reach the decoded text. Plain ASCII and empty input are
// reported as Gbk, since their bytes are already valid GBK.
TEST(ManuscriptEncoding, EachCommonEncodingBecomesTheSameGbkText) {
  struct Case {
    const char* name;
    std::string raw;
    ManuscriptEncoding encoding;
    std::string expected;  // UTF-8 of the text that must arrive
  } cases[] = {
      {"UTF-8", kSimplified + "\r\nabc, d", ManuscriptEncoding::Utf8, kSimplified + "\r\nabc, d"},
      {"UTF-8 BOM", "\xEF\xBB\xBF" + kSimplified, ManuscriptEncoding::Utf8, kSimplified},
      {"UTF-16LE BOM", Encode("\xEF\xBB\xBF" + kSimplified, "UTF-16LE"), ManuscriptEncoding::Utf16LE, kSimplified},
      {"UTF-16BE BOM", Encode("\xEF\xBB\xBF" + kSimplified, "UTF-16BE"), ManuscriptEncoding::Utf16BE, kSimplified},
      {"GBK", Encode(kSimplified, "GBK"), ManuscriptEncoding::Gbk, kSimplified},
      {"short GBK", Encode("中文", "GBK"), ManuscriptEncoding::Gbk, "中文"},
      {"GB18030 beyond GBK", Encode(kSimplified + "𠀀", "GB18030"), ManuscriptEncoding::Gb18030, kSimplified + "?"},
      {"Big5", Encode(kTraditional, "BIG5"), ManuscriptEncoding::Big5, kTraditional},
      {"ASCII", "plain text, 1 line\n", ManuscriptEncoding::Gbk, "plain text, 1 line\n"},
      {"empty", "", ManuscriptEncoding::Gbk, ""},
  };
  // Both entry points run over the same cases, so a change to one of them that is not made to the
  // other shows up here.
  for (const Case& c : cases) {
    const DecodedManuscript decoded = DecodeManuscript(c.raw);
    EXPECT_EQ(decoded.encoding, c.encoding) << c.name;
    EXPECT_EQ(decoded.gbk, gbk::FromUtf8(c.expected)) << c.name;
    // One case ends in '?', the GB18030 text whose last character has no GBK code, and it must
    // count one replacement. The size check keeps back() away from the empty case.
    const size_t stand_ins = c.expected.size() && c.expected.back() == '?' ? 1 : 0;
    EXPECT_EQ(decoded.replaced, stand_ins) << c.name;
    // A whole file's bytes, taken instead of read, decode the same.
    const DecodedManuscript taken = DecodeManuscriptBytes(c.raw);
    EXPECT_EQ(taken.encoding, c.encoding) << c.name;
    EXPECT_EQ(taken.gbk, decoded.gbk) << c.name;
    EXPECT_EQ(taken.replaced, decoded.replaced) << c.name;
  }
}

// Checks that DecodeManuscriptBytes hands its argument's buffer on when nothing has to be
// converted. It covers GBK, ASCII and bytes that are not text.
TEST(ManuscriptEncoding, TextKeptAsItIsIsTheFilesBytesNotACopy) {
  // Each text is longer than the space a std::string keeps inside itself. A shorter one would be
  // copied by a move and change its address even with no conversion done.
  const std::string texts[] = {Encode(kSimplified, "GBK"), "plain ASCII text, longer than a short string",
                               "binary" + std::string(1, '\0') + "data that is not text at all"};
  // The loop variable is a copy on purpose: it owns a heap buffer that can be moved from, which
  // the const array elements cannot.
  for (std::string raw : texts) {
    // The address has to be taken before the move, because raw's contents are unspecified after
    // it.
    const char* bytes = raw.data();
    const DecodedManuscript decoded = DecodeManuscriptBytes(std::move(raw));
    // Comparing as void pointers makes a failure print two addresses instead of two texts.
    EXPECT_EQ(static_cast<const void*>(decoded.gbk.data()), bytes) << decoded.gbk;
  }
}

// One '?' stands for a malformed sequence or a stray run, not for each of its bytes: E4 B8 before
// the 'a' gives one and the two 80 bytes after it give one more, so replaced is 2. The byte order
// mark keeps such input from being taken for another encoding.
TEST(ManuscriptEncoding, CharactersGbkLacksAreCountedAndNoticed) {
  struct Case {
    std::string raw;
    std::string gbkUtf8;
    size_t replaced;
  } cases[] = {
      // clang-format off
      {"中😀文😀", "中?文?", 2},
      {"\xEF\xBB\xBF" "a\xFF" "b", "a?b", 1},  // malformed after a BOM
      {"\xEF\xBB\xBF" "\xE4\xB8" "a\x80\x80" "b", "?a?b", 2},  // a cut sequence, stray continuations
      {Encode("\xEF\xBB\xBF" "中\xF0\x9F\x98\x80", "UTF-16LE"), "中?", 1},
      {"\xFF\xFE" "a", "?", 1},  // half a UTF-16 unit
  };
  // clang-format on
  for (const Case& c : cases) {
    const DecodedManuscript decoded = DecodeManuscript(c.raw);
    EXPECT_EQ(decoded.gbk, gbk::FromUtf8(c.gbkUtf8)) << c.gbkUtf8;
    EXPECT_EQ(decoded.replaced, c.replaced) << c.gbkUtf8;
    // The notice must carry the count itself, so the number is searched for together with the
    // words that follow it.
    EXPECT_NE(DecodingNotice(decoded).find(std::to_string(c.replaced) + " 个字符"), std::string::npos);
  }
  // A text that converts without loss gives an empty notice.
  EXPECT_EQ(DecodingNotice(DecodeManuscript("中文")), "");
}

TEST(ManuscriptEncoding, BytesThatAreNotTextPassUnchangedWithANotice) {
  // The explicit length of 5 keeps the NUL and the bytes behind it; a plain literal would end at
  // "ab".
  const std::string withNul = std::string("ab\0\x01\x02", 5) + "\xD6\xD0";
  std::string binary;
  // The remainder runs from 0 to 126, so the bytes stay between 80 and FE. As 7 and 127 share no
  // factor, all 127 values turn up before the pattern repeats: 80, 87, 8E and so on.
  for (int i = 0; i < 600; ++i) binary += static_cast<char>(0x80 + (i * 7) % 0x7F);  // no NUL, not GBK
  for (const std::string& raw : {withNul, binary}) {
    const DecodedManuscript decoded = DecodeManuscript(raw);
    EXPECT_EQ(decoded.encoding, ManuscriptEncoding::NotText);
    // Nothing is replaced or dropped: the caller gets the bytes as they were and learns of the
    // doubt from the encoding and the notice.
    EXPECT_EQ(decoded.gbk, raw);
    EXPECT_NE(DecodingNotice(decoded).find("可能不是文本文件"), std::string::npos);
  }
  // A NUL after the first KiB is the old rule's end of text, not a verdict.
  const std::string lateNul = std::string(1100, 'a') + std::string("\0b", 2);
  // The 1100 letters put the NUL at offset 1100, past the first 1024 bytes, and the rest is ASCII,
  // so the verdict is Gbk.
  EXPECT_EQ(DecodeManuscript(lateNul).encoding, ManuscriptEncoding::Gbk);
}

// Well-formed shape is not enough. E0 80 80 would decode to U+0000, ED A0 80 to U+D800 and F4 90
// 80 80 to U+110000, and all three must be refused. D6 D0 fails because D6 opens a two-byte
// sequence and D0 is not a continuation byte.
TEST(ManuscriptEncoding, StrictUtf8Check) {
  struct Case {
    const char* bytes;
    bool valid;
  } cases[] = {
      {"", true},
      {"abcdefghijklmnop", true},
      {"中文abcdefghij中", true},
      {"\xF0\x9F\x98\x80", true},
      {"\xC0\x80", false},          // overlong NUL
      {"\xE0\x80\x80", false},      // overlong
      {"\xED\xA0\x80", false},      // surrogate
      {"\xF4\x90\x80\x80", false},  // above U+10FFFF
      {"abcdefgh\xE4\xB8", false},  // cut short
      {"\xD6\xD0\xCE\xC4", false},  // GBK 中文
      {"\x80", false},
  };
  for (const Case& c : cases) EXPECT_EQ(gbk::IsValidUtf8(c.bytes), c.valid) << c.bytes;
}

TEST(ManuscriptEncoding, TheStartOfAFileIsCutAtACharacter) {
  const std::string text = kSimplified;
  // The last character, a full stop, takes three bytes. The four cuts therefore fall before it,
  // after its first byte, after its second and behind it, and none may count a replacement or
  // change the detected encoding.
  for (size_t cut = text.size() - 3; cut <= text.size(); ++cut) {
    const DecodedManuscript decoded = DecodeManuscriptStart(text.substr(0, cut));
    EXPECT_EQ(decoded.encoding, ManuscriptEncoding::Utf8) << cut;
    EXPECT_EQ(decoded.replaced, 0u) << cut;
  }
  const std::string utf16 = Encode("\xEF\xBB\xBF中文", "UTF-16LE");
  // The text is six bytes: the mark and two characters of two bytes each. Without the last byte
  // half of the second character is left, which is dropped and not turned into '?'.
  EXPECT_EQ(DecodeManuscriptStart(utf16.substr(0, utf16.size() - 1)).gbk, gbk::FromUtf8("中"));
}

TEST(ManuscriptEncoding, AStartShorterThanItsFirstCharacterIsEmpty) {
  // A read of fewer bytes than the first character takes shows nothing of
  // it, rather than its first bytes taken for another encoding.
  for (const std::string character : {"中", "\xD5\x81", "\xF0\x9F\x98\x80"}) {
    // Each length short of the whole character is tried: two for the three-byte one, one for the
    // two-byte one and three for the four-byte one.
    for (std::size_t cut = 1; cut < character.size(); ++cut) {
      const DecodedManuscript decoded = DecodeManuscriptStart(character.substr(0, cut));
      // The message gives lengths, as the cut bytes are not printable text.
      EXPECT_EQ(decoded.gbk, "") << character.size() << " bytes cut at " << cut;
      EXPECT_EQ(decoded.replaced, 0u) << character.size() << " bytes cut at " << cut;
    }
  }
}

class ManuscriptLoadTest : public InTempFolder {};

// A host that answers every question with nothing and records notices, so a document can load
// without a user and the test can read what it was told.
struct NoticeHost : DocumentHost {
  std::vector<std::string> notices;
  void ShowMessage(const std::string&) override {}
  std::optional<std::string> AskForManuscriptFile() override { return std::nullopt; }
  std::optional<std::string> ChooseManuscriptFile() override { return std::nullopt; }
  void UpdateAllViews() override {}
  void TitleChanged(const std::string&) override {}
  void ShowNotice(const std::string& text) override { notices.push_back(text); }
};

// Follows one file through decoding and normalising together. The space becomes A1 A1, the comma
// A3 AC, the line end goes and the emoji, which GBK lacks, becomes '?'.
TEST_F(ManuscriptLoadTest, TheDocumentLoadsUtf8AndTellsWhatWasReplaced) {
  Write("test.txt", "中 文,\r\n😀");
  PracticeSettings settings;
  settings.manuscriptPath = "test.txt";
  NoticeHost host;
  CKtDoc doc(settings, host, work());
  // An assertion that ends the test, because the next line dereferences the loaded text.
  ASSERT_TRUE(doc.OnNewDocument());
  EXPECT_EQ(*doc.manuscriptText, "\xD6\xD0\xA1\xA1\xCE\xC4\xA3\xAC?");
  // The text is nine bytes, four double-byte characters and '?', and the colours hold one entry
  // more than that.
  EXPECT_EQ(doc.charColours.size(), 10u);
  // Exactly one notice is expected, and the size must be settled before the first element is read.
  ASSERT_EQ(host.notices.size(), 1u);
  EXPECT_NE(host.notices[0].find("1 个字符"), std::string::npos);
}

TEST_F(ManuscriptLoadTest, AGbkTextIsNormalisedWhereItStands) {
  // Line ends go and nothing widens: the document keeps the file's bytes.
  std::string raw = Encode(kSimplified, "GBK") + "\r\n" + Encode(kSimplified, "GBK");
  const char* bytes = raw.data();
  // The expected text is the two halves joined, as the line end between them is dropped. The
  // result is two bytes shorter than the input, so it fits in the same buffer.
  const std::string expected = Encode(kSimplified + kSimplified, "GBK");
  PreparedManuscript prepared;
  PrepareManuscriptText(std::move(raw), prepared);
  EXPECT_EQ(prepared.text, expected);
  // An equal address shows that neither decoding nor normalising moved the text to a new buffer.
  EXPECT_EQ(static_cast<const void*>(prepared.text.data()), bytes);
  EXPECT_EQ(prepared.notice, "");
}

// The preview shares the decoding with loading but not the normalising: its line ends are still
// there, while a loaded document has lost them.
TEST_F(ManuscriptLoadTest, ThePreviewShowsTheTextAsItWillLoad) {
  Write("utf16.txt", Encode("\xEF\xBB\xBF中文\r\n第二行", "UTF-16LE"));
  Write("utf8.txt", kSimplified);
  // The limit is far above the file's size, so the whole file is read and truncated stays false.
  const ManuscriptPreview whole = ReadManuscriptPreview("utf16.txt", 1024);
  EXPECT_TRUE(whole.opened);
  EXPECT_FALSE(whole.truncated);
  EXPECT_EQ(whole.gbk, gbk::FromUtf8("中文\r\n第二行"));
  const ManuscriptPreview start = ReadManuscriptPreview("utf8.txt", 10);  // three characters and a third
  EXPECT_TRUE(start.truncated);
  EXPECT_EQ(start.gbk, gbk::FromUtf8("今天我"));
  // The third of a character left by the limit is no fault of the file, so it must not be reported
  // as a replacement.
  EXPECT_EQ(start.notice, "");
  // A missing file is reported through opened, with no exception for the caller to catch.
  EXPECT_FALSE(ReadManuscriptPreview("missing.txt", 10).opened);
}

}  // namespace
}  // namespace kt
