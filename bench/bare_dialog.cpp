// The floor for kt's start: a QApplication showing one QDialog with a few
// controls, as the start-up dialog is, and nothing else.
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QDialog dialog;
  dialog.setWindowTitle(QStringLiteral("bare dialog"));
  auto* layout = new QVBoxLayout(&dialog);
  auto* box = new QGroupBox(QStringLiteral("Practice"), &dialog);
  auto* inner = new QVBoxLayout(box);
  inner->addWidget(new QRadioButton(QStringLiteral("Article"), box));
  inner->addWidget(new QRadioButton(QStringLiteral("Drill"), box));
  layout->addWidget(box);
  layout->addWidget(new QCheckBox(QStringLiteral("Short codes"), &dialog));
  layout->addWidget(new QLineEdit(QStringLiteral("test.txt"), &dialog));
  layout->addWidget(new QPushButton(QStringLiteral("OK"), &dialog));
  dialog.show();
  return app.exec();
}
