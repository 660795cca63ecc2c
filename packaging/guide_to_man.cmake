# Makes the Chinese manual page from the guide that 帮助 > 使用说明 shows, so
# that the two say the same. The guide is a small Markdown: "# " the title,
# "## " a section, "- " a list item, "**…**" bold, paragraphs between blank
# lines, "`…`" a name to type as it stands.
# Run as: cmake -DGUIDE=guide.md -DOUT=kt.1 -DVERSION=… -DDATE=… -P guide_to_man.cmake
file(READ "${GUIDE}" text)
# The list functions split at ";": keep the guide's own apart.
string(REPLACE ";" "<semicolon>" text "${text}")
string(REGEX MATCHALL "[^\n]*\n" lines "${text}")

# Lines are set flush left, unhyphenated: Chinese has no spaces to stretch.
set(man ".TH KT 1 \"${DATE}\" \"kt ${VERSION}\" \"用户命令\"\n.ad l\n.nh\n")
string(APPEND man ".SH 名称\nkt \\- 汉字输入练习\n")
string(APPEND man ".SH 概要\n.B kt\n.RB [ \\-\\-work\\-dir\n.IR 文件夹 ]\n.br\n")
string(APPEND man ".B kt \\-\\-import\\-table\n.I 码表文件\n.RB [ \\-\\-into\n.IR 文件夹 ]\n")
set(paragraph_due FALSE)
set(in_title TRUE)
foreach(line IN LISTS lines)
  string(REGEX REPLACE "\n$" "" line "${line}")
  # roff: a backslash is written \e, a minus \-, a line may not begin with a dot.
  string(REPLACE "\\" "\\e" line "${line}")
  string(REPLACE "-" "\\-" line "${line}")
  string(REGEX REPLACE "\\*\\*([^*]+)\\*\\*" "\\\\fB\\1\\\\fR" line "${line}")
  # `…`, a name to type as it stands: in bold.
  string(REGEX REPLACE "`([^`]+)`" "\\\\fB\\1\\\\fR" line "${line}")
  # groff does not break Chinese lines by itself: allow a break after each
  # Chinese punctuation mark.
  foreach(mark "，" "。" "；" "：" "、" "）")
    string(REPLACE "${mark}" "${mark}\\:" line "${line}")
  endforeach()
  if(line MATCHES "^# ")
    string(APPEND man ".SH 说明\n")
    set(paragraph_due FALSE)
  elseif(line MATCHES "^## (.*)$")
    string(APPEND man ".SH ${CMAKE_MATCH_1}\n")
    set(paragraph_due FALSE)
  elseif(line MATCHES "^\\\\\\- (.*)$")
    string(APPEND man ".IP \\(bu 2\n${CMAKE_MATCH_1}\n")
    set(paragraph_due TRUE)
  elseif(line STREQUAL "")
    set(paragraph_due TRUE)
  else()
    if(paragraph_due)
      string(APPEND man ".PP\n")
      set(paragraph_due FALSE)
    endif()
    if(line MATCHES "^[.']")
      set(line "\\&${line}")
    endif()
    string(APPEND man "${line}\n")
  endif()
endforeach()
string(APPEND man ".SH 另见\n英文的手册页：\n.BR kt (1)\n（LANG=C man kt）。\n")
string(REPLACE "<semicolon>" ";" man "${man}")
file(WRITE "${OUT}" "${man}")
