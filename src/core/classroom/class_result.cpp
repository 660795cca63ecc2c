/*
 * Writes a class result as a text file of named figures followed by the typed text, and reads it
 * back strictly. The reader goes from the first line to the figures by name, then the text by its
 * byte count, and then checks ranges, giving up with no result at the first mismatch. The writer
 * and the reader must agree on the names and their number, so a new figure has to be added to
 * both.
 */
#include "core/classroom/class_result.h"

#include <sys/random.h>

#include <charconv>
#include <cmath>
#include <map>

namespace kt {
namespace {

// The newline belongs to the match, so a first line such as "kt-result 10" is refused.
constexpr std::string_view kFirstLine = "kt-result 1\n";
// A day of practice is more than any test takes; anything beyond is not ours.
constexpr double kMostSeconds = 7 * 24 * 3600.0;
constexpr double kMostChars = 1e9;

// Succeeds only when the whole text is the number: "12x", "12 " and an empty value all fail.
template <typename T>
bool ParseNumber(std::string_view text, T& value) {
  if (text.empty()) return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

// from_chars reads "inf" and "nan" as doubles; neither passes here.
bool InRange(double v, double low, double high) { return std::isfinite(v) && v >= low && v <= high; }

// to_chars without a precision gives the shortest text that reads back as the same double, so a
// float widened for writing returns unchanged when the reader narrows it.
std::string Figure(double v) {
  char buffer[64];
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, v);
  return error == std::errc() ? std::string(buffer, end) : std::string("0");
}

}  // namespace

std::string NewRunId() {
  unsigned char bytes[kRunIdLength / 2];
  // A short or failed read gives an empty id, which IsRunId refuses, rather than one with fewer
  // random bytes.
  if (getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) return {};
  static constexpr char kHex[] = "0123456789abcdef";
  std::string id;
  for (unsigned char b : bytes) {
    // High half first: the byte 0x3F becomes "3f", so 16 bytes make the 32 digits.
    id += kHex[b >> 4];
    id += kHex[b & 15];
  }
  return id;
}

bool IsRunId(std::string_view text) {
  return text.size() == kRunIdLength && text.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

std::string ClassResultBytes(const ClassResult& r) {
  std::string out(kFirstLine);
  const auto line = [&out](const char* name, const std::string& value) {
    out += name;
    out += ' ';
    out += value;
    out += '\n';
  };
  line("run", r.runId);
  line("test", std::to_string(r.testId));
  line("start", std::to_string(r.startUtc));
  line("end", std::to_string(r.endUtc));
  line("seconds", std::to_string(r.elapsedSeconds));
  line("typed", Figure(r.typedChars));
  line("scored", Figure(r.scoredChars));
  line("errors", Figure(r.errorChars));
  line("top", Figure(r.maxSpeed));
  line("average", Figure(r.averageSpeed));
  line("keys", std::to_string(r.keystrokes));
  // The count is in bytes and this line comes last, since the reader takes everything after it as
  // text; the typed text may therefore hold newlines itself.
  line("text", std::to_string(r.typedText.size()));
  out += r.typedText;
  return out;
}

std::optional<ClassResult> ParseClassResult(std::string_view bytes) {
  // substr on a shorter input gives what there is, so a short file fails the comparison instead of
  // throwing.
  if (bytes.substr(0, kFirstLine.size()) != kFirstLine) return std::nullopt;
  bytes.remove_prefix(kFirstLine.size());
  std::map<std::string, std::string, std::less<>> fields;
  std::optional<std::size_t> textBytes;
  while (!textBytes) {
    const std::size_t end = bytes.find('\n');
    if (end == std::string_view::npos) return std::nullopt;
    const std::string_view line = bytes.substr(0, end);
    bytes.remove_prefix(end + 1);
    const std::size_t space = line.find(' ');
    if (space == std::string_view::npos) return std::nullopt;
    const std::string_view name = line.substr(0, space), value = line.substr(space + 1);
    if (name == "text") {
      std::size_t n = 0;
      if (!ParseNumber(value, n)) return std::nullopt;
      textBytes = n;
    } else if (!fields.emplace(std::string(name), std::string(value)).second) {
      return std::nullopt;  // a figure twice
    }
  }
  if (bytes.size() != *textBytes) return std::nullopt;
  ClassResult r;
  r.typedText.assign(bytes);
  const auto take = [&fields](const char* name, auto& value) {
    const auto it = fields.find(name);
    return it != fields.end() && ParseNumber(std::string_view(it->second), value);
  };
  const auto run = fields.find("run");
  if (run == fields.end() || !IsRunId(run->second)) return std::nullopt;
  r.runId = run->second;
  double typed = 0, scored = 0, errors = 0, top = 0;
  // Eleven is the run id plus the ten figures taken here. With each of them found by name, the
  // exact count also refuses a file with an unknown extra name.
  if (fields.size() != 11 || !take("test", r.testId) || !take("start", r.startUtc) || !take("end", r.endUtc) ||
      !take("seconds", r.elapsedSeconds) || !take("typed", typed) || !take("scored", scored) ||
      !take("errors", errors) || !take("top", top) || !take("average", r.averageSpeed) || !take("keys", r.keystrokes))
    return std::nullopt;
  // Ranges are checked on the doubles before they are narrowed to float below. A run may end in
  // the second it started, but not earlier.
  if (r.testId <= 0 || r.endUtc < r.startUtc || !InRange(r.elapsedSeconds, 0, kMostSeconds) ||
      !InRange(typed, 0, kMostChars) || !InRange(scored, 0, kMostChars) || !InRange(errors, 0, kMostChars) ||
      !InRange(top, 0, kMostChars) || !InRange(r.averageSpeed, 0, kMostChars) || !InRange(r.keystrokes, 0, kMostChars))
    return std::nullopt;
  r.typedChars = static_cast<float>(typed);
  r.scoredChars = static_cast<float>(scored);
  r.errorChars = static_cast<float>(errors);
  r.maxSpeed = static_cast<float>(top);
  return r;
}

}  // namespace kt
