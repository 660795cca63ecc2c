// The floor for kt's start: a QApplication showing one QDialog with a few
// controls, as the start-up dialog is, and nothing else. With --chinese its
// captions are Chinese, as kt's are, so that it loads a CJK font too: the
// floor for a dialog of a Chinese program.
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cstring>

int main(int argc, char** argv) {
  const bool chinese = argc > 1 && std::strcmp(argv[1], "--chinese") == 0;
  const auto text = [chinese](const char* english, const char* han) {
    return QString::fromUtf8(chinese ? han : english);
  };
  QApplication app(argc, argv);
  QDialog dialog;
  dialog.setWindowTitle(QStringLiteral("bare dialog"));
  auto* layout = new QVBoxLayout(&dialog);
  auto* box = new QGroupBox(text("Practice", "练习"), &dialog);
  auto* inner = new QVBoxLayout(box);
  inner->addWidget(new QRadioButton(text("Article", "文章练习"), box));
  inner->addWidget(new QRadioButton(text("Drill", "编码练习"), box));
  layout->addWidget(box);
  layout->addWidget(new QCheckBox(text("Short codes", "简码"), &dialog));
  layout->addWidget(new QLineEdit(QStringLiteral("test.txt"), &dialog));
  layout->addWidget(new QPushButton(text("OK", "确定"), &dialog));
  dialog.show();
  return app.exec();
}
