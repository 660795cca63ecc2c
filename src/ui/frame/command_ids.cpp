/*
 * Finds a command's two texts by keeping them in one string, prompt first, and cutting it at the
 * newline.
 */
#include "frame/command_ids.h"

CommandText CommandTextOf(int id) {
  const char* text = nullptr;
  switch (id) {
    case CommandId::ChooseManuscript: text = "打开一个现有文稿\n打开现有文稿"; break;
    case CommandId::Stop: text = "停止练习\n停止练习"; break;
    case CommandId::IgnoreErrors: text = "忽略错误输入\n忽略错误"; break;
    case CommandId::SetLimits: text = "设置时间/字数限制\n设置限制"; break;
    case CommandId::Restart: text = "重新开始练习\n重新练习"; break;
    case CommandId::LoopPractice: text = "循环本文稿练习\n循环练习"; break;
    case CommandId::ManuscriptMode: text = "文稿方式\n文稿方式"; break;
    case CommandId::ComparisonMode: text = "对照方式\n对照方式"; break;
    case CommandId::FreeMode: text = "自由录入方式\n自由方式"; break;
    case CommandId::PracticeWeak: text = "用最常打错的字词练习\n练习易错字词"; break;
    case CommandId::WeightedDraw: text = "以往答错越多的词条出得越多\n易错多练"; break;
    case CommandId::CodingHint: text = "在状态栏显示光标处最省键的编码\n编码提示"; break;
    case CommandId::About: text = "显示程序信息，版本号和版权\n关于"; break;
    case CommandId::Exit: text = "退出应用程序；提示保存文档\n退出"; break;
    case CommandId::ViewToolbar: text = "显示或隐藏工具栏\n显隐工具栏"; break;
    case CommandId::ViewStatusBar: text = "显示或隐藏状态栏\n显隐状态栏"; break;
    // Ids without a text, such as Save and FileNew, leave here, so text is not null below.
    default: return {};
  }
  const QString s = QString::fromUtf8(text);
  const int nl = s.indexOf(QLatin1Char('\n'));
  // For Stop the newline is at 4, so the prompt is characters 0 to 3 and the tooltip starts at 5.
  // Without a newline nl would be -1, and both would be the whole string.
  return {s.left(nl), s.mid(nl + 1)};
}
