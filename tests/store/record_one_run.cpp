// Records one run named by its argument into a history file, starting at a
// moment given in milliseconds since the epoch, so that several processes
// open the same new file together. Exits 0 when the run was recorded.
#include <QCoreApplication>
#include <QDateTime>
#include <QThread>
#include <cstdio>

#include "store/history_store.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc != 4) return 2;
  const qint64 startAt = QByteArray(argv[3]).toLongLong();
  const qint64 wait = startAt - QDateTime::currentMSecsSinceEpoch();
  if (wait > 0) QThread::msleep(static_cast<unsigned long>(wait));
  kt::HistoryStore store(QString::fromLocal8Bit(argv[1]),
                         [](const QString& notice) { std::fprintf(stderr, "%s\n", qPrintable(notice)); });
  kt::RunRecord run;
  run.material = argv[2];
  run.typedChars = 1;
  return store.Record(run) ? 0 : 1;
}
