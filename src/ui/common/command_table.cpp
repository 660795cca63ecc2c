/*
 * Holds the command descriptions and the menu, toolbar and swallowed-key layouts as constant
 * arrays, and hands them out as read-only spans. The layouts name commands by id alone, so a
 * caller walks a layout and resolves each nonzero id through FindCommand to get its texts, icon
 * and handlers. An id put in a layout therefore needs an entry in kCommands, or the lookup gives
 * null. Nothing here changes at run time, so there is no order of calls to keep, and the spans and
 * pointers returned stay valid for the whole run.
 */
#include "ui/common/command_table.h"

#include <algorithm>
#include <iterator>

namespace {

using namespace CommandId;

// clang-format off
constexpr CommandInfo kCommands[] = {
  // id               caption             icon               prompt                              tooltip       key       shownKey  check  handlers
  {ChooseManuscript, "选稿(&O)...",      "open",            "打开一个现有文稿",                  "打开现有文稿", "Ctrl+O", nullptr, false, kFrame | kBothViews, nullptr},
  {Save,             "保存(&S)",         "save",            nullptr,                            nullptr,      nullptr,  "Ctrl+S", false, kNobody, nullptr},
  {Exit,             "退出(&X)",         nullptr,           "退出应用程序；提示保存文档",          "退出",        "Ctrl+Q", nullptr, false, kFrame, nullptr},
  {IgnoreErrors,     "不比较正误",        "ignore",          "忽略错误输入",                      "忽略错误",    nullptr,  nullptr, true,  kBothViews, nullptr},
  {SetLimits,        "时间字数设置",      "limits",          "设置时间/字数限制",                 "设置限制",    nullptr,  nullptr, false, kBothViews, nullptr},
  {Guide,            "使用说明(&U)...",  nullptr,           "怎样练习、导入真实编码，各个数字的意思和文件放在哪里", nullptr, "F1", nullptr, false, kFrame, "guide"},
  {About,            "关于 kt(&A)...",   nullptr,           "显示程序信息，版本号和版权",          "关于",        nullptr,  nullptr, false, kFrame, nullptr},
  {Stop,             "停止练习",          "stop",            "停止练习",                          "停止练习",    "Esc",    nullptr, false, kBothViews, nullptr},
  {Restart,          "重新练习",          "restart",         "重新开始练习",                      "重新练习",    nullptr,  nullptr, false, kBothViews, nullptr},
  {LoopPractice,     "循环练习",          "loop",            "循环本文稿练习",                    "循环练习",    nullptr,  nullptr, true,  kBothViews, nullptr},
  {ManuscriptMode,   "文稿方式",          "manuscript_mode", "文稿方式",                          "文稿方式",    nullptr,  nullptr, false, kArticleView, nullptr},
  {ComparisonMode,   "对照方式",          "comparison_mode", "对照方式",                          "对照方式",    nullptr,  nullptr, false, kArticleView, nullptr},
  {FreeMode,         "自由方式",          "free_mode",       "自由录入方式",                      "自由方式",    nullptr,  nullptr, false, kArticleView, nullptr},
  {CodingHint,       "编码提示",          nullptr,           "在状态栏显示光标处最省键的编码",      "编码提示",    nullptr,  nullptr, true,  kArticleView, nullptr},
  {ImportTable,      "导入输入法码表(&I)…",   nullptr,           "从已安装的输入法码表生成练习用的六个码表", nullptr, nullptr,  nullptr, false, kFrame, "importTable"},
  {PracticeWeak,     "练习易错字词(&W)",  nullptr,           "用最常打错的字词练习",               "练习易错字词", nullptr, nullptr, false, kFrame | kBothViews, nullptr},
  {PracticeSlow,     "练习最慢字词(&D)",  nullptr,           "用以往打得最慢的字词练习",           "练习最慢字词", nullptr, nullptr, false, kFrame | kBothViews, nullptr},
  {WeightedDraw,     "易错多练",          nullptr,           "以往答错越多的词条出得越多",          "易错多练",    nullptr,  nullptr, true,  kDrillView, nullptr},
  {UploadResults,    "上传成绩(&U)",      nullptr,           "把保存在本机、还没有上传的班级测验成绩上传到班级服务器", nullptr, nullptr, nullptr, false, kFrame, "uploadResults"},
  {Course,           "学码(&L)...",       nullptr,           "从最常用的字词开始学输入法的编码，按记忆规律复习", nullptr, nullptr, nullptr, false, kFrame, "course"},
  {CourseProgress,   "学码进度(&P)...",   nullptr,           "查看学码课程学会了多少、今天要复习多少",  nullptr,      nullptr,  nullptr, false, kFrame, "courseProgress"},
  {CourseTarget,     "学码目标速度(&G)...",   nullptr,           "设置学码时每个词条要达到的速度",       nullptr,      nullptr,  nullptr, false, kFrame, "courseTarget"},
  {ShowRecords,      "练习记录(&R)...",   nullptr,           "查看以往练习的速度和正确率",          nullptr,      nullptr,  nullptr, false, kFrame, "showRecords"},
  {ViewToolbar,      "工具栏(&T)",        nullptr,           "显示或隐藏工具栏",                  "显隐工具栏",  nullptr,  nullptr, true,  kFrame, nullptr},
  {ViewStatusBar,    "状态栏(&S)",        nullptr,           "显示或隐藏状态栏",                  "显隐状态栏",  nullptr,  nullptr, true,  kFrame, nullptr},
  {FileNew,          nullptr,            nullptr,           nullptr,                            nullptr,      "Ctrl+N", nullptr, false, kFrame, nullptr},
  {FileSave,         nullptr,            nullptr,           nullptr,                            nullptr,      "Ctrl+S", nullptr, false, kFrame, nullptr},  // the document has nothing to save
};

// 0 can mark a separator because no command has that id. Save only displays Ctrl+S beside its
// caption: the accelerator itself belongs to FileSave, which has a null caption and so, like
// FileNew, must stay out of the menus.
constexpr int kFileMenu[] = {ChooseManuscript, Save, ImportTable, PracticeWeak, PracticeSlow, Course, UploadResults, 0, Exit};
constexpr int kViewMenu[] = {ViewToolbar, ViewStatusBar, 0, ShowRecords, CourseProgress};
// The commands of the toolbar are in the 设置 menu too, for the keyboard.
constexpr int kSettingsMenu[] = {IgnoreErrors, SetLimits,      0,        Stop,      Restart, LoopPractice, WeightedDraw, 0,
                                 ManuscriptMode, ComparisonMode, FreeMode, 0,         CodingHint, 0,           CourseTarget};
constexpr int kHelpMenu[] = {Guide, 0, About};
// Each entry holds a span over one of the arrays above, not a copy, so those arrays must keep
// static storage. An id added to one of them shows up here without a further change, since the
// span takes its length from the array.
constexpr MenuLayout kMenuBar[] = {
    {"文件(&F)", kFileMenu}, {"查看(&V)", kViewMenu}, {"设置", kSettingsMenu}, {"帮助(&H)", kHelpMenu}};

// Each command listed here has an icon in kCommands; one added without it would leave its button
// with no picture to load.
constexpr int kToolBar[] = {ChooseManuscript, Save,         0, Stop,           Restart,        0,       IgnoreErrors,
                            SetLimits,        LoopPractice, 0, ManuscriptMode, ComparisonMode, FreeMode};

// None of these is also an accelerator in kCommands. Keep the two lists apart when adding a key,
// or the same key would be claimed both for a command and for nothing.
constexpr const char* kTakenKeys[] = {"Ctrl+P", "Ctrl+C",  "Ctrl+Ins", "Ctrl+X",        "Shift+Del", "Ctrl+V",
                                      "Shift+Ins", "Ctrl+Z", "Alt+Backspace", "F6",        "Shift+F6"};
// clang-format on

}  // namespace

std::span<const CommandInfo> Commands() { return kCommands; }

// Scans from the front, because the table is ordered for making the actions and not by id: Stop,
// 32771, stands after About, 57664. The first match wins, so a second entry with the same id would
// never be found. The result points into the table itself and must not be freed.
const CommandInfo* FindCommand(int id) {
  auto it = std::find_if(std::begin(kCommands), std::end(kCommands), [id](const CommandInfo& c) { return c.id == id; });
  return it == std::end(kCommands) ? nullptr : &*it;
}

std::span<const MenuLayout> MenuBarLayout() { return kMenuBar; }

std::span<const int> ToolBarLayout() { return kToolBar; }

std::span<const char* const> KeysTakenForNothing() { return kTakenKeys; }

// An unknown id and a command without texts look the same to the caller. Save is found but has
// neither text, so it gives two empty strings, just as id 0 does; Guide gives a prompt and an
// empty tooltip. The literals are decoded as UTF-8, which their Chinese text needs.
CommandText CommandTextOf(int id) {
  const CommandInfo* c = FindCommand(id);
  if (!c) return {};
  return {c->prompt ? QString::fromUtf8(c->prompt) : QString(), c->tooltip ? QString::fromUtf8(c->tooltip) : QString()};
}
