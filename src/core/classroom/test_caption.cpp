/*
 * Words a class test's limit, caption and opening times in Chinese for display, turning UTC
 * seconds into local time.
 */
#include "core/classroom/test_caption.h"

#include <ctime>

#include "core/setup/number_field.h"
#include "core/setup/practice_settings.h"

namespace kt {

std::string TestLimitText(int limitKind, double limitValue) {
  const std::string value = FormatNumberField(static_cast<float>(limitValue));
  // Any kind other than kCountLimit is worded as minutes.
  return limitKind == kCountLimit ? "限 " + value + " 字" : "限时 " + value + " 分钟";
}

std::string TestCaption(std::string_view title, int entryMode, int limitKind, double limitValue) {
  const char* mode = entryMode == kFreeMode ? "自由方式" : entryMode == kManuscriptMode ? "文稿方式" : "对照方式";
  return std::string(title) + "（" + mode + "，" + TestLimitText(limitKind, limitValue) + "）";
}

namespace {

std::string LocalMinute(std::int64_t utc) {
  const std::time_t t = static_cast<std::time_t>(utc);
  std::tm local{};
  char text[32] = "";
  // If the time cannot be converted, text keeps its initial empty string.
  if (localtime_r(&t, &local)) std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
  return text;
}

}  // namespace

std::string TestOpeningText(std::int64_t fromUtc, std::int64_t untilUtc, std::int64_t nowUtc) {
  if (nowUtc < fromUtc) return LocalMinute(fromUtc) + " 开放，至 " + LocalMinute(untilUtc);
  // The opening time itself counts as open and the closing time as closed: open means fromUtc <=
  // nowUtc < untilUtc.
  if (nowUtc >= untilUtc) return "已于 " + LocalMinute(untilUtc) + " 截止";
  return "开放至 " + LocalMinute(untilUtc);
}

}  // namespace kt
