#include "core/classroom/test_caption.h"

#include "core/setup/number_field.h"
#include "core/setup/practice_settings.h"

namespace kt {

std::string TestLimitText(int limitKind, double limitValue) {
  const std::string value = FormatNumberField(static_cast<float>(limitValue));
  return limitKind == kCountLimit ? "限 " + value + " 字" : "限时 " + value + " 分钟";
}

std::string TestCaption(std::string_view title, int entryMode, int limitKind, double limitValue) {
  const char* mode = entryMode == kFreeMode ? "自由方式" : entryMode == kManuscriptMode ? "文稿方式" : "对照方式";
  return std::string(title) + "（" + mode + "，" + TestLimitText(limitKind, limitValue) + "）";
}

}  // namespace kt
